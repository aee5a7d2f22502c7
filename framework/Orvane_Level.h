#pragma once

// Orvane::Level: one playable screen. It holds an ordered list of layers
// (a layer's index is its place in the list), an ordered list of viewports
// (render order), an optional jukebox for its music, a clear colour, a name
// and an optional script. The game's level classes derive from it; the
// level factory builds them.
//
// The game drives the running level once a frame, in this order:
// UpdateFrame (the level's Update, every layer's Update, the sound listener
// at the active camera, the jukebox), RunPostUpdate, RunPrePhysicsUpdate,
// then after physics, collision and network RefreshTransforms, and after
// the scene-graph update Render (every viewport in list order). At a level
// switch the outgoing level sees EndObjects, OnEnd and Unload before it is
// released; the incoming one OnStart after CreateLevel.
//
// Ownership: the level counts its layers, viewports, jukebox and managed
// objects; its script lives in the script list until Unload deletes it.
// The layers' groups hang under the scene graph's root while the level
// lives (the game's scene graph is the current one).
//
// Main thread only.

#include "core/Core_Allocator.h"
#include "core/Core_Object.h"
#include "core/Core_Ref.h"
#include "core/Core_String.h"
#include "core/Lua_BindingTable.h"
#include "framework/Orvane_Layer.h"
#include "framework/Orvane_Viewport.h"
#include "math/Math_Color.h"

#include <cstdint>

class LuaScript;

namespace Orvane {

class GameObject;

class Level : public Core::Object {
public:
    Level();
    // Unload (a no-op when it ran).
    ~Level() override;
    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;

    // --- Core::Object (Clone is the base's).
    LuaScript* GetScript() override { return script; }
    // A userdata with the metatable "Level".
    int PushToScript(lua_State* state) override;
    Core::File& Save(Core::File& file) override;
    Core::File& Load(Core::File& file) override;
    const char* GetClassName() const override { return "Orvane::Level"; }
    std::uint32_t GetSize() const override { return sizeof(Level); }

    // --- The level's hooks: its script's "OnStart", "OnEnd" and "Update"
    // (with dt), when it has a loaded script.
    virtual void OnStart();
    virtual void OnEnd();
    virtual void Update(float dt);

    // --- Contents.
    void SetName(const Core::String& text) { name = text; }
    const Core::String& GetName() const { return name; }
    // The layer's index becomes the current count; it is appended (twice
    // when added twice) and its group hangs under the scene graph's root.
    void AddLayer(Layer* layer);
    std::uint32_t GetLayersCount() const { return static_cast<std::uint32_t>(layers.size()); }
    Layer* GetLayer(std::uint32_t index) const;
    // The first layer of that name, or null.
    Layer* FindLayer(const Core::String& layerName) const;
    // Nothing for null or a viewport already listed.
    void AddViewport(Viewport* viewport);
    // The first occurrence; nothing when absent.
    void RemoveViewport(Viewport* viewport);
    std::uint32_t GetViewportsCount() const {
        return static_cast<std::uint32_t>(viewports.size());
    }
    Viewport* GetViewport(std::uint32_t index) const;
    Viewport* FindViewport(const Core::String& viewportName) const;
    // The level's music (an Orvane::JukeBox), counted; the old one released.
    void SetJukeBox(Core::Object* jukeBox);
    Core::Object* GetJukeBox() const { return jukeBox.Get(); }
    void SetClearBackBuffer(bool on) { clearBackBuffer = on ? 1 : 0; }
    bool GetClearBackBuffer() const { return clearBackBuffer != 0; }
    void SetClearColor(const Math::Color& color) { clearColor = color; }
    const Math::Color& GetClearColor() const { return clearColor; }
    bool IsUnloaded() const { return isUnloaded != 0; }

    // --- Script.
    // Stores the file name (under "\Resources\Scripts\").
    void SetScript(const Core::String& fileName) { scriptName = fileName; }
    const Core::String& GetScriptName() const { return scriptName; }
    // Loads the script file (a new script when there is none) with the
    // level as "self", then calls "Constructor". False when nothing loaded.
    bool RunScript();
    // Objects the script uses, counted until Unload; null is ignored.
    void AddManagedObject(Core::Object* object, const Core::String& variableName);
    const Core::Vector<Core::Object*>& GetManagedObjects() const { return managedObjects; }

    // Every object of every layer, layer by layer, each in ascending id.
    void CollectGameObjects(Core::Vector<GameObject*>& out) const;
    // Only the objects filed under name, layer by layer.
    void CollectGameObjects(const Core::String& objectName, Core::Vector<GameObject*>& out) const;

    // --- The game's passes.
    void UpdateFrame(float dt);
    void RunPostUpdate(float dt);
    void RunPrePhysicsUpdate(float dt);
    void RefreshTransforms();
    void Render(float dt);
    // Every layer's OnEnd.
    void EndObjects();
    // Once: layers unloaded and released, viewports released, the music
    // stopped and released, the scene graph's root emptied, the script
    // deleted, the managed objects released.
    void Unload();

    static const BindingTable scriptBindings;

private:
    bool ScriptLoaded() const;
    void ReleaseManagedObjects();

    LuaScript* script = nullptr;
    Core::Vector<Core::Object*> managedObjects;
    Core::Vector<Core::String> managedObjectNames;
    Core::String scriptName;
    Core::Vector<Core::Ref<Layer>> layers;
    Core::Vector<Core::Ref<Viewport>> viewports;
    Math::Color clearColor = Math::Color::Black;
    Core::String name;
    Core::Ref<Core::Object> jukeBox;
    std::uint8_t isUnloaded = 0;
    std::uint8_t clearBackBuffer = 0;
};

// The level the game is running, or null: what viewports save as the level
// their background belongs to. The game's level switch sets it; a level
// that goes stops being it.
Level* GetRunningLevel();
void SetRunningLevel(Level* level);

} // namespace Orvane
