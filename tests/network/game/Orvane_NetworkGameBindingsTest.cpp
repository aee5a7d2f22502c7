// The script tables of the network game ("ZelNet"), its players
// ("ZelPlayer"), groups ("ZelGroup") and discovered sessions
// ("ZelBroadcast"), on a hosting network game.

#include "network/NetworkTestSupport.h"

#include "core/Lua_ScriptUserdata.h"
#include "framework/Lua_ScriptEngine.h"
#include "framework/Lua_ScriptStartup.h"
#include "framework/Orvane_GameObject.h"
#include "framework/Orvane_NetMessage.h"
#include "network/game/Orvane_NetworkGame.h"

#include <gtest/gtest.h>

// Lua is built as C++ here: its headers are included without extern "C".
#include <lauxlib.h>
#include <lua.h>

#include <string>
#include <unistd.h>

namespace NetworkGameBindingsTests {

// Filled by Record, which is passed as a plain function and has no fixture to reach, hence the
// namespace scope. The fixture's constructor empties it so that one test's texts do not reach the
// next.
std::vector<std::string> texts;

bool Record(Orvane::NetMessage* message) {
    // The kind has to be checked before the cast, since messages of other kinds come through the
    // same function.
    if (message->GetKind() == Orvane::TextReceived)
        texts.emplace_back(static_cast<Orvane::NetTextMessage*>(message)->GetText());
    return true;
}

// Hosts a session on the loopback address and puts the game in the script global "net". A
// constructor cannot use the ASSERT macros, so the outcome is kept in hosting and the tests that
// need the session assert it first.
class NetworkGameBindingsTest : public ::testing::Test {
protected:
    NetworkGameBindingsTest() {
        NetworkTest::PinLoopback();
        texts.clear();
        // Gives test processes running side by side different ports, as long as their ids differ
        // modulo 9000. Process 12345 gets 20000 + 3345 * 4 + 3 = 33383; the highest possible value
        // is 55999, which still fits 16 bits.
        const auto port = static_cast<std::uint16_t>(20000 + (getpid() % 9000) * 4 + 3);
        // HostSession runs only if Start succeeded.
        hosting = net.Start(true, &Record, "alpha", "", 0, 0, 60, port, 0) &&
                  net.HostSession("host", 4, 1, 0.05f);
        if (Lua() != nullptr) {
            net.PushToScript(Lua());
            lua_setglobal(Lua(), "net");
        }
    }
    ~NetworkGameBindingsTest() override { net.Stop(); }

    lua_State* Lua() const { return mainScriptState; }
    // Runs code that returns one value, as text ("nil", "true", a number
    // or a string); "none" when it returns nothing, the error otherwise.
    std::string Eval(const std::string& code) {
        // The stack height is remembered and restored on both ways out, so that repeated calls
        // leave nothing behind on the Lua stack.
        const int top = lua_gettop(Lua());
        // The "return " in front means the code must be an expression, not a statement.
        // LUA_MULTRET keeps the real number of results; asking for one would pad with nil and make
        // "none" and "nil" look the same.
        if (luaL_loadstring(Lua(), ("return " + code).c_str()) != 0 ||
            lua_pcall(Lua(), 0, LUA_MULTRET, 0) != 0) {
            // The message is copied into a string before lua_settop pops the value that owns its
            // characters.
            std::string error = lua_tostring(Lua(), -1);
            lua_settop(Lua(), top);
            return "error: " + error;
        }
        std::string result = "none";
        if (lua_gettop(Lua()) > top) {
            // Further results are ignored: the first one sits just above the old top.
            switch (lua_type(Lua(), top + 1)) {
            case LUA_TNIL: result = "nil"; break;
            case LUA_TBOOLEAN: result = lua_toboolean(Lua(), top + 1) ? "true" : "false"; break;
            // std::to_string writes a double with six decimals, so 1 becomes "1.000000". The tests
            // build their expected numbers with the same function.
            case LUA_TNUMBER: result = std::to_string(lua_tonumber(Lua(), top + 1)); break;
            default: result = lua_tostring(Lua(), top + 1) != nullptr ? lua_tostring(Lua(), top + 1) : "?"; break;
            }
        }
        lua_settop(Lua(), top);
        return result;
    }
    // Has the same six-decimal form as Eval's numbers, so it serves both as an expected result and
    // as a number inside script code.
    std::string Id() const { return std::to_string(static_cast<double>(net.GetLocalPlayer()->GetID())); }

    ScriptEngineScope scripts;
    // Declared after the script engine and therefore destroyed before it, while the Lua state
    // still exists.
    Orvane::NetworkGame net;
    bool hosting = false;
};

TEST_F(NetworkGameBindingsTest, TheSessionsPlayersAreReachedFromScripts) {
    ASSERT_TRUE(hosting);
    EXPECT_EQ(Eval("net:GetLocalPlayer():GetName()"), "host");
    EXPECT_EQ(Eval("net:GetLocalPlayer():GetID()"), Id());
    EXPECT_EQ(Eval("net:GetLocalPlayer():IsHost()"), "true");
    EXPECT_EQ(Eval("net:GetLocalPlayer():IsLocal()"), "true");
    EXPECT_EQ(Eval("net:GetLocalPlayer():GetPingTime()"), std::to_string(0.0));
    EXPECT_EQ(Eval("net:GetSessionPlayersNumber()"), std::to_string(1.0));
    EXPECT_EQ(Eval("net:GetSessionPlayers()[1]:GetName()"), "host");
    EXPECT_EQ(Eval("net:QueryPlayer(" + Id() + " + 0.7):GetName()"), "host"); // truncated
    EXPECT_EQ(Eval("net:QueryPlayer('host'):GetName()"), "host");
    EXPECT_EQ(Eval("net:QueryPlayer('nobody')"), "nil");
    // A query without an argument still returns a value, nil, where other calls with missing
    // arguments return nothing ("none").
    EXPECT_EQ(Eval("net:QueryPlayer()"), "nil");
    EXPECT_EQ(Eval("net:GetBroadcastTimeOut()"), std::to_string(0.5));
}

TEST_F(NetworkGameBindingsTest, GroupsAreMadeFoundAndFilledFromScripts) {
    ASSERT_TRUE(hosting);
    EXPECT_EQ(Eval("net:QueryGroup('All_Players'):GetSize()"), std::to_string(1.0));
    EXPECT_EQ(Eval("net:QueryGroup('All_Players'):GetOwner()"), "nil");
    // The group starts outside the session; net:CreateGroup below is what makes it findable by
    // name or number. The reference held here also lets the test ask for its id.
    Core::Ref<Orvane::ZelGroup> group(new Orvane::ZelGroup("red", nullptr));
    group->PushToScript(Lua());
    lua_setglobal(Lua(), "red");
    EXPECT_EQ(Eval("red:AddPlayer(net:GetLocalPlayer())"), "true");
    // Adding a member twice answers false, while an argument that is no player gives no result at
    // all.
    EXPECT_EQ(Eval("red:AddPlayer(net:GetLocalPlayer())"), "false");
    EXPECT_EQ(Eval("red:AddPlayer(5)"), "none");
    EXPECT_EQ(Eval("red:QueryPlayer('host'):GetName()"), "host");
    EXPECT_EQ(Eval("net:CreateGroup(red)"), "true");
    EXPECT_EQ(Eval("net:QueryGroup('red'):GetName()"), "red");
    EXPECT_EQ(Eval("net:QueryGroup(" + std::to_string(static_cast<double>(group->GetID())) +
                   "):GetName()"),
              "red");
    EXPECT_EQ(Eval("net:CreateGroup(1)"), "none");
    EXPECT_EQ(Eval("red:RemovePlayer('host')"), "true");
    EXPECT_EQ(Eval("red:GetSize()"), std::to_string(0.0));
    // Only the session's entry goes: the script global "red" still names the group, but the query
    // by name now answers nil.
    EXPECT_EQ(Eval("net:DestroyGroup(red)"), "true");
    EXPECT_EQ(Eval("net:QueryGroup('red')"), "nil");
    EXPECT_EQ(Eval("net:QueryGroup()"), "nil");
}

TEST_F(NetworkGameBindingsTest, TextsAreSentFromScriptsWithTheirEcho) {
    ASSERT_TRUE(hosting);
    // Without the trailing true there is no echo, so "quiet" must be absent from the list checked
    // at the end.
    EXPECT_EQ(Eval("net:SendTextMessage(true, 'quiet')"), "true");
    EXPECT_EQ(Eval("net:SendTextMessage(true, 'loud', true)"), "true");
    // With a group as third argument the echo flag moves to fourth place.
    EXPECT_EQ(Eval("net:SendTextMessage(true, 'group', net:QueryGroup('All_Players'), true)"), "true");
    EXPECT_EQ(Eval("net:SendTextMessage(true)"), "none");
    EXPECT_EQ(Eval("net:SendTextMessage(true, {})"), "none");
    // A number is a text as the script library makes it.
    EXPECT_EQ(Eval("net:SendTextMessage(true, 42, true)"), "true");
    // False here against "none" on the next line: the number passed as a text and the send was
    // refused, whereas nil is not accepted as a text.
    EXPECT_EQ(Eval("net:SendTextMessageToPlayer(true, 42, 7)"), "false");
    EXPECT_EQ(Eval("net:SendTextMessageToPlayer(true, nil, 7)"), "none");
    // The only player is local: a text to it cannot go anywhere.
    EXPECT_EQ(Eval("net:SendTextMessageToPlayer(true, 'me', 7)"), "false");
    EXPECT_EQ(Eval("net:SendDataMessage(1, 2, 3)"), "none");
    // The echoes arrive in sending order, and the number 42 reads "42", without the decimals Eval
    // would give it.
    EXPECT_EQ(texts, (std::vector<std::string>{"loud", "group", "42"}));
}

TEST_F(NetworkGameBindingsTest, ATemplateIsRegisteredFromScriptsUnderItsName) {
    ASSERT_TRUE(hosting);
    Core::Ref<Orvane::GameObject> crate(new Orvane::GameObject());
    Core::Ref<Orvane::GameObject> barrel(new Orvane::GameObject());
    // The result is the number of values pushed; lua_setglobal then pops that value and names it.
    ASSERT_EQ(crate->PushToScript(Lua()), 1);
    lua_setglobal(Lua(), "crate");
    ASSERT_EQ(barrel->PushToScript(Lua()), 1);
    lua_setglobal(Lua(), "barrel");
    EXPECT_EQ(Eval("net:AddBaseNetObject(crate)"), "none");
    EXPECT_EQ(Eval("net:AddBaseNetObject(crate, {})"), "none");
    EXPECT_EQ(Eval("net:AddBaseNetObject(crate, 'crate')"), "true");
    // The name is already taken by the crate, and a different object does not replace it.
    EXPECT_EQ(Eval("net:AddBaseNetObject(barrel, 'crate')"), "false");
    // A number is a name as the script library makes it.
    EXPECT_EQ(Eval("net:AddBaseNetObject(barrel, 7)"), "true");
    EXPECT_EQ(net.FindNetworkGameObject("7"), barrel.Get());
}

TEST_F(NetworkGameBindingsTest, ADiscoveredSessionAnswersItsFiveQuestions) {
    // This test needs the Lua state but no session, so it does not assert hosting.
    ASSERT_NE(Lua(), nullptr);
    Orvane::ZelBroadcast session;
    session.hostName = "alpha";
    session.networkId = "cadrith";
    // The two counts differ so that swapped getters would be noticed.
    session.maxPlayers = 4;
    session.players = 2;
    session.passwordProtected = true;
    ScriptUserdata::PushOwned(Lua(), session);
    lua_setglobal(Lua(), "session");
    EXPECT_EQ(Eval("session:GetHostName()"), "alpha");
    EXPECT_EQ(Eval("session:GetNetworkID()"), "cadrith");
    EXPECT_EQ(Eval("session:GetSessionMaxPlayers()"), std::to_string(4.0));
    EXPECT_EQ(Eval("session:GetSessionPlayersNumber()"), std::to_string(2.0));
    EXPECT_EQ(Eval("session:IsPasswordProtected()"), "true");
}

} // namespace NetworkGameBindingsTests
