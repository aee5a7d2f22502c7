#pragma once

// Orvane::ParticleEmitter: decides where a new particle of a particle
// system starts and in which direction it leaves (a unit vector: the system
// multiplies it by a random speed).
//
// The base class asks its script (the function "GetPositionAndDirection");
// the shape classes (Orvane_EmitterShapes.h) decide natively. Emitters are
// counted objects held by a particle system, saved inside it, registered by
// class name and reachable from scripts through one table of six rows.
//
// Ownership: the emitter counts its managed objects (released when it
// dies) and owns its script through the script list.
//
// Units: world units are texels, angles degrees, times seconds.
// Main thread only.

#include "core/Core_Allocator.h"
#include "core/Core_Object.h"
#include "core/Core_String.h"
#include "core/Lua_BindingTable.h"
#include "math/Math_Point2D.h"
#include "math/Math_Vector2D.h"

#include <cstdint>

class LuaScript;
struct lua_State;

namespace Orvane {

class ParticleEmitter : public Core::Object {
public:
    ParticleEmitter() = default;
    // Lets go of the managed objects and deletes the script.
    ~ParticleEmitter() override;
    ParticleEmitter& operator=(const ParticleEmitter&) = delete;

    // --- Core::Object's operations, in their order.
    LuaScript* GetScript() override { return script; }
    // A userdata with the metatable of the class's script name.
    int PushToScript(lua_State* state) override;
    // A copy of the same class: shape, script name and flags; with a running
    // script, a script of its own loaded from the source's chunk, clones of
    // the managed objects as its globals, and "OnClone" called with the
    // source. The copy has no counted reference yet.
    ParticleEmitter* Clone() override;
    Core::File& Save(Core::File& file) override;
    // A truncated or malformed record marks the file failed.
    Core::File& Load(Core::File& file) override;
    const char* GetClassName() const override;
    std::uint32_t GetSize() const override;

    // --- The emitter's own operations.
    // One new particle's start: the base asks the script's
    // "GetPositionAndDirection"(dt) for a point and a vector; without a
    // script, or when the call fails, position and direction stay as given.
    virtual void GetPositionAndDirection(float dt, Math::Point2D& position,
                                         Math::Vector2D& direction);
    // Once per frame before the system emits: the script's "Update"(dt).
    virtual void Update(float dt);

    // Stores the name of a file under "\Resources\Scripts\".
    void SetScript(const Core::String& fileName) { scriptName = fileName; }
    const Core::String& GetScriptName() const { return scriptName; }
    // Loads the script (reusing a chunk compiled from the same file), gives
    // it this emitter as "self", calls "Constructor" and marks the script
    // attached. False when it could not be loaded.
    bool RunScript();
    // An object the script uses, under a global name; counted, released
    // when the emitter dies. Null is ignored.
    void AddManagedObject(Core::Object* object, const Core::String& variableName);
    const Core::Vector<Core::Object*>& GetManagedObjects() const { return managedObjects; }

    bool IsScriptAttached() const { return scriptAttached != 0; }
    bool IsCloneScriptPending() const { return cloneScriptPending != 0; }
    // Load restarts the script only when this is set; saved, loaded and
    // copied, set by nothing else in the engine.
    bool GetRunScriptOnLoad() const { return runScriptOnLoad != 0; }
    void SetRunScriptOnLoad(bool on) { runScriptOnLoad = on ? 1 : 0; }
    LuaScript* GetScriptSource() const { return scriptSource; }

    // The script name of the class ("ParticleEmitter", "PointEmitter", ...).
    virtual const char* GetScriptClassName() const { return "ParticleEmitter"; }

    static const BindingTable scriptBindings;

protected:
    // The shape's part of the copy: a new object of the same class with the
    // same shape fields; the base part is filled by Clone.
    virtual ParticleEmitter* MakeCopy() const;
    // The shape's fields after the base's.
    virtual void SaveShape(Core::File&) {}
    virtual void LoadShape(Core::File&) {}

private:
    bool ScriptLoaded() const;
    static Core::String ScriptFolder();

    Core::Vector<Core::Object*> managedObjects;
    Core::Vector<Core::String> managedObjectNames;
    std::uint8_t cloneScriptPending = 0;
    std::uint8_t runScriptOnLoad = 0;
    LuaScript* scriptSource = nullptr;
    LuaScript* script = nullptr;
    Core::String scriptName;
    std::uint8_t scriptAttached = 0;
    // Guards the script's "GetPositionAndDirection" against calling back
    // into this emitter's own (which would recurse without end).
    std::uint8_t insideScriptCall = 0;
};

} // namespace Orvane
