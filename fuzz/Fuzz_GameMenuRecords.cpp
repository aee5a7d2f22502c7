// The saved records of the main menu level and of the game's small sprite
// classes (box, button, sign, the two cursors) on any bytes: the first byte
// picks the class, the rest is read as that object's record through the
// stream, as a saved game's load reads it. A loaded menu is started and
// stepped through whatever page its record left it on; a loaded sprite is
// started, updated, copied and saved again.

#include "FuzzScene.h"
#include "FuzzSupport.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "framework/Orvane_SpriteAnimation.h"
#include "game/Cadrith_BoxClass.h"
#include "game/Cadrith_ButtonClass.h"
#include "game/Cadrith_MenuLevel_Class.h"
#include "game/Cadrith_MouseGUI.h"
#include "game/Cadrith_MouseSprite.h"
#include "game/Cadrith_SignClass.h"

#include <string>

namespace {

enum Kind : std::uint8_t {
    MenuKind,
    BoxKind,
    ButtonKind,
    SignKind,
    MouseGuiKind,
    MouseKind,
    KindCount
};

constexpr const char* ClassNames[KindCount] = {"MenuLevel_Class", "BoxClass", "ButtonClass",
                                               "SignClass",       "MouseGUI", "MouseSprite"};

void WriteSeeds(Fuzz::Seeds& seeds) {
    Fuzz::GetRenderer();
    for (int steps : {0, 1, 2, 90}) {
        const Core::Ref<MenuLevel_Class> menu(new MenuLevel_Class());
        menu->OnStart();
        for (int step = 0; step < steps; ++step)
            menu->Update(1.0f / 60.0f);
        Fuzz::AddRecord(seeds, ("menu_" + std::to_string(steps)).c_str(), MenuKind, *menu);
        menu->Unload();
    }
    const Core::Ref<Orvane::SpriteAnimation> frames(
        new Orvane::SpriteAnimation("\\Animations\\button.png", 2, 2, {0.1f, 0.1f}));
    const Core::Ref<BoxClass> box(new BoxClass({frames}));
    Fuzz::AddRecord(seeds, "box", BoxKind, *box);
    const Core::Ref<ButtonClass> button(new ButtonClass({frames}));
    button->SetPosition(400.0f, 300.0f);
    Fuzz::AddRecord(seeds, "button", ButtonKind, *button);
    const Core::Ref<SignClass> sign(new SignClass({frames}));
    Fuzz::AddRecord(seeds, "sign", SignKind, *sign);
    const Core::Ref<MouseGUI> gui(new MouseGUI({frames}));
    Fuzz::AddRecord(seeds, "mouse_gui", MouseGuiKind, *gui);
    const Core::Ref<MouseSprite> mouse(new MouseSprite({frames}));
    Fuzz::AddRecord(seeds, "mouse", MouseKind, *mouse);
}
ORVANE_FUZZ_SEEDS(WriteSeeds);

template <typename T>
void RunSprite(T& sprite) {
    sprite.OnStart();
    sprite.FrameUpdate(0.5f);
    sprite.Update(1.0f / 60.0f);
    const Core::Ref<T> copy(sprite.Clone());
    copy->Update(1.0f / 60.0f);
    Fuzz::SaveAgain(sprite);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1 || size > (1u << 16))
        return 0;
    Fuzz::GetRenderer();
    static const std::string heads[KindCount] = {
        Fuzz::ReferenceHead(ClassNames[0]), Fuzz::ReferenceHead(ClassNames[1]), Fuzz::ReferenceHead(ClassNames[2]),
        Fuzz::ReferenceHead(ClassNames[3]), Fuzz::ReferenceHead(ClassNames[4]), Fuzz::ReferenceHead(ClassNames[5])};
    const auto kind = static_cast<Kind>(data[0] % KindCount);
    const std::string bytes = Fuzz::RecordStream(heads[kind], data + 1, size - 1);
    // The stream stays open while the object is used: it owns what the
    // record's object references named.
    Core::MemoryFile file(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    switch (kind) {
    case MenuKind:
        if (const Core::Ref<MenuLevel_Class> menu{file.ReadObjectAs<MenuLevel_Class>()}) {
            menu->OnStart();
            // Long enough to leave any page that leaves by itself.
            for (int step = 0; step < 12; ++step)
                menu->Update(1.0f);
            (void)menu->GetPage();
            Fuzz::SaveAgain(*menu);
            menu->EndObjects();
            menu->OnEnd();
            menu->Unload();
        }
        break;
    case BoxKind:
        if (const Core::Ref<BoxClass> box{file.ReadObjectAs<BoxClass>()})
            RunSprite(*box);
        break;
    case ButtonKind:
        if (const Core::Ref<ButtonClass> button{file.ReadObjectAs<ButtonClass>()}) {
            RunSprite(*button);
            (void)button->IsPointOver({400.0f, 300.0f});
        }
        break;
    case SignKind:
        if (const Core::Ref<SignClass> sign{file.ReadObjectAs<SignClass>()})
            RunSprite(*sign);
        break;
    case MouseGuiKind:
        if (const Core::Ref<MouseGUI> gui{file.ReadObjectAs<MouseGUI>()})
            RunSprite(*gui);
        break;
    case MouseKind:
        if (const Core::Ref<MouseSprite> mouse{file.ReadObjectAs<MouseSprite>()}) {
            mouse->showSeasonIcons = 1;
            RunSprite(*mouse);
        }
        break;
    default:
        break;
    }
    return 0;
}
