#pragma once

// CadrithTest: the fixtures of the game's tests. A MyGame on the recording
// renderer (offscreen video, silent audio), over the test level factory, on
// a clock that makes every update exactly 1/60 s long, with scripted keys
// and mouse (OrvaneTest::FakeDeviceSource); and a builder for small fixture
// levels in the shape the game's level content has.
//
//     class FadeTest : public CadrithTest::GameFixture {};
//     TEST_F(FadeTest, ...) {
//         AddLevel("play", [](CadrithTest::LevelBuilder& level) {
//             level.AddFloor({-400, -200}, {400, -200});
//             level.AddSprite("box", {0, 0});
//             level.AddSound("spring");
//             level.AddTileMap("tree", 4, 3, {64, 32});
//             level.Add(new FadeClass(LevelBuilder::Animations()), "fade", level.Hud());
//         });
//         AddLevelOf<End_Game>("end", ...); // a level of the game's own class
//         Start();             // the first level is built and started
//         Frame();             // the first update: the objects start
//         HoldKey(Input::KeySpace);
//         Frame();             // one update of dt = 1/60 s sees Space go down
//     }
//
// Every fixture writes the curves' key files the game's classes read
// (FadeInKeys and the others below) under the executable's folder.
//
// Frames: Start runs the game's first frame (the level built, the game's
// BeforeLevelStart, the level's OnStart) and the zero-length step after it;
// the objects of the level start (OnStart) in the first update, when their
// layers take them in;
// from then on every Frame is one game update with dt = 1/60 s, except the
// frame right after a level switch, which the game times from the switch
// and so runs no update. Input goes into the devices at the start of
// each update: set keys, buttons and the cursor before the Frame that
// should see them.

#include "support/FakeDeviceSource.h"
#include "support/TestDisplay.h"
#include "support/TestLevelFactory.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_Path.h"
#include "core/Core_Ref.h"
#include "core/Core_String.h"
#include "framework/Orvane_Camera.h"
#include "framework/Orvane_GameObject.h"
#include "framework/Orvane_GameSession.h"
#include "framework/Orvane_Layer.h"
#include "framework/Orvane_Level.h"
#include "framework/Orvane_Sprite.h"
#include "framework/Orvane_SpriteAnimation.h"
#include "framework/Orvane_TileBank.h"
#include "framework/Orvane_TileMap.h"
#include "framework/Orvane_Viewport.h"
#include "game/Cadrith_MyGame.h"
#include "game/Cadrith_StartupSettings.h"
#include "input/Input_DeviceSource.h"
#include "input/Input_KeyCode.h"
#include "input/Input_Mouse.h"
#include "input/Input_VirtualKey.h"
#include "pal/PAL_FileSystem.h"
#include "renderer/Renderer_RecordingRenderer.h"
#include "sound/game/Orvane_Sound.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace CadrithTest {

// --- The clock: the game session's (frame n reads n x 1000/60 ms, so the
// difference of two successive readings, in seconds and single precision,
// is 1/60 exactly).

inline constexpr double FrameMilliseconds = Orvane::GameSession<MyGame>::FrameMilliseconds;
inline constexpr float FrameSeconds = Orvane::GameSession<MyGame>::FrameSeconds;

// The number of updates that last about seconds.
inline int FramesFor(float seconds) {
    return static_cast<int>(std::lround(static_cast<double>(seconds) * 60.0));
}

// The number of updates after which a clock that grows by FrameSeconds each
// update, in single precision (a state machine's time in its state), has
// reached seconds.
inline int UpdatesToReach(float seconds) {
    float clock = 0.0f;
    int updates = 0;
    while (clock < seconds) {
        clock += FrameSeconds;
        ++updates;
    }
    return updates;
}

// --- The level builder

// A fixture level under construction: the standard shape (a HUD layer
// "<level>_HUD", "layer1", "layer2", "camera0" in layer1 and one 800 x 600
// viewport through it) and the things a game level holds, each entered in
// its layer under its name.
class LevelBuilder {
public:
    // A 4 x 4 sheet of 32 x 32 frames that every fixture sprite plays.
    static constexpr const char* SheetPath = "\\Animations\\cadrith_fixture.png";
    // The tile bank of the fixture tile maps: 16 x 16 tiles of 32 pixels.
    static constexpr const char* TileBankPath = "\\TileMaps\\fixture\\tileBank_fixture.png";

    explicit LevelBuilder(Orvane::Level& level) : level(level) {}

    Orvane::Level& Level() { return level; }
    Orvane::Layer& Hud() { return *level.GetLayer(0); }
    Orvane::Layer& Layer1() { return *level.FindLayer("layer1"); }
    Orvane::Layer& Layer2() { return *level.FindLayer("layer2"); }
    Orvane::Camera& Camera() { return *level.GetViewport(0)->GetCamera(); }

    // The fixture sheet as one animation of frames frames (0.1 s each).
    static Core::Ref<Orvane::SpriteAnimation> Animation(int frames = 1) {
        Recording().SetTextureSize(SheetPath, 128, 128);
        return Core::Ref<Orvane::SpriteAnimation>(new Orvane::SpriteAnimation(
            SheetPath, 4, 4, Core::Vector<float>(static_cast<std::size_t>(frames), 0.1f)));
    }
    // The list a sprite constructor takes: counts[i] frames in animation i.
    static Core::Vector<Core::Ref<Orvane::SpriteAnimation>>
    Animations(std::initializer_list<int> counts = {1}) {
        Core::Vector<Core::Ref<Orvane::SpriteAnimation>> list;
        for (int frames : counts)
            list.push_back(Animation(frames));
        return list;
    }

    // Names object, places it and enters it in layer (layer1 by default);
    // the object is returned for further setup. The layer counts it.
    template <typename T>
    T* Add(T* object, const char* name, Orvane::Layer& layer, Math::Point2D position = {}) {
        object->SetName(name);
        object->SetPosition(position);
        EXPECT_TRUE(layer.AddGameObject(object)) << name;
        return object;
    }
    template <typename T>
    T* Add(T* object, const char* name, Math::Point2D position = {}) {
        return Add(object, name, Layer1(), position);
    }

    // A plain sprite on the fixture sheet (animation 0 of frames frames).
    Orvane::Sprite* AddSprite(const char* name, Math::Point2D position = {}, int frames = 1) {
        return Add(new Orvane::Sprite(Animations({frames})), name, position);
    }
    Orvane::Sprite* AddSprite(const char* name, Orvane::Layer& layer, Math::Point2D position = {},
                              int frames = 1) {
        return Add(new Orvane::Sprite(Animations({frames})), name, layer, position);
    }

    // A static line segment of layer1's collision geometry (what the level
    // content's collision files give: floors, walls, slopes); the packed id.
    std::uint32_t AddFloor(Math::Point2D start, Math::Point2D end, std::uint32_t userId = 1) {
        return Layer1().AddCollisionData(start, end, 0, userId);
    }

    // A sound effect named name, playing "<exe>\Resources\Sounds\<file>"
    // at the listener; the file is a short tone written for the test.
    Orvane::Sound* AddSound(const char* name, const char* file = nullptr);

    // A tile map of columns x rows cells of the fixture bank, every cell
    // the tile (0, 0); set tiles with SetTile.
    Orvane::TileMap* AddTileMap(const char* name, std::uint32_t columns, std::uint32_t rows,
                                Math::Point2D position = {}) {
        return Add(MakeTileMap(columns, rows), name, position);
    }
    static Orvane::TileMap* MakeTileMap(std::uint32_t columns, std::uint32_t rows) {
        Recording().SetTextureSize(TileBankPath, 512, 512);
        const Core::Ref<Orvane::TileBank> bank(new Orvane::TileBank(TileBankPath));
        // No rendering file: the cells stay as the drawable made them.
        return new Orvane::TileMap(columns, rows, bank, "\\no_rendering_file.txt");
    }

    static Renderer::RecordingRenderer& Recording() {
        return static_cast<Renderer::RecordingRenderer&>(*GetGame()->GetRenderer());
    }

private:
    Orvane::Level& level;
};

// A mono 16-bit PCM WAV of a short tone at 22050 Hz.
inline std::vector<std::uint8_t> ToneWave(std::uint32_t frames = 2205) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(44 + static_cast<std::size_t>(frames) * 2);
    auto u32 = [&bytes](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&bytes](std::uint16_t v) {
        bytes.push_back(static_cast<std::uint8_t>(v));
        bytes.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    auto tag = [&bytes](const char* t) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<std::uint8_t>(t[i]));
    };
    const std::uint32_t dataSize = frames * 2;
    tag("RIFF");
    u32(36 + dataSize);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1);         // PCM
    u16(1);         // mono
    u32(22050);     // rate
    u32(22050 * 2); // bytes a second
    u16(2);         // block
    u16(16);        // bits
    tag("data");
    u32(dataSize);
    for (std::uint32_t i = 0; i < frames; ++i) {
        const double phase = 2.0 * 3.14159265358979 * 440.0 * i / 22050.0;
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(8000.0 * std::sin(phase))));
    }
    return bytes;
}

// The executable's "Resources" folder (native path), made on demand.
inline std::filesystem::path ResourcesFolder(const char* sub) {
    const std::filesystem::path folder =
        std::filesystem::path(std::string(Core::ToNativePath(PAL::GetExecutableDirectory()))) /
        "Resources" / sub;
    std::filesystem::create_directories(folder);
    return folder;
}

// Writes bytes to path through a file of this process's own, renamed into
// place: tests running side by side may write the same fixture at once.
inline void WriteFileAtomically(const std::filesystem::path& path,
                                const std::vector<std::uint8_t>& bytes) {
    std::filesystem::path temporary = path;
    temporary += ".";
    temporary += std::to_string(::getpid());
    {
        std::ofstream out(temporary, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
    std::filesystem::rename(temporary, path);
}

inline Orvane::Sound* LevelBuilder::AddSound(const char* name, const char* file) {
    const std::string fileName = file != nullptr ? file : std::string(name) + ".wav";
    WriteFileAtomically(ResourcesFolder("Sounds") / fileName, ToneWave());
    const Core::String path =
        GetGame()->GetDirectory() + "\\Resources\\Sounds\\" + fileName.c_str();
    return Add(new Orvane::Sound(path, Orvane::Sound::AtListener, 10.0f, false, 0.0f, true), name,
               Layer1());
}

// --- The curves' key files, as every fixture writes them under the
// executable's "Resources\Interpolators" (the tests' own stand-in content).

struct CurveKey {
    float time;
    float value;
};

// The overlay falls from 1 to 0 in a second, rises from 0 to 1 in a second.
inline const std::vector<CurveKey> FadeInKeys = {{0.0f, 1.0f}, {1.0f, 0.0f}};
inline const std::vector<CurveKey> FadeOutKeys = {{0.0f, 0.0f}, {1.0f, 1.0f}};
// A logo fades in for 1 s, stays 1.1 s and fades out for 1 s.
inline const std::vector<CurveKey> SplashFadeKeys = {
    {0.0f, 0.0f}, {1.0f, 1.0f}, {2.1f, 1.0f}, {3.1f, 0.0f}};
// "thanks" slides from y 400 down to 100 and fades in over 3 s.
inline const std::vector<CurveKey> EndSlideDownKeys = {{0.0f, 400.0f}, {3.0f, 100.0f}};
inline const std::vector<CurveKey> EndFadeInKeys = {{0.0f, 0.0f}, {3.0f, 1.0f}};

inline std::vector<std::uint8_t> KeyFileBytes(const std::vector<CurveKey>& keys) {
    const auto count = static_cast<std::uint32_t>(keys.size());
    std::vector<std::uint8_t> bytes(4 + 8 * keys.size());
    std::memcpy(bytes.data(), &count, 4);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        std::memcpy(bytes.data() + 4 + 8 * i, &keys[i].time, 4);
        std::memcpy(bytes.data() + 8 + 8 * i, &keys[i].value, 4);
    }
    return bytes;
}

inline void WriteCurveKeyFiles() {
    const std::filesystem::path folder = ResourcesFolder("Interpolators");
    WriteFileAtomically(folder / "FadeClass_fadeIn", KeyFileBytes(FadeInKeys));
    WriteFileAtomically(folder / "FadeClass_fadeOut", KeyFileBytes(FadeOutKeys));
    WriteFileAtomically(folder / "SplashClass_fade", KeyFileBytes(SplashFadeKeys));
    WriteFileAtomically(folder / "End_Game_slideDown", KeyFileBytes(EndSlideDownKeys));
    WriteFileAtomically(folder / "End_Game_fadeIn", KeyFileBytes(EndFadeInKeys));
}

// --- The game fixture

// The test level factory with a level class per level: the game's level
// classes (SplashClass, End_Game, the menu and play levels) are the levels
// their builders fill.
class FixtureLevelFactory : public OrvaneTest::TestLevelFactory {
public:
    FixtureLevelFactory() {
        makeLevel = [this]() -> Orvane::Level* {
            if (building < makers.size() && makers[building])
                return makers[building]();
            return new Orvane::Level();
        };
    }
    Orvane::Level* CreateLevel(std::uint32_t index) override {
        building = index;
        return TestLevelFactory::CreateLevel(index);
    }

    // By level index; an empty maker (or none) makes a plain Orvane::Level.
    std::vector<LevelMaker> makers;
    std::uint32_t building = 0;
};

// Engine key code to the virtual key the devices file it under.
inline std::uint8_t VirtualKeyOf(int engineCode) {
    return Input::KeyCodeTable[engineCode];
}

class GameFixture : public ::testing::Test {
public:
    using Fill = std::function<void(LevelBuilder&)>;

protected:
    GameFixture() {
        OrvaneTest::KeepDisplayAdapter();
        OrvaneTest::InstallPrintingMessageBox();
        Input::SetDeviceSource(&devices);
        devices.clientArea = {0, 0, 800, 600};
        Orvane::GameObject::nextObjectId = 0;
        WriteCurveKeyFiles();
        factory = new FixtureLevelFactory();
    }
    ~GameFixture() override {
        game.Reset();
        factory.Reset();
        Input::SetDeviceSource(nullptr);
    }

    // A level of the standard shape, filled by fill; its index is the
    // number of levels added before.
    void AddLevel(const std::string& name, Fill fill = {},
                  OrvaneTest::TestLevelFactory::LevelMaker make = {}) {
        factory->makers.resize(static_cast<std::size_t>(factory->GetLevelsCount()));
        factory->makers.push_back(std::move(make));
        factory->AddStandardLevel(name,
                                  [fill](Orvane::Level& level, OrvaneTest::TestLevelFactory&) {
                                      LevelBuilder builder(level);
                                      if (fill)
                                          fill(builder);
                                  });
    }

    // The same with a level of class T (default-constructed).
    template <typename T>
    void AddLevelOf(const std::string& name, Fill fill = {}) {
        AddLevel(name, std::move(fill), [] { return new T(); });
    }

    // The game on the game's start-up record (800 x 600) and the recording
    // renderer, its first frame run: the level of startingLevel built and
    // started. The next Frame is the first update.
    MyGame& Start(std::uint32_t startingLevel = 0) {
        Create(startingLevel);
        Frame(); // the first level
        Frame(); // the zero-length step after it
        return *game;
    }
    // Only the game, on the fixture's clock: no frame has run.
    MyGame&
    Create(std::uint32_t startingLevel = 0,
           Engine::RenderingApplication::RendererFactory renderer = &MakeRecordingRenderer) {
        return Create(factory.Get(), startingLevel, renderer);
    }
    // The same over another level factory (the game's own, or a recording one).
    MyGame&
    Create(Orvane::LevelFactory* levels, std::uint32_t startingLevel,
           Engine::RenderingApplication::RendererFactory renderer = &MakeRecordingRenderer) {
        return game.Make(levels, MakeStartupSettings(), startingLevel, renderer);
    }

    // One frame of the game (one update of 1/60 s once started).
    void Frame() { game.Frame(); }
    void Frames(int count) { game.Frames(count); }
    // Frames until about seconds have passed.
    void RunFor(float seconds) { Frames(FramesFor(seconds)); }

    // --- Input, by engine key code (Input_KeyCode.h) and mouse button
    // (0 left, 1 middle, 2 right). A side key of Shift, Ctrl or Alt holds
    // the generic key too, as the platform reports it.
    void HoldKey(int engineCode) { devices.HoldAsPlatform(VirtualKeyOf(engineCode)); }
    void ReleaseKey(int engineCode) { devices.ReleaseAsPlatform(VirtualKeyOf(engineCode)); }
    void HoldButton(int button) {
        devices.buttons |= ButtonBit(button);
        devices.Hold(ButtonKey(button));
    }
    void ReleaseButton(int button) {
        devices.buttons &= ~ButtonBit(button);
        devices.Release(ButtonKey(button));
    }
    void ReleaseAll() {
        devices.ReleaseAll();
        devices.buttons = 0;
    }
    // Presses and releases: held for one frame, then released for one.
    void TapKey(int engineCode) {
        HoldKey(engineCode);
        Frame();
        ReleaseKey(engineCode);
        Frame();
    }
    // The cursor at client pixel (x, y), y counted up from the bottom row.
    void MoveMouse(int x, int y) {
        const Input::ClientArea& area = devices.clientArea;
        devices.cursorX = area.x + x;
        devices.cursorY = area.y + area.height - 1 - y;
    }

    // --- Views.
    Orvane::Level* CurrentLevel() const { return game->GetCurrentLevel(); }
    Renderer::RecordingRenderer& Recording() const {
        return static_cast<Renderer::RecordingRenderer&>(*game->GetRenderer());
    }

    static Core::Ref<Renderer::IRenderer>
    MakeRecordingRenderer(const Renderer::RendererSettings& settings) {
        return Renderer::RecordingRenderer::Create(settings);
    }

    OrvaneTest::FakeDeviceSource devices;
    Core::Ref<FixtureLevelFactory> factory;
    // The game and its clock; reads like a reference to the game.
    Orvane::GameSession<MyGame> game;

private:
    static std::uint32_t ButtonBit(int button) {
        return button == 0   ? Input::LeftButtonBit
               : button == 1 ? Input::MiddleButtonBit
                             : Input::RightButtonBit;
    }
    static std::uint8_t ButtonKey(int button) {
        return button == 0   ? Input::VirtualKey::LeftButton
               : button == 1 ? Input::VirtualKey::MiddleButton
                             : Input::VirtualKey::RightButton;
    }
};

// The registry's object of name is a T and answers name as its class name.
template <typename T>
void ExpectCreatedByRegisteredName(const char* name) {
    Core::Ref<Core::Object> object(Core::CreateObject(name));
    ASSERT_TRUE(object) << name;
    EXPECT_NE(dynamic_cast<T*>(object.Get()), nullptr) << name;
    EXPECT_STREQ(object->GetClassName(), name);
    EXPECT_EQ(object->GetSize(), sizeof(T)) << name;
}

} // namespace CadrithTest
