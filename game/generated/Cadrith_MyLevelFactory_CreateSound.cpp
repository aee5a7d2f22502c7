// The sound recipe: one sound object of a row, in layer1.

#include "game/generated/Cadrith_MyLevelFactory.h"

#include "core/Core_String.h"
#include "framework/Orvane_Game.h"
#include "framework/Orvane_Layer.h"
#include "game/generated/Cadrith_SoundRow.h"
#include "math/Math_Point2D.h"
#include "sound/game/Orvane_Sound.h"

Orvane::Sound* MyLevelFactory::CreateSound(const LevelContent::SoundRow& row) {
    if (layer1 == nullptr || row.file == nullptr || row.slot < 0 ||
        row.slot >= LevelObjectSlotCount)
        return nullptr;
    const Core::String path =
        Orvane::Game::GetInstance()->GetDirectory() + "\\Resources\\Sounds\\" + row.wave;

    // The sound engine hands over its data now (from its cache, loaded whole
    // or opened for streaming): a level's sounds load while it is built.
    levelObjectPointers[row.slot] = new (row.file->name, row.line) Orvane::Sound(
        path, row.mode, row.intensity, row.looping, row.splitFraction, row.preload);

    auto* sound = static_cast<Orvane::Sound*>(levelObjectPointers[row.slot]);
    sound->SetName(row.name);
    sound->SetPosition(Math::Point2D(row.position.x, row.position.y));
    // Before the volume: the new source starts at 1 and takes the row's
    // volume at once. A sound without data does not play.
    if (row.playAtCreation)
        sound->Play(false);
    sound->SetVolume(row.volume);
    sound->SetPitch(1.0f);
    sound->SetLifeTime(0.0f);

    layer1->AddGameObject(sound, false, nullptr);
    return sound;
}

void MyLevelFactory::CreateSounds(std::span<const LevelContent::SoundRow> rows) {
    for (const LevelContent::SoundRow& row : rows)
        CreateSound(row);
}
