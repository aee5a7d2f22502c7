// A sprite read from its record and then played: every animation chosen in
// turn, updated with the time steps the input ends with, drawn in a scene and
// saved again. The sprite's state (frame, clock, animation index) comes from
// the file, so playing is where a bad record would show.

#include "FuzzScene.h"
#include "FuzzSupport.h"

#include "core/Core_File.h"
#include "engine/Engine_Sprite.h"

#include <cstring>

namespace {

void WriteSeeds(Fuzz::Seeds& seeds) {
    Fuzz::SampleScene sample;
    sample.sprites[1]->SetCurrentAnimationIndex(0, true);
    sample.sprites[1]->Update(0.15f);
    for (const auto& sprite : sample.sprites) {
        Core::MemoryFile record;
        record.WriteObject(sprite);
        record << 0.016f << 0.25f;
        seeds.Add(sprite == sample.sprites[0] ? "sprite" : "sprite-playing", record);
    }
}
ORVANE_FUZZ_SEEDS(WriteSeeds);

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > (1u << 20))
        return 0;
    Fuzz::GetRenderer();
    Core::Ref<Engine::Sprite> sprite;
    float steps[2] = {0.016f, 0.25f};
    {
        Core::MemoryFile file(data, static_cast<std::uint32_t>(size));
        Core::ReadObjectRef(file, sprite);
        // Whatever follows the record: two time steps.
        if (file.GetRemaining() >= sizeof steps)
            file.Read(steps, sizeof steps);
    }
    if (!sprite)
        return 0;
    Fuzz::Scene scene;
    scene.Add(sprite.Get());
    for (std::uint32_t i = 0; i <= sprite->GetAnimationsCount() && i < 8; ++i) {
        sprite->SetCurrentAnimationIndex(i, true);
        sprite->Play(true);
        for (float dt : steps)
            sprite->Update(dt);
        scene.Run();
    }
    return 0;
}
