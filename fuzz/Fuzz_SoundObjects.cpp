// Sound object, jukebox and playlist records on any bytes: the first byte
// picks the class read from the rest as an object graph. A record must be
// refused or read into an object that plays, updates, saves again and goes
// without a fault, and never leaves a NaN in the jukebox's clock or gains.
//
// The records name real files: a sound under the executable's
// "Resources\Sounds", tracks under "Resources\JukeBoxes", written at start
// with the sound tests' WAV writer, played on OpenAL Soft's null driver by an
// engine of this process (no game, no window).

#include "FuzzSupport.h"

#include "core/Core_File.h"
#include "core/Core_Path.h"
#include "framework/Orvane_GameObject.h"
#include "pal/PAL_FileSystem.h"
#include "sound/game/Orvane_GameSound.h"
#include "sound/game/Orvane_JukeBox.h"
#include "sound/game/Orvane_Playlist.h"
#include "sound/game/Orvane_Sound.h"
#include "sound/Sound_Engine.h"
#include "sound/SoundTestSupport.h" // tests/sound, for its WAV writer

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

enum Kind : std::uint8_t { SoundKind, JukeBoxKind, PlaylistKind };

// The resource files every run finds: the same names in every process.
std::string ResourceFile(const char* folder, const char* name, double seconds) {
    const std::filesystem::path directory =
        std::filesystem::path(std::string(Core::ToNativePath(PAL::GetExecutableDirectory()))) /
        "Resources" / folder;
    std::filesystem::create_directories(directory);
    const std::string path = (directory / name).string();
    if (!std::filesystem::exists(path)) {
        SoundTest::WaveSpec spec;
        spec.sampleRate = 8000;
        const auto frames = static_cast<std::uint32_t>(seconds * 8000);
        const auto bytes = SoundTest::MakeWave(spec, SoundTest::Tone(frames, 1, 8000, 440.0, 0.5));
        Fuzz::WriteFile(path, bytes.data(), bytes.size());
    }
    return std::string(Core::ToEnginePath(path));
}

struct Resources {
    std::string sound = ResourceFile("Sounds", "fuzz_sound.wav", 0.2);
    std::string firstTrack = ResourceFile("JukeBoxes", "fuzz_track0.wav", 0.3);
    std::string secondTrack = ResourceFile("JukeBoxes", "fuzz_track1.wav", 0.3);
};

SoundEngine& FuzzEngine() {
    static SoundEngine* engine = [] {
        setenv("ALSOFT_DRIVERS", "null", 0);
        auto* made = new SoundEngine();
        made->Initialize(-1, 30);
        Orvane::GameSound::SetFallbackEngine(made);
        return made;
    }();
    return *engine;
}

const Resources& Files() {
    static const Resources resources;
    return resources;
}

void WriteSeeds(Fuzz::Seeds& seeds) {
    FuzzEngine();
    auto add = [&seeds](const char* name, Kind kind, Core::Object* object) {
        Core::MemoryFile file;
        file << static_cast<std::uint8_t>(kind);
        file.WriteObject(object);
        seeds.Add(name, file);
    };
    Core::Ref<Orvane::Sound> sound(
        new Orvane::Sound(Files().sound.c_str(), 1, 10.0f, true, 0.0f, false));
    sound->SetVolume(0.78f);
    sound->Play(false);
    add("sound", SoundKind, sound);

    Core::Vector<Core::String> names{Files().firstTrack.c_str(), Files().secondTrack.c_str(),
                                     "\\not\\under\\resources.wav"};
    Core::Ref<Orvane::JukeBox> jukeBox(new Orvane::JukeBox(names));
    Orvane::Playlist* list = jukeBox->AddPlaylist("again");
    list->AddEntry(names[1], 2);
    list->AddEntry(names[0], 0);
    jukeBox->SetFadeTime(1.0f);
    jukeBox->SetShuffle(true);
    jukeBox->SetRepeat(true);
    jukeBox->SetCurrentPlaylist("again");
    jukeBox->PlayMusic(-1);
    add("jukebox", JukeBoxKind, jukeBox);
    add("playlist", PlaylistKind, list);
    FuzzEngine().ReleaseAll();
}
ORVANE_FUZZ_SEEDS(WriteSeeds);

void Check(bool condition) {
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1 || size > (1u << 16))
        return 0;
    FuzzEngine();
    Files();
    Orvane::GameObject::nextObjectId = 0;
    Core::MemoryFile file(data + 1, static_cast<std::uint32_t>(size - 1));
    switch (data[0] % 3) {
    case SoundKind:
        if (Core::Ref<Orvane::Sound> sound(file.ReadObjectAs<Orvane::Sound>()); sound) {
            sound->Play(true);
            sound->FrameUpdate(0.016f);
            Check(std::isfinite(sound->GetVolume()) && std::isfinite(sound->GetPitch()));
            Fuzz::SaveAgain(*sound);
            sound->Destroy();
        }
        break;
    case JukeBoxKind:
        if (Core::Ref<Orvane::JukeBox> jukeBox(file.ReadObjectAs<Orvane::JukeBox>()); jukeBox) {
            for (float dt : {0.016f, 5.0f, 0.0f, 100.0f}) {
                jukeBox->Update(dt);
                Check(std::isfinite(jukeBox->GetElapsed()) &&
                      std::isfinite(jukeBox->GetFadeInRate()) &&
                      std::isfinite(jukeBox->GetFadeOutRate()) &&
                      std::isfinite(jukeBox->GetMusicVolume()));
            }
            jukeBox->NextTrack();
            jukeBox->PreviousTrack();
            Fuzz::SaveAgain(*jukeBox);
            jukeBox->StopMusic();
            jukeBox->Update(0.016f);
        }
        break;
    default:
        if (Core::Ref<Orvane::Playlist> list(file.ReadObjectAs<Orvane::Playlist>()); list)
            Fuzz::SaveAgain(*list);
        break;
    }
    // Nothing outlives the input: its sources and sounds go as at a level change.
    FuzzEngine().ReleaseAll();
    return 0;
}
