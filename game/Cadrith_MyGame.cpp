/*
 * Sets up the engine at construction, keeps the play time, extends the saved record and turns
 * mouse pixels into world coordinates. The time restarts in BeforeLevelStart, grows in PreUpdate
 * and travels with the water state through Save and Load. Links between objects are rebuilt only
 * once a load has been accepted.
 */
#include "game/Cadrith_MyGame.h"

#include "core/Core_File.h"
#include "core/Core_Path.h"
#include "core/Core_RecordRanges.h"
#include "core/Core_Report.h"
#include "framework/Orvane_Camera.h"
#include "framework/Orvane_Sprite.h"
#include "framework/Orvane_Viewport.h"
#include "game/Cadrith_CameraClass.h"
#include "game/Cadrith_MouseSprite.h"
#include "game/Cadrith_WaterState.h"
#include "input/Input_Keyboard.h"
#include "input/Input_Mouse.h"
#include "pal/PAL_FileSystem.h"
#include "pal/PAL_MessageBox.h"
#include "physics/Physics_PhysicsEngine.h"
#include "sound/game/Orvane_Sound.h"

#include <dirent.h>

#include <string>

namespace MyGameDetail {

// The resource folder is checked before the engine loads its first pictures
// (skins, cursor), so that its line comes before theirs.
Orvane::LevelFactory* AfterResourceCheck(Orvane::LevelFactory* factory) {
    // The result is dropped on purpose: a missing folder does not stop the start.
    MyGame::CheckResourceFolder(Core::String(PAL::GetExecutableDirectory()));
    return factory;
}

// Which folder was looked for and the commands that write it (the
// README's), with the program's own folder filled in.
std::string MissingContentText(const Core::String& folder) {
    const Core::String native = Core::ToNativePath(folder);
    const std::string programFolder(native.data(), native.size());
    return "Cadrith's content is missing: there is no folder\n"
           "    " + programFolder + "/Resources\n"
           "beside the program, so every picture shows as a grey stand-in and the game is "
           "silent.\n\n"
           "In the source folder, scripts/play writes the content and starts the game with it. "
           "To write it beside this program, run there after a build:\n"
           "    build/release/bin/cadrith_content " + programFolder;
}

} // namespace MyGameDetail

// Base class arguments are evaluated before the base constructor runs, which is why the factory
// passes through AfterResourceCheck; a check in this body would come after the engine's set-up.
MyGame::MyGame(Orvane::LevelFactory* factory, const Engine::ApplicationSettings& settings,
               std::uint32_t startingLevel, RendererFactory createRenderer)
    : Orvane::Game(MyGameDetail::AfterResourceCheck(factory), settings, startingLevel,
                   createRenderer) {
    SetUpdateLength(UpdateLength);
    SetDesiredFrameRate(FrameRate);
    LockFrameRate(true);
    SetMasterVolume(MasterVolume);
    Physics2D::PhysicsEngine::SetScale(PhysicsScale);
    // The scale is static and is set regardless, while the accuracy needs an engine object, which
    // may be null.
    if (Physics2D::PhysicsEngine* physics = GetPhysicsEngine())
        physics->SetAccuracy(PhysicsAccuracy);
    SetTitle(Title);
    SetIcon(GetDirectory() + IconPath);
}

bool MyGame::CheckResourceFolder(const Core::String& folder) {
    // The path is built with a backslash and converted by ToNativePath before opendir sees it.
    const Core::String resources = folder + "\\Resources";
    DIR* listing = ::opendir(Core::ToNativePath(resources).c_str());
    // Only opening is tested, so an empty Resources folder passes.
    if (listing != nullptr) {
        ::closedir(listing);
        return true;
    }
    if (Core::ReportUnreadable("the Resources folder", resources,
                               "the game runs with placeholders")) {
        // A player who started the game from a file manager never sees
        // standard error: the box says it where the game would show.
        PAL::ShowMessageBox(Title, MyGameDetail::MissingContentText(folder).c_str(),
                            PAL::IconWarning, PAL::ButtonsOK);
    }
    return false;
}

// Null when there is no game or it is of another type; callers test for it.
MyGame* MyGame::GetInstance() {
    return dynamic_cast<MyGame*>(Orvane::Game::GetInstance());
}

void MyGame::BeforeLevelStart() {
    picturesDecodedAhead.reset();
    gameTime = 0.0f;
    AutoToggleFullScreen();
}

// The first key must already be down when the second is struck: holding the second and then
// pressing the first does not quit.
void MyGame::PreUpdate(float dt) {
    gameTime += dt;
    const Core::Ref<Input::Keyboard>& keyboard = GetKeyboard();
    if (keyboard && keyboard->IsPressed(QuitHeldKey) && keyboard->IsTriggered(QuitTriggerKey))
        Exit();
}

Core::File& MyGame::Save(Core::File& file) {
    Orvane::Game::Save(file);
    if (file.Failed())
        return file;
    // The time goes before the water state, and Load must read them in this same order.
    file << gameTime;
    SaveWaterState(file);
    return file;
}

Core::File& MyGame::Load(Core::File& file) {
    Orvane::Game::Load(file);
    // Read into a local, so that a failed or merely checked record leaves gameTime unchanged.
    float readTime = gameTime;
    file >> readTime;
    // Seconds of play since the first frame: finite, never below 0 (the rain
    // compares its times with it).
    if (!file.Failed())
        Core::RequireUsable(file, Core::IsFiniteNonNegative(readTime));
    // A record only being checked takes nothing: the water as it was.
    const WaterState water = IsCheckingRecord() ? GetWaterState() : WaterState();
    LoadWaterState(file);
    // Put back before the failure test below, so a check that fails restores the water too.
    if (IsCheckingRecord())
        GetWaterState() = water;
    if (file.Failed() || IsCheckingRecord())
        return file;
    gameTime = readTime;
    RelinkLoadedObjects();
    return file;
}

void MyGame::RelinkLoadedObjects() {
    Orvane::Level* level = GetCurrentLevel();
    // The level is tested in the condition, so a null level ends the loop before its first pass.
    for (std::uint32_t i = 0; level != nullptr && i < level->GetLayersCount(); ++i) {
        const Orvane::Layer* layer = level->GetLayer(i);
        if (layer == nullptr)
            continue;
        for (Orvane::GameObject* object : layer->ListedObjects()) {
            if (auto* camera = dynamic_cast<CameraClass*>(object))
                camera->LookUpArrows();
            else if (auto* cursor = dynamic_cast<MouseSprite*>(object))
                cursor->RelinkSeasonIcons();
        }
    }
}

// Moves the origin from the picture's corner to its centre. At 800 by 600, a mouse at (500, 200)
// gives (100, -100); with no mouse the corner (-400, -300) results. The halves are integer
// divisions, so a width of 801 also subtracts 400.
Math::Point2D MyGame::GetMouseScreenPosition() const {
    int x = 0;
    int y = 0;
    if (const Core::Ref<Input::Mouse>& mouse = GetMouse())
        mouse->GetPosition(x, y);
    return Math::Point2D(static_cast<float>(x - GetResolutionWidth() / 2),
                         static_cast<float>(y - GetResolutionHeight() / 2));
}

// Adds the centred mouse offset to the position of viewport 0's camera, taken as the middle of the
// view: a camera at (1000, 50) and an offset of (100, -100) give (1100, -50). No zoom or rotation
// enters the sum. The result depends on when it is called, since a camera that moves later in the
// update makes it stale.
Math::Point2D MyGame::GetMouseWorldPosition() const {
    const Math::Point2D screen = GetMouseScreenPosition();
    Math::Point2D camera;
    if (Orvane::Level* level = GetCurrentLevel())
        if (Orvane::Viewport* viewport = level->GetViewport(0))
            if (Orvane::Camera* eye = viewport->GetCamera())
                camera = eye->GetPosition();
    return Math::Point2D(camera.x + screen.x, camera.y + screen.y);
}

// Returns the base type without a cast, unlike MyGame::GetInstance.
Orvane::Game* GetGame() {
    return Orvane::Game::GetInstance();
}

Orvane::Sprite* FindSpriteByName(const Core::String& name) {
    return FindObjectByName<Orvane::Sprite>(name);
}

Orvane::Sound* FindSoundByName(const Core::String& name) {
    return FindObjectByName<Orvane::Sound>(name);
}
