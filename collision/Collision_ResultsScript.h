#pragma once

// Collision result records as scripts see them: plain tables, not userdata.
//
// Each record table is made by a global constructor that the game's scripts
// define ("CreateBRECT_C", "CreateCIR_C", "CreateLNS_C", "CreateDGEO_C",
// "CreateTMAP_C", "CreateTMAP_DATA", "CreateTMAP_DATA_BASE"; no arguments,
// one table), called protected; the library then sets every field itself,
// so the field names are the interface. Fixed four-slot arrays go through
// the scripts' "CreateArrayTable" (target table and four values) and record
// arrays through "CreateArrayTableVar" (target table and every record of the
// buffer, also those not in use). Points and vectors are "CreatePoint" and
// "CreateVector" tables; a rectangle is a plain table with "top", "left",
// "right" and "bottom".
//
// Every function returns the stack index of the table it made, which stays
// on the stack together with the tables made along the way (the calling
// binding returns a copy). A null record pushes nothing and gives -1. A
// missing or failing constructor leaves its error message where the table
// would be, and the next field assignment raises a script error; so does a
// record too large for the script stack. Call them from bindings only.

#include "collision/Collision_BRECT_C.h"
#include "collision/Collision_COLLISION_C.h"
#include "collision/Collision_DGEO_C.h"
#include "collision/Collision_TMAP_C.h"
#include "collision/Collision_ZelRect.h"
#include "math/Math_Point2D.h"
#include "math/Math_Vector2D.h"

#include <cstdint>

struct lua_State;

namespace Collision2D {

int PushToScript(lua_State* state, const BRECT_C* record);
int PushToScript(lua_State* state, const CIR_C* record);
int PushToScript(lua_State* state, const LNS_C* record);
int PushToScript(lua_State* state, const DGEO_C* record);
int PushToScript(lua_State* state, const TMAP_C* record);
int PushToScript(lua_State* state, const TMAP_DATA* record);
int PushToScript(lua_State* state, const TMAP_DATA_BASE* record);

int PushRectangleToScript(lua_State* state, const ZelRect& rectangle);
int PushPointArrayToScript(lua_State* state, const Math::Point2D (&points)[4]);
int PushVectorArrayToScript(lua_State* state, const Math::Vector2D (&vectors)[4]);
int PushIntegerArrayToScript(lua_State* state, const std::int32_t (&values)[4]);

} // namespace Collision2D
