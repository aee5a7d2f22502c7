// The saved records of the game's fade sprite, splash screen and end
// screen on any bytes: the first byte picks the class, the rest is read as
// that object's record through the stream, as a saved game's load reads it.
// A loaded object is then started, updated (its machine stepped through
// whatever states the record left it in), copied, saved again and unloaded.

#include "FuzzScene.h"
#include "FuzzSupport.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "framework/Orvane_SpriteAnimation.h"
#include "game/Cadrith_End_Game.h"
#include "game/Cadrith_FadeClass.h"
#include "game/Cadrith_SplashClass.h"

#include <string>

namespace {

enum Kind : std::uint8_t { FadeKind, SplashKind, EndKind, KindCount };

void Keys(FloatCurve& curve, std::initializer_list<Orvane::KeyFileKey> keys) {
    curve.BeginKeys();
    for (const Orvane::KeyFileKey& key : keys)
        curve.AddKey(key.time, key.value);
    curve.EndKeys();
}

void WriteSeeds(Fuzz::Seeds& seeds) {
    Fuzz::GetRenderer();
    const Core::Ref<Orvane::SpriteAnimation> popUp(
        new Orvane::SpriteAnimation("\\Animations\\sign.png", 2, 2, {0.1f, 0.1f, 0.1f}));
    const Core::Ref<FadeClass> fade(new FadeClass({popUp}));
    fade->SetName("fade");
    Keys(fade->fadeIn, {{0.0f, 1.0f}, {1.0f, 0.0f}});
    Keys(fade->fadeOut, {{0.0f, 0.0f}, {1.0f, 1.0f}});
    fade->OnStart();
    fade->StartFadeOut();
    fade->Update(0.25f);
    Fuzz::AddRecord(seeds, "fade", FadeKind, *fade);

    const Core::Ref<SplashClass> splash(new SplashClass());
    Keys(splash->fade, {{0.0f, 0.0f}, {1.0f, 1.0f}, {2.1f, 1.0f}, {3.1f, 0.0f}});
    splash->OnStart();
    for (int step = 0; step < 300; ++step)
        splash->Update(1.0f / 60.0f);
    Fuzz::AddRecord(seeds, "splash", SplashKind, *splash);
    splash->Unload();

    const Core::Ref<End_Game> end(new End_Game());
    Keys(end->slideDown, {{0.0f, 400.0f}, {3.0f, 100.0f}});
    Keys(end->fadeIn, {{0.0f, 0.0f}, {3.0f, 1.0f}});
    end->OnStart();
    for (int step = 0; step < 400; ++step)
        end->Update(1.0f / 60.0f);
    Fuzz::AddRecord(seeds, "end", EndKind, *end);
    end->Unload();
}
ORVANE_FUZZ_SEEDS(WriteSeeds);

// Steps a level through its machine: long enough to leave any state.
template <typename T>
void RunLevel(T& level) {
    level.OnStart();
    for (int step = 0; step < 12; ++step)
        level.Update(1.0f);
    Fuzz::SaveAgain(level);
    level.EndObjects();
    level.OnEnd();
    level.Unload();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1 || size > (1u << 16))
        return 0;
    Fuzz::GetRenderer();
    static const std::string heads[KindCount] = {
        Fuzz::ReferenceHead("FadeClass"), Fuzz::ReferenceHead("SplashClass"), Fuzz::ReferenceHead("End_Game")};
    const auto kind = static_cast<Kind>(data[0] % KindCount);
    const std::string bytes = Fuzz::RecordStream(heads[kind], data + 1, size - 1);
    // The stream stays open while the object is used: it owns what the
    // record's object references named.
    Core::MemoryFile file(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    switch (kind) {
    case FadeKind:
        if (const Core::Ref<FadeClass> fade{file.ReadObjectAs<FadeClass>()}) {
            fade->OnStart();
            fade->FrameUpdate(0.5f);
            fade->StartFadeIn();
            fade->FrameUpdate(0.5f);
            fade->StartFadeOut();
            fade->FrameUpdate(5.0f);
            const Core::Ref<FadeClass> copy(fade->Clone());
            copy->FrameUpdate(0.5f);
            Fuzz::SaveAgain(*fade);
        }
        break;
    case SplashKind:
        if (const Core::Ref<SplashClass> splash{file.ReadObjectAs<SplashClass>()})
            RunLevel(*splash);
        break;
    case EndKind:
        if (const Core::Ref<End_Game> end{file.ReadObjectAs<End_Game>()})
            RunLevel(*end);
        break;
    default:
        break;
    }
    return 0;
}
