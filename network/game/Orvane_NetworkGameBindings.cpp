// The script table of the network game, "ZelNet". The game pushes its
// network game object under this name; rows that act on arguments do
// nothing without them, and the two queries answer nil.

#include "core/Lua_BindingTable.h"
#include "core/Lua_ScriptArguments.h"
#include "core/Lua_ScriptUserdata.h"
#include "framework/Orvane_GameObject.h"
#include "network/game/Orvane_NetworkGame.h"

// Lua is built as C++ here: its headers are included without extern "C".
#include <lauxlib.h>
#include <lua.h>

namespace Orvane::NetworkGameBindings {

// The userdata holds the game's ZelNet; the rows need the network game.
NetworkGame* Net(ZelNet& net) {
    // The cast gives null when the game's ZelNet is some other class, so a row tests the result
    // before it calls anything on it.
    return dynamic_cast<NetworkGame*>(&net);
}

// Returns 1, the number of values left on the Lua stack, so a row can return this call directly as
// its own result count.
int PushBool(lua_State* state, bool value) {
    lua_pushboolean(state, value ? 1 : 0);
    return 1;
}

// A null player becomes nil, so the script still gets one value; otherwise the count comes from
// the player's own PushToScript.
int PushPlayer(lua_State* state, ZelPlayer* player) {
    if (player != nullptr)
        return player->PushToScript(state);
    lua_pushnil(state);
    return 1;
}

// A text argument: a string, or a number the script library turns into one.
bool IsText(lua_State* state, int index) {
    return lua_isstring(state, index) != 0;
}

// Takes the length from Lua instead of searching for a terminator, since a Lua string may hold
// zero bytes. An argument that is neither a string nor a number gives an empty string.
Core::String StringAt(lua_State* state, int index) {
    std::size_t length = 0;
    // Converts a number in place on the Lua stack, so a row that tells ids from names must look at
    // lua_type before it calls this.
    const char* text = lua_tolstring(state, index, &length);
    return text != nullptr ? Core::String(text, length) : Core::String();
}

// Takes the template object, then its name. Bad arguments return no value at all, while a refusal
// by AddNetworkGameObject returns false. A number passes as a name: 7 is stored under "7".
int AddBaseNetObject(ZelNet& zel, lua_State* state) {
    NetworkGame* net = Net(zel);
    if (net == nullptr || !Lua::HasArguments(state, 2) || !IsText(state, 2))
        return 0;
    GameObject* object = ScriptUserdata::To<GameObject>(state, 1);
    if (object == nullptr)
        return 0;
    return PushBool(state, net->AddNetworkGameObject(object, StringAt(state, 2)));
}

int RemoveNetObjectsControlledBy(ZelNet& zel, lua_State* state) {
    NetworkGame* net = Net(zel);
    if (net == nullptr)
        return 0;
    if (ZelPlayer* player = ScriptUserdata::To<ZelPlayer>(state, 1))
        net->RemoveNetObjectsControlledBy(player);
    return 0;
}

// The boolean is the answer of NetworkGame::CreateGroup; without a group argument the script gets
// no value, not false.
int CreateGroup(ZelNet& zel, lua_State* state) {
    NetworkGame* net = Net(zel);
    ZelGroup* group = ScriptUserdata::To<ZelGroup>(state, 1);
    if (net == nullptr || group == nullptr)
        return 0;
    return PushBool(state, net->CreateGroup(group));
}

int DestroyGroup(ZelNet& zel, lua_State* state) {
    NetworkGame* net = Net(zel);
    ZelGroup* group = ScriptUserdata::To<ZelGroup>(state, 1);
    if (net == nullptr || group == nullptr)
        return 0;
    return PushBool(state, net->DestroyGroup(group));
}

// The argument count picks the form: two or three are reliable, text and an optional echo; four or
// more are reliable, text, group and echo. A group passed third without an echo after it is
// therefore read as the echo flag.
int SendTextMessage(ZelNet& zel, lua_State* state) {
    NetworkGame* net = Net(zel);
    const int count = lua_gettop(state);
    if (net == nullptr || count < 2 || !IsText(state, 2))
        return 0;
    const bool reliable = Lua::ToBoolean(state, 1);
    const Core::String text = StringAt(state, 2);
    if (count >= 4) {
        // Null is passed on here, not refused as in CreateGroup: for the text senders a null group
        // means all players.
        ZelGroup* group = ScriptUserdata::To<ZelGroup>(state, 3);
        return PushBool(state,
                        net->SendTextMessage(reliable, text, group, Lua::ToBoolean(state, 4)));
    }
    const bool echo = count >= 3 && Lua::ToBoolean(state, 3);
    return PushBool(state, net->SendTextMessage(reliable, text, echo));
}

// Reliable, text and player are required, echo is optional and defaults to false.
int SendTextMessageToPlayer(ZelNet& zel, lua_State* state) {
    NetworkGame* net = Net(zel);
    const int count = lua_gettop(state);
    if (net == nullptr || count < 3 || !IsText(state, 2))
        return 0;
    // A wrong kind of player argument is refused rather than read.
    ZelPlayer* player = ScriptUserdata::To<ZelPlayer>(state, 3);
    const bool echo = count >= 4 && Lua::ToBoolean(state, 4);
    return PushBool(state, net->SendTextMessageToPlayer(Lua::ToBoolean(state, 1),
                                                        StringAt(state, 2), player, echo));
}

// The data senders of scripts do nothing in this program.
int Nothing(ZelNet&, lua_State*) {
    // Returns no values, but keeps the names callable, so a script that uses them does not fail on
    // a nil field.
    return 0;
}

// Without an id or a name nothing is found: nil.
int QueryPlayer(ZelNet& zel, lua_State* state) {
    NetworkGame* net = Net(zel);
    if (net == nullptr)
        return 0;
    // Tests the exact type because lua_isstring also accepts numbers and lua_isnumber accepts
    // numeric strings: 12 is looked up as an id, "12" as a name.
    if (lua_type(state, 1) == LUA_TNUMBER)
        return PushPlayer(state, net->FindPlayer(Lua::ToIdOrZero(state, 1)));
    if (lua_type(state, 1) == LUA_TSTRING)
        return PushPlayer(state, net->FindPlayer(StringAt(state, 1)));
    lua_pushnil(state);
    return 1;
}

int QueryGroup(ZelNet& zel, lua_State* state) {
    NetworkGame* net = Net(zel);
    if (net == nullptr)
        return 0;
    // Without a second argument the owner stays null, which FindGroup takes as the local player.
    ZelPlayer* owner =
        Lua::HasArguments(state, 2) ? ScriptUserdata::To<ZelPlayer>(state, 2) : nullptr;
    ZelGroup* group = nullptr;
    // The same split between id and name as in QueryPlayer; a first argument of another type
    // leaves the group null and ends in nil.
    if (lua_type(state, 1) == LUA_TNUMBER)
        group = net->FindGroup(Lua::ToIdOrZero(state, 1), owner);
    else if (lua_type(state, 1) == LUA_TSTRING)
        group = net->FindGroup(StringAt(state, 1), owner);
    if (group != nullptr)
        return group->PushToScript(state);
    lua_pushnil(state);
    return 1;
}

int GetSessionPlayers(ZelNet& zel, lua_State* state) {
    NetworkGame* net = Net(zel);
    if (net == nullptr)
        return 0;
    // Returned by value, so these references hold the players while the table is built.
    const Core::Vector<Core::Ref<ZelPlayer>> players = net->GetPlayers();
    // No players gives nil, not an empty table, so a script must test the result before it walks
    // it.
    if (players.empty()) {
        lua_pushnil(state);
        return 1;
    }
    lua_createtable(state, static_cast<int>(players.size()), 0);
    int index = 1;
    for (const Core::Ref<ZelPlayer>& player : players) {
        // A push that returns 0 left nothing on the stack. The nil fills that place, as
        // lua_rawseti would otherwise take the table itself for the value.
        if (player->PushToScript(state) == 0)
            lua_pushnil(state);
        // Pops the value and leaves the table on top for the next round. Keys start at 1 as Lua
        // arrays do: two players land at 1 and 2.
        lua_rawseti(state, -2, index++);
    }
    return 1;
}

int GetSessionPlayersNumber(ZelNet& zel, lua_State* state) {
    NetworkGame* net = Net(zel);
    if (net == nullptr)
        return 0;
    // An empty group gives 0, unlike the nil of GetSessionPlayers.
    lua_pushnumber(state, static_cast<lua_Number>(net->GetAllPlayers()->GetSize()));
    return 1;
}

// Needs no cast, since ZelNet itself declares GetLocalPlayer; without a local player the answer is
// nil.
int GetLocalPlayer(ZelNet& zel, lua_State* state) {
    return PushPlayer(state, zel.GetLocalPlayer());
}

// Answers even when the ZelNet is not a NetworkGame, then with the default of 0.5.
int GetBroadcastTimeOut(ZelNet& zel, lua_State* state) {
    NetworkGame* net = Net(zel);
    lua_pushnumber(state, net != nullptr ? net->GetBroadcastTimeOut()
                                         : NetworkGame::DefaultBroadcastTimeOut);
    return 1;
}

// Pairs each script name with the function that serves it. The end marker must stay last, so new
// rows go above it.
constexpr ScriptMethod methods[] = {
    Lua::Method<&AddBaseNetObject>("AddBaseNetObject"),
    Lua::Method<&RemoveNetObjectsControlledBy>("RemoveNetObjectsControlledBy"),
    Lua::Method<&CreateGroup>("CreateGroup"),
    Lua::Method<&DestroyGroup>("DestroyGroup"),
    Lua::Method<&SendTextMessage>("SendTextMessage"),
    Lua::Method<&SendTextMessageToPlayer>("SendTextMessageToPlayer"),
    Lua::Method<&Nothing>("SendDataMessage"),
    Lua::Method<&Nothing>("SendDataMessageToPlayer"),
    Lua::Method<&QueryPlayer>("QueryPlayer"),
    Lua::Method<&QueryGroup>("QueryGroup"),
    Lua::Method<&GetSessionPlayers>("GetSessionPlayers"),
    Lua::Method<&GetSessionPlayersNumber>("GetSessionPlayersNumber"),
    Lua::Method<&GetLocalPlayer>("GetLocalPlayer"),
    Lua::Method<&GetBroadcastTimeOut>("GetBroadcastTimeOut"),
    Lua::EndOfMethods,
};

} // namespace Orvane::NetworkGameBindings

// Defined outside the bindings namespace because a static member can only be defined in a
// namespace that encloses its class.
const BindingTable Orvane::NetworkGame::scriptBindings{"ZelNet", Orvane::NetworkGameBindings::methods};

namespace Orvane::NetworkGameBindings {
// Must stay below scriptBindings: objects in one source file are initialized in order of
// definition, so the table is complete when the registration receives it.
const BindingRegistration registration(NetworkGame::scriptBindings);
} // namespace Orvane::NetworkGameBindings
