/*
 * Turns collision result records into Lua tables on the script stack. Each push function builds an
 * empty table by calling a global script constructor, or makes a plain table, then fills its
 * fields and returns the table's absolute stack index. Nested points, arrays and records are
 * pushed above their owner first and then copied into its field by reference. Those working values
 * stay on the stack, so the returned index, not the stack top, names the result, and the caller
 * restores the stack height afterwards.
 */
#include "collision/Collision_ResultsScript.h"

#include "core/Core_Allocator.h"
#include "math/Lua_MathValues.h"

// Lua is built as C++ here: its headers are included without extern "C".
#include <lauxlib.h>
#include <lua.h>

namespace Collision2D {

namespace ResultsScriptDetail {

inline void Room(lua_State* state, int values) {
    // Lua does not grow the stack for C++ code on its own, and pushing past the reserved slots
    // corrupts memory. When the stack cannot grow, this raises a Lua error and does not return.
    luaL_checkstack(state, values, "collision record too large for the script stack");
}

// The table of the global constructor name, called protected; its index.
inline int Construct(lua_State* state, const char* name) {
    Room(state, 2);
    lua_getfield(state, LUA_GLOBALSINDEX, name);
    // Exactly one result is asked for, so one value takes the function's slot and the stack top is
    // its index.
    lua_pcall(state, 0, 1, 0);
    return lua_gettop(state);
}

inline void SetNumber(lua_State* state, int table, const char* key, double value) {
    Room(state, 1);
    lua_pushnumber(state, value);
    lua_setfield(state, table, key);
}

inline void SetInteger(lua_State* state, int table, const char* key, std::int32_t value) {
    Room(state, 1);
    lua_pushinteger(state, value);
    lua_setfield(state, table, key);
}

// A copy of the value at index (a table made along the way) into the field.
inline void SetCopy(lua_State* state, int table, const char* key, int index) {
    // The index stays valid while values are pushed because it is absolute, counted from the
    // bottom. The field and the stack slot then share one table; nothing is cloned.
    Room(state, 1);
    lua_pushvalue(state, index);
    lua_setfield(state, table, key);
}

inline void SetPoint(lua_State* state, int table, const char* key, const Math::Point2D& point) {
    Room(state, 3);
    SetCopy(state, table, key, LuaPushPoint2D(state, point));
}

inline void SetVector(lua_State* state, int table, const char* key, const Math::Vector2D& vector) {
    Room(state, 3);
    SetCopy(state, table, key, LuaPushVector2D(state, vector));
}

// The fields every COLLISION_C-based record opens with.
inline void SetContact(lua_State* state, int table, const COLLISION_C& record) {
    // Passed as a double, which holds every 32-bit id exactly. An id in layer 200 is at least 200
    // * 2^24 = 3355443200, beyond a signed 32-bit integer.
    SetNumber(state, table, "id", record.id);
    SetPoint(state, table, "contactPosition", record.contactPosition);
    SetNumber(state, table, "contactOrientation", record.contactOrientation);
    SetNumber(state, table, "penetrationDistance", record.penetrationDistance);
}

// Every record of the buffer (also those not in use) into a table built by
// "CreateArrayTableVar", assigned to the owner's field.
template <typename Record>
void SetRecordArray(lua_State* state, int table, const char* key,
                    const Core::Vector<Record>& records) {
    // Remembers where each record's table lies: every push leaves its own working values above the
    // table, so the tables are not adjacent and cannot serve directly as call arguments.
    Core::Vector<int> indexes;
    indexes.reserve(records.size());
    for (const Record& record : records)
        indexes.push_back(PushToScript(state, &record));
    const int count = static_cast<int>(indexes.size());
    // The new table, the function, the table again as first argument, and one slot per record: 2
    // records need 5.
    Room(state, count + 3);
    lua_newtable(state);
    const int array = lua_gettop(state);
    lua_getfield(state, LUA_GLOBALSINDEX, "CreateArrayTableVar");
    lua_pushvalue(state, array);
    for (int index : indexes)
        lua_pushvalue(state, index);
    // Takes the table and the records as arguments and no result. Whatever the function stores in
    // the table is seen through the slot at array, which the next line hands to the owner.
    lua_pcall(state, count + 1, 0, 0);
    SetCopy(state, table, key, array);
}

// Shared by the circle and line segment records, whose script tables have the same fields and
// differ only in the constructor called.
template <typename Record>
int PushShapeContact(lua_State* state, const Record* record, const char* constructor) {
    // A null record pushes nothing. Test for -1 before using the result: Lua itself reads -1 as
    // the topmost value.
    if (record == nullptr)
        return -1;
    const int t = Construct(state, constructor);
    SetContact(state, t, *record);
    // The inner push runs to its end before SetCopy starts, leaving the array and its four points
    // above t; t itself does not move.
    SetCopy(state, t, "contactPoint", PushPointArrayToScript(state, record->contactPoint));
    SetCopy(state, t, "normal", PushVectorArrayToScript(state, record->normal));
    SetNumber(state, t, "numberOfIntersectedPoints", record->numberOfIntersectedPoints);
    SetNumber(state, t, "userId", record->userId);
    SetCopy(state, t, "myLineSegmentUserId",
            PushIntegerArrayToScript(state, record->myLineSegmentUserId));
    SetCopy(state, t, "myCircleUserId", PushIntegerArrayToScript(state, record->myCircleUserId));
    return t;
}

// "CreateArrayTable" (a, four values): the four values at the top.
inline int FinishArray(lua_State* state, int array) {
    // Taken before anything else is pushed, as the four values are found by counting down from
    // here. They must be the topmost four slots, in order.
    const int top = lua_gettop(state);
    Room(state, 6);
    lua_getfield(state, LUA_GLOBALSINDEX, "CreateArrayTable");
    lua_pushvalue(state, array);
    // Copies first to last. With the array at 5 and values at 6 to 9, top is 9 and k = 3 to 0
    // copies slots 6, 7, 8, 9.
    for (int k = 3; k >= 0; --k)
        lua_pushvalue(state, top - k);
    lua_pcall(state, 5, 0, 0);
    return array;
}

} // namespace ResultsScriptDetail

using namespace ResultsScriptDetail;

int PushRectangleToScript(lua_State* state, const ZelRect& rectangle) {
    Room(state, 1);
    lua_newtable(state);
    const int t = lua_gettop(state);
    SetNumber(state, t, "top", rectangle.top);
    SetNumber(state, t, "left", rectangle.left);
    SetNumber(state, t, "right", rectangle.right);
    SetNumber(state, t, "bottom", rectangle.bottom);
    return t;
}

int PushPointArrayToScript(lua_State* state, const Math::Point2D (&points)[4]) {
    Room(state, 1);
    lua_newtable(state);
    const int array = lua_gettop(state);
    for (const Math::Point2D& point : points) {
        Room(state, 3);
        LuaPushPoint2D(state, point);
    }
    return FinishArray(state, array);
}

int PushVectorArrayToScript(lua_State* state, const Math::Vector2D (&vectors)[4]) {
    Room(state, 1);
    lua_newtable(state);
    const int array = lua_gettop(state);
    for (const Math::Vector2D& vector : vectors) {
        Room(state, 3);
        LuaPushVector2D(state, vector);
    }
    return FinishArray(state, array);
}

int PushIntegerArrayToScript(lua_State* state, const std::int32_t (&values)[4]) {
    // The table, the function, the table as argument and four integers make 7. The integers are
    // pushed straight into argument position, so FinishArray's second copy is not needed.
    Room(state, 7);
    lua_newtable(state);
    const int array = lua_gettop(state);
    lua_getfield(state, LUA_GLOBALSINDEX, "CreateArrayTable");
    lua_pushvalue(state, array);
    for (std::int32_t value : values)
        lua_pushinteger(state, value);
    lua_pcall(state, 5, 0, 0);
    return array;
}

int PushToScript(lua_State* state, const BRECT_C* record) {
    if (record == nullptr)
        return -1;
    // Filled by hand instead of through SetContact, since this record gets a rectangle and no
    // penetrationDistance.
    const int t = Construct(state, "CreateBRECT_C");
    SetNumber(state, t, "id", record->id);
    SetCopy(state, t, "rectangleIntersection",
            PushRectangleToScript(state, record->rectangleIntersection));
    SetPoint(state, t, "contactPosition", record->contactPosition);
    SetNumber(state, t, "contactOrientation", record->contactOrientation);
    return t;
}

int PushToScript(lua_State* state, const CIR_C* record) {
    return PushShapeContact(state, record, "CreateCIR_C");
}

int PushToScript(lua_State* state, const LNS_C* record) {
    return PushShapeContact(state, record, "CreateLNS_C");
}

int PushToScript(lua_State* state, const DGEO_C* record) {
    if (record == nullptr)
        return -1;
    const int t = Construct(state, "CreateDGEO_C");
    SetContact(state, t, *record);
    // The whole buffers go across, spare records included, so a script needs the counts set below
    // to know how many are in use.
    SetRecordArray(state, t, "lineSegments", record->lineSegments);
    SetRecordArray(state, t, "circles", record->circles);
    SetInteger(state, t, "currentLineSegmentsNumber", record->currentLineSegmentsNumber);
    SetInteger(state, t, "currentCirclesNumber", record->currentCirclesNumber);
    SetInteger(state, t, "deltaBuffer", record->deltaBuffer);
    SetInteger(state, t, "buffer_LineSegments", record->buffer_LineSegments);
    SetInteger(state, t, "buffer_Circles", record->buffer_Circles);
    return t;
}

int PushToScript(lua_State* state, const TMAP_C* record) {
    if (record == nullptr)
        return -1;
    const int t = Construct(state, "CreateTMAP_C");
    SetContact(state, t, *record);
    SetNumber(state, t, "deltaBuffer", record->deltaBuffer);
    SetNumber(state, t, "currentNewIdsNumber", record->currentNewIdsNumber);
    SetNumber(state, t, "currentStaticIdsNumber", record->currentStaticIdsNumber);
    SetNumber(state, t, "buffer_NewIds", record->buffer_NewIds);
    SetNumber(state, t, "buffer_StaticIds", record->buffer_StaticIds);
    SetRecordArray(state, t, "newEntries", record->newEntries);
    SetRecordArray(state, t, "staticEntries", record->staticEntries);
    return t;
}

namespace ResultsScriptDetail {

// Serves both tile entry records: the plain one passes itself, the fuller one its base part,
// before adding position, normal and angle.
inline void SetEntryBase(lua_State* state, int t, const TMAP_DATA_BASE& record) {
    SetNumber(state, t, "id", record.id);
    SetInteger(state, t, "cellX", record.cellX);
    SetInteger(state, t, "cellY", record.cellY);
    SetInteger(state, t, "collisionSide", record.collisionSide);
    SetInteger(state, t, "hotSpotIndex", record.hotSpotIndex);
}

} // namespace ResultsScriptDetail

int PushToScript(lua_State* state, const TMAP_DATA_BASE* record) {
    if (record == nullptr)
        return -1;
    const int t = Construct(state, "CreateTMAP_DATA_BASE");
    SetEntryBase(state, t, *record);
    return t;
}

int PushToScript(lua_State* state, const TMAP_DATA* record) {
    if (record == nullptr)
        return -1;
    const int t = Construct(state, "CreateTMAP_DATA");
    SetEntryBase(state, t, *record);
    SetPoint(state, t, "position", record->position);
    SetVector(state, t, "normal", record->normal);
    SetNumber(state, t, "zAngle", record->zAngle);
    return t;
}

} // namespace Collision2D
