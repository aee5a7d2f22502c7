#include "framework/Orvane_ParticleEmitter.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "framework/Lua_ScriptEngine.h"
#include "framework/Orvane_Game.h"
#include "pal/PAL_FileSystem.h"

// Lua is built as C++ here: its headers are included without extern "C".
#include <lua.h>

namespace Orvane::ParticleEmitterDetail {

Core::ClassRegistration registration("Orvane::ParticleEmitter",
                                     &Core::CreateInstance<Orvane::ParticleEmitter>);

// A script point or vector as (X, Y) without raising a script error: a value
// that is not a table, or a field that is not a number, reads as 0.
Math::Vector2D ReadPair(lua_State* thread, int index) {
    if (!lua_istable(thread, index))
        return {0.0f, 0.0f};
    lua_getfield(thread, index, "X");
    lua_getfield(thread, index, "Y");
    const Math::Vector2D pair(static_cast<float>(lua_tonumber(thread, -2)),
                              static_cast<float>(lua_tonumber(thread, -1)));
    lua_pop(thread, 2);
    return pair;
}

} // namespace Orvane::ParticleEmitterDetail

namespace Orvane {

ParticleEmitter::~ParticleEmitter() {
    for (Core::Object* object : managedObjects) {
        if (object != nullptr)
            object->ReleaseReference();
    }
    managedObjects.clear();
    managedObjectNames.clear();
    if (script != nullptr) {
        DeleteScript(script);
        script = nullptr;
    }
}

int ParticleEmitter::PushToScript(lua_State* state) {
    return Core::Object::PushToScript(state, GetScriptClassName());
}

const char* ParticleEmitter::GetClassName() const {
    return "Orvane::ParticleEmitter";
}

std::uint32_t ParticleEmitter::GetSize() const {
    return sizeof(ParticleEmitter);
}

ParticleEmitter* ParticleEmitter::MakeCopy() const {
    return new (__FILE__, __LINE__) ParticleEmitter();
}

ParticleEmitter* ParticleEmitter::Clone() {
    ParticleEmitter* copy = MakeCopy();
    copy->scriptName = scriptName;
    copy->scriptAttached = scriptAttached;
    copy->runScriptOnLoad = runScriptOnLoad;
    copy->cloneScriptPending = 0;
    copy->scriptSource = script;
    copy->script = nullptr;
    if (scriptAttached == 0 || script == nullptr)
        return copy;

    copy->cloneScriptPending = 1;
    copy->script = CreateScript();
    if (copy->script == nullptr)
        return copy;
    copy->script->SetSelf(*copy);
    // The chunk's top level runs again; "Constructor" does not.
    copy->script->LoadFromDump(*script);
    lua_State* thread = copy->script->GetThread();
    for (std::size_t i = 0; i < managedObjects.size(); ++i) {
        Core::Object* clone = managedObjects[i] != nullptr ? managedObjects[i]->Clone() : nullptr;
        copy->managedObjectNames.push_back(managedObjectNames[i]);
        copy->managedObjects.push_back(clone);
        if (clone == nullptr)
            continue;
        clone->AddReference();
        if (lua_checkstack(thread, 2)) {
            clone->PushToScript(thread);
            lua_setfield(thread, LUA_GLOBALSINDEX, managedObjectNames[i].c_str());
        }
    }
    copy->script->CallFunction("OnClone", this);
    return copy;
}

// --- Scripts

bool ParticleEmitter::ScriptLoaded() const {
    return script != nullptr && script->IsLoaded();
}

Core::String ParticleEmitter::ScriptFolder() {
    Game* game = Game::GetInstance();
    return game != nullptr ? game->GetDirectory() : Core::String(PAL::GetExecutableDirectory());
}

bool ParticleEmitter::RunScript() {
    const Core::String folder = ScriptFolder();
    scriptSource = FindLoadedScript(folder + "\\Resources\\Scripts\\" + scriptName);
    if (!AttachScript(*this, script, folder, scriptName, LuaScript::Origin::Local))
        return false;
    script->CallHook("Constructor");
    scriptAttached = 1;
    return true;
}

void ParticleEmitter::AddManagedObject(Core::Object* object, const Core::String& variableName) {
    if (object == nullptr)
        return;
    object->AddReference();
    managedObjects.push_back(object);
    managedObjectNames.push_back(variableName);
}

void ParticleEmitter::Update(float dt) {
    if (scriptAttached != 0 && ScriptLoaded())
        script->CallHook("Update", dt);
}

void ParticleEmitter::GetPositionAndDirection(float dt, Math::Point2D& position,
                                              Math::Vector2D& direction) {
    if (scriptAttached == 0 || !ScriptLoaded() || !script->IsRunnable() || insideScriptCall != 0)
        return;
    lua_State* thread = script->GetThread();
    if (!lua_checkstack(thread, 4))
        return;
    const int top = lua_gettop(thread);
    lua_getfield(thread, LUA_GLOBALSINDEX, "GetPositionAndDirection");
    if (!lua_isfunction(thread, -1)) {
        lua_settop(thread, top);
        return;
    }
    lua_pushnumber(thread, dt);
    insideScriptCall = 1;
    const int status = lua_pcall(thread, 1, 2, 0);
    insideScriptCall = 0;
    if (status == 0) {
        const Math::Vector2D point = ParticleEmitterDetail::ReadPair(thread, top + 1);
        position = Math::Point2D(point.x, point.y);
        direction = ParticleEmitterDetail::ReadPair(thread, top + 2);
    }
    lua_settop(thread, top);
}

// --- Saving and loading

Core::File& ParticleEmitter::Save(Core::File& file) {
    // The reader runs the script and reads the managed objects and the
    // script's own data exactly when the emitter is attached, named and
    // marked to restart on load. The data goes on the file only then, and
    // only when this side can write it (a loaded script); when the reader
    // would expect data this side cannot write, the attached flag is written
    // clear so that both sides skip it together.
    const bool readerReads = scriptAttached != 0 && !scriptName.empty() && runScriptOnLoad != 0;
    const bool canWrite = scriptAttached != 0 && ScriptLoaded();
    const std::uint8_t attachedOnFile = readerReads && !canWrite ? 0 : scriptAttached;
    file << attachedOnFile << scriptName << cloneScriptPending << runScriptOnLoad;
    if (readerReads && canWrite) {
        for (Core::Object* object : managedObjects) {
            if (object != nullptr)
                object->Save(file);
        }
        script->CallHook("Save");
    }
    SaveShape(file);
    return file;
}

Core::File& ParticleEmitter::Load(Core::File& file) {
    std::uint8_t attached = 0, clonePending = 0, restart = 0;
    Core::String name;
    file >> attached >> name >> clonePending >> restart;
    if (file.Failed())
        return file;
    scriptAttached = attached;
    scriptName = name;
    cloneScriptPending = clonePending;
    runScriptOnLoad = restart;
    scriptSource = nullptr;
    if (scriptAttached != 0 && !scriptName.empty() && runScriptOnLoad != 0) {
        // A name that cannot be loaded leaves the emitter without a script.
        if (RunScript()) {
            for (Core::Object* object : managedObjects) {
                if (object != nullptr)
                    object->Load(file);
            }
            script->CallHook("Load");
        } else {
            scriptAttached = 0;
        }
    }
    LoadShape(file);
    return file;
}

} // namespace Orvane
