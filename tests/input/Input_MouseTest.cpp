/*
 * These tests script a fake device source and check what a mouse makes of it. A test writes the
 * source's cursor, buttons and client area, calls Update to have the mouse sample them, then reads
 * the mouse's getters, its change set or its state block. In the other direction, SetPosition and
 * ShowCursor act on the source, so their effect is read from the source's own fields. The fixtures
 * share one source and one mouse per test and run one Update in their constructors, because a new
 * mouse reports no buttons or motion until its release wait has ended.
 */
#include "support/FakeDeviceSource.h"

#include "input/Input_MouseImp.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

namespace {

using namespace Input;
using OrvaneTest::FakeDeviceSource;
using OrvaneTest::FakeWindow;

// Reads the position both ways, which must agree.
std::pair<int, int> PositionOf(const Mouse& mouse) {
    // Positions are clamped to 0 or more, so a GetPosition that failed to write its arguments
    // would show up as -1, which no test expects.
    int x = -1;
    int y = -1;
    mouse.GetPosition(x, y);
    const Math::Point2D point = mouse.GetPosition();
    // The comparison can be exact because integers of this size have an exact float value.
    EXPECT_EQ(point.x, static_cast<float>(x));
    EXPECT_EQ(point.y, static_cast<float>(y));
    return {x, y};
}

// A local mouse over an 800 x 600 client area whose top-left pixel is at
// screen (100, 50), past its start-up wait.
class MouseTest : public ::testing::Test {
protected:
    MouseTest() : mouse(source, MouseImp::Local) {
        // The fields are x, y, width and height, so the client area covers screen columns 100 to
        // 899 and rows 50 to 649.
        source.clientArea = {100, 50, 800, 600};
        mouse.SetWindow(FakeWindow());
        mouse.Update();
    }

    // It runs exactly one Update, so IsMoved and the change set describe this step. A second
    // Update with the cursor at rest would clear the move.
    void MoveTo(int screenX, int screenY) {
        source.cursorX = screenX;
        source.cursorY = screenY;
        mouse.Update();
    }

    // The source must stay declared before the mouse. Members are built in declaration order and
    // destroyed in reverse, and the mouse keeps reading the source after construction.
    FakeDeviceSource source;
    MouseImp mouse;
};

TEST_F(MouseTest, ClientCoordinatesCountUpFromTheBottomRow) {
    // Inside the window x is screenX - 100 and y is 649 - screenY, so screen (500, 350) gives
    // (400, 299). Both are then clamped to 0..799 and 0..599, but inWindow is decided before
    // clamping: (100, 650) reads the same (0, 0) as the bottom-left pixel and is still outside.
    // The last row uses huge coordinates whose differences still fit in 32 bits.
    const struct {
        int screenX, screenY;
        std::pair<int, int> client;
        bool inWindow;
    } cases[] = {
        {100, 50, {0, 599}, true},    // top-left client pixel
        {100, 649, {0, 0}, true},     // bottom-left
        {899, 649, {799, 0}, true},   // bottom-right
        {500, 350, {400, 299}, true}, // centre row 300 from the top
        {40, 300, {0, 349}, false},   // left of the window: x clamps to 0
        {950, 300, {799, 349}, false},
        {300, -20, {200, 599}, false}, // above: y clamps to the top row
        {300, 700, {200, 0}, false},
        {100, 650, {0, 0}, false},    // one past the bottom row
        {900, 50, {799, 599}, false}, // one past the right column
        {-2000000000, 2000000000, {0, 0}, false},
    };
    for (const auto& test : cases) {
        MoveTo(test.screenX, test.screenY);
        EXPECT_EQ(PositionOf(mouse), test.client) << test.screenX << ", " << test.screenY;
        EXPECT_EQ(mouse.GetPositionX(), test.client.first);
        EXPECT_EQ(mouse.GetPositionY(), test.client.second);
        EXPECT_EQ(mouse.IsInWindow(), test.inWindow) << test.screenX << ", " << test.screenY;
    }
}

TEST_F(MouseTest, SetPositionWarpsToTheClientPoint) {
    mouse.SetPosition(10, 0);
    EXPECT_EQ(source.warps, 1);
    EXPECT_EQ(source.warpedWindow, FakeWindow());
    // The inverse mapping: x is 100 + 10, and y is 649 - 0.
    EXPECT_EQ(source.cursorX, 110);
    EXPECT_EQ(source.cursorY, 649); // the bottom client row
    // The new position can be read at once, without an Update in between.
    EXPECT_EQ(PositionOf(mouse), std::make_pair(10, 0));
    mouse.Update();
    EXPECT_EQ(PositionOf(mouse), std::make_pair(10, 0));
    // A warp counts as motion at the next Update, just as if the player had moved the cursor.
    EXPECT_TRUE(mouse.IsMoved());

    mouse.SetPosition(799, 599);
    EXPECT_EQ(source.cursorX, 899);
    EXPECT_EQ(source.cursorY, 50);
    EXPECT_EQ(PositionOf(mouse), std::make_pair(799, 599));
}

// The 800 x 600 picture in windows of three sizes, each at two places on
// the screen: full screen on a 4:3, a 5:4 and a 16:9 display, and windows of
// those sizes elsewhere. The window shows the picture scaled by one factor,
// centred, with bars beside it.
class MouseOnAShownPicture : public ::testing::Test {
protected:
    struct Window {
        int width, height; // client area
        int left, top;     // where the picture starts in it
        double scale;      // window pixels a picture pixel
    };
    // The scale is the smaller of width / 800 and height / 600, and half of what is left over goes
    // to each side. For 1280 x 1024 that is min(1.6, 1.71) = 1.6, a picture 960 rows high and bars
    // of (1024 - 960) / 2 = 32. For 1920 x 1080 it is 1.8, a picture 1440 columns wide and bars of
    // 240.
    static constexpr Window windows[] = {
        {.width = 800, .height = 600, .left = 0, .top = 0, .scale = 1.0},
        {.width = 1280, .height = 1024, .left = 0, .top = 32, .scale = 1.6},
        {.width = 1920, .height = 1080, .left = 240, .top = 0, .scale = 1.8},
    };
    struct Place {
        int x, y;
    };
    // At (0, 0) screen and client coordinates are equal, so only the second place can reveal a
    // window offset that was dropped or added twice.
    static constexpr Place places[] = {{0, 0}, {100, 50}};

    // No client area is set here, so a test calls Show before it moves the pointer or uses
    // ScreenOf.
    MouseOnAShownPicture() : mouse(source, MouseImp::Local) {
        mouse.SetWindow(FakeWindow());
        mouse.SetPictureSize(800, 600);
        mouse.Update();
    }
    // This changes the source without an Update. The next MoveTo samples the new area, while
    // SetPosition has to pick it up by itself.
    void Show(const Window& window, const Place& place) {
        shown = window;
        at = place;
        source.clientArea = {place.x, place.y, window.width, window.height};
    }
    // The screen pixel under the centre of picture pixel (x, y), y up.
    std::pair<int, int> ScreenOf(int x, int y) const {
        // Picture y counts up from the bottom and screen rows count down from the top, hence the
        // flip.
        const int row = 599 - y;
        // For pixel (601, 248) in the 1280 x 1024 window at (100, 50), x is 100 + int(601.5 * 1.6)
        // = 100 + 962 = 1062. The row is 599 - 248 = 351, so y is 50 + 32 + int(351.5 * 1.6) = 82
        // + 562 = 644.
        return {at.x + shown.left + static_cast<int>((x + 0.5) * shown.scale),
                at.y + shown.top + static_cast<int>((row + 0.5) * shown.scale)};
    }
    void MoveTo(std::pair<int, int> screen) {
        source.cursorX = screen.first;
        source.cursorY = screen.second;
        mouse.Update();
    }

    FakeDeviceSource source;
    MouseImp mouse;
    // Show fills these two for ScreenOf. Until then the scale is 0 and every picture pixel would
    // map to the same point.
    Window shown{};
    Place at{};
};

TEST_F(MouseOnAShownPicture, ThePointerReadsThePicturePixelItIsOn) {
    const std::pair<int, int> pixels[] = {
        {0, 599},   // top-left
        {799, 0},   // bottom-right
        {400, 299}, // the middle
        {601, 248}, // the main menu's "Start"
        {17, 583},
    };
    for (const Window& window : windows)
        for (const Place& place : places) {
            Show(window, place);
            for (const auto& pixel : pixels) {
                MoveTo(ScreenOf(pixel.first, pixel.second));
                EXPECT_EQ(PositionOf(mouse), pixel)
                    << window.width << " x " << window.height << " at " << place.x;
                EXPECT_TRUE(mouse.IsInWindow());
            }
            // The window's own centre shows the picture's.
            MoveTo({place.x + window.width / 2, place.y + window.height / 2});
            // In the 1280 x 1024 window the centre is (640, 512): 640 / 1.6 is column 400, and
            // (512 - 32) / 1.6 is row 300 from the top, which is y 299.
            EXPECT_EQ(PositionOf(mouse), std::make_pair(400, 299)) << window.width;
        }
}

TEST_F(MouseOnAShownPicture, BarsAndBeyondAreOutsideAndClampToTheEdge) {
    for (const Window& window : windows)
        for (const Place& place : places) {
            Show(window, place);
            // The middle of the picture is used for the axis that is not under test, so each of
            // the next two moves clamps one coordinate and must leave the other alone.
            const auto [middleX, middleY] = ScreenOf(400, 299);
            // Just left of the picture: a bar, or beyond the window.
            MoveTo({place.x + window.left - 1, middleY});
            EXPECT_EQ(PositionOf(mouse), std::make_pair(0, 299)) << window.width;
            // In the 1920 x 1080 window this point is client column 239, inside the window but in
            // its left bar. IsInWindow therefore answers for the picture, not for the client area.
            EXPECT_FALSE(mouse.IsInWindow()) << window.width;
            // Just above it.
            MoveTo({middleX, place.y + window.top - 1});
            EXPECT_EQ(PositionOf(mouse), std::make_pair(400, 599)) << window.width;
            EXPECT_FALSE(mouse.IsInWindow()) << window.width;
            // Just below and right of it.
            MoveTo({place.x + window.width,
                    place.y + window.top + static_cast<int>(600 * window.scale)});
            // Both axes clamp here. In the 1280 x 1024 window the point is column 1280, one past
            // the window, and row 32 + 960 = 992, the first row of the lower bar.
            EXPECT_EQ(PositionOf(mouse), std::make_pair(799, 0)) << window.width;
            EXPECT_FALSE(mouse.IsInWindow()) << window.width;
        }
}

TEST_F(MouseOnAShownPicture, SetPositionPutsThePointerOnThePicturePixel) {
    for (const Window& window : windows)
        for (const Place& place : places) {
            Show(window, place);
            for (const std::pair<int, int>& pixel :
                 {std::make_pair(601, 248), std::make_pair(0, 0), std::make_pair(799, 599)}) {
                // No Update has run since Show, so SetPosition must use the source's present
                // client area and not one remembered from the last sample.
                mouse.SetPosition(pixel.first, pixel.second);
                // The warp must land on the centre of the scaled pixel, as ScreenOf computes it.
                // The Update below then checks that reading the place back gives the same pixel.
                EXPECT_EQ(std::make_pair(source.cursorX, source.cursorY),
                          ScreenOf(pixel.first, pixel.second))
                    << window.width;
                mouse.Update();
                EXPECT_EQ(PositionOf(mouse), pixel) << window.width;
            }
        }
}

// A renderer that cannot scale the picture draws it at its own size in the
// window's bottom-left corner: the pointer reads the pixel it is on there,
// and the rest of the window is outside the picture.
TEST_F(MouseOnAShownPicture, AnUnscaledPictureIsReadFromTheWindowsBottomLeftCorner) {
    mouse.SetPictureScaled(false);
    Show(windows[1], places[1]); // 1280 x 1024 at (100, 50): rows 424 to 1023
    // Unscaled, x is the client column and y is 1023 minus the client row, so row 700 gives 323.
    // The last two points are inside the window but one pixel outside the picture: column 800
    // clamps to 799, and row 423 would be y 600 and clamps to 599.
    const struct {
        std::pair<int, int> client; // y down
        std::pair<int, int> picture;
        bool inWindow;
    } cases[] = {
        {.client = {0, 1023}, .picture = {0, 0}, .inWindow = true},
        {.client = {0, 424}, .picture = {0, 599}, .inWindow = true},
        {.client = {601, 1023 - 248}, .picture = {601, 248}, .inWindow = true},
        {.client = {799, 424}, .picture = {799, 599}, .inWindow = true},
        {.client = {800, 700}, .picture = {799, 323}, .inWindow = false}, // right of it
        {.client = {640, 423}, .picture = {640, 599}, .inWindow = false}, // above it
    };
    for (const auto& test : cases) {
        MoveTo({100 + test.client.first, 50 + test.client.second});
        EXPECT_EQ(PositionOf(mouse), test.picture) << test.client.first << ", " << test.client.second;
        EXPECT_EQ(mouse.IsInWindow(), test.inWindow)
            << test.client.first << ", " << test.client.second;
    }
    mouse.SetPosition(601, 248);
    // One picture pixel is one window pixel here, so x is 100 + 601 and the client row is 1023 -
    // 248 = 775.
    EXPECT_EQ(std::make_pair(source.cursorX, source.cursorY), std::make_pair(701, 50 + 775));

    // Scaled again, the same pointer reads the scaled picture.
    mouse.SetPictureScaled(true);
    // Unscaled, this point would read (640, 511). Scaled, it is the centre of the picture.
    MoveTo({100 + 640, 50 + 512});
    EXPECT_EQ(PositionOf(mouse), std::make_pair(400, 299));
}

TEST_F(MouseOnAShownPicture, WithoutAPictureSizeTheClientAreaIsThePicture) {
    // A size of zero drops the picture set by the fixture, and the client area is then read one to
    // one. With the 800 x 600 picture, the point below would lie in the upper bar and read (799,
    // 599).
    mouse.SetPictureSize(0, 0);
    Show(windows[1], places[1]);
    MoveTo({100 + 1279, 50});
    EXPECT_EQ(PositionOf(mouse), std::make_pair(1279, 1023));
    EXPECT_TRUE(mouse.IsInWindow());
}

TEST_F(MouseTest, APointerThePlatformSawLeaveIsOutsideWhereverItWasLastSeen) {
    MoveTo(500, 350);
    ASSERT_TRUE(mouse.IsInWindow());
    // The cursor coordinates stay inside the client area, so only this flag can make IsInWindow
    // false. The position is still computed from the coordinates and keeps its value.
    source.pointerOverWindow = false;
    mouse.Update();
    EXPECT_FALSE(mouse.IsInWindow());
    const MouseStateBlock* block = nullptr;
    std::uint32_t size = 0;
    mouse.GetStateBlock(block, size);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->inWindow, 0);
    EXPECT_EQ(PositionOf(mouse), std::make_pair(400, 299));

    source.pointerOverWindow = true;
    mouse.Update();
    EXPECT_TRUE(mouse.IsInWindow());
}

TEST(MouseWithoutWindow, ReadsOriginAndIgnoresSetPosition) {
    FakeDeviceSource source;
    source.cursorX = 300;
    source.cursorY = 200;
    MouseImp mouse(source, MouseImp::Local);
    mouse.Update();
    EXPECT_EQ(PositionOf(mouse), std::make_pair(0, 0));
    EXPECT_FALSE(mouse.IsInWindow());
    // Without a window there is no client area to map the point through, so the cursor must stay
    // where it is. The raw screen position is still sampled, as GetCursorX shows.
    mouse.SetPosition(5, 5);
    EXPECT_EQ(source.warps, 0);
    EXPECT_EQ(mouse.GetCursorX(), 300);
}

TEST_F(MouseTest, EmptyClientAreaClampsToZero) {
    // With a width of 0 the last column would be -1, so the clamp must not return size - 1. The
    // cursor is 20 pixels past the corner, which makes the upper limit matter.
    source.clientArea = {100, 50, 0, 0};
    MoveTo(120, 70);
    EXPECT_EQ(PositionOf(mouse), std::make_pair(0, 0));
    EXPECT_FALSE(mouse.IsInWindow());
}

TEST_F(MouseTest, ButtonsKeepKeyStatesAndChangeSets) {
    source.buttons = LeftButtonBit | RightButtonBit;
    mouse.Update();
    EXPECT_TRUE(mouse.IsTriggered(MouseLeft));
    EXPECT_TRUE(mouse.IsDown(MouseRight));
    EXPECT_FALSE(mouse.IsPressed(MouseMiddle));
    // The values -1 and 3 lie just beyond the ends of the known buttons. Such an index must read
    // as not pressed instead of reaching past the stored states.
    for (int button : {-1, 3, 4, 100}) {
        EXPECT_FALSE(mouse.IsPressed(button));
        EXPECT_FALSE(mouse.IsTriggered(button));
    }

    source.buttons = LeftButtonBit | ExtraButton1Bit;
    mouse.Update();
    EXPECT_TRUE(mouse.IsPressed(MouseLeft));
    EXPECT_FALSE(mouse.IsTriggered(MouseLeft));
    EXPECT_TRUE(mouse.IsUp(MouseRight));

    MouseBlock block;
    Core::Vector<std::uint8_t> indices;
    Core::Vector<KeyState> states;
    ASSERT_TRUE(mouse.GetChanges(block, indices, states));
    // A held button stays in the change set at every Update, and a released one appears in the
    // Update that saw the release. The idle middle button and the extra button are not listed.
    EXPECT_EQ(std::vector<std::uint8_t>(indices.begin(), indices.end()),
              (std::vector<std::uint8_t>{MouseLeft, MouseRight}));
    // Each state belongs to the index at the same place in the other list: the left button is held
    // but no longer triggered, and the right one has only its release flag set.
    EXPECT_EQ(states[0], (KeyState{1, 0, 1, 0, 0}));
    EXPECT_EQ(states[1], (KeyState{0, 0, 0, 0, 1}));

    source.buttons = 0;
    mouse.Update();
    // The first Update still reports the left button's release. Only the second one has nothing to
    // tell.
    mouse.Update();
    EXPECT_FALSE(mouse.GetChanges(block, indices, states));
    EXPECT_TRUE(indices.empty());
}

TEST_F(MouseTest, ChangesReportMovesWithoutButtons) {
    MoveTo(300, 200);
    MouseBlock block;
    // Both lists start with an entry so that the test can tell whether GetChanges empties them.
    Core::Vector<std::uint8_t> indices{7};
    Core::Vector<KeyState> states(1);
    EXPECT_TRUE(mouse.GetChanges(block, indices, states));
    EXPECT_TRUE(indices.empty() && states.empty());
    EXPECT_EQ(block.sampledX, 300);
    EXPECT_EQ(block.sampledY, 200);
    EXPECT_EQ(block.moved, 1);
    EXPECT_EQ(block.cursorX, 300);
    EXPECT_EQ(block.cursorY, 200);

    mouse.Update();
    EXPECT_FALSE(mouse.IsMoved());
    EXPECT_FALSE(mouse.GetChanges(block, indices, states));
    // The block is filled in even when GetChanges returns false: moved was 1 after the previous
    // call.
    EXPECT_EQ(block.moved, 0);
}

TEST(MouseReleaseWait, StartsWaitingUntilTheCursorRestsAndButtonsAreUp) {
    FakeDeviceSource source;
    source.cursorX = 10;
    source.cursorY = 10;
    source.buttons = LeftButtonBit;
    MouseImp mouse(source, MouseImp::Local);
    for (int update = 0; update < 500; ++update) // no cap
        mouse.Update();
    // The cursor has rested all this time, so the held button alone keeps the wait going.
    EXPECT_TRUE(mouse.IsWaitingForRelease());
    EXPECT_FALSE(mouse.IsPressed(MouseLeft));

    // Released while moving: still waiting while the cursor moves.
    source.buttons = 0;
    source.cursorX = 20;
    mouse.Update();
    EXPECT_TRUE(mouse.IsWaitingForRelease());
    EXPECT_FALSE(mouse.IsMoved());
    // At rest: the wait ends and this update samples; the cursor moved since
    // the last sample.
    mouse.Update();
    EXPECT_FALSE(mouse.IsWaitingForRelease());
    // The samples stood still at x = 10 during the wait, so 20 counts as a move although the
    // cursor did not change between the last two updates.
    EXPECT_TRUE(mouse.IsMoved());
}

TEST_F(MouseTest, ClearWithTheLeftButtonHeldChangesNothingUntilRelease) {
    source.buttons = LeftButtonBit;
    mouse.Update();
    // Clear drops the button states and the pending changes and starts the release wait again, so
    // a button held across it cannot act a second time.
    mouse.Clear();
    EXPECT_FALSE(mouse.IsPressed(MouseLeft));
    MouseBlock block;
    Core::Vector<std::uint8_t> indices;
    Core::Vector<KeyState> states;
    EXPECT_FALSE(mouse.GetChanges(block, indices, states)); // the change set went too

    for (int update = 0; update < 5; ++update) {
        mouse.Update();
        EXPECT_FALSE(mouse.IsPressed(MouseLeft));
        EXPECT_FALSE(mouse.IsMoved());
        EXPECT_FALSE(mouse.GetChanges(block, indices, states));
    }
    source.buttons = 0;
    mouse.Update();
    EXPECT_FALSE(mouse.IsWaitingForRelease());
    EXPECT_FALSE(mouse.IsPressed(MouseLeft));
    // The press was forgotten by Clear, so letting go must not appear as a release that has no
    // press before it.
    EXPECT_FALSE(mouse.IsUp(MouseLeft));
    source.buttons = MiddleButtonBit;
    mouse.Update();
    EXPECT_TRUE(mouse.IsTriggered(MouseMiddle));
}

TEST_F(MouseTest, ShowAndHideAreAbsolute) {
    // Visibility is set, not counted. With a counter, two hides followed by one show would leave
    // the cursor hidden.
    mouse.ShowCursor(false);
    mouse.ShowCursor(false);
    EXPECT_FALSE(mouse.IsCursorVisible());
    mouse.ShowCursor(true);
    EXPECT_TRUE(mouse.IsCursorVisible());
    mouse.ShowCursor(true);
    mouse.ShowCursor(false);
    EXPECT_FALSE(source.cursorVisible);
}

TEST_F(MouseTest, StateBlockRoundTripsToARemoteMouse) {
    source.buttons = RightButtonBit;
    MoveTo(100, 50);
    // This is set after the Update, and the block must still report a hidden cursor, so
    // GetStateBlock reads the visibility when it is called.
    source.cursorVisible = false;

    const MouseStateBlock* block = nullptr;
    std::uint32_t size = 0;
    mouse.GetStateBlock(block, size);
    ASSERT_NE(block, nullptr);
    ASSERT_EQ(size, 28u);
    // The block is read as raw bytes because its layout is the contract between the two mice: x at
    // offset 16, y at 20 and the flags from 24. The memcpy calls avoid alignment and aliasing
    // trouble.
    std::uint8_t bytes[28];
    std::memcpy(bytes, block, sizeof(bytes));
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::memcpy(&x, bytes + 16, 4);
    std::memcpy(&y, bytes + 20, 4);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 599);
    EXPECT_EQ(bytes[10], 1); // right button pressed
    EXPECT_EQ(bytes[11], 1); // and triggered
    EXPECT_EQ(bytes[24], 1); // in the window
    EXPECT_EQ(bytes[25], 1); // moved
    EXPECT_EQ(bytes[26], 0); // cursor hidden

    // The remote mouse gets the same source on purpose, so that the end of the test can show it
    // ignores a button pressed there.
    Core::Ref<Mouse> remote = new MouseImp(source, MouseImp::Remote);
    remote->SetStateBlock(bytes, sizeof(bytes));
    EXPECT_EQ(PositionOf(*remote), std::make_pair(0, 599));
    EXPECT_TRUE(remote->IsTriggered(MouseRight));
    EXPECT_TRUE(remote->IsInWindow());
    EXPECT_TRUE(remote->IsMoved());
    EXPECT_FALSE(remote->IsCursorVisible());
    EXPECT_EQ(remote->GetWindow(), nullptr);

    // Anything but a whole block is refused; a remote mouse gives none.
    bytes[16] = 42;
    remote->SetStateBlock(bytes, 27);
    remote->SetStateBlock(nullptr, 28);
    EXPECT_EQ(remote->GetPositionX(), 0);
    // The block pointer and the size still hold values from the local mouse, so the call has to
    // overwrite both.
    remote->GetStateBlock(block, size);
    EXPECT_EQ(block, nullptr);
    EXPECT_EQ(size, 0u);
    // Nor does it take a window or sample.
    remote->SetWindow(FakeWindow());
    EXPECT_EQ(remote->GetWindow(), nullptr);
    source.buttons = LeftButtonBit;
    remote->Update();
    EXPECT_FALSE(remote->IsPressed(MouseLeft));
}

TEST_F(MouseTest, ApplyChangesTakesTheCursorAndKnownButtonsOnly) {
    MoveTo(300, 200);
    // The left button is pressed first so that the test can see a button missing from the applied
    // list being cleared.
    source.buttons = LeftButtonBit;
    mouse.Update();

    MouseBlock block;
    block.cursorX = -15; // off-screen to the left
    block.cursorY = 50;
    // Indices and states pair up by position. The indices 3 and 200 name no known button and are
    // skipped with their states, and the fourth index has no state to go with it.
    const std::uint8_t indices[] = {MouseRight, 3, 200, MouseMiddle};
    const KeyState states[] = {{1, 1, 1, 1, 0}, {1, 1, 1, 1, 0}, {1, 1, 1, 1, 0}};
    mouse.ApplyChanges(block, indices, states);
    EXPECT_FALSE(mouse.IsPressed(MouseLeft));
    EXPECT_TRUE(mouse.IsTriggered(MouseRight));
    EXPECT_FALSE(mouse.IsPressed(MouseMiddle)); // its state is missing
    EXPECT_TRUE(mouse.IsMoved());
    EXPECT_EQ(mouse.GetCursorX(), -15);
    EXPECT_EQ(PositionOf(mouse), std::make_pair(0, 599));

    // The same block again puts the cursor where it already is, so the move flag drops: it comes
    // from comparing positions. The empty lists clear the right button.
    mouse.ApplyChanges(block, {}, {});
    EXPECT_FALSE(mouse.IsMoved());
    EXPECT_FALSE(mouse.IsPressed(MouseRight));

    MouseBlock reported;
    Core::Vector<std::uint8_t> outIndices;
    Core::Vector<KeyState> outStates;
    mouse.GetChanges(reported, outIndices, outStates);
    // The applied block set only cursorX and cursorY, so the sampled position is taken from those.
    EXPECT_EQ(reported.sampledX, -15);
    EXPECT_EQ(reported.cursorY, 50);
}

TEST(MouseFactory, CreateKeepsTheLocalMouseUntilItGoes) {
    FakeDeviceSource source;
    source.cursorX = 123;
    source.cursorY = 45;
    // The source has to be in place before Create, which builds the local mouse on it.
    SetDeviceSource(&source);
    {
        Core::Ref<Mouse> mouse = Mouse::Create();
        EXPECT_EQ(Mouse::GetInstance(), mouse.Get());
        // The pointer behind GetInstance holds no reference of its own, so the mouse goes when
        // this scope ends.
        EXPECT_EQ(mouse->GetReferenceCount(), 1);
        EXPECT_EQ(mouse->GetWindow(), nullptr);
        MouseBlock block;
        Core::Vector<std::uint8_t> indices;
        Core::Vector<KeyState> states;
        // No Update has run yet, so the sampled position comes from the construction itself.
        mouse->GetChanges(block, indices, states);
        EXPECT_EQ(block.sampledX, 123);
        EXPECT_EQ(block.sampledY, 45);

        Core::Ref<Mouse> remote = Mouse::CreateRemote();
        EXPECT_EQ(Mouse::GetInstance(), mouse.Get());
    }
    EXPECT_EQ(Mouse::GetInstance(), nullptr);
    // The global source is reset only after the mouse is gone and before the local object it
    // points to is destroyed.
    SetDeviceSource(nullptr);
}

} // namespace
