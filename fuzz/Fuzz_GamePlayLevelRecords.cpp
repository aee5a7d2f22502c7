// The records of the play level and of the selection box, as a saved game
// carries them: an object reference read through the class registry, the
// level or sprite part followed by the machine. Whatever the bytes, loading
// must refuse cleanly, and the loaded object must then run its updates
// (the machine stepped from the loaded state, outside any running game)
// without stepping outside its machine's states.

#include "FuzzScene.h"
#include "FuzzSupport.h"

#include "core/Core_File.h"
#include "game/Cadrith_GameLevel_Class.h"
#include "game/Cadrith_SelectionBox.h"

#include <cstdint>
#include <cstdlib>

namespace FuzzGamePlayLevelRecords {

void Check(bool condition) {
    if (!condition)
        std::abort();
}

template <typename T>
void CheckInside(const Orvane::StateMachine<T>* machine) {
    Check(machine != nullptr && machine->GetCurrentState() != nullptr);
}

Core::Vector<Core::Ref<Orvane::SpriteAnimation>> Animations() {
    Fuzz::GetRenderer().SetTextureSize("\\Animations\\fuzz_selection.png", 64, 64);
    Core::Vector<Core::Ref<Orvane::SpriteAnimation>> list;
    list.push_back(Core::Ref<Orvane::SpriteAnimation>(new Orvane::SpriteAnimation(
        "\\Animations\\fuzz_selection.png", 2, 2, Core::Vector<float>(2, 0.1f))));
    return list;
}

void WriteSeeds(Fuzz::Seeds& seeds) {
    constexpr float dt = 1.0f / 60.0f;
    {
        Core::Ref<SelectionBox> box(new SelectionBox(Animations()));
        Core::MemoryFile fresh;
        fresh.WriteObject(box.Get());
        seeds.Add("selection-box-fresh", fresh);
        box->GetSm1()->Update(dt);
        box->GetSm1()->pendingState = SelectionBox::MouseMoveState;
        box->GetSm1()->Update(dt);
        Core::MemoryFile dragging;
        dragging.WriteObject(box.Get());
        seeds.Add("selection-box-dragging", dragging);
    }
    {
        Core::Ref<GameLevel_Class> level(new GameLevel_Class());
        Core::MemoryFile fresh;
        fresh.WriteObject(level.Get());
        seeds.Add("play-level-fresh", fresh);
        level->GetPauseTM()->Update(dt);
        level->GetPauseTM()->pendingState = GameLevel_Class::TransitionState;
        level->GetPauseTM()->Update(dt);
        Core::MemoryFile leaving;
        leaving.WriteObject(level.Get());
        seeds.Add("play-level-leaving", leaving);
    }
}
ORVANE_FUZZ_SEEDS(WriteSeeds);

} // namespace FuzzGamePlayLevelRecords

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace FuzzGamePlayLevelRecords;
    if (size > (1u << 20))
        return 0;
    Fuzz::GetRenderer();
    Core::Ref<Core::Object> object;
    {
        Core::MemoryFile file(data, static_cast<std::uint32_t>(size));
        Core::ReadObjectRef(file, object);
    }
    constexpr float dt = 1.0f / 60.0f;
    if (auto* box = dynamic_cast<SelectionBox*>(object.Get())) {
        box->OnStart();
        for (int i = 0; i < 4; ++i)
            box->Update(dt);
        CheckInside(box->GetSm1());
        Core::MemoryFile saved;
        saved.WriteObject(box);
        box->OnEnd();
    } else if (auto* level = dynamic_cast<GameLevel_Class*>(object.Get())) {
        for (int i = 0; i < 4; ++i)
            level->Update(dt);
        CheckInside(level->GetPauseTM());
        Core::MemoryFile saved;
        saved.WriteObject(level);
        level->Unload();
    }
    return 0;
}
