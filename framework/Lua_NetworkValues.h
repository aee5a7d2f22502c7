#pragma once

// The network value stream: script values written into and read back from a
// network message, for the game objects' "SaveNetworkData" and
// "LoadNetworkData".
//
// Format: a u32 count, then per value a tag string (u32 length and bytes)
// and its payload:
//
//   "nil"     nil             none
//   "tbool"   boolean         1 byte, 0 or 1
//   "tldata"  light userdata  none
//   "tnum"    number          8-byte double
//   "string"  string          u32 length and the bytes
//   "ttable"  table           its "className" string; for "Point2D" and
//                             "Vector2D" the doubles X, Y; for "Color" R, G,
//                             B, A; nothing for other class names
//   "tfun"    function        none
//   "tuser"   full userdata   none
//
// The stream is outside input: the count and every length are checked
// against the bytes left before anything is pushed or allocated, every push
// has its stack room checked, and anything malformed is refused whole.

#include "core/Core_File.h"

struct lua_State;

// Writes the values at stack indexes 1 to the top; nothing at all (not even
// the count) when there is none. Threads are not written and not counted. A
// table without a string "className", or a point, vector or colour table with
// a field that is not a number, raises a script error before anything is
// written.
void WriteScriptValues(lua_State* state, Core::File& file);

// Reads one stream and pushes its values: points, vectors and colours as
// tables made by their constructors, nil in the place of a value that cannot
// cross (light and full userdata, functions, tables of other classes), so
// every value keeps its position. Returns the count read, which is the
// number pushed. A truncated or malformed stream pushes nothing, marks file
// failed and returns 0.
int ReadScriptValues(lua_State* state, Core::File& file);
