// The script table of the particle system, "ParticleSystem": the game
// object's rows it supports (the game object's own, in their order, with
// "AddManagedObject" moved behind the collision rows and without
// "ChangeNetworkOwner" and the four collided-data rows), the network value
// rows, then the particle rows. 146 rows.

#include "core/Lua_BindingTable.h"
#include "core/Lua_ScriptArguments.h"
#include "core/Lua_ScriptUserdata.h"
#include "framework/Lua_NetworkValues.h"
#include "framework/Lua_ScriptEngine.h"
#include "framework/Orvane_GameObjectRows.h"
#include "framework/Orvane_Level.h"
#include "framework/Orvane_ParticleSystem.h"
#include "framework/Orvane_Viewport.h"
#include "math/Lua_MathValues.h"

// Lua is built as C++ here: its headers are included without extern "C".
#include <lauxlib.h>
#include <lua.h>

namespace Orvane::ParticleSystemBindings {

// The game object's rows this table repeats, in this table's order. They
// are taken from the game object's own table, so both always run the same
// code.
constexpr const char* gameObjectRows[] = {"ObjectFunction",
                                          "Mount",
                                          "GetMount",
                                          "UnMount",
                                          "GetMountsCount",
                                          "IsMounted",
                                          "GetMountSupport",
                                          "GetLayer",
                                          "SetName",
                                          "GetName",
                                          "GetID",
                                          "SetLifeTime",
                                          "GetLifeTime",
                                          "GetAge",
                                          "ResetAge",
                                          "SetVisible",
                                          "GetVisible",
                                          "Destroy",
                                          "IsDestroyed",
                                          "SetPosition",
                                          "SetPositionX",
                                          "SetPositionY",
                                          "GetPosition",
                                          "GetPositionX",
                                          "GetPositionY",
                                          "SetOldPosition",
                                          "SetZOrder",
                                          "GetZOrder",
                                          "SetRotationAngle",
                                          "SetOldRotationAngle",
                                          "GetRotationAngle",
                                          "SetDirection",
                                          "SetDirectionX",
                                          "SetDirectionY",
                                          "GetDirection",
                                          "GetDirectionX",
                                          "GetDirectionY",
                                          "SetScale",
                                          "SetScaleX",
                                          "SetScaleY",
                                          "GetScale",
                                          "GetScaleX",
                                          "GetScaleY",
                                          "SetCenter",
                                          "SetCenterX",
                                          "SetCenterY",
                                          "GetCenter",
                                          "GetCenterX",
                                          "GetCenterY",
                                          "SetModulationColor",
                                          "SetModulationR",
                                          "SetModulationG",
                                          "SetModulationB",
                                          "GetModulationColor",
                                          "GetModulationR",
                                          "GetModulationG",
                                          "GetModulationB",
                                          "SetOpacity",
                                          "GetOpacity",
                                          "AddCollision",
                                          "RemoveCollision",
                                          "ObjectInCollision",
                                          "GetCollisionId",
                                          "GetCollisionObject",
                                          "GetTileMapCollisionObject",
                                          "AddPhysicalProperties",
                                          "RemovePhysicalProperties",
                                          "SetMassProperties",
                                          "GetMassProperties",
                                          "GetCenterOfMass",
                                          "SetVelocity",
                                          "GetVelocity",
                                          "SetAngularVelocity",
                                          "GetAngularVelocity",
                                          "SetSpeed",
                                          "GetSpeed",
                                          "SetVelocityDirection",
                                          "GetVelocityDirection",
                                          "AddForce",
                                          "RemoveForce",
                                          "RemoveAllForces",
                                          "GetPhysicsId",
                                          "GetNetworkKeyboard",
                                          "GetNetworkMouse",
                                          "GetNetworkOwner",
                                          "GetNumberOfCollidedSprites",
                                          "GetNumberOfCollidedCircles",
                                          "GetNumberOfCollidedLineSegments",
                                          "GetNumberOfCollidedTileMaps",
                                          "GetCollidedSprite",
                                          "GetCollidedTileMap",
                                          "IsCollidedWithSprite",
                                          "IsCollidedWithSpriteLineSegment",
                                          "IsCollidedWithSpriteCircle",
                                          "IsCollidedWithLineSegment",
                                          "IsCollidedWithCircle",
                                          "IsCollidedWithTileMap",
                                          "IsMyLineSegmentCollided",
                                          "IsMyCircleCollided",
                                          "GetTileMapNewEntries_UsingBoundingRectangle",
                                          "GetTileMapStaticEntries_UsingBoundingRectangle",
                                          "GetTileMapNewEntries_UsingHotSpot",
                                          "GetTileMapStaticEntries_UsingHotSpot",
                                          "AddManagedObject",
                                          "SetScript",
                                          "RunScript"};

// --- The network value stream over the object's network stream.

int SaveNetworkData(GameObject& object, lua_State* state) {
    // An object without a network stream writes nothing and the script gets no error. With one,
    // WriteScriptValues takes the values straight from the Lua stack, so the stack must still hold
    // the call's arguments untouched here.
    if (Core::File* stream = object.GetNetworkStream())
        WriteScriptValues(state, *stream);
    // The number a row returns is its count of Lua results, taken from the top of the stack. Zero
    // means the script sees nothing, which reads as nil in an assignment.
    return 0;
}

// The counterpart of SaveNetworkData over the same GetNetworkStream. Both take a GameObject, not a
// ParticleSystem, because they need nothing of the particle part.
int LoadNetworkData(GameObject& object, lua_State* state) {
    Core::File* stream = object.GetNetworkStream();
    // ReadScriptValues leaves what it read on the Lua stack and its return value goes out as the
    // result count, so one call can hand the script several values. Without a stream there are no
    // results.
    return stream != nullptr ? ReadScriptValues(state, *stream) : 0;
}

// --- Particle rows.

using P = ParticleSystem;

// A factor is taken as the script gives it (an integer check).
template <void (ParticleSystemBase::*Set)(std::int32_t)>
int SetFactor(P& system, lua_State* state) {
    (system.*Set)(Lua::CheckWrapped(state, 1));
    return 0;
}

// Get is a template argument, so each getter named in particleRows becomes its own plain function
// with the (P&, lua_State*) shape that Lua::Method takes there. The call is bound at compile time
// and the row needs no state of its own.
template <std::int32_t (ParticleSystemBase::*Get)() const>
int GetFactor(P& system, lua_State* state) {
    lua_pushinteger(state, (system.*Get)());
    return 1;
}

// A viewport object, or the index of a viewport of the running level.
int IsInViewport(P& system, lua_State* state) {
    // The system comes in as a parameter of its own, so stack index 1 is the first script
    // argument. The same numbering holds in the other rows here.
    if (!Lua::HasArguments(state, 1))
        return 0;
    // Null stands for "no such viewport" and is a valid value to carry on with: IsInViewport of
    // the system answers false for it.
    Viewport* viewport = nullptr;
    // Userdata is tested first, then a true number. lua_type is used for the second test because
    // lua_isnumber would also accept a numeric string: the string "0" falls through to the last
    // branch, while the number 0 names a viewport.
    if (lua_isuserdata(state, 1)) {
        viewport = ScriptUserdata::To<Viewport>(state, 1);
    } else if (lua_type(state, 1) == LUA_TNUMBER) {
        const Level* level = GetRunningLevel();
        // Any index the library's integer read makes non-negative: its low
        // 32 bits name the viewport.
        const auto index = Lua::IndexBelow(lua_tonumber(state, 1), std::uint64_t{1} << 63);
        // Without a running level, or with an index that IndexBelow refuses, the viewport stays
        // null. The cast keeps the low 32 bits: 4294967296 (2 to the power 32) becomes 0 and so
        // names the same viewport as 0.
        if (level != nullptr && index)
            viewport = level->GetViewport(static_cast<std::uint32_t>(*index));
    } else {
        // Any other type, nil included, ends with no result at all. That differs from a viewport
        // that could not be found, which still yields the boolean false below.
        return 0;
    }
    lua_pushboolean(state, system.IsInViewport(viewport) ? 1 : 0);
    return 1;
}

// For setters declared in ParticleSystem itself. Those inherited from ParticleSystemBase go
// through SetBaseFlag.
template <void (P::*Set)(bool)>
int SetFlag(P& system, lua_State* state) {
    // A call without an argument changes nothing, so a forgotten argument is not taken as false.
    if (!Lua::HasArguments(state, 1))
        return 0;
    (system.*Set)(Lua::ToBoolean(state, 1));
    return 0;
}

// The same steps as SetFlag, but for a setter declared in ParticleSystemBase. The address of an
// inherited method has the base class's member pointer type, and a template argument is not
// converted from that to the derived class's type, so SetFlag could not accept it.
template <void (ParticleSystemBase::*Set)(bool)>
int SetBaseFlag(P& system, lua_State* state) {
    if (!Lua::HasArguments(state, 1))
        return 0;
    (system.*Set)(Lua::ToBoolean(state, 1));
    return 0;
}

// Here auto takes the member pointer's type as it is, so one template serves the getters of both
// classes. The setters spell their types out and therefore need two templates.
template <auto Get>
int GetFlag(P& system, lua_State* state) {
    lua_pushboolean(state, (system.*Get)() ? 1 : 0);
    return 1;
}

// A script can only replace the emitter here, not take it away: nil is not userdata, so
// SetEmitter(nil) leaves the present one in place.
int SetEmitter(P& system, lua_State* state) {
    if (!Lua::HasArguments(state, 1) || !lua_isuserdata(state, 1))
        return 0;
    // To gives null for userdata that holds no ParticleEmitter. The test keeps such an argument
    // from reaching the system as a null emitter.
    if (ParticleEmitter* emitter = ScriptUserdata::To<ParticleEmitter>(state, 1))
        system.SetEmitter(emitter);
    return 0;
}

int GetEmitter(P& system, lua_State* state) {
    const Core::Ref<ParticleEmitter>& emitter = system.GetEmitter();
    // PushToScript's return value is the row's result count, so it must be passed on unchanged. A
    // system without an emitter gives no results.
    return emitter ? emitter->PushToScript(state) : 0;
}

int SetGravity(P& system, lua_State* state) {
    // The table test comes before the conversion, so a number or nil leaves the gravity as it was.
    if (!Lua::HasArguments(state, 1) || !lua_istable(state, 1))
        return 0;
    system.SetGravity(LuaToVector2D(state, 1));
    return 0;
}

int GetGravity(P& system, lua_State* state) {
    LuaPushVector2D(state, system.GetGravity());
    return 1;
}

// Shared by the rows that set a lowest and a highest value: emission rate, lifetime, rotation
// speed and speed. The pair is passed on in the order given; nothing here sorts it, so (20, 10)
// reaches the setter as 20 and 10.
template <void (P::*Set)(float, float)>
int SetRange(P& system, lua_State* state) {
    // Both ends are needed: a call with one number sets neither, so a range is not left half
    // changed.
    if (!Lua::HasArguments(state, 2))
        return 0;
    (system.*Set)(Lua::CheckFloat(state, 1), Lua::CheckFloat(state, 2));
    return 0;
}

template <float (P::*Min)() const, float (P::*Max)() const>
int GetRange(P& system, lua_State* state) {
    // The push order is the result order: the minimum first, then the maximum, matching the
    // arguments of SetRange. A script can therefore feed the results of a getter back into its
    // setter.
    lua_pushnumber(state, (system.*Min)());
    lua_pushnumber(state, (system.*Max)());
    return 2;
}

template <void (P::*Set)(const Math::Color&, const Math::Color&)>
int SetColors(P& system, lua_State* state) {
    // Both arguments must be tables before either is converted. With one good colour and one wrong
    // argument the system keeps both of its old colours.
    if (!Lua::HasArguments(state, 2) || !lua_istable(state, 1) || !lua_istable(state, 2))
        return 0;
    const Math::Color min = LuaToColor(state, 1);
    const Math::Color max = LuaToColor(state, 2);
    (system.*Set)(min, max);
    return 0;
}

// Min and Max are separate template arguments of the same type, so the compiler cannot notice a
// swapped pair in particleRows. The minimum has to be named first there.
template <const Math::Color& (P::*Min)() const, const Math::Color& (P::*Max)() const>
int GetColors(P& system, lua_State* state) {
    const Math::Color& min = (system.*Min)();
    const Math::Color& max = (system.*Max)();
    // Each colour becomes one Lua value made from its four components, so the two colours are two
    // results, not eight.
    LuaPushColor(state, min.r, min.g, min.b, min.a);
    LuaPushColor(state, max.r, max.g, max.b, max.a);
    return 2;
}

// The vector form of SetColors, with the same rule: two tables or no change. The values are copied
// into locals first, so the setter is called once with the complete pair.
template <void (P::*Set)(const Math::Vector2D&, const Math::Vector2D&)>
int SetScales(P& system, lua_State* state) {
    if (!Lua::HasArguments(state, 2) || !lua_istable(state, 1) || !lua_istable(state, 2))
        return 0;
    const Math::Vector2D min = LuaToVector2D(state, 1);
    const Math::Vector2D max = LuaToVector2D(state, 2);
    (system.*Set)(min, max);
    return 0;
}

template <const Math::Vector2D& (P::*Min)() const, const Math::Vector2D& (P::*Max)() const>
int GetScales(P& system, lua_State* state) {
    LuaPushVector2D(state, (system.*Min)());
    LuaPushVector2D(state, (system.*Max)());
    return 2;
}

// The argument goes through the same integer check as the blend factors, but a call without an
// argument is ignored before the check is reached.
int SetParticleDirection(P& system, lua_State* state) {
    if (!Lua::HasArguments(state, 1))
        return 0;
    system.SetParticleDirection(Lua::CheckWrapped(state, 1));
    return 0;
}

int GetParticleDirection(P& system, lua_State* state) {
    lua_pushinteger(state, system.GetParticleDirection());
    return 1;
}

int Reset(P& system, lua_State*) {
    system.Reset();
    return 0;
}

// CloneForScript does the copying and the pushing, and its return value is the result count.
int Clone(P& system, lua_State* state) {
    return CloneForScript(system, state);
}

int WarmUp(P& system, lua_State* state) {
    if (!Lua::HasArguments(state, 1))
        return 0;
    system.WarmUp(Lua::CheckFloat(state, 1));
    return 0;
}

// The rows a particle system adds to those of a game object, 40 in all. The array is constexpr, so
// it is complete before FillMethods runs during start-up. A row's name is what scripts call, and
// it can differ from the C++ getter: GetParticleLifeTime reads GetLifeTimeMin and GetLifeTimeMax.
constexpr ScriptMethod particleRows[] = {
    Lua::Method<&SaveNetworkData>("SaveNetworkData"),
    Lua::Method<&LoadNetworkData>("LoadNetworkData"),
    Lua::Method<&SetFactor<&ParticleSystemBase::SetSrcBlendFactor>>("SetSrcBlendFactor"),
    Lua::Method<&GetFactor<&ParticleSystemBase::GetSrcBlendFactor>>("GetSrcBlendFactor"),
    Lua::Method<&SetFactor<&ParticleSystemBase::SetDstBlendFactor>>("SetDstBlendFactor"),
    Lua::Method<&GetFactor<&ParticleSystemBase::GetDstBlendFactor>>("GetDstBlendFactor"),
    Lua::Method<&IsInViewport>("IsInViewport"),
    Lua::Method<&SetBaseFlag<&ParticleSystemBase::SetHUDObject>>("SetHUDObject"),
    Lua::Method<&GetFlag<&ParticleSystemBase::IsHUDObject>>("IsHUDObject"),
    Lua::Method<&SetBaseFlag<&ParticleSystemBase::SetUseLocalCoordinates>>(
        "SetUseLocalCoordinates"),
    Lua::Method<&GetFlag<&ParticleSystemBase::GetUseLocalCoordinates>>("GetUseLocalCoordinates"),
    Lua::Method<&SetEmitter>("SetEmitter"),
    Lua::Method<&GetEmitter>("GetEmitter"),
    Lua::Method<&SetGravity>("SetGravity"),
    Lua::Method<&GetGravity>("GetGravity"),
    Lua::Method<&SetRange<&P::SetEmissionRate>>("SetEmissionRate"),
    Lua::Method<&GetRange<&P::GetEmissionRateMin, &P::GetEmissionRateMax>>("GetEmissionRate"),
    Lua::Method<&SetFlag<&P::SetRecycleParticles>>("SetRecycleParticles"),
    Lua::Method<&GetFlag<&P::GetRecycleParticles>>("GetRecycleParticles"),
    Lua::Method<&SetFlag<&P::SetDestroyIfNotRecycling>>("SetDestroyIfNotRecycling"),
    Lua::Method<&GetFlag<&P::GetDestroyIfNotRecycling>>("GetDestroyIfNotRecycling"),
    Lua::Method<&SetColors<&P::SetParticleStartingColor>>("SetParticleStartingColor"),
    Lua::Method<&GetColors<&P::GetStartColorMin, &P::GetStartColorMax>>("GetParticleStartingColor"),
    Lua::Method<&SetColors<&P::SetParticleEndingColor>>("SetParticleEndingColor"),
    Lua::Method<&GetColors<&P::GetEndColorMin, &P::GetEndColorMax>>("GetParticleEndingColor"),
    Lua::Method<&SetRange<&P::SetParticleLifeTime>>("SetParticleLifeTime"),
    Lua::Method<&GetRange<&P::GetLifeTimeMin, &P::GetLifeTimeMax>>("GetParticleLifeTime"),
    Lua::Method<&SetRange<&P::SetParticleRotationSpeed>>("SetParticleRotationSpeed"),
    Lua::Method<&GetRange<&P::GetRotationSpeedMin, &P::GetRotationSpeedMax>>(
        "GetParticleRotationSpeed"),
    Lua::Method<&SetRange<&P::SetParticleSpeed>>("SetParticleSpeed"),
    Lua::Method<&GetRange<&P::GetSpeedMin, &P::GetSpeedMax>>("GetParticleSpeed"),
    Lua::Method<&SetScales<&P::SetParticleStartingScale>>("SetParticleStartingScale"),
    Lua::Method<&GetScales<&P::GetStartScaleMin, &P::GetStartScaleMax>>("GetParticleStartingScale"),
    Lua::Method<&SetScales<&P::SetParticleEndingScale>>("SetParticleEndingScale"),
    Lua::Method<&GetScales<&P::GetEndScaleMin, &P::GetEndScaleMax>>("GetParticleEndingScale"),
    Lua::Method<&SetParticleDirection>("SetParticleDirection"),
    Lua::Method<&GetParticleDirection>("GetParticleDirection"),
    Lua::Method<&Reset>("Reset"),
    Lua::Method<&Clone>("Clone"),
    Lua::Method<&WarmUp>("WarmUp"),
};

constexpr std::size_t GameObjectRowCount = std::size(gameObjectRows);
// 106 repeated names and 40 particle rows make 146.
constexpr std::size_t RowCount = GameObjectRowCount + std::size(particleRows);
// Adding or removing a row in either list stops the build until this number is changed too. It
// counts the names in gameObjectRows, not the rows found for them, which are known only when
// FillMethods runs.
static_assert(RowCount == 146);

// Filled before main from the game object's table (constant data, there
// before any dynamic initialisation) and this file's rows; the script
// engine installs it after main has started.
ScriptMethod methods[RowCount + 1] = {};

// A row the game object's table lacks leaves the table shorter: the table's
// test names it.
bool FillMethods() {
    // The next free place in methods. It moves only when a row is stored, so a name without a row
    // leaves no gap: with one name missing, the particle rows start at 105 instead of 106.
    std::size_t next = 0;
    for (const char* name : gameObjectRows) {
        const ScriptMethod row = GameObjectRow(name);
        // GameObjectRow marks an unknown name with a null row name. Storing such a row would put
        // an entry without a name in the middle of the table.
        if (row.name != nullptr)
            methods[next++] = row;
    }
    for (const ScriptMethod& row : particleRows)
        methods[next++] = row;
    // The end mark goes directly behind the last stored row. At most 146 rows are stored, so next
    // is at most 146, the last index of the 147 entries; this is why methods has one entry more
    // than RowCount.
    methods[next] = Lua::EndOfMethods;
    return true;
}

// The variable exists so that its initialiser runs FillMethods at start-up. It has to stay below
// methods and particleRows and above the definitions that follow, since the dynamic initialisation
// of one source file goes from top to bottom.
const bool filled = FillMethods();

} // namespace Orvane::ParticleSystemBindings

// The methods array is passed as a pointer to its first row, without a length, so a reader can
// find the end only by the mark FillMethods writes.
const BindingTable Orvane::ParticleSystem::scriptBindings{
    "ParticleSystem", Orvane::ParticleSystemBindings::methods, nullptr,
    &Orvane::GameObject::scriptBindings};

namespace Orvane::ParticleSystemBindings {
// Constructing this object registers the table. It stands last in the file so that the rows are
// filled and scriptBindings is initialised before the table is handed over.
const BindingRegistration registration(ParticleSystem::scriptBindings);
} // namespace Orvane::ParticleSystemBindings
