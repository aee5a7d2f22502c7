// The script table of the game object, "GameObject": the script face of every
// game object that does not replace it, and the first rows of the tables of
// the classes that extend it. Each row calls the native operation of the
// same name.

#include "collision/Collision_DynamicObject.h"
#include "collision/Collision_ResultsScript.h"
#include "collision/Collision_TileMap.h"
#include "core/Lua_BindingTable.h"
#include "core/Lua_ScriptArguments.h"
#include "core/Lua_ScriptUserdata.h"
#include "framework/Lua_ScriptEngine.h"
#include "framework/Orvane_GameObject.h"
#include "framework/Orvane_ZelNet.h"
#include "input/Input_Keyboard.h"
#include "input/Input_Mouse.h"
#include "math/Lua_MathValues.h"
#include "physics/Physics_Force.h"
#include "physics/Physics_MassProperties.h"

// Lua is built as C++ here: its headers are included without extern "C".
#include <lauxlib.h>
#include <lua.h>

#include <cstdint>

namespace Orvane::GameObjectBindings {

// --- Shapes of rows shared by many entries.

template <void (GameObject::*Set)(float)>
int SetNumber(GameObject& object, lua_State* state) {
    // Script arguments start at stack index 1: the object arrives as a C++ reference and takes no
    // slot. A row whose argument check fails returns 0, which gives the script no value at all,
    // and leaves the object as it was.
    if (!Lua::HasArguments(state, 1))
        return 0;
    (object.*Set)(Lua::CheckFloat(state, 1));
    return 0;
}

// Get is declared auto so that one row serves member getters of different return types. Whatever
// the getter returns is converted to lua_Number before it is pushed.
template <auto Get>
int GetNumber(GameObject& object, lua_State* state) {
    lua_pushnumber(state, static_cast<lua_Number>((object.*Get)()));
    return 1;
}

template <auto Get>
int GetBoolean(GameObject& object, lua_State* state) {
    lua_pushboolean(state, (object.*Get)() ? 1 : 0);
    return 1;
}

// Reports one result in both branches, so the script gets a real nil for a missing object. This
// relies on PushToScript leaving its value on top of the stack, since the count it returns is not
// used here.
int PushObjectOrNil(lua_State* state, Core::Object* object) {
    if (object == nullptr)
        lua_pushnil(state);
    else
        object->PushToScript(state);
    return 1;
}

// An object argument of a class installed under scriptName (or one extending
// it); null for anything else, and when no such class is installed.
void* HeldOf(lua_State* state, int index, const char* scriptName) {
    // The table is looked up by its script name on each call, so the caller needs no reference to
    // the class's own table. A missing table must be caught before it is dereferenced for the type
    // check.
    const BindingTable* table = Lua::FindInstalledTable(state, scriptName);
    return table != nullptr ? ScriptUserdata::ToHeld(state, index, *table) : nullptr;
}

// A point row: one point table, or two numbers x, y.
template <void (GameObject::*Set)(const Math::Point2D&)>
int SetPoint(GameObject& object, lua_State* state) {
    // lua_gettop gives the number of arguments, and that number is tested before their types.
    // SetPosition(3, 4) has a count of 2 and is read as x = 3, y = 4; a lone table has a count of
    // 1 and is converted as a point. A single argument that is not a table changes nothing, and
    // arguments past the second are ignored.
    const int count = lua_gettop(state);
    if (count >= 2)
        (object.*Set)(Math::Point2D(Lua::CheckFloat(state, 1), Lua::CheckFloat(state, 2)));
    else if (count == 1 && lua_istable(state, 1))
        (object.*Set)(LuaToPoint2D(state, 1));
    return 0;
}

// --- Identity, life and mounts.

int ObjectFunctionRow(GameObject& object, lua_State* state) {
    // The stack is passed on untouched, and the number of results is whatever ObjectFunction
    // returns.
    return ObjectFunction(object, state);
}

int AddManagedObject(GameObject& object, lua_State* state) {
    if (!Lua::HasArguments(state, 2) || !lua_isuserdata(state, 1))
        return 0;
    // Only engine objects can be counted and released with the object.
    GameObject* managed = ScriptUserdata::To<GameObject>(state, 1);
    // To gives null when the userdata is not a game object. The object itself is refused too: as
    // managed objects are counted and released with their owner, it would otherwise be holding a
    // count on itself.
    if (managed == nullptr || managed == &object)
        return 0;
    // luaL_checkstring raises a Lua error for anything but a string or a number. It runs before
    // the native call is entered, so a bad name leaves nothing half added.
    object.AddManagedObject(managed, luaL_checkstring(state, 2));
    return 0;
}

int Mount(GameObject& object, lua_State* state) {
    if (!Lua::HasArguments(state, 1))
        return 0;
    // An argument that is not a game object is skipped silently: the script gets neither an error
    // nor a result to test. UnMount below behaves the same way.
    if (GameObject* other = ScriptUserdata::To<GameObject>(state, 1))
        object.Mount(other);
    return 0;
}

int UnMount(GameObject& object, lua_State* state) {
    if (!Lua::HasArguments(state, 1))
        return 0;
    if (GameObject* other = ScriptUserdata::To<GameObject>(state, 1))
        object.UnMount(other);
    return 0;
}

int GetMount(GameObject& object, lua_State* state) {
    if (!Lua::HasArguments(state, 1))
        return 0;
    // IndexBelow is given the current mount count as its limit. Its result may be empty, and the
    // test below asks whether there is an index, not whether it is nonzero, so index 0 remains
    // usable.
    const auto index = Lua::IndexBelow(luaL_checknumber(state, 1), object.GetMountsCount());
    if (!index)
        return 0;
    // Always as a plain game object, whatever its class.
    Core::Object* mounted = object.GetMount(static_cast<std::uint32_t>(*index));
    return ScriptUserdata::Push(state, mounted, "GameObject");
}

// Gives nil when there is no support, while GetMount gives no value at all for an index it does
// not accept.
int GetMountSupport(GameObject& object, lua_State* state) {
    return PushObjectOrNil(state, object.GetMountSupport());
}

int GetLayer(GameObject& object, lua_State* state) {
    return PushObjectOrNil(state, object.GetLayer());
}

int SetName(GameObject& object, lua_State* state) {
    if (!Lua::HasArguments(state, 1))
        return 0;
    object.SetName(luaL_checkstring(state, 1));
    return 0;
}

int GetName(GameObject& object, lua_State* state) {
    // The length is passed explicitly, so the script string has the full size of the name and does
    // not depend on a terminating zero.
    lua_pushlstring(state, object.GetName().data(), object.GetName().size());
    return 1;
}

int ResetAge(GameObject& object, lua_State*) {
    object.ResetAge();
    return 0;
}

int SetVisible(GameObject& object, lua_State* state) {
    if (!Lua::HasArguments(state, 1))
        return 0;
    object.SetVisible(Lua::ToBoolean(state, 1));
    return 0;
}

int Destroy(GameObject& object, lua_State*) {
    // Nothing of the object is read after this call; keep it the last use of the object in the
    // row.
    object.Destroy();
    return 0;
}

// --- Placement.

int GetPosition(GameObject& object, lua_State* state) {
    LuaPushPoint2D(state, object.GetPosition());
    return 1;
}

// This and the following small functions each pick one component out of a point, vector or colour.
// GetValue takes a plain function as its template argument, so each component needs a function of
// its own to become a row.
float PositionX(const GameObject& object) {
    return object.GetPosition().x;
}
float PositionY(const GameObject& object) {
    return object.GetPosition().y;
}
float CenterX(const GameObject& object) {
    return object.GetCenter().x;
}
float CenterY(const GameObject& object) {
    return object.GetCenter().y;
}
float DirectionX(const GameObject& object) {
    return object.GetDirection().x;
}
float DirectionY(const GameObject& object) {
    return object.GetDirection().y;
}
float ModulationR(const GameObject& object) {
    return object.GetModulationColor().r;
}
float ModulationG(const GameObject& object) {
    return object.GetModulationColor().g;
}
float ModulationB(const GameObject& object) {
    return object.GetModulationColor().b;
}

// The counterpart of GetNumber for free functions: GetNumber calls a member of the object, while
// this passes the object to Get. PositionX, for example, becomes the GetPositionX row this way.
template <float (*Get)(const GameObject&)>
int GetValue(GameObject& object, lua_State* state) {
    lua_pushnumber(state, static_cast<lua_Number>(Get(object)));
    return 1;
}

int SetDirection(GameObject& object, lua_State* state) {
    // The vector is accepted as a table and in no other form. Two plain numbers fail the table
    // test and leave the direction alone.
    if (!Lua::HasArguments(state, 1) || !lua_istable(state, 1))
        return 0;
    object.SetDirection(LuaToVector2D(state, 1));
    return 0;
}

int GetDirection(GameObject& object, lua_State* state) {
    LuaPushVector2D(state, object.GetDirection());
    return 1;
}

int SetScale(GameObject& object, lua_State* state) {
    if (!Lua::HasArguments(state, 2))
        return 0;
    // C++ does not fix the order in which the two arguments are evaluated. That does no harm here,
    // because each read names its own stack index and pops nothing.
    object.SetScale(Lua::CheckFloat(state, 1), Lua::CheckFloat(state, 2));
    return 0;
}

int GetScale(GameObject& object, lua_State* state) {
    // Both factors go into one vector value, so the script receives a single result and not two
    // numbers.
    LuaPushVector2D(state, object.GetScaleX(), object.GetScaleY());
    return 1;
}

int SetCenter(GameObject& object, lua_State* state) {
    // Unlike the SetPoint rows, this one has no form with two numbers: SetCenter(3, 4) changes
    // nothing, whereas SetPosition(3, 4) moves the object.
    if (!Lua::HasArguments(state, 1) || !lua_istable(state, 1))
        return 0;
    object.SetCenter(LuaToPoint2D(state, 1));
    return 0;
}

int GetCenter(GameObject& object, lua_State* state) {
    LuaPushPoint2D(state, object.GetCenter());
    return 1;
}

int SetModulationColor(GameObject& object, lua_State* state) {
    if (!Lua::HasArguments(state, 1) || !lua_istable(state, 1))
        return 0;
    object.SetModulationColor(LuaToColor(state, 1));
    return 0;
}

int GetModulationColor(GameObject& object, lua_State* state) {
    const Math::Color& color = object.GetModulationColor();
    // The alpha component is part of the value pushed, although the single-component colour rows
    // cover just r, g and b.
    LuaPushColor(state, color.r, color.g, color.b, color.a);
    return 1;
}

// --- Collision.

// (collision object, collision-layer index): a dynamic object or collision
// tile map that belongs to no game object yet (one that does is already in
// the engine, which would then hold it twice).
int AddCollision(GameObject& object, lua_State* state) {
    if (!Lua::HasArguments(state, 2) || !lua_isuserdata(state, 1))
        return 0;
    // The pointer has the common base type so that either kind of collision object can be held in
    // it. The tile map is tried only after the dynamic object conversion has given null.
    Collision2D::MainCollisionObject* collisionObject =
        ScriptUserdata::To<Collision2D::DynamicObject>(state, 1);
    if (collisionObject == nullptr)
        collisionObject = ScriptUserdata::To<Collision2D::TileMap>(state, 1);
    if (collisionObject == nullptr || collisionObject->GetOwner() != nullptr)
        return 0;
    // The clamped number is converted to unsigned, so a negative value turns into a very large
    // index: -1 becomes 4294967295.
    const auto layerIndex = static_cast<std::uint32_t>(Lua::CheckClamped(state, 2));
    object.AddCollision(collisionObject, layerIndex);
    return 0;
}

int RemoveCollision(GameObject& object, lua_State*) {
    object.RemoveCollision();
    return 0;
}

// A template because the two collision classes are pushed through their own PushToScript. The
// result count comes from that call, where PushObjectOrNil reports a fixed 1.
template <typename T>
int PushCollisionObjectOrNil(lua_State* state, T* collisionObject) {
    if (collisionObject == nullptr) {
        lua_pushnil(state);
        return 1;
    }
    return collisionObject->PushToScript(state);
}

int GetCollisionObject(GameObject& object, lua_State* state) {
    return PushCollisionObjectOrNil(state, object.GetDynamicObject());
}

int GetTileMapCollisionObject(GameObject& object, lua_State* state) {
    return PushCollisionObjectOrNil(state, object.GetTileMapCollisionObject());
}

// One result record as the collision library's script table, or nil. The
// converters leave what they made on the stack; the table is returned on
// top.
template <typename Record>
int PushRecord(lua_State* state, const Record* record) {
    // The height is remembered so that a failed conversion can be undone. A null record takes the
    // same path as a failure, because both end with a negative index.
    const int top = lua_gettop(state);
    const int index = record != nullptr ? Collision2D::PushToScript(state, record) : -1;
    if (index < 0) {
        // Drops whatever a failed converter left behind, so that nil is the one value above the
        // arguments.
        lua_settop(state, top);
        lua_pushnil(state);
        return 1;
    }
    // Lua takes results from the top of the stack, but the table may lie below helper values. With
    // one argument, a converter might leave the table at 2 and helpers at 3 and 4; index 2 is then
    // copied to 5 and returned from there.
    lua_pushvalue(state, index);
    return 1;
}

int GetCollidedCircleData(GameObject& object, lua_State* state) {
    if (!Lua::HasArguments(state, 1))
        return 0;
    // The index is not compared with the number of records here. If the query answers with a null
    // record, PushRecord turns it into nil.
    const auto index = Lua::CheckWrapped(state, 1);
    // The lookup and the push stay in one expression on purpose: a query returned by value lives
    // until the end of the full expression, so it still exists while PushRecord reads the record.
    return PushRecord(state, object.GetCollisionQuery().GetCollidedCircle(index));
}

int GetCollidedLineSegmentData(GameObject& object, lua_State* state) {
    if (!Lua::HasArguments(state, 1))
        return 0;
    const auto index = Lua::CheckWrapped(state, 1);
    return PushRecord(state, object.GetCollisionQuery().GetCollidedLineSegment(index));
}

int GetCollidedTileMapData(GameObject& object, lua_State* state) {
    if (!Lua::HasArguments(state, 1))
        return 0;
    const auto index = Lua::CheckWrapped(state, 1);
    return PushRecord(state, object.GetCollisionQuery().GetCollidedTileMapRecord(index));
}

int GetCollidedSpriteData(GameObject& object, lua_State* state) {
    if (!Lua::HasArguments(state, 2))
        return 0;
    const auto index = Lua::CheckWrapped(state, 1);
    // The query is kept in a local because either branch below may use it, and it has to outlive
    // the record pointer handed to PushRecord.
    const CollisionQuery query = object.GetCollisionQuery();
    // The second argument chooses between the detailed geometry record and the bounding rectangle
    // record. Each return calls PushRecord for its own record type, so the two cannot simply be
    // merged into one pointer.
    if (Lua::ToBoolean(state, 2))
        return PushRecord(state, query.GetCollidedDynamicGeometry(index));
    return PushRecord(state, query.GetCollidedBoundingRectangle(index));
}

int GetCollisionId(GameObject& object, lua_State* state) {
    lua_pushinteger(state, static_cast<lua_Integer>(object.GetCollisionId()));
    return 1;
}

int ObjectInCollision(GameObject& object, lua_State* state) {
    lua_pushboolean(state, object.GetCollisionQuery().ObjectInCollision() ? 1 : 0);
    return 1;
}

int GetNumberOfCollidedSprites(GameObject& object, lua_State* state) {
    if (!Lua::HasArguments(state, 1))
        return 0;
    // The flag is passed through to the query unchanged. GetCollidedSprite and
    // IsCollidedWithSprite take the same flag as their second argument.
    const bool detailed = Lua::ToBoolean(state, 1);
    lua_pushnumber(state, object.GetCollisionQuery().GetNumberOfCollidedSprites(detailed));
    return 1;
}

// Separate from GetNumber because the count is a member of the collision query, which must first
// be fetched from the object.
template <std::int32_t (CollisionQuery::*Count)() const>
int CollidedCount(GameObject& object, lua_State* state) {
    lua_pushnumber(state, (object.GetCollisionQuery().*Count)());
    return 1;
}

int GetCollidedSprite(GameObject& object, lua_State* state) {
    if (!Lua::HasArguments(state, 2))
        return 0;
    const auto index = Lua::CheckWrapped(state, 1);
    const bool detailed = Lua::ToBoolean(state, 2);
    GameObject* other = object.GetCollisionQuery().GetCollidedSprite(index, detailed);
    // Without a sprite this returns no value, where the record rows return nil. An assignment in
    // the script still yields nil, but a call placed last in an argument list adds no argument.
    return other != nullptr ? other->PushToScript(state) : 0;
}

int GetCollidedTileMap(GameObject&, lua_State*) {
    return 0;
}

int IsCollidedWithSprite(GameObject& object, lua_State* state) {
    if (!Lua::HasArguments(state, 2))
        return 0;
    // The text belongs to Lua and stays valid while the string is on the stack. Argument 1 is not
    // popped before the query has finished with the pointer.
    const char* name = luaL_checkstring(state, 1);
    const bool detailed = Lua::ToBoolean(state, 2);
    lua_pushboolean(state, object.GetCollisionQuery().IsCollidedWithSprite(name, detailed) ? 1 : 0);
    return 1;
}

int IsCollidedWithTileMap(GameObject& object, lua_State* state) {
    if (!Lua::HasArguments(state, 1))
        return 0;
    const char* name = luaL_checkstring(state, 1);
    lua_pushboolean(state, object.GetCollisionQuery().IsCollidedWithTileMap(name) ? 1 : 0);
    return 1;
}

template <bool (CollisionQuery::*Query)(std::int32_t) const>
int UserIdQuery(GameObject& object, lua_State* state) {
    if (!Lua::HasArguments(state, 1))
        return 0;
    // User ids are read with CheckClamped, while shape and record indexes go through CheckWrapped.
    // Keep the two conversions apart when adding rows.
    const std::int32_t userId = Lua::CheckClamped(state, 1);
    lua_pushboolean(state, (object.GetCollisionQuery().*Query)(userId) ? 1 : 0);
    return 1;
}

template <bool LineSegment>
int IsMyShapeCollided(GameObject& object, lua_State* state) {
    // The arguments are counted here directly because the second one is optional.
    // IsMyLineSegmentCollided(2) asks about segment 2 alone, while IsMyLineSegmentCollided(2, 5)
    // asks about segment 2 together with index 5.
    const int count = lua_gettop(state);
    if (count < 1)
        return 0;
    const auto mine = Lua::CheckWrapped(state, 1);
    const CollisionQuery query = object.GetCollisionQuery();
    bool hit = false;
    if (count >= 2) {
        const auto other = Lua::CheckWrapped(state, 2);
        // LineSegment is fixed at compile time, so each row settles on one of the two query
        // functions. Both must still compile and accept the same arguments.
        hit = LineSegment ? query.IsMyLineSegmentCollided(mine, other)
                          : query.IsMyCircleCollided(mine, other);
    } else {
        hit = LineSegment ? query.IsMyLineSegmentCollided(mine) : query.IsMyCircleCollided(mine);
    }
    lua_pushboolean(state, hit ? 1 : 0);
    return 1;
}

// (tile value, filters..., record index, start): a table of the kept
// entries' positions.
template <bool NewEntries, int FilterCount>
int TileMapEntries(GameObject& object, lua_State* state) {
    // One tile value, the filters, then the record index and the start. With three filters that
    // makes 6 arguments: filters at 2 to 4, record at 5, start at 6. With four it makes 7, and the
    // last two move to 6 and 7.
    constexpr int arguments = 1 + FilterCount + 2;
    if (!Lua::HasArguments(state, arguments))
        return 0;
    const std::uint8_t tileValue = Lua::NarrowToByte(luaL_checknumber(state, 1));
    // The array is sized by the template argument, so FilterCount must be at least 1. The rows in
    // the table use 3 for the bounding rectangle form and 4 for the hot spot form.
    std::int32_t filters[FilterCount];
    for (int k = 0; k < FilterCount; ++k)
        filters[k] = Lua::CheckWrapped(state, 2 + k);
    const auto record = Lua::CheckWrapped(state, 2 + FilterCount);
    const auto start = Lua::CheckWrapped(state, 3 + FilterCount);
    // The filter count travels with the pointer, since the array's size is lost when it is passed.
    // The result is a list held here, so it can be copied into the script table after the query is
    // gone.
    const Core::Vector<std::uint32_t> kept = object.GetCollisionQuery().GetTileMapEntries(
        NewEntries, tileValue, filters, FilterCount, record, start);
    // The array part is reserved at its final size, so filling it need not regrow the table. When
    // nothing was kept, the script gets an empty table, not nil.
    lua_createtable(state, static_cast<int>(kept.size()), 0);
    for (std::size_t i = 0; i < kept.size(); ++i) {
        lua_pushnumber(state, kept[i]);
        // The number is on top, so the table is at -2; lua_rawseti stores the number and pops it,
        // leaving the table on top again. Only the key is shifted to Lua's counting from 1:
        // kept[0] goes to key 1 with its value unchanged.
        lua_rawseti(state, -2, static_cast<int>(i + 1));
    }
    return 1;
}

// --- Physics.

Physics2D::MassProperties* MassPropertiesArgument(lua_State* state, int index) {
    // Gives null when the userdata holds some other class, and both callers test for that before
    // dereferencing it.
    return ScriptUserdata::To<Physics2D::MassProperties>(state, index);
}

int AddPhysicalProperties(GameObject& object, lua_State* state) {
    if (!Lua::HasArguments(state, 2) || !lua_isuserdata(state, 1))
        return 0;
    Physics2D::MassProperties* mass = MassPropertiesArgument(state, 1);
    if (mass == nullptr)
        return 0;
    const auto solverKind = Lua::CheckWrapped(state, 2);
    // The script can tell three outcomes apart: no value when the arguments did not fit, false
    // when the object refused the properties, and true when it took them.
    lua_pushboolean(state, object.AddPhysicalProperties(*mass, solverKind) ? 1 : 0);
    return 1;
}

int RemovePhysicalProperties(GameObject& object, lua_State* state) {
    lua_pushboolean(state, object.RemovePhysicalProperties() ? 1 : 0);
    return 1;
}

int SetMassProperties(GameObject& object, lua_State* state) {
    if (!Lua::HasArguments(state, 1) || !lua_isuserdata(state, 1))
        return 0;
    if (Physics2D::MassProperties* mass = MassPropertiesArgument(state, 1))
        object.SetMassProperties(*mass);
    return 0;
}

// A copy of its own for the script; nothing without a body.
int GetMassProperties(GameObject& object, lua_State* state) {
    // A local filled through an output parameter. It ends with this row, so the script must be
    // handed a value that does not refer to it.
    Physics2D::MassProperties mass;
    if (!object.GetMassProperties(mass))
        return 0;
    return ScriptUserdata::PushOwned(state, mass);
}

int GetCenterOfMass(GameObject& object, lua_State* state) {
    Math::Point2D point;
    // The point counts only when the call returns true. On false the script gets no value, so it
    // cannot mistake a default point for a real centre of mass.
    if (!object.GetCenterOfMass(point))
        return 0;
    LuaPushPoint2D(state, point);
    return 1;
}

// For setters that can refuse: their bool is returned to the script. Arguments of the wrong kind
// give no value, which keeps them apart from a refusal, reported as false.
template <bool (GameObject::*Set)(const Math::Vector2D&)>
int SetVector(GameObject& object, lua_State* state) {
    if (!Lua::HasArguments(state, 1) || !lua_istable(state, 1))
        return 0;
    lua_pushboolean(state, (object.*Set)(LuaToVector2D(state, 1)) ? 1 : 0);
    return 1;
}

// Fits const getters that fill a reference and return whether they could. A getter that returns
// its vector directly, such as GetDirection, needs a row of its own.
template <bool (GameObject::*Get)(Math::Vector2D&) const>
int GetVector(GameObject& object, lua_State* state) {
    Math::Vector2D vector;
    if (!(object.*Get)(vector))
        return 0;
    LuaPushVector2D(state, vector);
    return 1;
}

// The same argument handling as SetNumber, but for setters returning bool. The two are separate
// templates because the member pointer types differ, and SetNumber has no result to report.
template <bool (GameObject::*Set)(float)>
int SetNumberReporting(GameObject& object, lua_State* state) {
    if (!Lua::HasArguments(state, 1))
        return 0;
    lua_pushboolean(state, (object.*Set)(Lua::CheckFloat(state, 1)) ? 1 : 0);
    return 1;
}

int AddForce(GameObject& object, lua_State* state) {
    if (!Lua::HasArguments(state, 1) || !lua_isuserdata(state, 1))
        return 0;
    Physics2D::Force* held = ScriptUserdata::To<Physics2D::Force>(state, 1);
    if (held == nullptr)
        return 0;
    // AddForce takes a Ref, so the raw pointer from the userdata is wrapped first. Null has been
    // refused by this point, and the Ref lasts until the row returns.
    Core::Ref<Physics2D::Force> force(held);
    lua_pushboolean(state, object.AddForce(force) ? 1 : 0);
    return 1;
}

int RemoveForce(GameObject& object, lua_State* state) {
    if (!Lua::HasArguments(state, 1))
        return 0;
    // A force is removed by its number, not by the userdata that was given to AddForce.
    const std::int32_t forceId = Lua::CheckClamped(state, 1);
    lua_pushboolean(state, object.RemoveForce(forceId) ? 1 : 0);
    return 1;
}

int RemoveAllForces(GameObject& object, lua_State*) {
    object.RemoveAllForces();
    return 0;
}

// --- Network.

int GetNetworkKeyboard(GameObject& object, lua_State* state) {
    Input::Keyboard* keyboard = object.GetNetworkKeyboard();
    // Without a network keyboard the script gets no value, not a pushed nil. The mouse and owner
    // rows below do the same.
    return keyboard != nullptr ? keyboard->PushToScript(state) : 0;
}

int GetNetworkMouse(GameObject& object, lua_State* state) {
    Input::Mouse* mouse = object.GetNetworkMouse();
    return mouse != nullptr ? mouse->PushToScript(state) : 0;
}

int GetNetworkOwner(GameObject& object, lua_State* state) {
    ZelPlayer* owner = object.GetNetworkOwner();
    return owner != nullptr ? owner->PushToScript(state) : 0;
}

// A player object, or nil for the local player.
int ChangeNetworkOwner(GameObject& object, lua_State* state) {
    if (!Lua::HasArguments(state, 1))
        return 0;
    // Null stands for the local player and is kept only when the script passes an explicit nil.
    // Leaving the argument out does not count as nil, because lua_isnil is false for an empty
    // stack position.
    ZelPlayer* player = nullptr;
    if (!lua_isnil(state, 1)) {
        void* held = HeldOf(state, 1, "ZelPlayer");
        // An argument that is neither nil nor a player object stops here. If it went on with the
        // null pointer, it would be taken as a request for the local player.
        if (held == nullptr)
            return 0;
        player = Lua::FromHeld<ZelPlayer>(held);
    }
    lua_pushboolean(state, object.ChangeNetworkOwner(player) ? 1 : 0);
    return 1;
}

// --- Scripts.

int SetScript(GameObject& object, lua_State* state) {
    if (!Lua::HasArguments(state, 1))
        return 0;
    object.SetScript(luaL_checkstring(state, 1));
    return 0;
}

int RunScript(GameObject& object, lua_State*) {
    // The flag is fixed to false, and the script has no argument with which to change it.
    object.RunScript(false);
    return 0;
}

using G = GameObject;

// Each string is the name that scripts call, and it need not match the C++ function: PositionX
// serves GetPositionX, and one template can stand behind many rows. Renaming a string breaks the
// scripts that use it, while renaming a function does not. EndOfMethods closes the list, so new
// rows go above it.
constexpr ScriptMethod methods[] = {
    Lua::Method<&ObjectFunctionRow>("ObjectFunction"),
    Lua::Method<&AddManagedObject>("AddManagedObject"),
    Lua::Method<&Mount>("Mount"),
    Lua::Method<&GetMount>("GetMount"),
    Lua::Method<&UnMount>("UnMount"),
    Lua::Method<&GetNumber<&G::GetMountsCount>>("GetMountsCount"),
    Lua::Method<&GetBoolean<&G::IsMounted>>("IsMounted"),
    Lua::Method<&GetMountSupport>("GetMountSupport"),
    Lua::Method<&GetLayer>("GetLayer"),
    Lua::Method<&SetName>("SetName"),
    Lua::Method<&GetName>("GetName"),
    Lua::Method<&GetNumber<&G::GetID>>("GetID"),
    Lua::Method<&SetNumber<&G::SetLifeTime>>("SetLifeTime"),
    Lua::Method<&GetNumber<&G::GetLifeTime>>("GetLifeTime"),
    Lua::Method<&GetNumber<&G::GetAge>>("GetAge"),
    Lua::Method<&ResetAge>("ResetAge"),
    Lua::Method<&SetVisible>("SetVisible"),
    Lua::Method<&GetBoolean<&G::GetVisible>>("GetVisible"),
    Lua::Method<&Destroy>("Destroy"),
    Lua::Method<&GetBoolean<&G::IsDestroyed>>("IsDestroyed"),
    Lua::Method<&SetPoint<&G::SetPosition>>("SetPosition"),
    Lua::Method<&SetNumber<&G::SetPositionX>>("SetPositionX"),
    Lua::Method<&SetNumber<&G::SetPositionY>>("SetPositionY"),
    Lua::Method<&GetPosition>("GetPosition"),
    Lua::Method<&GetValue<&PositionX>>("GetPositionX"),
    Lua::Method<&GetValue<&PositionY>>("GetPositionY"),
    Lua::Method<&SetPoint<&G::SetOldPosition>>("SetOldPosition"),
    Lua::Method<&SetNumber<&G::SetZOrder>>("SetZOrder"),
    Lua::Method<&GetNumber<&G::GetZOrder>>("GetZOrder"),
    Lua::Method<&SetNumber<&G::SetRotationAngle>>("SetRotationAngle"),
    Lua::Method<&SetNumber<&G::SetOldRotationAngle>>("SetOldRotationAngle"),
    Lua::Method<&GetNumber<&G::GetRotationAngle>>("GetRotationAngle"),
    Lua::Method<&SetDirection>("SetDirection"),
    Lua::Method<&SetNumber<&G::SetDirectionX>>("SetDirectionX"),
    Lua::Method<&SetNumber<&G::SetDirectionY>>("SetDirectionY"),
    Lua::Method<&GetDirection>("GetDirection"),
    Lua::Method<&GetValue<&DirectionX>>("GetDirectionX"),
    Lua::Method<&GetValue<&DirectionY>>("GetDirectionY"),
    Lua::Method<&SetScale>("SetScale"),
    Lua::Method<&SetNumber<&G::SetScaleX>>("SetScaleX"),
    Lua::Method<&SetNumber<&G::SetScaleY>>("SetScaleY"),
    Lua::Method<&GetScale>("GetScale"),
    Lua::Method<&GetNumber<&G::GetScaleX>>("GetScaleX"),
    Lua::Method<&GetNumber<&G::GetScaleY>>("GetScaleY"),
    Lua::Method<&SetCenter>("SetCenter"),
    Lua::Method<&SetNumber<&G::SetCenterX>>("SetCenterX"),
    Lua::Method<&SetNumber<&G::SetCenterY>>("SetCenterY"),
    Lua::Method<&GetCenter>("GetCenter"),
    Lua::Method<&GetValue<&CenterX>>("GetCenterX"),
    Lua::Method<&GetValue<&CenterY>>("GetCenterY"),
    Lua::Method<&SetModulationColor>("SetModulationColor"),
    Lua::Method<&SetNumber<&G::SetModulationR>>("SetModulationR"),
    Lua::Method<&SetNumber<&G::SetModulationG>>("SetModulationG"),
    Lua::Method<&SetNumber<&G::SetModulationB>>("SetModulationB"),
    Lua::Method<&GetModulationColor>("GetModulationColor"),
    Lua::Method<&GetValue<&ModulationR>>("GetModulationR"),
    Lua::Method<&GetValue<&ModulationG>>("GetModulationG"),
    Lua::Method<&GetValue<&ModulationB>>("GetModulationB"),
    Lua::Method<&SetNumber<&G::SetOpacity>>("SetOpacity"),
    Lua::Method<&GetNumber<&G::GetOpacity>>("GetOpacity"),
    Lua::Method<&AddCollision>("AddCollision"),
    Lua::Method<&RemoveCollision>("RemoveCollision"),
    Lua::Method<&ObjectInCollision>("ObjectInCollision"),
    Lua::Method<&GetCollisionId>("GetCollisionId"),
    Lua::Method<&GetCollisionObject>("GetCollisionObject"),
    Lua::Method<&GetTileMapCollisionObject>("GetTileMapCollisionObject"),
    Lua::Method<&AddPhysicalProperties>("AddPhysicalProperties"),
    Lua::Method<&RemovePhysicalProperties>("RemovePhysicalProperties"),
    Lua::Method<&SetMassProperties>("SetMassProperties"),
    Lua::Method<&GetMassProperties>("GetMassProperties"),
    Lua::Method<&GetCenterOfMass>("GetCenterOfMass"),
    Lua::Method<&SetVector<&G::SetVelocity>>("SetVelocity"),
    Lua::Method<&GetVector<&G::GetVelocity>>("GetVelocity"),
    Lua::Method<&SetNumberReporting<&G::SetAngularVelocity>>("SetAngularVelocity"),
    Lua::Method<&GetNumber<&G::GetAngularVelocity>>("GetAngularVelocity"),
    Lua::Method<&SetNumberReporting<&G::SetSpeed>>("SetSpeed"),
    Lua::Method<&GetNumber<&G::GetSpeed>>("GetSpeed"),
    Lua::Method<&SetVector<&G::SetVelocityDirection>>("SetVelocityDirection"),
    Lua::Method<&GetVector<&G::GetVelocityDirection>>("GetVelocityDirection"),
    Lua::Method<&AddForce>("AddForce"),
    Lua::Method<&RemoveForce>("RemoveForce"),
    Lua::Method<&RemoveAllForces>("RemoveAllForces"),
    Lua::Method<&GetNumber<&G::GetPhysicsId>>("GetPhysicsId"),
    Lua::Method<&GetNetworkKeyboard>("GetNetworkKeyboard"),
    Lua::Method<&GetNetworkMouse>("GetNetworkMouse"),
    Lua::Method<&GetNetworkOwner>("GetNetworkOwner"),
    Lua::Method<&ChangeNetworkOwner>("ChangeNetworkOwner"),
    Lua::Method<&GetNumberOfCollidedSprites>("GetNumberOfCollidedSprites"),
    Lua::Method<&CollidedCount<&CollisionQuery::GetNumberOfCollidedCircles>>(
        "GetNumberOfCollidedCircles"),
    Lua::Method<&CollidedCount<&CollisionQuery::GetNumberOfCollidedLineSegments>>(
        "GetNumberOfCollidedLineSegments"),
    Lua::Method<&CollidedCount<&CollisionQuery::GetNumberOfCollidedTileMaps>>(
        "GetNumberOfCollidedTileMaps"),
    Lua::Method<&GetCollidedSprite>("GetCollidedSprite"),
    Lua::Method<&GetCollidedTileMap>("GetCollidedTileMap"),
    Lua::Method<&IsCollidedWithSprite>("IsCollidedWithSprite"),
    Lua::Method<&UserIdQuery<&CollisionQuery::IsCollidedWithSpriteLineSegment>>(
        "IsCollidedWithSpriteLineSegment"),
    Lua::Method<&UserIdQuery<&CollisionQuery::IsCollidedWithSpriteCircle>>(
        "IsCollidedWithSpriteCircle"),
    Lua::Method<&UserIdQuery<&CollisionQuery::IsCollidedWithLineSegment>>(
        "IsCollidedWithLineSegment"),
    Lua::Method<&UserIdQuery<&CollisionQuery::IsCollidedWithCircle>>("IsCollidedWithCircle"),
    Lua::Method<&IsCollidedWithTileMap>("IsCollidedWithTileMap"),
    Lua::Method<&IsMyShapeCollided<true>>("IsMyLineSegmentCollided"),
    Lua::Method<&IsMyShapeCollided<false>>("IsMyCircleCollided"),
    Lua::Method<&TileMapEntries<true, 3>>("GetTileMapNewEntries_UsingBoundingRectangle"),
    Lua::Method<&TileMapEntries<false, 3>>("GetTileMapStaticEntries_UsingBoundingRectangle"),
    Lua::Method<&TileMapEntries<true, 4>>("GetTileMapNewEntries_UsingHotSpot"),
    Lua::Method<&TileMapEntries<false, 4>>("GetTileMapStaticEntries_UsingHotSpot"),
    Lua::Method<&GetCollidedCircleData>("GetCollidedCircleData"),
    Lua::Method<&GetCollidedLineSegmentData>("GetCollidedLineSegmentData"),
    Lua::Method<&GetCollidedTileMapData>("GetCollidedTileMapData"),
    Lua::Method<&GetCollidedSpriteData>("GetCollidedSpriteData"),
    Lua::Method<&SetScript>("SetScript"),
    Lua::Method<&RunScript>("RunScript"),
    Lua::EndOfMethods,
};

} // namespace Orvane::GameObjectBindings

// Defined under its qualified name from outside the namespace, which C++ permits only for a
// function already declared there. The signature must therefore stay in step with that
// declaration.
int Orvane::CloneForScript(GameObject& object, lua_State* state) {
    GameObject* copy = object.Clone();
    if (copy == nullptr)
        return 0;
    // The cloned script is loaded before the copy is pushed, so the caller does not receive a copy
    // whose script is still waiting to be loaded. A copy without a script skips the step.
    if (copy->GetScript() != nullptr)
        copy->LoadClonedScript();
    // Pushed with PushCounted, unlike GetMount, which uses plain Push for an object that already
    // exists, and GetMassProperties, which uses PushOwned for a value.
    return ScriptUserdata::PushCounted(state, copy);
}

// The table is tied to the name "GameObject", the same name that GetMount passes when it pushes a
// mounted object. The two strings have to agree.
const BindingTable Orvane::GameObject::scriptBindings{"GameObject",
                                                      Orvane::GameObjectBindings::methods};

namespace Orvane::GameObjectBindings {
// Constructing this object is its whole use, and nothing else here refers to it. It must stay
// below scriptBindings: dynamic initialisation within one source file follows the order of
// definition, so the table is ready when the registration receives it.
const BindingRegistration registration(GameObject::scriptBindings);
} // namespace Orvane::GameObjectBindings
