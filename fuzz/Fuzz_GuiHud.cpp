// Fuzzes the HUD's record inside a saved game: the forms, the registry of
// controls, the destroy queue, the seven control links, the drawing context
// and the cursor manager, with every control's record (forms, buttons, radio
// buttons, plain controls) and the skin images inside them. Whatever the
// bytes, the load may not overrun, loop, leak or leave a link to a freed
// control: the HUD then runs frames over what it loaded, saves it again and
// clears it.

#include "FuzzSupport.h"

#include "core/Core_File.h"
#include "engine/Engine_RenderQueue.h"
#include "gui/Gui_Button.h"
#include "gui/Gui_Form.h"
#include "gui/Gui_HUD.h"
#include "gui/Gui_RadioButton.h"

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace FuzzGuiHud {

void Check(bool condition) {
    if (!condition)
        std::abort();
}

// A render queue without a renderer: the controls fill and queue their
// screen objects, nothing is drawn.
Engine::RenderQueue& GetQueue() {
    static Engine::RenderQueue queue;
    return queue;
}

void Exercise(GUI::HUD& hud) {
    for (int frame = 0; frame < 3; ++frame) {
        hud.Update(1.0f / 60.0f);
        GetQueue().ClearScreenObjects();
        // Every registered control and every link is alive and in a tree.
        for (GUI::Control* control : hud.GetControls())
            Check(control->GetReferenceCount() > 0);
    }
    Core::MemoryFile again;
    hud.Save(again);
    hud.Clear();
}

void ReadAsHud(const std::uint8_t* data, std::size_t size) {
    GetQueue();
    GUI::HUD hud;
    Core::MemoryFile file(data, static_cast<std::uint32_t>(size));
    hud.Load(file);
    Check(!hud.IsLoading());
    if (file.Failed()) {
        // Refused whole.
        Check(hud.GetForms().empty() && hud.GetControls().empty());
        return;
    }
    Exercise(hud);
}

void ReadAsControl(const std::uint8_t* data, std::size_t size) {
    GUI::HUD hud;
    Core::MemoryFile file(data, static_cast<std::uint32_t>(size));
    Core::Ref<GUI::Control> control;
    {
        const GUI::Control::LoadSession session;
        control = file.ReadObjectAs<GUI::Control>();
    }
    if (!control || !control->IsTopLevel())
        return;
    if (auto* form = dynamic_cast<GUI::Form*>(control.Get())) {
        hud.AddForm(Core::Ref<GUI::Form>(form));
        Exercise(hud);
        return;
    }
    // Not a form: its frames run without the HUD's lists.
    for (int frame = 0; frame < 3; ++frame) {
        control->ProcessFrame(1.0f / 60.0f);
        control->UpdateRectangles();
        GetQueue().ClearScreenObjects();
    }
    Core::MemoryFile again;
    control->Save(again);
}

// A HUD of two forms as the game saves it: buttons, a radio group, a nested
// container, a modal form, a pending destruction.
void WriteSeeds(Fuzz::Seeds& seeds) {
    GetQueue();
    GUI::HUD hud;
    const Core::Ref<GUI::Form> first(new GUI::Form());
    first->SetName("first");
    const Core::Ref<GUI::Button> ok(new GUI::Button());
    ok->SetText("OK");
    ok->SetPosition(20.0f, 20.0f);
    first->AddControl(ok);
    const Core::Ref<GUI::Control> box(new GUI::Control({10, 60}, 120, 80));
    first->AddControl(box);
    for (int i = 0; i < 3; ++i) {
        const Core::Ref<GUI::RadioButton> radio(new GUI::RadioButton());
        radio->SetPosition(10.0f, 10.0f + 20.0f * static_cast<float>(i));
        box->AddControl(radio);
    }
    box->SetUserData(ok.Get());
    hud.AddForm(first);
    const Core::Ref<GUI::Form> second(new GUI::Form());
    second->SetName("second");
    second->SetPosition(300.0f, 100.0f);
    hud.AddForm(second);
    hud.Update(1.0f / 60.0f);
    GetQueue().ClearScreenObjects();

    Core::MemoryFile plain;
    hud.Save(plain);
    seeds.Add("hud-two-forms", plain);

    second->SetModal(true);
    ok->Destroy();
    Core::MemoryFile modal;
    hud.Save(modal);
    seeds.Add("hud-modal-pending-destroy", modal);

    Core::MemoryFile one;
    one.WriteObject(first.Get());
    seeds.Add("form-record", one);
    hud.Clear();
}
ORVANE_FUZZ_SEEDS(WriteSeeds);

} // namespace FuzzGuiHud

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > (1u << 20))
        return 0;
    FuzzGuiHud::ReadAsHud(data, size);
    FuzzGuiHud::ReadAsControl(data, size);
    return 0;
}
