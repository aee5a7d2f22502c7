// The script table of the game, "Game". Each row checks its arguments, calls the game's (or the
// application's) native operation and pushes its results; too few or
// wrongly typed arguments do nothing and return no result.

#include "collision/Collision_CollisionActor.h"
#include "collision/Collision_Engine.h"
#include "core/Lua_BindingTable.h"
#include "core/Lua_ScriptArguments.h"
#include "core/Lua_ScriptUserdata.h"
#include "framework/Lua_ScriptEngine.h"
#include "framework/Orvane_ContactGenerator.h"
#include "framework/Orvane_Game.h"
#include "framework/Orvane_GameObject.h"
#include "framework/Orvane_Layer.h"
#include "framework/Orvane_Level.h"
#include "framework/Orvane_LevelFactory.h"
#include "framework/Orvane_Viewport.h"
#include "pal/PAL_FileSystem.h"
#include "physics/Physics_PhysicsEngine.h"

// Lua is built as C++ here: its headers are included without extern "C".
#include <lauxlib.h>
#include <lua.h>

#include <cstring>
#include <string_view>

namespace Orvane::GameBindings {

// Pushes by length, so a zero byte inside the text survives. Lua copies the bytes before
// lua_pushlstring returns, which is why callers may pass a temporary such as the String from
// GetTitle. The 1 returned is the result count, so a row can return this call directly.
int PushString(lua_State* state, std::string_view text) {
    lua_pushlstring(state, text.data(), text.size());
    return 1;
}

// Gives the script one table with the names in the vector's order. Because an empty list pushes
// nothing, a script that loops over the result has to allow for nil, for example with "or {}".
int PushNames(lua_State* state, const Core::Vector<Core::String>& names) {
    // An empty list gives no value at all, not an empty table.
    if (names.empty())
        return 0;
    // The size is only a hint that reserves the array part once; the table would grow without it.
    lua_createtable(state, static_cast<int>(names.size()), 0);
    for (std::size_t i = 0; i < names.size(); ++i) {
        PushString(state, names[i]);
        // rawseti takes the string from the top of the stack and stores it in the table just
        // below, so the table is on top again for the next turn. Lua arrays start at 1: names[0]
        // goes to slot 1.
        lua_rawseti(state, -2, static_cast<int>(i + 1));
    }
    return 1;
}

// Tests the exact type. lua_isstring would also accept a number, and lua_tostring would then turn
// that stack slot into a string. After a true answer lua_tostring gives a non-null pointer, which
// the rows below rely on.
bool HasString(lua_State* state, int index) {
    return Lua::HasArguments(state, index) && lua_type(state, index) == LUA_TSTRING;
}

// The game carries no script of its own: the row runs nothing and
// returns no result.
int ObjectFunctionRow(Game& game, lua_State* state) {
    return ObjectFunction(game, state);
}

int SetTitle(Game& game, lua_State* state) {
    // A missing argument is skipped quietly, but luaL_checkstring is stricter about the type: it
    // takes a string, or a number as its text, and raises a script error for anything else. The
    // other rows that use it behave the same way.
    if (Lua::HasArguments(state, 1))
        game.SetTitle(luaL_checkstring(state, 1));
    return 0;
}

int GetTitle(Game& game, lua_State* state) {
    return PushString(state, game.GetTitle());
}

int SetIcon(Game& game, lua_State* state) {
    if (Lua::HasArguments(state, 1))
        game.SetIcon(luaL_checkstring(state, 1));
    return 0;
}

int GetIcon(Game& game, lua_State* state) {
    return PushString(state, game.GetIcon());
}

int GetDirectory(Game& game, lua_State* state) {
    return PushString(state, game.GetDirectory());
}

int GetExecutableName(Game&, lua_State* state) {
    return PushString(state, PAL::GetExecutableName());
}

// Only the exact lower-case ".exe" is cut: GAME.EXE stays as it is.
int GetExecutableNameNoExtension(Game&, lua_State* state) {
    std::string_view name = PAL::GetExecutableName();
    // The length test has to come first: for a three-letter name size() - 4 would wrap to a huge
    // position and substr would throw. "Demo.exe" gives "Demo", and a name without the ending is
    // pushed whole.
    if (name.size() >= 4 && name.substr(name.size() - 4) == ".exe")
        name.remove_suffix(4);
    return PushString(state, name);
}

int GetCurrentLevel(Game& game, lua_State* state) {
    // There is no level before the first frame, and a factory that gives none leaves it so; the
    // script then receives no value.
    Level* level = game.GetCurrentLevel();
    return level != nullptr ? level->PushToScript(state) : 0;
}

// The index counts from 0, as the game's own indexes do, so the last level is GetLevelsCount() -
// 1.
int GetCurrentLevelIndex(Game& game, lua_State* state) {
    lua_pushnumber(state, game.GetCurrentLevelIndex());
    return 1;
}

int GetLevelsCount(Game& game, lua_State* state) {
    lua_pushnumber(state, game.GetLevelsCount());
    return 1;
}

// A number is an index (the game refuses it unless it is below the count,
// compared unsigned), anything else a name.
int GoToLevel(Game& game, lua_State* state) {
    if (!Lua::HasArguments(state, 1))
        return 0;
    // The exact type decides, not whether the text looks like a number: GoToLevel(3) asks for
    // index 3, while GoToLevel("3") asks for a level named "3". Values of other types are ignored,
    // and the script is not told whether the request was accepted.
    if (lua_type(state, 1) == LUA_TNUMBER)
        game.GoToLevel(Lua::ToWrapped(state, 1));
    else if (lua_type(state, 1) == LUA_TSTRING)
        game.GoToLevel(Core::String(lua_tostring(state, 1)));
    return 0;
}

// One body for the requests that take nothing. The member function is a template argument, so each
// instance is a plain function with the same signature as the handwritten rows. Arguments a script
// passes are ignored.
template <void (Game::*Request)()>
int Call(Game& game, lua_State*) {
    (game.*Request)();
    return 0;
}

// The parameter type also picks the overload: Game::Save and Game::Load each exist for a name and
// for a Core::File, and only the one taking a name fits here. A name the game refuses is dropped
// without a result, so the script cannot tell it from an accepted one.
template <void (Game::*Request)(const Core::String&)>
int CallWithName(Game& game, lua_State* state) {
    if (Lua::HasArguments(state, 1))
        (game.*Request)(luaL_checkstring(state, 1));
    return 0;
}

int GetCollisionEngine(Game& game, lua_State* state) {
    // The engine is gone after OnExit; a script that still runs then gets no value instead of a
    // userdata around null.
    Collision2D::CollisionEngine* engine = game.GetCollisionEngine();
    return engine != nullptr ? engine->PushToScript(state) : 0;
}

int GetPhysicsEngine(Game& game, lua_State* state) {
    Physics2D::PhysicsEngine* engine = game.GetPhysicsEngine();
    return engine != nullptr ? engine->PushToScript(state) : 0;
}

// The network game's own table comes with the network game API.
int GetNetworkEngine(Game& game, lua_State* state) {
    ZelNet* network = game.GetNetworkEngine();
    // Both are needed: the network game to push, and the installed "ZelNet" table that its
    // userdata is pushed with. With either absent the script gets no value.
    if (network == nullptr || Lua::FindInstalledTable(state, "ZelNet") == nullptr)
        return 0;
    return ScriptUserdata::Push(state, network, "ZelNet");
}

// These two rows return nothing.
int NoResult(Game&, lua_State*) {
    // The names still stand in the table, so a script that calls them gets no value rather than
    // the error of calling nil.
    return 0;
}

// The game clamps the value, so after SetMasterVolume(12) GetMasterVolume answers 10.
int SetMasterVolume(Game& game, lua_State* state) {
    if (Lua::HasArguments(state, 1))
        game.SetMasterVolume(Lua::CheckFloat(state, 1));
    return 0;
}

int GetMasterVolume(Game& game, lua_State* state) {
    lua_pushnumber(state, game.GetMasterVolume());
    return 1;
}

int GetResolutionWidth(Game& game, lua_State* state) {
    lua_pushnumber(state, game.GetResolutionWidth());
    return 1;
}

int GetResolutionHeight(Game& game, lua_State* state) {
    lua_pushnumber(state, game.GetResolutionHeight());
    return 1;
}

// Only an actor the engine made (a borrowed userdata): a script-owned one
// would be freed twice, by the script's collector and by the game.
int AddCollisionAssets(Game& game, lua_State* state) {
    if (!Lua::HasArguments(state, 1) || ScriptUserdata::IsOwned(state, 1))
        return 0;
    // A userdata of another type comes back as null, which the game ignores. From here on the game
    // owns the actor and destroys its tree at the next level switch, load or exit.
    game.AddCollisionAssets(ScriptUserdata::To<Collision2D::CollisionActor>(state, 1));
    return 0;
}

// Unlike PushNames, an empty list gives an empty table. The actors still belong to the game, so a
// script must not keep them beyond a level switch or a load, which destroy them.
int GetCollisionAssets(Game& game, lua_State* state) {
    const auto& actors = game.GetCollisionAssets();
    lua_createtable(state, static_cast<int>(actors.size()), 0);
    for (std::size_t i = 0; i < actors.size(); ++i) {
        // The loop needs exactly one value pushed per actor: rawseti takes the top of the stack as
        // the value and expects the table right below it.
        actors[i]->PushToScript(state);
        lua_rawseti(state, -2, static_cast<int>(i + 1));
    }
    return 1;
}

int NetworkStart(Game& game, lua_State* state) {
    // A wrong argument gives no value, while a start that fails gives false, so a script can tell
    // the two apart.
    if (!HasString(state, 1))
        return 0;
    lua_pushboolean(state, game.NetworkStart(lua_tostring(state, 1)) ? 1 : 0);
    return 1;
}

int NetworkShutdown(Game& game, lua_State* state) {
    lua_pushboolean(state, game.NetworkShutdown() ? 1 : 0);
    return 1;
}

int HostNetworkGame(Game& game, lua_State* state) {
    // The arguments are the session name, player name, password and the most players, in that
    // order. The number test is exact too: "4" as a string is refused.
    if (!Lua::HasArguments(state, 4) || !HasString(state, 1) || !HasString(state, 2) ||
        !HasString(state, 3) || lua_type(state, 4) != LUA_TNUMBER)
        return 0;
    // The texts stay on the Lua stack during the call, which keeps the pointers from lua_tostring
    // valid until the game has returned.
    const bool hosted = game.HostNetworkGame(lua_tostring(state, 1), lua_tostring(state, 2),
                                             lua_tostring(state, 3), Lua::ToWrapped(state, 4));
    lua_pushboolean(state, hosted ? 1 : 0);
    return 1;
}

int JoinNetworkGame(Game& game, lua_State* state) {
    if (!Lua::HasArguments(state, 3) || !HasString(state, 1) || !HasString(state, 3))
        return 0;
    // The second argument is a session userdata such as GetOnlineSession gives. Its type is
    // checked by the conversion, so HasString is asked only about the player name and the
    // password.
    const ZelBroadcast* session = ScriptUserdata::To<ZelBroadcast>(state, 2);
    if (session == nullptr)
        return 0;
    lua_pushboolean(state,
                    game.JoinNetworkGame(lua_tostring(state, 1), *session, lua_tostring(state, 3))
                        ? 1
                        : 0);
    return 1;
}

int IsNetworkGame(Game& game, lua_State* state) {
    // Without a network engine, as after OnExit, the answer is false rather than no value;
    // IsServer does the same.
    lua_pushboolean(state, game.GetNetworkEngine() != nullptr &&
                               game.GetNetworkEngine()->IsNetworkGame());
    return 1;
}

int IsServer(Game& game, lua_State* state) {
    lua_pushboolean(state,
                    game.GetNetworkEngine() != nullptr && game.GetNetworkEngine()->IsServer());
    return 1;
}

int GetOnlineSessionsCount(Game& game, lua_State* state) {
    lua_pushnumber(state, static_cast<lua_Number>(game.GetOnlineSessions().size()));
    return 1;
}

// Sessions count from 0, so with 3 sessions the valid indexes are 0, 1 and 2. The list has its own
// step in the game's update, so an index learned in one update may name another session, or none,
// in a later one.
int GetOnlineSession(Game& game, lua_State* state) {
    if (!Lua::HasArguments(state, 1) || lua_type(state, 1) != LUA_TNUMBER)
        return 0;
    // A negative number, -0.5 included, names no session.
    const lua_Number number = lua_tonumber(state, 1);
    const auto& sessions = game.GetOnlineSessions();
    const auto index = Lua::IndexBelow(number, sessions.size());
    // Written as a negated >= so that NaN is refused as well: NaN < 0.0 is false and would let it
    // through.
    if (!(number >= 0.0) || !index)
        return 0;
    // The userdata belongs to the script, unlike the borrowed actors of GetCollisionAssets, so its
    // lifetime does not hang on the game's list.
    return ScriptUserdata::PushOwned(state, sessions[static_cast<std::size_t>(*index)]);
}

int SetDesiredFrameRate(Game& game, lua_State* state) {
    // luaL_checknumber also accepts a numeric string such as "60"; other types raise a script
    // error.
    if (Lua::HasArguments(state, 1))
        game.SetDesiredFrameRate(luaL_checknumber(state, 1));
    return 0;
}

int LockFrameRate(Game& game, lua_State* state) {
    if (Lua::HasArguments(state, 1))
        game.LockFrameRate(Lua::ToBoolean(state, 1));
    return 0;
}

int IsFrameRateLocked(Game& game, lua_State* state) {
    lua_pushboolean(state, game.IsFrameRateLocked() ? 1 : 0);
    return 1;
}

int GetDesiredFrameRate(Game& game, lua_State* state) {
    lua_pushnumber(state, game.GetDesiredFrameRate());
    return 1;
}

int GetCurrentFrameRate(Game& game, lua_State* state) {
    lua_pushnumber(state, game.GetCurrentFrameRate());
    return 1;
}

int GetKeyboard(Game& game, lua_State* state) {
    // Without a keyboard the script gets no value; the mouse row works the same way.
    return game.GetKeyboard() ? game.GetKeyboard()->PushToScript(state) : 0;
}

int GetMouse(Game& game, lua_State* state) {
    return game.GetMouse() ? game.GetMouse()->PushToScript(state) : 0;
}

int SetVSync(Game& game, lua_State* state) {
    if (Lua::HasArguments(state, 1))
        game.SetVSync(Lua::ToBoolean(state, 1));
    return 0;
}

int IsVSync(Game& game, lua_State* state) {
    lua_pushboolean(state, game.IsVSync() ? 1 : 0);
    return 1;
}

int ToggleFullScreen(Game& game, lua_State* state) {
    if (Lua::HasArguments(state, 1))
        game.ToggleFullScreen(Lua::ToBoolean(state, 1));
    return 0;
}

int IsFullScreen(Game& game, lua_State* state) {
    lua_pushboolean(state, game.IsFullScreen() ? 1 : 0);
    return 1;
}

int AutoToggleFullScreen(Game& game, lua_State*) {
    game.AutoToggleFullScreen();
    return 0;
}

int Exit(Game& game, lua_State*) {
    game.Exit();
    return 0;
}

// The names come without the "_replayData" suffix, so one can be handed straight to ReplayStart.
int GetReplayFiles(Game& game, lua_State* state) {
    Core::Vector<Core::String> names;
    game.GetReplayFiles(names);
    return PushNames(state, names);
}

int GetSavedGames(Game& game, lua_State* state) {
    Core::Vector<Core::String> names;
    game.GetSavedGames(names);
    return PushNames(state, names);
}

int SetOneWayCollision(Game&, lua_State* state) {
    // This is the contact generator's flag, not a field of the game, which is why the Game
    // argument is unused. It has its effect when set during the pair filter, CanCollide, where it
    // makes that contact one-way.
    if (Lua::HasArguments(state, 1))
        oneWayCollision = Lua::ToBoolean(state, 1);
    return 0;
}

// The counted engine objects a script can hand over to be kept.
Core::Object* CountableObject(lua_State* state, int index) {
    // Tries the types one after another; To gives null for a userdata of a different type, so the
    // first match wins. Each pointer is converted to Core::Object from its real type, which a cast
    // of the raw userdata could not do.
    if (GameObject* object = ScriptUserdata::To<GameObject>(state, index))
        return object;
    if (Layer* layer = ScriptUserdata::To<Layer>(state, index))
        return layer;
    if (Level* level = ScriptUserdata::To<Level>(state, index))
        return level;
    // The last try also gives the answer for everything else: null. A further type needs its own
    // attempt above this one.
    return ScriptUserdata::To<Viewport>(state, index);
}

int AddManagedObject(Game& game, lua_State* state) {
    if (!Lua::HasArguments(state, 2) || !lua_isuserdata(state, 1) || !HasString(state, 2))
        return 0;
    // A userdata that is none of the four types arrives as null and is ignored without a message.
    // An accepted object is counted by the game until OnExit, even if the script drops its own
    // reference.
    game.AddManagedObject(CountableObject(state, 1), lua_tostring(state, 2));
    return 0;
}

// The strings are the names scripts call, so changing one breaks the scripts that use it.
// EndOfMethods closes the list; new rows go above it.
constexpr ScriptMethod methods[] = {
    Lua::Method<&ObjectFunctionRow>("ObjectFunction"),
    Lua::Method<&SetTitle>("SetTitle"),
    Lua::Method<&GetTitle>("GetTitle"),
    Lua::Method<&SetIcon>("SetIcon"),
    Lua::Method<&GetIcon>("GetIcon"),
    Lua::Method<&GetDirectory>("GetDirectory"),
    Lua::Method<&GetExecutableName>("GetExecutableName"),
    Lua::Method<&GetExecutableNameNoExtension>("GetExecutableNameNoExtension"),
    Lua::Method<&GetCurrentLevel>("GetCurrentLevel"),
    Lua::Method<&GetCurrentLevelIndex>("GetCurrentLevelIndex"),
    Lua::Method<&GetLevelsCount>("GetLevelsCount"),
    Lua::Method<&GoToLevel>("GoToLevel"),
    Lua::Method<&Call<&Game::GoToNextLevel>>("GoToNextLevel"),
    Lua::Method<&Call<&Game::GoToPreviousLevel>>("GoToPreviousLevel"),
    Lua::Method<&Call<&Game::GoToLastLevel>>("GoToLastLevel"),
    Lua::Method<&Call<&Game::GoToFirstLevel>>("GoToFirstLevel"),
    Lua::Method<&Call<&Game::GoToStartingLevel>>("GoToStartingLevel"),
    Lua::Method<&Call<&Game::RestartLevel>>("RestartLevel"),
    Lua::Method<&CallWithName<&Game::Save>>("Save"),
    Lua::Method<&CallWithName<&Game::Load>>("Load"),
    Lua::Method<&GetCollisionEngine>("GetCollisionEngine"),
    Lua::Method<&GetPhysicsEngine>("GetPhysicsEngine"),
    Lua::Method<&NoResult>("GetSoundEngine"),
    Lua::Method<&GetNetworkEngine>("GetNetworkEngine"),
    Lua::Method<&NoResult>("GetSceneGraph"),
    Lua::Method<&SetMasterVolume>("SetMasterVolume"),
    Lua::Method<&GetMasterVolume>("GetMasterVolume"),
    Lua::Method<&GetResolutionWidth>("GetResolutionWidth"),
    Lua::Method<&GetResolutionHeight>("GetResolutionHeight"),
    Lua::Method<&AddCollisionAssets>("AddCollisionAssets"),
    Lua::Method<&GetCollisionAssets>("GetCollisionAssets"),
    Lua::Method<&NetworkStart>("NetworkStart"),
    Lua::Method<&NetworkShutdown>("NetworkShutdown"),
    Lua::Method<&HostNetworkGame>("HostNetworkGame"),
    Lua::Method<&JoinNetworkGame>("JoinNetworkGame"),
    Lua::Method<&IsNetworkGame>("IsNetworkGame"),
    Lua::Method<&IsServer>("IsServer"),
    Lua::Method<&GetOnlineSessionsCount>("GetOnlineSessionsCount"),
    Lua::Method<&GetOnlineSession>("GetOnlineSession"),
    Lua::Method<&CallWithName<&Game::ReplayRecordingStart>>("ReplayRecordingStart"),
    Lua::Method<&Call<&Game::ReplayRecordingStop>>("ReplayRecordingStop"),
    Lua::Method<&CallWithName<&Game::ReplayStart>>("ReplayStart"),
    Lua::Method<&Call<&Game::ReplayStop>>("ReplayStop"),
    Lua::Method<&SetDesiredFrameRate>("SetDesiredFrameRate"),
    Lua::Method<&LockFrameRate>("LockFrameRate"),
    Lua::Method<&IsFrameRateLocked>("IsFrameRateLocked"),
    Lua::Method<&GetDesiredFrameRate>("GetDesiredFrameRate"),
    Lua::Method<&GetCurrentFrameRate>("GetCurrentFrameRate"),
    Lua::Method<&GetKeyboard>("GetKeyboard"),
    Lua::Method<&GetMouse>("GetMouse"),
    Lua::Method<&SetVSync>("SetVSync"),
    Lua::Method<&IsVSync>("IsVSync"),
    Lua::Method<&ToggleFullScreen>("ToggleFullScreen"),
    Lua::Method<&IsFullScreen>("IsFullScreen"),
    Lua::Method<&AutoToggleFullScreen>("AutoToggleFullScreen"),
    Lua::Method<&Exit>("Exit"),
    Lua::Method<&GetReplayFiles>("GetReplayFiles"),
    Lua::Method<&GetSavedGames>("GetSavedGames"),
    Lua::Method<&SetOneWayCollision>("SetOneWayCollision"),
    Lua::Method<&AddManagedObject>("AddManagedObject"),
    Lua::EndOfMethods,
};

} // namespace Orvane::GameBindings

// Must stay above the registration below: within one source file, objects that need run-time
// initialisation are set up in the order of their definitions, so the table is ready before it is
// registered.
const BindingTable Orvane::Game::scriptBindings{"Game", Orvane::GameBindings::methods};

namespace Orvane::GameBindings {
// Its constructor runs during static initialisation, so no call elsewhere in this source is needed
// to register the table. A const at namespace scope is local to its source file, so the name does
// not clash with one in another.
const BindingRegistration registration(Game::scriptBindings);
} // namespace Orvane::GameBindings
