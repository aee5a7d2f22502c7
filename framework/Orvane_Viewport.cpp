/*
 * Ties a script-visible viewport to an engine viewport that it creates in its constructor.
 * Rendering hands that engine viewport and the chosen camera to the current scene graph, and size
 * and position changes go through Set, which passes the whole rectangle on at once. Save and Load
 * carry the same state through a file in one fixed field order, with the background stored as a
 * bare file name and its folder rebuilt on loading.
 */
#include "framework/Orvane_Viewport.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "engine/Engine_SceneGraph.h"
#include "framework/Lua_ScriptEngine.h"
#include "framework/Orvane_Camera.h"
#include "framework/Orvane_Game.h"
#include "framework/Orvane_Level.h"
#include "pal/PAL_FileSystem.h"

#include <algorithm>

namespace Orvane {

namespace ViewportDetail {

Core::ClassRegistration registration("Orvane::Viewport", &Core::CreateInstance<Orvane::Viewport>);

// Applied to sizes only: a width of -5 becomes 0, while x and y pass unchanged and may be
// negative.
std::int32_t NotNegative(std::int32_t value) {
    return std::max<std::int32_t>(value, 0);
}

// Without a game instance, the executable's directory stands in as the root for resource paths.
Core::String GameDirectory() {
    Game* game = Game::GetInstance();
    return game != nullptr ? game->GetDirectory() : Core::String(PAL::GetExecutableDirectory());
}

} // namespace ViewportDetail

using ViewportDetail::NotNegative;

Viewport::Viewport(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height)
    : engineViewport(new Engine::Viewport(x, y, NotNegative(width), NotNegative(height))) {}

Viewport::~Viewport() = default;

int Viewport::PushToScript(lua_State* state) {
    return Core::Object::PushToScript(state, "Viewport");
}

// Draws nothing when there is no camera, the camera is already destroyed, or no scene graph is
// current.
void Viewport::Render(float) {
    Engine::SceneGraph* scene = Engine::SceneGraph::currentSceneGraph;
    if (!camera || camera->IsDestroyed() || scene == nullptr)
        return;
    // Both held for the call: a callback of the walk may let go of either.
    const Core::Ref<Camera> keepCamera = camera;
    const Core::Ref<Engine::Viewport> keepViewport = engineViewport;
    scene->RenderView(keepCamera->GetEngineCamera(), keepViewport);
}

void Viewport::Set(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
    engineViewport->SetRectangle(x, y, NotNegative(width), NotNegative(height));
}

void Viewport::SetWidth(std::int32_t width) {
    Set(GetPositionX(), GetPositionY(), width, GetHeight());
}

void Viewport::SetHeight(std::int32_t height) {
    Set(GetPositionX(), GetPositionY(), GetWidth(), height);
}

void Viewport::SetPosition(std::int32_t x, std::int32_t y) {
    Set(x, y, GetWidth(), GetHeight());
}

Math::Point2D Viewport::GetPosition() const {
    return Math::Point2D(static_cast<float>(GetPositionX()), static_cast<float>(GetPositionY()));
}

void Viewport::SetBackground(const Core::String& path) {
    background = path;
    engineViewport->SetBackground(path);
}

void Viewport::SetCamera(Camera* value) {
    camera = value;
}

Camera* Viewport::GetCamera() const {
    return camera.Get();
}

// The write order is the format: Load must read the same fields in the same sequence. With no
// running level, an empty level name is still written so that the file name keeps its place.
Core::File& Viewport::Save(Core::File& file) {
    file << name;
    file.WriteObject(camera.Get());
    file << GetPositionX() << GetPositionY() << GetWidth() << GetHeight();
    file << GetClearColor();
    Level* level = GetRunningLevel();
    file << (level != nullptr ? level->GetName() : Core::String());
    file << Core::GetFileName(background);
    return file;
}

Core::File& Viewport::Load(Core::File& file) {
    Core::String newName = name;
    file >> newName;
    // Counted at once: a camera read for a record that then fails goes
    // with it instead of staying behind uncounted.
    const Core::Ref<Camera> newCamera(file.ReadObjectAs<Camera>());
    // Everything is read into locals first, so a record that fails part-way leaves this viewport
    // as it was.
    std::int32_t x = 0, y = 0, width = 0, height = 0;
    file >> x >> y >> width >> height;
    Math::Color color = GetClearColor();
    file >> color;
    Core::String levelName, fileName;
    file >> levelName >> fileName;
    if (file.Failed())
        return file;
    name = newName;
    camera = newCamera;
    Set(x, y, width, height);
    SetClearColor(color);
    // The bare name is stored first and stays when the check below refuses either name; otherwise
    // SetBackground replaces it with the full path.
    background = fileName;
    // Both names come from the file: only plain names may become part of a
    // path, so a save cannot point the loader outside the backgrounds folder.
    if (!fileName.empty() && IsPlainScriptName(fileName) && IsPlainScriptName(levelName)) {
        SetBackground(ViewportDetail::GameDirectory() + "\\Resources\\Viewports Backgrounds\\" +
                      levelName + "\\" + fileName);
    }
    return file;
}

} // namespace Orvane
