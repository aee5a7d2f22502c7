// The records of the player character and of the play levels' camera, as a
// saved game carries them: an object reference read through the class
// registry, the sprite or camera part followed by the machines. Whatever the
// bytes, loading must refuse cleanly, and the loaded object must then run
// its updates (machines stepped from the loaded states) without stepping
// outside its machines' states.

#include "FuzzScene.h"
#include "FuzzSupport.h"

#include "core/Core_File.h"
#include "game/Cadrith_CameraClass.h"
#include "game/Cadrith_CharacterClass.h"

#include <cstdint>
#include <cstdlib>

namespace FuzzGameCharacterRecords {

void Check(bool condition) {
    if (!condition)
        std::abort();
}

template <typename T>
void CheckInside(const Orvane::StateMachine<T>* machine) {
    Check(machine != nullptr && machine->GetCurrentState() != nullptr);
}

Core::Vector<Core::Ref<Orvane::SpriteAnimation>> Animations() {
    Fuzz::GetRenderer().SetTextureSize("\\Animations\\fuzz_character.png", 64, 64);
    Core::Vector<Core::Ref<Orvane::SpriteAnimation>> list;
    for (int i = 0; i < 6; ++i)
        list.push_back(Core::Ref<Orvane::SpriteAnimation>(new Orvane::SpriteAnimation(
            "\\Animations\\fuzz_character.png", 2, 2, Core::Vector<float>(2, 0.1f))));
    return list;
}

void WriteSeeds(Fuzz::Seeds& seeds) {
    constexpr float dt = 1.0f / 60.0f;
    {
        Core::Ref<CharacterClass> character(new CharacterClass(Animations()));
        Core::MemoryFile fresh;
        fresh.WriteObject(character.Get());
        seeds.Add("character-fresh", fresh);
        character->Update(dt);
        character->jumpRequested = 1;
        character->isDead = 1;
        character->GetMovementSM()->Update(dt);
        character->GetAnimationSM()->Update(dt);
        character->GetDeadSM()->Update(dt);
        Core::MemoryFile stepped;
        stepped.WriteObject(character.Get());
        seeds.Add("character-airborne-dead", stepped);
    }
    {
        Core::Ref<CameraClass> camera(new CameraClass());
        Core::MemoryFile fresh;
        fresh.WriteObject(camera.Get());
        seeds.Add("camera-fresh", fresh);
        camera->GetChangeCamSM()->Update(dt);
        camera->GetChangeCamSM()->pendingState = 1;
        camera->GetChangeCamSM()->Update(dt);
        Core::MemoryFile panning;
        panning.WriteObject(camera.Get());
        seeds.Add("camera-panning", panning);
    }
}
ORVANE_FUZZ_SEEDS(WriteSeeds);

} // namespace FuzzGameCharacterRecords

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace FuzzGameCharacterRecords;
    if (size > (1u << 20))
        return 0;
    Fuzz::GetRenderer();
    Core::Ref<Core::Object> object;
    {
        Core::MemoryFile file(data, static_cast<std::uint32_t>(size));
        Core::ReadObjectRef(file, object);
    }
    constexpr float dt = 1.0f / 60.0f;
    if (auto* character = dynamic_cast<CharacterClass*>(object.Get())) {
        character->OnStart();
        for (int i = 0; i < 4; ++i)
            character->Update(dt);
        CheckInside(character->GetMovementSM());
        CheckInside(character->GetAnimationSM());
        CheckInside(character->GetDeadSM());
        Core::MemoryFile saved;
        saved.WriteObject(character);
    } else if (auto* camera = dynamic_cast<CameraClass*>(object.Get())) {
        camera->OnStart();
        for (int i = 0; i < 4; ++i)
            camera->Update(dt);
        CheckInside(camera->GetChangeCamSM());
        CheckInside(camera->GetDeadZoneSM());
        Core::MemoryFile saved;
        saved.WriteObject(camera);
    }
    return 0;
}
