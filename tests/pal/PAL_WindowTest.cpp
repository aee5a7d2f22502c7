/*
 * Drives PAL::Window with real SDL windows and checks both what SDL reports and which callbacks
 * run. The usual path is to post a window event carrying the window's id, let PumpMessages take it
 * from SDL's queue, and compare the lines the callbacks added to calls. The result of PumpMessages
 * tells whether the loop goes on: false means that a quit was taken. calls and vetoClose are
 * shared by the whole file, so the fixtures clear what their tests use. Most tests run on SDL's
 * offscreen driver, style and placement need X11, and the dummy driver stands for a system where
 * no window can be made.
 */
#include "pal/PAL_Window.h"

#include "pal/Engine_RenderingWindow.h"
#include "pal/PAL_Main.h"
#include "pal/PAL_Platform.h"

#include "PAL_TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <type_traits>
#include <vector>

namespace {

static_assert(std::is_base_of_v<PAL::Window, Engine::RenderingWindow>);

// What the callbacks saw, in order.
std::vector<std::string> calls;
// The answer the recording table's close callback gives. It sits at namespace scope, like calls,
// because the callbacks capture nothing.
bool vetoClose = false;

void Record(const std::string& call) {
    calls.push_back(call);
}

PAL::WindowEvent RecordingTable() {
    PAL::WindowEvent table;
    // The word request in these three texts is what TheVetoRequestSlotsAreNeverCalled searches
    // for, so a changed text must keep it.
    table.minimizeRequest = [](PAL::Window*, bool&) { Record("minimize request"); };
    table.maximizeRequest = [](PAL::Window*, bool&) { Record("maximize request"); };
    table.restoreRequest = [](PAL::Window*, bool&) { Record("restore request"); };
    table.minimized = [](PAL::Window*) { Record("minimized"); };
    table.maximized = [](PAL::Window*) { Record("maximized"); };
    table.restored = [](PAL::Window*) { Record("restored"); };
    table.sizing = [](PAL::Window*, int width, int height) {
        Record("sizing " + std::to_string(width) + "x" + std::to_string(height));
    };
    table.shown = [](PAL::Window*, bool shown) { Record(shown ? "shown" : "hidden"); };
    table.paint = [](PAL::Window*) { Record("paint"); };
    table.closeRequest = [](PAL::Window*, bool& veto) {
        Record("close request");
        // Written on every call, so the answer follows vetoClose and not whatever value the caller
        // passed in.
        veto = vetoClose;
    };
    table.created = [](PAL::Window*) { Record("created"); };
    table.destroyed = [](PAL::Window*) { Record("destroyed"); };
    table.activated = [](PAL::Window*, bool active) {
        Record(active ? "activated" : "deactivated");
    };
    return table;
}

class PalWindow : public testing::Test {
protected:
    void SetUp() override {
        calls.clear();
        vetoClose = false;
        // A fatal failure here makes GoogleTest skip the test body, so no window is made without a
        // driver. The video member outlives the body, and with it the windows declared there.
        ASSERT_TRUE(video.Started()) << SDL_GetError();
    }

    // Windows need OpenGL: the offscreen driver gives it without a display.
    PalTest::VideoScope video{"offscreen"};
};

TEST_F(PalWindow, IsMadeHiddenAndResizableForOpenGLAndCentred) {
    SDL_Rect area;
    // The display's size is asked of SDL, so the expected position does not depend on what the
    // driver pretends to have.
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &area), 0);
    Engine::RenderingWindow window(320, 200);
    ASSERT_NE(window.GetHandle(), nullptr) << SDL_GetError();
    const Uint32 flags = SDL_GetWindowFlags(window.GetHandle());
    EXPECT_TRUE(flags & SDL_WINDOW_OPENGL);
    EXPECT_TRUE(flags & SDL_WINDOW_HIDDEN);
    EXPECT_TRUE(flags & SDL_WINDOW_RESIZABLE);
    EXPECT_FALSE(window.IsVisible());
    EXPECT_TRUE(window.HasBorder());
    EXPECT_TRUE(window.IsResizable());
    EXPECT_EQ(window.GetPixelFormat(), 0);
    EXPECT_STREQ(window.GetTitle(), "");
    EXPECT_STREQ(window.GetIcon(), "");

    int width = 0;
    int height = 0;
    window.GetClientSize(width, height);
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 200);
    int x = -1;
    int y = -1;
    SDL_GetWindowPosition(window.GetHandle(), &x, &y);
    // Only the use of the computed origin is checked here; the arithmetic itself has its own cases
    // in PalWindowPlacement.
    const SDL_Point expected = PAL::Window::ComputeClientOrigin(320, 200, area);
    EXPECT_EQ(x, expected.x);
    EXPECT_EQ(y, expected.y);
}

TEST_F(PalWindow, ThePixelFormatIsFixedBeforeTheRendererComes) {
    PAL::Window window(64, 64);
    ASSERT_NE(window.GetHandle(), nullptr);
    // The window made no context; one made now has the attributes the
    // window was created with.
    EXPECT_EQ(SDL_GL_GetCurrentContext(), nullptr);
    SDL_GLContext context = nullptr;
    {
        PAL::Platform::DriverAllocationScope driver;
        context = SDL_GL_CreateContext(window.GetHandle());
    }
    ASSERT_NE(context, nullptr) << SDL_GetError();
    int depth = 0;
    int stencil = 0;
    int red = 0;
    // SDL reads these sizes from the current context, so they can be asked for only after
    // SDL_GL_CreateContext has made one and set it current.
    SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &depth);
    SDL_GL_GetAttribute(SDL_GL_STENCIL_SIZE, &stencil);
    SDL_GL_GetAttribute(SDL_GL_RED_SIZE, &red);
    EXPECT_EQ(depth, 24);
    EXPECT_EQ(stencil, 8);
    EXPECT_EQ(red, 8);
    window.SetPixelFormat(1);
    EXPECT_EQ(window.GetPixelFormat(), 1);

    // Destroying the window releases the context it holds current.
    window.Destory();
    // The window lets go of the context but does not delete it: whoever made the context still
    // owns it, hence the delete at the end.
    EXPECT_EQ(SDL_GL_GetCurrentContext(), nullptr);
    EXPECT_EQ(window.GetHandle(), nullptr);
    // The format set to 1 above falls back to 0 with the window.
    EXPECT_EQ(window.GetPixelFormat(), 0);
    SDL_GL_DeleteContext(context);
}

TEST(PalWindowPlacement, TheClientAreaIsCentredOnlyWhenItFits) {
    // The origin is the area's corner plus half the free space: (1920 - 800) / 2 = 560 and (1050 -
    // 600) / 2 = 225, and with the corner at (100, 40) it becomes (660, 265). If either side fails
    // to fit, both coordinates are 0: a width of 2000 also gives up the vertical centring. A side
    // as long as the area counts as not fitting. Odd remainders are cut: 1119 / 2 gives 559.
    const struct {
        int width, height;
        SDL_Rect area;
        SDL_Point origin;
    } cases[] = {
        {800, 600, {0, 0, 1920, 1050}, {560, 225}},
        {2000, 600, {0, 0, 1920, 1050}, {0, 0}},
        {800, 1050, {0, 0, 1920, 1050}, {0, 0}},    // as tall as the area
        {801, 601, {0, 0, 1920, 1050}, {559, 224}}, // integer division
        {800, 600, {0, 0, 800, 600}, {0, 0}},
        {800, 600, {100, 40, 1920, 1050}, {660, 265}}, // an area off the origin
    };
    for (const auto& entry : cases) {
        const SDL_Point origin =
            PAL::Window::ComputeClientOrigin(entry.width, entry.height, entry.area);
        EXPECT_EQ(origin.x, entry.origin.x) << entry.width << "x" << entry.height;
        EXPECT_EQ(origin.y, entry.origin.y) << entry.width << "x" << entry.height;
    }
}

TEST_F(PalWindow, ClosingPostsTheQuitMessageAndTheWindowStays) {
    PAL::Window window(100, 100);
    window.SetCallbacks(RecordingTable());
    const Uint32 id = SDL_GetWindowID(window.GetHandle());
    // Making a window may queue events of its own; they are dropped so that the pump sees just the
    // one posted next.
    PalTest::DrainEvents();
    PalTest::PushWindowEvent(id, SDL_WINDOWEVENT_CLOSE);
    // The close request was not vetoed, so it became a quit message and the same pump already
    // found it.
    EXPECT_FALSE(PumpMessages());
    EXPECT_EQ(calls, (std::vector<std::string>{"close request"}));
    // Closing is only a request to the loop: the SDL window lives on until Destory or the
    // destructor.
    EXPECT_NE(SDL_GetWindowFromID(id), nullptr);
    EXPECT_NE(window.GetHandle(), nullptr);
    // The quit was used up by the first pump, so the loop could go on from here.
    EXPECT_TRUE(PumpMessages());
}

TEST_F(PalWindow, AVetoedCloseKeepsTheLoopRunning) {
    PAL::Window window(100, 100);
    window.SetCallbacks(RecordingTable());
    vetoClose = true;
    PalTest::DrainEvents();
    PalTest::PushWindowEvent(SDL_GetWindowID(window.GetHandle()), SDL_WINDOWEVENT_CLOSE);
    EXPECT_TRUE(PumpMessages());
    EXPECT_EQ(calls, (std::vector<std::string>{"close request"}));
    // With no buffer the call counts matching events and leaves them in the queue. Zero shows that
    // the veto kept the quit from being posted, not just from being seen by this pump.
    EXPECT_EQ(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT), 0);
}

TEST_F(PalWindow, WithoutACloseCallbackClosingQuits) {
    PAL::Window window(100, 100);
    PalTest::DrainEvents();
    PalTest::PushWindowEvent(SDL_GetWindowID(window.GetHandle()), SDL_WINDOWEVENT_CLOSE);
    // With no callback to object, the close counts as accepted.
    EXPECT_FALSE(PumpMessages());
}

TEST_F(PalWindow, TheCloseCallbackSetterFillsTheCloseSlot) {
    PAL::Window window(100, 100);
    window.SetCloseCallback([](PAL::Window*, bool& veto) {
        Record("close");
        // The veto goes back through the reference, so this callback alone keeps the loop running;
        // vetoClose plays no part here.
        veto = true;
    });
    PalTest::DrainEvents();
    PalTest::PushWindowEvent(SDL_GetWindowID(window.GetHandle()), SDL_WINDOWEVENT_CLOSE);
    EXPECT_TRUE(PumpMessages());
    EXPECT_EQ(calls, (std::vector<std::string>{"close"}));
}

TEST_F(PalWindow, WindowEventsReachTheirCallbacks) {
    PAL::Window window(100, 100);
    window.SetCallbacks(RecordingTable());
    const Uint32 id = SDL_GetWindowID(window.GetHandle());
    const struct {
        Uint8 event;
        int data1, data2;
        // The line the event should record, or null for an event that has no callback.
        const char* call;
    } cases[] = {
        {SDL_WINDOWEVENT_MINIMIZED, 0, 0, "minimized"},
        {SDL_WINDOWEVENT_MAXIMIZED, 0, 0, "maximized"},
        {SDL_WINDOWEVENT_RESTORED, 0, 0, "restored"},
        {SDL_WINDOWEVENT_FOCUS_GAINED, 0, 0, "activated"},
        {SDL_WINDOWEVENT_FOCUS_LOST, 0, 0, "deactivated"},
        {SDL_WINDOWEVENT_EXPOSED, 0, 0, "paint"},
        {SDL_WINDOWEVENT_SHOWN, 0, 0, "shown"},
        {SDL_WINDOWEVENT_HIDDEN, 0, 0, "hidden"},
        {SDL_WINDOWEVENT_SIZE_CHANGED, 640, 480, "sizing 640x480"},
        {SDL_WINDOWEVENT_MOVED, 5, 5, nullptr},
        {SDL_WINDOWEVENT_ENTER, 0, 0, nullptr},
    };
    for (const auto& entry : cases) {
        // Both the record and the queue are emptied on each turn, so a call can only come from the
        // event of this case.
        calls.clear();
        PalTest::DrainEvents();
        PalTest::PushWindowEvent(id, entry.event, entry.data1, entry.data2);
        EXPECT_TRUE(PumpMessages());
        const std::vector<std::string> expected = entry.call != nullptr
                                                      ? std::vector<std::string>{entry.call}
                                                      : std::vector<std::string>{};
        // The comparison is of the whole list, so a second callback for the same event fails too.
        // The cast prints the event as a number, as a Uint8 would print as a character.
        EXPECT_EQ(calls, expected) << static_cast<int>(entry.event);
    }
}

TEST_F(PalWindow, EventsOfOtherWindowsAreIgnored) {
    PAL::Window window(100, 100);
    window.SetCallbacks(RecordingTable());
    PalTest::DrainEvents();
    // SDL hands out window ids counting up from 1, so an id 1000 higher belongs to no window, and
    // 0 is never a window's id. The stray close must not end the loop either.
    PalTest::PushWindowEvent(SDL_GetWindowID(window.GetHandle()) + 1000, SDL_WINDOWEVENT_CLOSE);
    PalTest::PushWindowEvent(0, SDL_WINDOWEVENT_EXPOSED);
    EXPECT_TRUE(PumpMessages());
    EXPECT_TRUE(calls.empty());
}

TEST_F(PalWindow, ShowingAndHidingComeBackThroughThePump) {
    PAL::Window window(100, 100);
    window.SetCallbacks(RecordingTable());
    PalTest::DrainEvents();
    window.SetVisible(true);
    // The visible state and SDL's flag change at once; the callbacks wait until the pump takes
    // SDL's events.
    EXPECT_TRUE(window.IsVisible());
    EXPECT_FALSE(SDL_GetWindowFlags(window.GetHandle()) & SDL_WINDOW_HIDDEN);
    EXPECT_TRUE(PumpMessages());
    window.SetVisible(false);
    EXPECT_TRUE(SDL_GetWindowFlags(window.GetHandle()) & SDL_WINDOW_HIDDEN);
    EXPECT_TRUE(PumpMessages());
    // The driver may send other events along with these, such as a paint or a change of focus, so
    // only the first and last lines are fixed.
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls.front(), "shown");
    EXPECT_EQ(calls.back(), "hidden");
}

// Styles, stacking and placement need a window system: SDL's offscreen
// driver ignores them. CTest runs these under an X server of their own
// (Xvfb), which sets PAL_TEST_REQUIRE_X11; elsewhere they are skipped when no
// X display is there.
class PalWindowStyle : public testing::Test {
protected:
    void SetUp() override {
        calls.clear();
        if (video.Started())
            return;
        // On a run that is meant to have a display, a skip would hide that these tests never ran,
        // so there it is a failure. The variable's presence counts, not its value.
        if (std::getenv("PAL_TEST_REQUIRE_X11") != nullptr)
            FAIL() << "no X display: " << SDL_GetError();
        GTEST_SKIP() << "no X display";
    }

    PalTest::VideoScope video{"x11"};
};

TEST_F(PalWindowStyle, BorderOffAndOnKeepsTheClientSize) {
    PAL::Window window(400, 300);
    window.SetBorder(false);
    // The flags are a copy, so they have to be read again after each change of style.
    Uint32 flags = SDL_GetWindowFlags(window.GetHandle());
    EXPECT_TRUE(flags & SDL_WINDOW_BORDERLESS);
    EXPECT_FALSE(flags & SDL_WINDOW_RESIZABLE); // no sizing frame without a border
    int width = 0;
    int height = 0;
    window.GetClientSize(width, height);
    EXPECT_EQ(width, 400);
    EXPECT_EQ(height, 300);

    window.SetBorder(true);
    flags = SDL_GetWindowFlags(window.GetHandle());
    EXPECT_FALSE(flags & SDL_WINDOW_BORDERLESS);
    // The window was never told to stop being resizable: losing the border merely suspended the
    // sizing frame, and it returns with the border.
    EXPECT_TRUE(flags & SDL_WINDOW_RESIZABLE);
    window.GetClientSize(width, height);
    EXPECT_EQ(width, 400);
    EXPECT_EQ(height, 300);

    window.SetResizable(false);
    window.SetMaximizeBox(false);
    EXPECT_FALSE(window.IsResizable());
    EXPECT_FALSE(window.HasMaximizeBox());
    EXPECT_FALSE(SDL_GetWindowFlags(window.GetHandle()) & SDL_WINDOW_RESIZABLE);
    // Taking away the sizing frame must leave the client area alone, just as removing the border
    // did.
    window.GetClientSize(width, height);
    EXPECT_EQ(width, 400);
    EXPECT_EQ(height, 300);
}

TEST_F(PalWindowStyle, FullScreenStyleTheRenderingApplicationUses) {
    // Borderless, at (0, 0), client size kept, on top.
    PAL::Window window(800, 600);
    window.SetBorder(false);
    window.SetPosition(0, 0);
    window.SetClientSize(800, 600);
    window.SetTopMost(true);
    // Starting from -1 tells a position of 0 that was really written from a variable left
    // untouched.
    int x = -1;
    int y = -1;
    window.GetPosition(x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_TRUE(SDL_GetWindowFlags(window.GetHandle()) & SDL_WINDOW_ALWAYS_ON_TOP);
    window.SetTopMost(false);
    EXPECT_FALSE(SDL_GetWindowFlags(window.GetHandle()) & SDL_WINDOW_ALWAYS_ON_TOP);

    // Away from the corner and at another size, to show that the calls above did not match merely
    // because the values were already in place.
    window.SetClientSize(640, 480);
    window.SetPosition(30, 20);
    int width = 0;
    int height = 0;
    window.GetClientSize(width, height);
    window.GetPosition(x, y);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
    EXPECT_EQ(x, 30);
    EXPECT_EQ(y, 20);
}

TEST_F(PalWindow, TitleAndIconNamesAreKept) {
    PAL::Window window(100, 100);
    window.SetTitle("Cadrith");
    EXPECT_STREQ(window.GetTitle(), "Cadrith");
    // The title is held twice, by the window object and by SDL, and the two have to agree.
    EXPECT_STREQ(SDL_GetWindowTitle(window.GetHandle()), "Cadrith");
    // A file that cannot be read leaves the icon alone but keeps the name.
    window.SetIcon("\\Resources\\GameIcon\\missing.ico");
    // The name comes back exactly as given, backslashes included, whether or not a picture was
    // loaded from it.
    EXPECT_STREQ(window.GetIcon(), "\\Resources\\GameIcon\\missing.ico");
}

TEST_F(PalWindow, DestroyRunsTheDestroyedCallbackOnce) {
    PAL::Window window(100, 100);
    window.SetCallbacks(RecordingTable());
    // Taken before the window goes, since the handle is null afterwards and the id could no longer
    // be asked for.
    const Uint32 id = SDL_GetWindowID(window.GetHandle());
    window.Destory();
    // The second call finds no SDL window and must not run the callback again; the destructor
    // makes a further attempt harmless in the same way.
    window.Destory();
    EXPECT_EQ(calls, (std::vector<std::string>{"destroyed"}));
    EXPECT_EQ(SDL_GetWindowFromID(id), nullptr);
    // A window without its SDL window does nothing.
    window.SetVisible(true);
    window.SetBorder(false);
    window.SetTitle("t");
    int width = -1;
    int height = -1;
    window.GetClientSize(width, height);
    // The outputs are set to 0 even without a window, so callers never read what they passed in.
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
}

TEST_F(PalWindow, TheVetoRequestSlotsAreNeverCalled) {
    // SDL has no minimize, maximize or restore request: the slots stay for
    // the callers, unused, whatever happens to the window.
    PAL::Window window(100, 100);
    window.SetCallbacks(RecordingTable());
    // These calls go to the driver, which may or may not answer with events of its own. The events
    // posted below make sure that the minimized, maximized and restored callbacks have something
    // to react to.
    SDL_MinimizeWindow(window.GetHandle());
    SDL_MaximizeWindow(window.GetHandle());
    SDL_RestoreWindow(window.GetHandle());
    for (Uint8 event :
         {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_MAXIMIZED, SDL_WINDOWEVENT_RESTORED})
        PalTest::PushWindowEvent(SDL_GetWindowID(window.GetHandle()), event);
    EXPECT_TRUE(PumpMessages());
    // The queue was not drained first, so other lines may turn up; what matters is that none of
    // them is a request. No close is posted, so that text cannot appear either.
    for (const std::string& call : calls)
        EXPECT_EQ(call.find("request"), std::string::npos) << call;
}

TEST(PalWindowWithoutVideo, AWindowThatCannotBeMadeDoesNothing) {
    // The dummy driver has no OpenGL: SDL refuses the window.
    PalTest::VideoScope video("dummy");
    ASSERT_TRUE(video.Started());
    PAL::Window window(100, 100);
    // The constructor reports failure through a null handle, and the calls that follow must cope
    // with that.
    EXPECT_EQ(window.GetHandle(), nullptr);
    window.SetVisible(true);
    window.SetBorder(false);
    window.SetIcon("\\x.ico");
    int x = -1;
    int y = -1;
    window.GetPosition(x, y);
    // The position is written as 0 when there is no window to ask, like the client size of a
    // destroyed one.
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    // The icon's name is kept even though there was never a window to put the icon on.
    EXPECT_STREQ(window.GetIcon(), "\\x.ico");
}

} // namespace
