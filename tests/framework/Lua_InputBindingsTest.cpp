/*
 * Drives a keyboard and a mouse from a fake device source and reads them back through their script
 * methods. A test changes the source, calls Update on the device so that it takes the new state
 * in, and then runs a script expression on the global. Pressed, triggered, down and up answers
 * depend on how two successive updates differ, so the number of Update calls between checks
 * matters. Caps lock and cursor visibility are the exceptions here: they show without an update.
 */
#include "framework/ScriptTestSupport.h"

#include "support/FakeDeviceSource.h"
#include "input/Input_KeyboardImp.h"
#include "input/Input_MouseImp.h"

namespace {

using namespace Input;
using OrvaneTest::FakeDeviceSource;
using ScriptTest::Number;
using ScriptTest::ResultCount;
using ScriptTest::True;
namespace VK = Input::VirtualKey;

// A local keyboard and mouse past their start-up waits, in the shared
// globals as "keyboard" and "mouse".
class InputBindingsTest : public ScriptTest::ScriptEngineTest {
protected:
    InputBindingsTest()
        : keyboard(source, KeyboardImp::Local), mouse(source, MouseImp::Local) {
        keyboard.Update();
        mouse.Update();
        keyboard.PushToScript(Main());
        lua_setglobal(Main(), "keyboard");
        mouse.PushToScript(Main());
        lua_setglobal(Main(), "mouse");
    }

    // Declared before the devices because members are built in this order and both constructors
    // take the source; it also outlives them on destruction.
    FakeDeviceSource source;
    KeyboardImp keyboard;
    MouseImp mouse;
};

TEST_F(InputBindingsTest, AKeyHeldOverTwoUpdatesFromAScript) {
    source.Hold(VK::LetterA);
    keyboard.Update();
    EXPECT_TRUE(True(Main(), "keyboard:IsPressed(53) and keyboard:IsTriggered(53) and "
                             "keyboard:IsDown(53) and not keyboard:IsUp(53)"));
    // Nothing changed since the last update, so the key is still pressed but no longer counts as
    // newly triggered or down.
    keyboard.Update();
    EXPECT_TRUE(True(Main(), "keyboard:IsPressed(53) and not keyboard:IsTriggered(53) and "
                             "not keyboard:IsDown(53)"));
    source.Release(VK::LetterA);
    keyboard.Update();
    EXPECT_TRUE(True(Main(), "keyboard:IsUp(53) and not keyboard:IsPressed(53)"));
}

TEST_F(InputBindingsTest, TheSmallestHeldCodeWins) {
    EXPECT_EQ(ResultCount(Main(), "keyboard:GetPressed()"), 0) << "no key held: nothing";
    EXPECT_FALSE(True(Main(), "keyboard:AnyKey()"));
    source.Hold(VK::LetterA);
    source.Hold(VK::LeftShift);
    keyboard.Update();
    EXPECT_EQ(Number(Main(), "keyboard:GetPressed()"), 53) << "A (53) before left Shift (131)";
    EXPECT_EQ(Number(Main(), "keyboard:GetTriggered()"), 53);
    EXPECT_TRUE(True(Main(), "keyboard:AnyKey()"));
}

TEST_F(InputBindingsTest, KeysTypeTheirCharacters) {
    EXPECT_EQ(Number(Main(), "keyboard:GetKeyAsChar(53)"), 'a');
    source.Hold(VK::LeftShift);
    keyboard.Update();
    EXPECT_EQ(Number(Main(), "keyboard:GetKeyAsChar(53)"), 'A');
    // Shift is still held, so caps lock cancels it and the letter is small again. No Update
    // follows: the state is read when the script asks.
    source.capsLock = true;
    EXPECT_EQ(Number(Main(), "keyboard:GetKeyAsChar(53)"), 'a');
    EXPECT_EQ(Number(Main(), "keyboard:GetKeyAsChar(1000)"), 0);
}

TEST_F(InputBindingsTest, KeyRowsWithoutACodeGiveNothing) {
    for (const char* call : {"keyboard:IsPressed()", "keyboard:IsTriggered()", "keyboard:IsDown()",
                             "keyboard:IsUp()", "keyboard:GetKeyAsChar()", "mouse:IsPressed()",
                             "mouse:IsTriggered()", "mouse:IsDown()", "mouse:IsUp()",
                             "keyboard.IsPressed(mouse, 53)", "mouse.IsPressed(keyboard, 0)"})
        EXPECT_EQ(ResultCount(Main(), call), 0) << call;
    // A missing code gives no result, but a code that cannot be read as a number raises an error.
    EXPECT_NE(ScriptTest::RunLua(Main(), "keyboard:IsPressed('A')"), "") << "an integer check";
}

TEST_F(InputBindingsTest, TheMouseReportsClientPositionsWithYUp) {
    mouse.SetWindow(OrvaneTest::FakeWindow());
    // The cursor sits on the client area's top-left pixel. X is 100 - 100 = 0, and Y counts up
    // from the bottom row: 600 - 1 - (50 - 50) = 599.
    source.clientArea = {.x = 100, .y = 50, .width = 800, .height = 600};
    source.cursorX = 100;
    source.cursorY = 50;
    mouse.Update();
    EXPECT_TRUE(True(Main(), "mouse:GetPosition().className == 'Point2D'"));
    EXPECT_EQ(Number(Main(), "mouse:GetPosition().X"), 0);
    EXPECT_EQ(Number(Main(), "mouse:GetPosition().Y"), 599);
    EXPECT_EQ(Number(Main(), "mouse:GetPositionX()"), 0);
    EXPECT_EQ(Number(Main(), "mouse:GetPositionY()"), 599);
    EXPECT_TRUE(True(Main(), "mouse:IsInWindow() and mouse:IsMoved()"));
    source.cursorX = 50; // left of the window
    // 649 - 50 = 599 is the bottom row, so Y becomes 0. X would be 50 - 100 = -50 but is reported
    // as 0, so only IsInWindow tells that the cursor is outside.
    source.cursorY = 649;
    mouse.Update();
    EXPECT_EQ(Number(Main(), "mouse:GetPositionX()"), 0);
    EXPECT_EQ(Number(Main(), "mouse:GetPositionY()"), 0);
    EXPECT_FALSE(True(Main(), "mouse:IsInWindow()"));
}

TEST_F(InputBindingsTest, MouseButtonsAndTheCursor) {
    source.buttons = LeftButtonBit;
    mouse.Update();
    EXPECT_TRUE(True(Main(), "mouse:IsPressed(0) and mouse:IsTriggered(0) and mouse:IsDown(0)"));
    EXPECT_FALSE(True(Main(), "mouse:IsPressed(3)"));
    source.cursorVisible = false;
    EXPECT_FALSE(True(Main(), "mouse:IsCursorVisible()"));
    source.cursorVisible = true;
    EXPECT_TRUE(True(Main(), "mouse:IsCursorVisible()"));
}

} // namespace
