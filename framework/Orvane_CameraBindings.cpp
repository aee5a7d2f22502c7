// The script table of the camera, "Camera": the game object's rows (without
// "ChangeNetworkOwner" and the four collided-data rows, and with
// "AddManagedObject" moved behind the network data rows), then the camera's
// own.

#include "core/Core_File.h"
#include "core/Lua_BindingTable.h"
#include "core/Lua_ScriptArguments.h"
#include "framework/Lua_NetworkValues.h"
#include "framework/Orvane_Camera.h"
#include "framework/Orvane_GameObjectRows.h"

// Lua is built as C++ here: its headers are included without extern "C".
#include <lauxlib.h>
#include <lua.h>

#include <iterator>

namespace Orvane::CameraBindings {

int SaveNetworkData(Camera& camera, lua_State* state) {
    if (Core::File* stream = camera.GetNetworkStream())
        WriteScriptValues(state, *stream);
    return 0;
}

int LoadNetworkData(Camera& camera, lua_State* state) {
    Core::File* stream = camera.GetNetworkStream();
    return stream != nullptr ? ReadScriptValues(state, *stream) : 0;
}

int SetFOV(Camera& camera, lua_State* state) {
    if (!Lua::HasArguments(state, 1))
        return 0;
    camera.SetFOV(Lua::CheckFloat(state, 1));
    return 0;
}

int GetFOV(Camera& camera, lua_State* state) {
    lua_pushnumber(state, camera.GetFOV());
    return 1;
}

int UpdateFromKeyboard(Camera& camera, lua_State*) {
    camera.UpdateFromKeyboard();
    return 0;
}

int MakeActiveListener(Camera& camera, lua_State*) {
    camera.MakeActiveListener();
    return 0;
}

int IsActiveListener(Camera& camera, lua_State* state) {
    lua_pushboolean(state, camera.IsActiveListener() ? 1 : 0);
    return 1;
}

constexpr std::size_t RowCount = 114;
// Filled before main from the game object's table, which is constant data.
ScriptMethod methods[RowCount + 1] = {};

// The game object's rows but those the camera leaves out or moves
// ("AddManagedObject" comes after the network rows), then its own.
bool FillMethods() {
    const auto leftOut = {"AddManagedObject",       "ChangeNetworkOwner",
                          "GetCollidedCircleData",  "GetCollidedLineSegmentData",
                          "GetCollidedTileMapData", "GetCollidedSpriteData"};
    const ScriptMethod own[] = {
        Lua::Method<&SaveNetworkData>("SaveNetworkData"),
        Lua::Method<&LoadNetworkData>("LoadNetworkData"),
        GameObjectRow("AddManagedObject"),
        Lua::Method<&SetFOV>("SetFOV"),
        Lua::Method<&GetFOV>("GetFOV"),
        Lua::Method<&UpdateFromKeyboard>("UpdateFromKeyboard"),
        Lua::Method<&MakeActiveListener>("MakeActiveListener"),
        Lua::Method<&IsActiveListener>("IsActiveListener"),
        Lua::Method<&CloneForScript>("Clone"),
    };
    return FillGameObjectTable(methods, leftOut, own) == RowCount;
}

const bool filled = FillMethods();

} // namespace Orvane::CameraBindings

const BindingTable Orvane::Camera::scriptBindings{"Camera", Orvane::CameraBindings::methods,
                                                  nullptr, &Orvane::GameObject::scriptBindings};

namespace Orvane::CameraBindings {
const BindingRegistration registration(Camera::scriptBindings);
} // namespace Orvane::CameraBindings
