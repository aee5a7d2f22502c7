// Levels and the level factory, cameras (the sound listener, the free-flight
// eye) and viewports: passes, lookups, unloading, records and the script
// tables of the three.

#include "GameTestSupport.h"
#include "ScriptTestSupport.h"
#include "support/Records.h"
#include "support/TestLevelFactory.h"

#include "core/Core_ClassRegistry.h"
#include "collision/Collision_Engine.h"
#include "core/Core_File.h"
#include "engine/Engine_SceneGraph.h"
#include "framework/Orvane_Camera.h"
#include "framework/Orvane_Circle.h"
#include "framework/Orvane_Line.h"
#include "framework/Orvane_Layer.h"
#include "framework/Orvane_Level.h"
#include "framework/Orvane_Viewport.h"
#include "input/Input_KeyCode.h"
#include "renderer/Renderer_RecordingRenderer.h"
#include "sound/Sound_Engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cmath>
#include <string>
#include <vector>

namespace {

using Orvane::Camera;
using Orvane::GameObject;
using Orvane::Layer;
using Orvane::Level;
using Orvane::Viewport;
using ScriptTest::Number;
using ScriptTest::ResultCount;
using ScriptTest::RunLua;
using ScriptTest::True;

using Log = std::vector<std::string>;

// The listener tests need the sound engine open: without a device OpenAL's
// null driver gives one. Set before any game exists, and only when the run
// did not choose a driver itself.
const bool nullAudioDriver = ::setenv("ALSOFT_DRIVERS", "null", 0) == 0;

// A game with a scene graph (the game's own joins with the frame step) and
// a started script engine.
class LevelTest : public GameTest::GameFixture {
protected:
    LevelTest() {
        // The free-flight position and direction are shared by the cameras, so without this a test
        // would begin where an earlier one had flown to.
        Camera::ResetFreeFlight();
        // Member initialisers have run by now, so the level already exists. The scene has to be
        // there before a test adds layers, because they hang under its root.
        scene = new Engine::SceneGraph(game->GetRenderer().Get());
    }
    // The order matters: the running level is cleared before the level goes, so nothing still
    // points to it, and the level is released while the scene its layers hang under still exists.
    ~LevelTest() override {
        Orvane::SetRunningLevel(nullptr);
        level.Reset();
        scene.Reset();
    }

    lua_State* Lua() const { return mainScriptState; }
    // Makes the object a global of the main script state. Setting the global pops the pushed
    // value, so the stack is left as it was.
    void Expose(Core::Object& object, const char* name) {
        object.PushToScript(Lua());
        lua_setglobal(Lua(), name);
    }

    // Declared before the level so that it outlives the tracers in it, which write to it through a
    // reference.
    Log log;
    ScriptEngineScope engine;
    Core::Ref<Engine::SceneGraph> scene;
    Core::Ref<Level> level{new Level()};
};

// Records the passes a layer's object sees.
class Tracer : public GameObject {
public:
    explicit Tracer(Log& log) : log(log) {}
    void Update(float) override { log.push_back("object.Update"); }
    void PostUpdate(float) override { log.push_back("object.PostUpdate"); }
    void PrePhysicsUpdate(float) override { log.push_back("object.PrePhysicsUpdate"); }
    void OnEnd() override { log.push_back("object.OnEnd"); }

private:
    Log& log;
};

class TracedLevel : public Level {
public:
    // Update does not call the base version, so the log shows just when the frame reaches the
    // level's own update.
    explicit TracedLevel(Log& log) : log(log) {}
    void Update(float) override { log.push_back("level.Update"); }

private:
    Log& log;
};

// --- Levels

TEST_F(LevelTest, TheFramePassesRunInTheirOrderOverEveryLayer) {
    Core::Ref<TracedLevel> traced(new TracedLevel(log));
    auto* layer = new Layer(0.0f);
    traced->AddLayer(layer);
    // The object is merely waiting at this point; UpdateFrame settles it and updates it in the
    // same pass.
    layer->AddGameObject(new Tracer(log));

    traced->UpdateFrame(0.1f);
    traced->RunPostUpdate(0.1f);
    traced->RunPrePhysicsUpdate(0.1f);
    // Calls OnEnd on the objects directly, without a removal having been asked for.
    traced->EndObjects();

    // Within UpdateFrame the level's own Update comes before that of its layers' objects.
    EXPECT_EQ(log, (Log{"level.Update", "object.Update", "object.PostUpdate",
                        "object.PrePhysicsUpdate", "object.OnEnd"}));
}

TEST_F(LevelTest, LayersTakeTheirIndexAndHangUnderTheSceneRoot) {
    Core::Ref<Layer> first(new Layer(0.0f)), second(new Layer(0.0f));
    first->SetName("layer1");
    second->SetName("layer1");
    level->AddLayer(first);
    level->AddLayer(second);
    // Adding a layer a second time is not refused: it takes a third place and its index changes
    // from 0 to 2, the latest place it was given.
    level->AddLayer(first);

    EXPECT_EQ(level->GetLayersCount(), 3u);
    EXPECT_EQ(first->GetIndex(), 2u);
    EXPECT_EQ(second->GetIndex(), 1u);
    EXPECT_EQ(level->GetLayer(1), second.Get());
    // The valid indexes are 0 to 2; one past the end gives null instead of reading outside the
    // list.
    EXPECT_EQ(level->GetLayer(3), nullptr);
    EXPECT_EQ(level->FindLayer("layer1"), first.Get());
    EXPECT_EQ(level->FindLayer("layer9"), nullptr);
    // The repeated layer hangs under the root twice, so the root has three children for two
    // layers.
    EXPECT_EQ(scene->GetChildCount(), 3);
}

TEST_F(LevelTest, ADuplicateViewportIsIgnoredAndRemovalTakesTheFirst) {
    Core::Ref<Viewport> viewport(new Viewport());
    viewport->SetName("main");
    level->AddViewport(viewport);
    // Unlike a layer, a viewport already in the level is not added again, and a null one is
    // skipped.
    level->AddViewport(viewport);
    level->AddViewport(nullptr);
    EXPECT_EQ(level->GetViewportsCount(), 1u);
    EXPECT_EQ(level->FindViewport("main"), viewport.Get());
    // The count was 1 in spite of the double call, so one removal empties the list and index 0
    // gives null.
    level->RemoveViewport(viewport);
    EXPECT_EQ(level->GetViewportsCount(), 0u);
    EXPECT_EQ(level->GetViewport(0), nullptr);
}

TEST_F(LevelTest, ScriptsFindLayersByIndexAndByNameAndObjectsByName) {
    auto* first = new Layer(0.0f);
    first->SetName("layer1");
    auto* second = new Layer(0.0f);
    second->SetName("layer2");
    level->AddLayer(first);
    level->AddLayer(second);
    auto* crate = new GameObject();
    crate->SetName("crate");
    second->AddGameObject(crate);
    Expose(*level, "level");

    EXPECT_EQ(Number(Lua(), "level:GetLayersCount()"), 2.0);
    EXPECT_TRUE(True(Lua(), "level:GetLayer(1):GetName() == 'layer2'"));
    // A fractional index is cut to a whole one, so 1.7 means layer 1, the second one.
    EXPECT_TRUE(True(Lua(), "level:GetLayer(1.7):GetName() == 'layer2'"));
    // An index outside the list gives no result at all, not a nil; the number of results is what
    // tells the two apart.
    EXPECT_EQ(ResultCount(Lua(), "level:GetLayer(2)"), 0);
    EXPECT_EQ(ResultCount(Lua(), "level:GetLayer(-1)"), 0);
    // A string argument turns the same function into a lookup by name. Layer indexes start at 0.
    EXPECT_TRUE(True(Lua(), "level:GetLayer('layer1'):GetIndex() == 0"));
    // The lookup by name finds the crate while it is still waiting in its layer.
    EXPECT_EQ(Number(Lua(), "#level:GetGameObjectsByName('crate')"), 1.0);
    // Not yet live: the whole level lists nothing until the layers update.
    EXPECT_EQ(Number(Lua(), "#level:GetGameObjects()"), 0.0);
    level->UpdateFrame(0.0f);
    EXPECT_EQ(Number(Lua(), "#level:GetGameObjects()"), 1.0);
    // The returned list is a Lua table and starts at 1, unlike the layer indexes.
    EXPECT_TRUE(True(Lua(), "level:GetGameObjects('crate')[1]:GetName() == 'crate'"));
}

TEST_F(LevelTest, TheLevelTableHasItsRowsInOrderAndSetsItsValues) {
    // Compared as a whole, so a row that is missing, added or moved fails the test.
    const std::vector<std::string> expected = {
        "ObjectFunction", "AddManagedObject", "SetName", "GetName", "AddLayer",
        "GetLayersCount", "GetLayer", "AddViewport", "RemoveViewport", "GetViewportsCount",
        "GetViewport", "CreateJukeBox", "GetJukeBox", "SetClearBackBuffer", "GetClearBackBuffer",
        "SetClearColor", "GetClearColor", "GetGameObjects", "GetGameObjectsByName", "SetScript",
        "RunScript"};
    std::vector<std::string> names;
    // The table has no stored length: a row with a null name marks its end.
    for (const ScriptMethod* row = Level::scriptBindings.methods; row->name != nullptr; ++row)
        names.emplace_back(row->name);
    EXPECT_EQ(names, expected);

    Expose(*level, "level");
    // RunLua gives back the error text, so an empty string means that the three calls ran through.
    ASSERT_EQ(RunLua(Lua(), "level:SetName('level1') level:SetClearBackBuffer(true) "
                            "level:SetClearColor(CreateColor(0.5, 0, 0, 1))"),
              "");
    EXPECT_EQ(level->GetName(), "level1");
    EXPECT_TRUE(level->GetClearBackBuffer());
    EXPECT_FLOAT_EQ(level->GetClearColor().r, 0.5f);
    EXPECT_TRUE(True(Lua(), "level:GetJukeBox() == nil"));
}

TEST_F(LevelTest, UnloadEmptiesTheLevelOnceAndReleasesItsManagedObjects) {
    auto* layer = new Layer(0.0f);
    level->AddLayer(layer);
    // The test keeps its own reference, so it can still ask the object for its state after the
    // level has let it go.
    Core::Ref<GameObject> object(new GameObject());
    layer->AddGameObject(object);
    level->UpdateFrame(0.0f);
    Core::Ref<GameObject> managed(new GameObject());
    level->AddManagedObject(managed, "helper");
    // One reference belongs to the test and one to the level; after Unload the count has to be
    // back at 1.
    EXPECT_EQ(managed->GetReferenceCount(), 2);

    level->Unload();
    // The second call finds nothing left to do. Releasing the managed object again would take away
    // the test's own reference.
    level->Unload();

    EXPECT_EQ(level->GetLayersCount(), 0u);
    // The layers' groups must leave the scene root too, or it would go on drawing an unloaded
    // level.
    EXPECT_EQ(scene->GetChildCount(), 0);
    EXPECT_TRUE(object->IsDestroyed());
    EXPECT_EQ(managed->GetReferenceCount(), 1);
    EXPECT_TRUE(level->IsUnloaded());
}

TEST_F(LevelTest, ALevelWithNothingInItUpdatesAndRendersNothing) {
    // With no layers and no viewports each pass has nothing to walk, and rendering adds no
    // viewport to the scene.
    level->UpdateFrame(0.1f);
    level->RunPostUpdate(0.1f);
    level->RefreshTransforms();
    level->Render(0.1f);
    EXPECT_EQ(scene->GetViewportCount(), 0);
}

// --- The sound listener

TEST_F(LevelTest, TheFirstCameraIsTheListenerUntilItLeavesTheWorld) {
    Core::Ref<Camera> first(new Camera(45.0f));
    Core::Ref<Camera> second(new Camera(45.0f));
    // A new camera takes the listener's place only if it is vacant, so the second one does not
    // push out the first.
    EXPECT_TRUE(first->IsActiveListener());
    EXPECT_FALSE(second->IsActiveListener());

    first->RemoveFromWorld();
    // The place stays empty: the second camera, though alive, does not move up. The next camera
    // constructed takes it.
    EXPECT_EQ(Camera::GetActiveListener(), nullptr);
    Core::Ref<Camera> third(new Camera(45.0f));
    EXPECT_TRUE(third->IsActiveListener());

    second->MakeActiveListener();
    EXPECT_EQ(Camera::GetActiveListener(), second.Get());
    // Releases the last reference. The listener pointer does not keep the camera alive and has to
    // be cleared when it goes, or it would point to a deleted object.
    second.Reset();
    EXPECT_EQ(Camera::GetActiveListener(), nullptr);
}

TEST_F(LevelTest, TheLevelPlacesTheListenerAtTheCameraWithItsLayersDepth) {
    SoundEngine* sound = game->GetSoundEngine();
    if (!sound->IsInitialized())
        GTEST_SKIP() << "no audio device, not even the null one";
    auto* layer = new Layer(724.264f);
    level->AddLayer(layer);
    auto* camera = new Camera(45.0f);
    // The level places the sound listener from the active camera, so a listener left over from
    // somewhere else would make the positions below meaningless.
    ASSERT_TRUE(camera->IsActiveListener());
    camera->SetPosition(30.0f, 40.0f);
    layer->AddGameObject(camera);

    // One frame is enough: it makes the camera live and places the listener. The depth comes from
    // the layer, since the camera's own position has just x and y.
    level->UpdateFrame(0.0f);

    EXPECT_FLOAT_EQ(sound->GetListenerPosition()[0], 30.0f);
    EXPECT_FLOAT_EQ(sound->GetListenerPosition()[1], 40.0f);
    EXPECT_FLOAT_EQ(sound->GetListenerPosition()[2], 724.264f);

    // Without a listener the listener stays where it was.
    camera->Destroy();
    // This frame takes the destroyed camera out of its layer. The position set next is a marker
    // that the following frame must leave alone.
    level->UpdateFrame(0.0f);
    sound->SetListenerPosition(1.0f, 2.0f, 3.0f);
    level->UpdateFrame(0.0f);
    EXPECT_FLOAT_EQ(sound->GetListenerPosition()[0], 1.0f);
}

// --- Cameras

TEST_F(LevelTest, TheFreeFlightEyeMovesAtOnceAndTurnsFromTheNextCall) {
    Core::Ref<Camera> camera(new Camera(45.0f));
    Input::Keyboard& keyboard = *game->GetKeyboard();
    // Reports the given keys as pressed. A key from an earlier call that is not named again no
    // longer acts, as the turn below shows: it does not move the eye.
    auto hold = [&keyboard](std::initializer_list<int> codes) {
        std::vector<std::uint8_t> keys;
        std::vector<Input::KeyState> states;
        for (int code : codes) {
            keys.push_back(Input::KeyCodeTable[code]);
            states.push_back(Input::KeyState{.isPressed = 1});
        }
        keyboard.ApplyChanges(keys, states);
    };
    auto eye = [&camera] {
        // The transform applied to the origin gives the place of the eye.
        return camera->GetNode()->GetTransform() * Math::Vector3D(0, 0, 0);
    };

    hold({Input::KeyUp});
    for (int i = 0; i < 3; ++i)
        camera->UpdateFromKeyboard(keyboard);
    // Each call moves the eye by 4 units, and forward is toward negative z: 3 times 4 gives -12.
    EXPECT_NEAR(eye().z, -12.0f, 1e-4f);

    // A quarter turn to the right in steps of 4 degrees, then forward.
    hold({Input::KeyRight});
    // 23 steps of 4 degrees are 92, close enough to a quarter turn: 4 times the sine of 92 degrees
    // is about 3.998, above the 3.9 asked for below.
    for (int i = 0; i < 23; ++i)
        camera->UpdateFromKeyboard(keyboard);
    hold({Input::KeyUp});
    camera->UpdateFromKeyboard(keyboard);
    const Math::Vector3D moved = eye();
    // Measured from (0, -12), where the forward flight ended, so it is exactly one step long. The
    // turning itself did not move the eye.
    EXPECT_NEAR(std::hypot(moved.x, moved.z + 12.0f), 4.0f, 1e-3f);
    EXPECT_GT(std::fabs(moved.x), 3.9f);

    // R wins over everything else held with it.
    hold({Input::KeyUp, Input::KeyQ, Input::KeyR});
    // R brings the eye back to the start and also undoes the turn: the forward step after it goes
    // along negative z again, with x at 0.
    camera->UpdateFromKeyboard(keyboard);
    EXPECT_NEAR(eye().x, 0.0f, 1e-4f);
    EXPECT_NEAR(eye().z, 0.0f, 1e-4f);
    hold({Input::KeyUp});
    camera->UpdateFromKeyboard(keyboard);
    EXPECT_NEAR(eye().z, -4.0f, 1e-4f);
    EXPECT_NEAR(eye().x, 0.0f, 1e-4f);
}

TEST_F(LevelTest, ACloneKeepsTheFieldOfViewWithoutTakingTheListener) {
    Core::Ref<Camera> camera(new Camera(45.0f));
    // Differs from the 45 given to the constructor, so the clone has to copy the current value.
    camera->SetFOV(60.0f);
    Core::Ref<Camera> copy(camera->Clone());
    EXPECT_FLOAT_EQ(copy->GetFOV(), 60.0f);
    // The engine's camera keeps a field of view of its own, and the clone has to set that one too.
    EXPECT_FLOAT_EQ(copy->GetEngineCamera()->GetFOV(), 60.0f);
    EXPECT_TRUE(camera->IsActiveListener());
    EXPECT_FALSE(copy->IsActiveListener());
    Expose(*copy, "copy");
    // Compared with false because nil would also count as untrue in a plain condition.
    EXPECT_TRUE(True(Lua(), "copy:IsActiveListener() == false"));
    EXPECT_EQ(Number(Lua(), "copy:GetFOV()"), 60.0);
}

TEST_F(LevelTest, TheCameraTableIsTheGameObjectsWithItsOwnRowsBehind) {
    std::vector<std::string> names;
    for (const ScriptMethod* row = Camera::scriptBindings.methods; row->name != nullptr; ++row)
        names.emplace_back(row->name);
    // Ends the test on a different count, since the lines below index the list and step back 11
    // rows from its end.
    ASSERT_EQ(names.size(), 114u);
    EXPECT_EQ(names.front(), "ObjectFunction");
    EXPECT_EQ(names[1], "Mount");
    const std::vector<std::string> tail = {"SetScript",    "RunScript",          "SaveNetworkData",
                                           "LoadNetworkData", "AddManagedObject", "SetFOV",
                                           "GetFOV",       "UpdateFromKeyboard", "MakeActiveListener",
                                           "IsActiveListener", "Clone"};
    // The last eleven rows: the end of the game object's rows followed by the camera's own, from
    // SetFOV on.
    EXPECT_EQ(std::vector<std::string>(names.end() - 11, names.end()), tail);
    for (const char* absent : {"ChangeNetworkOwner", "GetCollidedSpriteData"})
        EXPECT_EQ(std::find(names.begin(), names.end(), absent), names.end()) << absent;
}

TEST_F(LevelTest, TheListenerRoundTripsThroughAFile) {
    Core::Ref<Camera> camera(new Camera(30.0f));
    Core::MemoryFile out;
    Camera::SaveActiveListener(out);
    Core::MemoryFile in(out.GetBuffer().GetData(), out.GetBuffer().GetSize());
    // Vacates the listener's place, so a listener present after loading must come from the record.
    camera->RemoveFromWorld();
    EXPECT_EQ(Camera::GetActiveListener(), nullptr);
    Camera::LoadActiveListener(in);
    Core::Ref<Camera> read(Camera::GetActiveListener());
    ASSERT_TRUE(read);
    // The old camera is still held by the test, so its address cannot have been reused and a
    // different pointer means a new object.
    EXPECT_NE(read.Get(), camera.Get());
    EXPECT_FLOAT_EQ(read->GetFOV(), 30.0f);
}

// --- Viewports

TEST_F(LevelTest, TheViewportsRectangleComesThroughItsTable) {
    Core::Ref<Viewport> viewport(new Viewport(10, 20, -5, 600));
    // A negative width is raised to 0, while the position and the valid height are kept.
    EXPECT_EQ(viewport->GetWidth(), 0);
    EXPECT_EQ(viewport->GetHeight(), 600);

    // CreateObject returns the base type; the cast is right because the name is registered for
    // Viewport. Made this way, a viewport starts at the origin with 800 by 600.
    Core::Ref<Viewport> standard(static_cast<Viewport*>(Core::CreateObject("Orvane::Viewport")));
    Expose(*standard, "viewport");
    ASSERT_EQ(RunLua(Lua(), "x, y, w, h = viewport:Get()"), "");
    EXPECT_EQ(Number(Lua(), "x + y"), 0.0);
    EXPECT_EQ(Number(Lua(), "w"), 800.0);
    EXPECT_EQ(Number(Lua(), "h"), 600.0);

    // Fractions are cut toward zero: 3.9 gives 3, and -2.9 gives -2 where rounding down would give
    // -3. The height of -1 becomes 0, as in the constructor.
    ASSERT_EQ(RunLua(Lua(), "viewport:SetPosition(3.9, -2.9) viewport:SetHeight(-1)"), "");
    EXPECT_EQ(standard->GetPositionX(), 3);
    EXPECT_EQ(standard->GetPositionY(), -2);
    EXPECT_EQ(standard->GetHeight(), 0);
    // A single point in place of two numbers is accepted and cut the same way: -7.5 gives -7.
    ASSERT_EQ(RunLua(Lua(), "viewport:SetPosition(CreatePoint(-7.5, 8.5))"), "");
    EXPECT_EQ(standard->GetPositionX(), -7);
    EXPECT_EQ(standard->GetPositionY(), 8);
    EXPECT_EQ(ResultCount(Lua(), "viewport:GetCamera()"), 0);
}

TEST_F(LevelTest, AViewportRendersThroughItsCameraAndSkipsOneThatWasDestroyed) {
    // The cast relies on the fixture's game using the recording renderer.
    auto& recorder = static_cast<Renderer::RecordingRenderer&>(*game->GetRenderer());
    Core::Ref<Camera> camera(new Camera(45.0f));
    auto* viewport = new Viewport(0, 0, 320, 240);
    level->AddViewport(viewport);

    level->Render(0.0f);
    // The baseline: rendering a viewport that has no camera. The list of calls is never cleared,
    // so later counts build on this one.
    const std::size_t withoutCamera = recorder.GetCalls().size();

    viewport->SetCamera(camera);
    level->Render(0.0f);
    const std::size_t withCamera = recorder.GetCalls().size();
    EXPECT_GT(withCamera, withoutCamera);
    EXPECT_EQ(scene->GetViewportCount(), 1);

    // A script destroys the camera; the viewport still holds it, and skips.
    camera->RemoveFromWorld();
    // The viewport now holds the camera by itself; the camera is alive but out of the world.
    camera.Reset();
    level->Render(0.0f);
    // The count did not grow at all, so a destroyed camera stops the whole viewport, not just the
    // drawing of objects.
    EXPECT_EQ(recorder.GetCalls().size(), withCamera);
}

TEST_F(LevelTest, AViewportsBackgroundIsFoundAgainInTheFolderOfTheSavingLevel) {
    level->SetName("level1");
    // The running level's name picks the folder for backgrounds. The fixture's destructor clears
    // the running level again before it releases it.
    Orvane::SetRunningLevel(level);
    Core::Ref<Camera> camera(new Camera(45.0f));
    Core::Ref<Viewport> viewport(new Viewport(1, 2, 300, 200));
    viewport->SetName("main");
    viewport->SetCamera(camera);
    viewport->SetClearColor(Math::Color(0.1f, 0.2f, 0.3f, 1.0f));
    viewport->SetBackground("C:\\Elsewhere\\Art\\sky.png");

    Core::Ref<Viewport> read = OrvaneTest::ReadBack<Viewport>(viewport);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->GetName(), "main");
    EXPECT_EQ(read->GetPositionY(), 2);
    EXPECT_EQ(read->GetWidth(), 300);
    EXPECT_FLOAT_EQ(read->GetClearColor().b, 0.3f);
    ASSERT_NE(read->GetCamera(), nullptr);
    // Of the path given above, the file name alone survives. It is looked up below the game's own
    // directory, in the folder named after the level that was running.
    EXPECT_EQ(std::string(read->GetBackground()),
              std::string(game->GetDirectory()) +
                  "\\Resources\\Viewports Backgrounds\\level1\\sky.png");
}

TEST_F(LevelTest, ABackgroundNameThatIsAPathIsNotFollowed) {
    Core::MemoryFile out;
    out << Core::String("v");
    out.WriteObject(nullptr);
    // Written by hand in the order in which Load reads: name, camera (null here), x, y, width,
    // height, clear colour, folder and file name.
    out << std::int32_t(0) << std::int32_t(0) << std::int32_t(10) << std::int32_t(10);
    out << Math::Color(0, 0, 0, 1) << Core::String("..") << Core::String("sky.png");
    Core::Ref<Viewport> viewport(new Viewport());
    Core::MemoryFile in(out.GetBuffer().GetData(), out.GetBuffer().GetSize());
    // Load is called on an existing viewport because these bytes are the bare fields, without what
    // WriteObject puts around an object.
    viewport->Load(in);
    // A folder name of ".." does not spoil the record: the rest is read, the file name is kept
    // without a path, and no background is loaded.
    EXPECT_FALSE(in.Failed());
    EXPECT_EQ(viewport->GetBackground(), "sky.png");
    EXPECT_FALSE(viewport->GetEngineViewport()->GetBackground());
}

// --- Level records and the factory

TEST_F(LevelTest, ABuiltLevelRoundTripsItsLayersViewportsAndObjects) {
    OrvaneTest::TestLevelFactory factory;
    // The callback runs when the standard layers are already in the level, which is why it can
    // reach layer 2.
    factory.AddStandardLevel("level1", [](Level& built, OrvaneTest::TestLevelFactory&) {
        built.SetClearColor(Math::Color(0.2f, 0.4f, 0.6f, 1.0f));
        built.SetClearBackBuffer(true);
        auto* crate = new GameObject();
        crate->SetName("crate");
        crate->SetPosition(3.0f, 4.0f);
        built.GetLayer(2)->AddGameObject(crate);
    });
    Core::Ref<Level> built(factory.CreateLevel(0));
    ASSERT_TRUE(built);
    EXPECT_EQ(factory.createdIndexes, std::vector<std::int32_t>{0});
    // One level is registered, so index 1 is past the end and gives null.
    EXPECT_EQ(factory.CreateLevel(1), nullptr);
    // Starts at a value that is no valid index, so the 0 below must have been written by the call.
    std::int32_t index = -1;
    EXPECT_TRUE(factory.GetLevelIndex("level1", index));
    EXPECT_EQ(index, 0);
    built->UpdateFrame(0.0f);

    Core::MemoryFile out;
    out.WriteObject(built);
    // Empties the scene before the reading, so the three children counted later belong to the
    // level read back and not to this one.
    built->Unload();
    EXPECT_EQ(scene->GetChildCount(), 0);

    Core::MemoryFile in(out.GetBuffer().GetData(), out.GetBuffer().GetSize());
    Core::Ref<Level> read(in.ReadObjectAs<Level>());
    ASSERT_TRUE(read);
    EXPECT_FALSE(in.Failed());
    EXPECT_EQ(read->GetName(), "level1");
    ASSERT_EQ(read->GetLayersCount(), 3u);
    EXPECT_EQ(read->GetLayer(0)->GetName(), "level1_HUD");
    EXPECT_EQ(read->GetLayer(2)->GetIndex(), 2u);
    EXPECT_EQ(scene->GetChildCount(), 3);
    EXPECT_TRUE(read->GetClearBackBuffer());
    EXPECT_FLOAT_EQ(read->GetClearColor().b, 0.6f);
    ASSERT_EQ(read->GetViewportsCount(), 1u);
    Camera* camera = read->GetViewport(0)->GetCamera();
    ASSERT_NE(camera, nullptr);
    // The camera is reachable both from the viewport and from its layer. The record has to bring
    // back one object for both, not a separate copy for the viewport.
    EXPECT_EQ(camera->GetLayer(), read->GetLayer(1));
    Core::Vector<GameObject*> crates;
    read->CollectGameObjects("crate", crates);
    ASSERT_EQ(crates.size(), 1u);
    EXPECT_FLOAT_EQ(crates[0]->GetPosition().y, 4.0f);
    EXPECT_EQ(read->GetScriptName(), "");
}

TEST_F(LevelTest, ALevelScriptRunsItsConstructorAndHooksAndSavesItsData) {
    GameTest::ScriptFiles scripts;
    // Each hook appends its letter to a script global, so the order of the calls can be read off
    // as one string.
    const std::string name = scripts.Write(
        "level", "function Constructor() calls = (calls or '') .. 'C' end\n"
                 "function OnStart() calls = calls .. 'S' end\n"
                 "function Update(dt) calls = calls .. 'U' end\n"
                 "function Save() calls = calls .. 'W' end\n"
                 "function Load() calls = calls .. 'L' end\n");
    level->SetScript(name.c_str());
    // Running the script calls its Constructor, which puts the C in front of the later letters.
    ASSERT_TRUE(level->RunScript());
    level->OnStart();
    level->UpdateFrame(0.1f);
    auto calls = [](Level& of) {
        // The global is read through the script's own thread. The two levels hold different
        // strings, so each script has its own set of globals.
        lua_State* thread = of.GetScript()->GetThread();
        lua_getglobal(thread, "calls");
        // lua_tostring gives null when the value is neither a string nor a number. The text is
        // copied before the pop, after which Lua may free it.
        std::string text = lua_tostring(thread, -1) != nullptr ? lua_tostring(thread, -1) : "";
        lua_pop(thread, 1);
        return text;
    };
    EXPECT_EQ(calls(*level), "CSU");

    Core::MemoryFile out;
    out.WriteObject(level);
    // Writing the level calls the script's Save hook, which adds the W.
    EXPECT_EQ(calls(*level), "CSUW");
    Core::MemoryFile in(out.GetBuffer().GetData(), out.GetBuffer().GetSize());
    Core::Ref<Level> read(in.ReadObjectAs<Level>());
    ASSERT_TRUE(read);
    ASSERT_NE(read->GetScript(), nullptr);
    // A level read back runs its script afresh, so the string starts again at C, and then calls
    // Load. OnStart is not repeated.
    EXPECT_EQ(calls(*read), "CL");
    // The reading has to use up the record to its last byte; a rest would mean that saving and
    // loading disagree about the script's part.
    EXPECT_EQ(in.GetRemaining(), 0u);

    level->Unload();
    EXPECT_EQ(level->GetScript(), nullptr);
}

TEST_F(LevelTest, EveryCutOfALevelRecordIsRefusedWithoutAFault) {
    OrvaneTest::TestLevelFactory factory;
    factory.AddStandardLevel("cut");
    Core::Ref<Level> built(factory.CreateLevel(0));
    built->UpdateFrame(0.0f);
    Core::MemoryFile out;
    out.WriteObject(built);
    built->Unload();
    const auto& bytes = out.GetBuffer();
    // Steps through every third length, beginning with the empty buffer and always stopping short
    // of the whole record.
    for (std::uint32_t cut = 0; cut < bytes.GetSize(); cut += 3) {
        Core::MemoryFile in(bytes.GetData(), cut);
        Core::Ref<Level> read(in.ReadObjectAs<Level>());
        EXPECT_TRUE(in.Failed()) << cut;
    }
}

TEST_F(LevelTest, DamagedLevelRecordsAreReadWithoutAFaultAndStayUsable) {
    OrvaneTest::TestLevelFactory factory;
    factory.AddStandardLevel("damaged", [](Level& built, OrvaneTest::TestLevelFactory&) {
        auto* line = new Orvane::Line(Math::Point2D(0, 0), Math::Point2D(4, 4));
        line->SetName("line");
        built.GetLayer(1)->AddGameObject(line);
        built.GetLayer(2)->AddGameObject(new Orvane::Circle(3.0f));
    });
    Core::Ref<Level> built(factory.CreateLevel(0));
    built->UpdateFrame(0.0f);
    Core::MemoryFile out;
    out.WriteObject(built);
    built->Unload();
    const auto& saved = out.GetBuffer();

    // A fixed start value gives the same damage on each run, so a round that fails can be
    // repeated.
    std::uint32_t state = 12345;
    auto next = [&state] {
        // Unsigned arithmetic wraps around by definition. The upper half is used, cut to 15 bits,
        // so the results lie between 0 and 32767.
        state = state * 214013u + 2531011u;
        return (state >> 16) & 0x7FFFu;
    };
    for (int round = 0; round < 300; ++round) {
        std::vector<std::uint8_t> bytes(saved.GetData(), saved.GetData() + saved.GetSize());
        // One to four bytes are overwritten in each round, at places and with values taken from
        // the same generator.
        const int flips = 1 + static_cast<int>(next() % 4);
        for (int i = 0; i < flips; ++i)
            bytes[next() % bytes.size()] = static_cast<std::uint8_t>(next());
        Core::MemoryFile in(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
        Core::Ref<Level> read(in.ReadObjectAs<Level>());
        // A record that yields no level is an accepted outcome. One that does yield a level has to
        // get through everything below.
        if (!read)
            continue;
        read->UpdateFrame(0.016f);
        read->RunPostUpdate(0.016f);
        read->RefreshTransforms();
        read->Render(0.016f);
        // Saving walks whatever the damaged record produced, so odd links between objects would
        // show up here as well as in the frame passes.
        Core::MemoryFile again;
        again.WriteObject(read);
        read->EndObjects();
        // Takes the level's layers out of the shared scene, so one round does not leave them to
        // the next.
        read->Unload();
    }
}

// --- The layer's table

TEST_F(LevelTest, TheLayerTableHasItsRowsInOrder) {
    const std::vector<std::string> expected = {
        "SetName", "GetName", "SetZOrder", "GetZOrder", "SetScale", "GetScale", "SetRotation",
        "GetRotation", "GetIndex", "GetLayerCollision", "AddGameObject", "AddNetworkGameObject",
        "RemoveGameObject", "AddCollisionData", "ReadInformation_StaticCollision",
        "SetCollisionProperties", "GetCollisionId", "GetGameObjects", "GetGameObjectsCount",
        "SetVisibleCollisionData", "GetVisibleCollisionData", "SetCollisionDataColor",
        "GetCollisionDataColor", "SetVisibleLayerPartition", "GetVisibleLayerPartition",
        "SetLayerPartitionColor", "GetLayerPartitionColor"};
    std::vector<std::string> names;
    // Walks the rows up to the null name that ends the table; the comparison covers their order as
    // well as their names.
    for (const ScriptMethod* row = Layer::scriptBindings.methods; row->name != nullptr; ++row)
        names.emplace_back(row->name);
    EXPECT_EQ(names, expected);
}

TEST_F(LevelTest, AScriptBuildsALayersShapesGridAndObjects) {
    Core::Ref<Layer> layer(new Layer(0.0f));
    Expose(*layer, "layer");
    Core::Ref<GameObject> object(new GameObject());
    Expose(*object, "object");

    // The calls mix full, shortened and wrong arguments. None of them may raise an error, not even
    // the number passed to AddGameObject.
    ASSERT_EQ(RunLua(Lua(), "layer:SetCollisionProperties(CreatePoint(10, 20), 3760.9, 4010)\n"
                            "layer:AddCollisionData(CreatePoint(1, 2), 5, 257, 9)\n"
                            "layer:AddCollisionData(CreatePoint(0, 0), CreatePoint(4, 0), -1.5)\n"
                            "layer:AddCollisionData(CreatePoint(0, 0), 5)\n"
                            "layer:SetScale(2, 3)\n"
                            "layer:AddGameObject(object)\n"
                            "layer:AddGameObject(42)\n"),
              "");
    // The script left out the cell size, which gives 100; the width of 3760.9 was cut to 3760.
    EXPECT_EQ(layer->GetGridCellSize(), 100);
    EXPECT_EQ(layer->GetGridWidth(), 3760);
    Collision2D::CollisionLayer& collision = *layer->GetLayerCollision();
    ASSERT_NE(collision.GetStaticCircle(1), nullptr);
    // The z of 257 keeps its low 8 bits, 1, just as in the static-collision file.
    EXPECT_EQ(collision.GetStaticCircle(1)->GetZCollision(), 1);
    EXPECT_EQ(collision.GetStaticCircle(1)->GetUserId(), 9u);
    // The call with a circle but no z was ignored, so there is no second circle.
    EXPECT_EQ(collision.GetStaticCircle(2), nullptr);
    ASSERT_NE(collision.GetStaticLineSegment(1), nullptr);
    // -1.5 is cut to -1, whose low 8 bits are 255. The user id was left out and is 0.
    EXPECT_EQ(collision.GetStaticLineSegment(1)->GetZCollision(), 255);
    EXPECT_EQ(collision.GetStaticLineSegment(1)->GetUserId(), 0u);
    EXPECT_EQ(Number(Lua(), "layer:GetScale().Y"), 3.0);
    // The link to the layer is set as soon as the object is added, while the count stays 0 until
    // the update.
    EXPECT_EQ(object->GetLayer(), layer.Get());
    EXPECT_EQ(Number(Lua(), "layer:GetGameObjectsCount()"), 0.0);
    layer->Update(0.0f);
    EXPECT_EQ(Number(Lua(), "#layer:GetGameObjects()"), 1.0);
    EXPECT_TRUE(True(Lua(), "object:GetLayer():GetName() == layer:GetName()"));
    // Outside a network game the call is refused and gives no result.
    EXPECT_EQ(ResultCount(Lua(), "layer:AddNetworkGameObject('crate')"), 0);
    ASSERT_EQ(RunLua(Lua(), "layer:RemoveGameObject(object)"), "");
    layer->Update(0.0f);
    // The removal is settled by the update, which leaves the object destroyed. The test's
    // reference keeps it readable.
    EXPECT_TRUE(object->IsDestroyed());
}

} // namespace
