#include "framework/Orvane_Level.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "engine/Engine_SceneGraph.h"
#include "framework/Lua_ScriptEngine.h"
#include "framework/Orvane_Camera.h"
#include "framework/Orvane_Game.h"
#include "framework/Orvane_GameObject.h"
#include "framework/Orvane_LevelMusic.h"
#include "framework/Orvane_Sprite.h"
#include "pal/PAL_FileSystem.h"
#include "sound/Sound_Engine.h"

#include <algorithm>

namespace Orvane {

namespace LevelDetail {

Core::ClassRegistration registration("Orvane::Level", &Core::CreateInstance<Orvane::Level>);

Level* runningLevel = nullptr;

// The game's scene graph: the current one (the game makes it with its
// renderer, and every root update makes it current again).
Engine::SceneGraph* SceneRoot() {
    return Engine::SceneGraph::currentSceneGraph;
}

Core::String ScriptFolder() {
    Game* game = Game::GetInstance();
    return game != nullptr ? game->GetDirectory() : Core::String(PAL::GetExecutableDirectory());
}

// The level's sprites layer by layer, each layer's live ones in ascending
// id and then those entered since the last update: the order in which
// their collision states are written and read. An entered sprite is in the
// saved layer and the collision pass has met it, so records name it and it
// has records of its own: without it a game saved in the update after it
// entered would come back with those records naming no sprite.
Core::Vector<Sprite*> LevelSprites(const Level& level) {
    Core::Vector<Sprite*> sprites;
    Core::Vector<GameObject*> objects;
    for (std::uint32_t i = 0; i < level.GetLayersCount(); ++i) {
        if (const Layer* layer = level.GetLayer(i))
            layer->GetGameObjectsAndEntered(objects);
        else
            objects.clear();
        for (GameObject* object : objects) {
            if (auto* sprite = dynamic_cast<Sprite*>(object))
                sprites.push_back(sprite);
        }
    }
    return sprites;
}

// Makes a level the running one for a scope. The saved ids name objects of
// the level being read, which is not running yet while a saved game loads
// (the world was cleared before), so sprite lookups must search it.
class RunningLevelScope {
public:
    explicit RunningLevelScope(Level* level) : previous(runningLevel) { runningLevel = level; }
    ~RunningLevelScope() { runningLevel = previous; }
    RunningLevelScope(const RunningLevelScope&) = delete;
    RunningLevelScope& operator=(const RunningLevelScope&) = delete;

private:
    Level* previous;
};

} // namespace LevelDetail

Level* GetRunningLevel() {
    return LevelDetail::runningLevel;
}

void SetRunningLevel(Level* level) {
    LevelDetail::runningLevel = level;
}

Level::Level() = default;

Level::~Level() {
    Unload();
    if (LevelDetail::runningLevel == this)
        LevelDetail::runningLevel = nullptr;
}

int Level::PushToScript(lua_State* state) {
    return Core::Object::PushToScript(state, "Level");
}

bool Level::ScriptLoaded() const {
    return script != nullptr && script->IsLoaded();
}

// --- Hooks

void Level::OnStart() {
    if (ScriptLoaded())
        script->CallHook("OnStart");
}

void Level::OnEnd() {
    if (ScriptLoaded())
        script->CallHook("OnEnd");
}

void Level::Update(float dt) {
    if (ScriptLoaded())
        script->CallHook("Update", dt);
}

// --- Contents

void Level::AddLayer(Layer* layer) {
    if (layer == nullptr)
        return;
    layer->SetIndex(static_cast<std::uint32_t>(layers.size()));
    layers.emplace_back(layer);
    if (Engine::SceneGraph* root = LevelDetail::SceneRoot())
        root->AddChild(layer->GetSceneGroup());
}

Layer* Level::GetLayer(std::uint32_t index) const {
    return index < layers.size() ? layers[index].Get() : nullptr;
}

Layer* Level::FindLayer(const Core::String& layerName) const {
    for (const auto& layer : layers)
        if (layer && layer->GetName() == layerName)
            return layer.Get();
    return nullptr;
}

void Level::AddViewport(Viewport* viewport) {
    if (viewport == nullptr)
        return;
    // By address: a temporary reference would destroy a viewport nobody
    // counts yet.
    if (std::any_of(viewports.begin(), viewports.end(),
                    [viewport](const auto& entry) { return entry.Get() == viewport; }))
        return;
    viewports.emplace_back(viewport);
}

void Level::RemoveViewport(Viewport* viewport) {
    const auto found = std::find_if(viewports.begin(), viewports.end(),
                                    [viewport](const auto& entry) { return entry.Get() == viewport; });
    if (found != viewports.end())
        viewports.erase(found);
}

Viewport* Level::GetViewport(std::uint32_t index) const {
    return index < viewports.size() ? viewports[index].Get() : nullptr;
}

Viewport* Level::FindViewport(const Core::String& viewportName) const {
    for (const auto& viewport : viewports)
        if (viewport && viewport->GetName() == viewportName)
            return viewport.Get();
    return nullptr;
}

void Level::SetJukeBox(Core::Object* value) {
    jukeBox = value;
}

void Level::AddManagedObject(Core::Object* object, const Core::String& variableName) {
    if (object == nullptr)
        return;
    // Counted rather than owned: an object a layer also holds must not be
    // freed twice.
    object->AddReference();
    managedObjects.push_back(object);
    managedObjectNames.push_back(variableName);
}

void Level::ReleaseManagedObjects() {
    Core::Vector<Core::Object*> objects;
    objects.swap(managedObjects);
    managedObjectNames.clear();
    for (Core::Object* object : objects)
        object->ReleaseReference();
}

bool Level::RunScript() {
    if (!AttachScript(*this, script, LevelDetail::ScriptFolder(), scriptName,
                      LuaScript::Origin::Local))
        return false;
    script->CallHook("Constructor");
    return true;
}

void Level::CollectGameObjects(Core::Vector<GameObject*>& out) const {
    out.clear();
    Core::Vector<GameObject*> layerObjects;
    for (const auto& layer : layers) {
        layer->GetGameObjects(layerObjects);
        out.insert(out.end(), layerObjects.begin(), layerObjects.end());
    }
}

void Level::CollectGameObjects(const Core::String& objectName,
                               Core::Vector<GameObject*>& out) const {
    out.clear();
    Core::Vector<GameObject*> layerObjects;
    for (const auto& layer : layers) {
        layer->GetGameObjects(objectName, layerObjects);
        out.insert(out.end(), layerObjects.begin(), layerObjects.end());
    }
}

// --- Passes

void Level::UpdateFrame(float dt) {
    Update(dt);
    // By index: a layer's objects may add layers while it updates.
    for (std::size_t i = 0; i < layers.size(); ++i) {
        Core::Ref<Layer> layer = layers[i];
        layer->Update(dt);
    }
    if (Camera* listener = Camera::GetActiveListener()) {
        const auto* layer = dynamic_cast<const Layer*>(listener->GetLayer());
        Game* game = Game::GetInstance();
        if (game != nullptr && game->GetSoundEngine() != nullptr) {
            const Math::Point2D& position = listener->GetPosition();
            game->GetSoundEngine()->SetListenerPosition(position.x, position.y,
                                                        layer != nullptr ? layer->GetZOrder() : 0.0f);
        }
    }
    if (auto* music = dynamic_cast<LevelMusic*>(jukeBox.Get()))
        music->Update(dt);
}

void Level::RunPostUpdate(float dt) {
    for (std::size_t i = 0; i < layers.size(); ++i)
        Core::Ref<Layer>(layers[i])->PostUpdate(dt);
}

void Level::RunPrePhysicsUpdate(float dt) {
    for (std::size_t i = 0; i < layers.size(); ++i)
        Core::Ref<Layer>(layers[i])->PrePhysicsUpdate(dt);
}

void Level::RefreshTransforms() {
    for (std::size_t i = 0; i < layers.size(); ++i)
        Core::Ref<Layer>(layers[i])->UpdateTransforms();
}

void Level::Render(float dt) {
    Engine::SceneGraph* root = LevelDetail::SceneRoot();
    if (root == nullptr)
        return;
    root->SetViewportCount(static_cast<int>(viewports.size()));
    for (std::size_t i = 0; i < viewports.size(); ++i) {
        root->SetCurrentViewport(static_cast<int>(i));
        Core::Ref<Viewport>(viewports[i])->Render(dt);
    }
}

void Level::EndObjects() {
    for (std::size_t i = 0; i < layers.size(); ++i)
        Core::Ref<Layer>(layers[i])->OnEnd();
}

void Level::Unload() {
    if (isUnloaded != 0)
        return;
    for (const auto& layer : layers)
        layer->Unload();
    layers.clear();
    viewports.clear();
    if (auto* music = dynamic_cast<LevelMusic*>(jukeBox.Get()))
        music->StopMusic();
    jukeBox.Reset();
    if (Engine::SceneGraph* root = LevelDetail::SceneRoot())
        root->RemoveAllChildren();
    if (script != nullptr) {
        DeleteScript(script);
        script = nullptr;
    }
    ReleaseManagedObjects();
    isUnloaded = 1;
}

// --- Saving and loading

Core::File& Level::Save(Core::File& file) {
    Core::WriteObjectRefVector(file, layers);
    Core::WriteObjectRefVector(file, viewports);
    file << clearColor << name;
    file.WriteObject(jukeBox.Get());
    file << isUnloaded << clearBackBuffer;
    // The reader runs the script and reads the managed objects' data
    // exactly when it finds a name: write one only when that data follows.
    const bool writesScriptData = ScriptLoaded();
    file << (writesScriptData ? scriptName : Core::String());
    for (Sprite* sprite : LevelDetail::LevelSprites(*this))
        sprite->SaveCollisionState(file);
    if (writesScriptData) {
        for (Core::Object* object : managedObjects)
            object->Save(file);
        script->CallHook("Save");
    }
    return file;
}

Core::File& Level::Load(Core::File& file) {
    // Layers come in through AddLayer: indexes and scene attachment anew.
    const std::uint32_t layerCount = Core::ReadCount(file, 1);
    Core::Vector<Core::Ref<Layer>> readLayers;
    for (std::uint32_t i = 0; i < layerCount && !file.Failed(); ++i) {
        if (Layer* layer = file.ReadObjectAs<Layer>())
            readLayers.emplace_back(layer);
    }
    for (const auto& layer : readLayers)
        AddLayer(layer);
    const std::uint32_t viewportCount = Core::ReadCount(file, 1);
    Core::Vector<Core::Ref<Viewport>> readViewports;
    for (std::uint32_t i = 0; i < viewportCount && !file.Failed(); ++i) {
        if (Viewport* viewport = file.ReadObjectAs<Viewport>())
            readViewports.emplace_back(viewport);
    }
    viewports = std::move(readViewports);
    file >> clearColor >> name;
    const Core::Ref<Core::Object> readJukeBox(file.ReadObjectAs<Core::Object>());
    if (!file.Failed())
        jukeBox = readJukeBox;
    file >> isUnloaded >> clearBackBuffer;
    Core::String readScriptName;
    file >> readScriptName;
    if (file.Failed())
        return file;
    scriptName = readScriptName;
    // The record counts come from the collision results restored before
    // the level: a record shorter than they say is refused before any
    // sprite takes a pointer from it.
    const Core::Vector<Sprite*> sprites = LevelDetail::LevelSprites(*this);
    std::uint64_t collisionStateSize = 0;
    for (const Sprite* sprite : sprites)
        collisionStateSize += sprite->GetCollisionStateSize();
    if (collisionStateSize > file.GetRemaining()) {
        file.MarkFailed();
        return file;
    }
    {
        const LevelDetail::RunningLevelScope reading(this);
        for (Sprite* sprite : sprites)
            sprite->LoadCollisionState(file);
    }
    if (file.Failed())
        return file;
    if (!scriptName.empty() && RunScript()) {
        for (Core::Object* object : managedObjects)
            object->Load(file);
        script->CallHook("Load");
    }
    return file;
}

} // namespace Orvane
