// The display adapter: display modes and the best-mode choice, extension
// lists, the pixel format, surface-copy planning, the diagnostics files, and
// the failures that end the process through the error report.

#include "OGLTestSupport.h"

#include "core/Core_Path.h"
#include "pal/PAL_FileSystem.h"
#include "renderer/Internal_GLExtensions.h"
#include "renderer/Internal_RasterCommand.h"
#include "renderer/Renderer_AdapterInformation.h"
#include "renderer/Renderer_Diagnostics.h"

#include <SDL2/SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using namespace Renderer;
using testing::ElementsAre;

// Adds the modes one by one in the order given, so a test can list them unsorted and see which
// queries sort them and which keep the order.
DisplayModes Modes(std::initializer_list<DisplayMode> list) {
    DisplayModes modes;
    for (const DisplayMode& mode : list)
        modes.Add(mode);
    return modes;
}

// --- The best mode

TEST(RendererDisplayModes, BestModeTable) {
    // One list per property: these modes differ in resolution alone, the next two lists in refresh
    // rate and in depth, so a row's result can come from one choice only.
    const DisplayModes resolutions =
        Modes({{640, 480, 32, 60}, {800, 600, 32, 60}, {1024, 768, 32, 60}});
    const DisplayModes frequencies =
        Modes({{800, 600, 32, 60}, {800, 600, 32, 75}, {800, 600, 32, 100}});
    const DisplayModes depths = Modes({{800, 600, 16, 60}, {800, 600, 32, 60}});
    // Width and height pull in different directions here. Wanting 800 x 500 finds the width 800
    // exactly, then the smallest height of that width not below 500, which is 600. Wanting 900 x
    // 700 goes up to the width 1024 and takes its one height, 100, though that is far below 700.
    const DisplayModes mixed = Modes({{1024, 100, 32, 60}, {800, 600, 32, 60}, {800, 480, 32, 60}});
    // The list is held by reference, yet some rows build theirs in place. That holds because brace
    // initialisation of the array extends the life of such temporaries to that of the array;
    // filling the rows through a constructor or a function would leave the references dangling.
    struct Case {
        const char* what;
        const DisplayModes& modes;
        DisplayMode wanted;
        DisplayMode best;
    };
    // The rule is the same for each property: the smallest value not below the wanted one, or the
    // largest there is when all are below. With 60, 75 and 100 Hz on offer, 85 gives 100, and 120
    // gives 100 as well. An empty list gives a mode of zeros rather than a failure.
    const Case cases[] = {
        {"exact resolution", resolutions, {800, 600, 32, 60}, {800, 600, 32, 60}},
        {"next resolution up", resolutions, {900, 500, 32, 60}, {1024, 768, 32, 60}},
        {"largest when all smaller", resolutions, {1280, 1024, 32, 60}, {1024, 768, 32, 60}},
        {"smallest when all larger", resolutions, {320, 200, 32, 60}, {640, 480, 32, 60}},
        {"width first, then height", mixed, {800, 500, 32, 60}, {800, 600, 32, 60}},
        {"a wider width wins over height", mixed, {900, 700, 32, 60}, {1024, 100, 32, 60}},
        {"next frequency up", frequencies, {800, 600, 32, 85}, {800, 600, 32, 100}},
        {"largest frequency when all lower", frequencies, {800, 600, 32, 120}, {800, 600, 32, 100}},
        {"depth up", depths, {800, 600, 24, 60}, {800, 600, 32, 60}},
        {"smallest depth not below", depths, {800, 600, 8, 60}, {800, 600, 16, 60}},
        {"largest depth when all below", depths, {800, 600, 64, 60}, {800, 600, 32, 60}},
        {"one mode of its own",
         Modes({{800, 600, 32, 60}}),
         {800, 600, 32, 85},
         {800, 600, 32, 60}},
        {"Xvfb's single mode", Modes({{800, 600, 32, 0}}), {800, 600, 32, 85}, {800, 600, 32, 0}},
        {"no modes at all", DisplayModes(), {800, 600, 32, 85}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.modes.FindBestMode(c.wanted), c.best) << c.what;
}

TEST(RendererDisplayModes, QueriesListTheMapInOrderAndAddNothing) {
    // Added out of order and with two depths, so that sorting and grouping both show in the
    // answers below.
    const DisplayModes modes =
        Modes({{1024, 768, 32, 75}, {800, 600, 32, 60}, {800, 600, 32, 75}, {640, 480, 16, 60}});
    EXPECT_EQ(modes.GetModes().size(), 4u);
    // GetModes keeps the order of adding, unlike the queries below, which answer in ascending
    // order whatever that order was.
    EXPECT_EQ(modes.GetModes().front(), (DisplayMode{1024, 768, 32, 75}));
    EXPECT_THAT(modes.GetColorDepths(), ElementsAre(16, 32));
    // 800 x 600 was added with two rates but is listed once, and 640 x 480 is absent because it
    // was added with 16 bits.
    EXPECT_THAT(modes.GetResolutions(32), ElementsAre(Resolution{800, 600}, Resolution{1024, 768}));
    EXPECT_THAT(modes.GetRefreshRates(32, {800, 600}), ElementsAre(60, 75));
    // Asking for a depth or a resolution that is not there adds nothing, so
    // the best mode stays one the display offers.
    EXPECT_TRUE(modes.GetResolutions(24).empty());
    EXPECT_TRUE(modes.GetRefreshRates(32, {1, 1}).empty());
    EXPECT_THAT(modes.GetColorDepths(), ElementsAre(16, 32));
    // This is where an entry left behind by the queries above would do harm: a 24-bit depth
    // without resolutions would match the wanted depth exactly, and the search would end in it
    // instead of going up to 32.
    EXPECT_EQ(modes.FindBestMode({800, 600, 24, 60}), (DisplayMode{800, 600, 32, 60}));
}

TEST(RendererDisplayModes, DiagnosticsListing) {
    // The rates and the depths are added in descending order, while the listing has to come out
    // ascending: 16 before 32, and 60 before 75.
    const DisplayModes modes = Modes({{800, 600, 32, 75}, {800, 600, 32, 60}, {640, 480, 16, 60}});
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    modes.Write(file);
    // C requires a repositioning call between writing to a stream and reading from it; it also
    // takes the reading back to the first line.
    std::rewind(file);
    std::string text;
    char buffer[256];
    // A line longer than the buffer would arrive in several pieces, which joining them puts
    // together again, so the buffer's size does not limit the listing.
    while (std::fgets(buffer, sizeof buffer, file) != nullptr)
        text += buffer;
    std::fclose(file);
    // Compared to the character: each rate is followed by a blank, so those lines end with one
    // before the line break.
    EXPECT_EQ(text, "Color Bits    Resolution    Refresh Rates\n"
                    "==========    ==========    =============\n"
                    "16\n"
                    "              640 X  480    60 \n"
                    "32\n"
                    "              800 X  600    60 75 \n");
}

// --- Extension strings

TEST(RendererExtensions, NamesAreCutAtEveryBlank) {
    // A blank closes the name before it, even an empty one, while the end of the text closes a
    // name only if it has characters. So two blanks in a row give an empty name between them, a
    // lone blank gives one empty name, and an empty text gives none.
    struct Case {
        const char* text;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"GL_A GL_B ", {"GL_A", "GL_B"}}, // Mesa's lists end with a blank
        {"GL_A GL_B", {"GL_A", "GL_B"}},  // the last name without one counts too
        {"GL_A  GL_B", {"GL_A", "", "GL_B"}}, {" GL_A", {"", "GL_A"}}, {"", {}}, {" ", {""}},
    };
    for (const Case& c : cases) {
        // Starts with an entry of its own to show that filling replaces the list instead of adding
        // to it.
        Core::Vector<Core::String> names{"stale"};
        FillExtensionList(c.text, names);
        std::vector<std::string> plain(names.begin(), names.end());
        EXPECT_EQ(plain, c.names) << '"' << c.text << '"';
    }
    Core::Vector<Core::String> names{"stale"};
    // A null text counts as no extensions and still clears the list.
    FillExtensionList(nullptr, names);
    EXPECT_TRUE(names.empty());

    // A name over the limit is cut to MaxExtensionNameLength characters and the rest of it is
    // dropped. Were the rest carried on as a name of its own, the list would have more than two
    // entries and GL_B would not be the second.
    const std::string longName(300, 'x');
    FillExtensionList((longName + " GL_B").c_str(), names);
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0].size(), MaxExtensionNameLength);
    EXPECT_TRUE(HasExtensionName(names, "GL_B"));
    // Names are compared whole: the beginning of a listed name is no match.
    EXPECT_FALSE(HasExtensionName(names, "GL_"));
}

// --- Surface copies, planned

TEST(RendererSurfaceCopy, PlanTable) {
    // All rows copy from this one surface, so 64 and 32 are the limits that the source offsets and
    // sizes below are cut to.
    const Core::Ref<Surface> surface(new Surface(64, 32, 0));
    // A plan reads as target position, size, source offset, raster position and zoom. Placed at
    // -6, -4, the 64 x 32 surface loses 6 columns and 4 rows: the size becomes 58 x 28, the source
    // starts at 6, 4 and the target at 0, 0. Mirrored, an 8 x 8 copy at 40, 0 keeps its target,
    // but the raster position moves to the far corner, 48, 8, and the zoom turns negative.
    struct Case {
        const char* what;
        int x, y, sourceX, sourceY, width, height;
        bool flipX, flipY;
        int viewportWidth, viewportHeight;
        bool drawn;
        SurfaceCopy copy;
    };
    // clang-format off
    // what, position, source offset, size, flips, viewport size, drawn, planned copy
    const Case cases[] = {
        {"inside",                               10,   20,  0,   0,  64,   32,   false,  false,  100,  60,  true,   {10, 20, 64, 32, 0, 0, 10, 20, 1.0f, 1.0f}},
        {"size larger than the surface",         0,    0,   0,   0,  100,  100,  false,  false,  100,  60,  true,   {0, 0, 64, 32, 0, 0, 0, 0, 1.0f, 1.0f}},
        {"source offset stays inside",           0,    0,   16,  8,  64,   32,   false,  false,  100,  60,  true,   {0, 0, 48, 24, 16, 8, 0, 0, 1.0f, 1.0f}},
        {"cut at the left and bottom",           -6,   -4,  0,   0,  64,   32,   false,  false,  100,  60,  true,   {0, 0, 58, 28, 6, 4, 0, 0, 1.0f, 1.0f}},
        {"cut at the right and top",             50,   40,  0,   0,  64,   32,   false,  false,  100,  60,  true,   {50, 40, 50, 20, 0, 0, 50, 40, 1.0f, 1.0f}},
        {"cut at the right from the left edge",  0,    0,   0,   0,  64,   32,   false,  false,  50,   40,  true,   {0, 0, 50, 32, 0, 0, 0, 0, 1.0f, 1.0f}},
        {"mirrored starts at the far edges",     40,   0,   0,   0,  8,    8,    true,   true,   100,  60,  true,   {40, 0, 8, 8, 0, 0, 48, 8, -1.0f, -1.0f}},
        {"outside",                              100,  0,   0,   0,  8,    8,    false,  false,  100,  60,  false,  {}},
        {"source past the surface",              0,    0,   64,  0,  8,    8,    false,  false,  100,  60,  false,  {}},
        {"negative source",                      0,    0,   -1,  0,  8,    8,    false,  false,  100,  60,  false,  {}},
        {"nothing asked",                        0,    0,   0,   0,  0,    8,    false,  false,  100,  60,  false,  {}},
        {"viewport without area",                0,    0,   0,   0,  8,    8,    false,  false,  0,    60,  false,  {}},
    };
    // clang-format on
    for (const Case& c : cases) {
        DrawSurfaceParameters parameters;
        parameters.surface = surface;
        parameters.x = c.x;
        parameters.y = c.y;
        parameters.sourceX = c.sourceX;
        parameters.sourceY = c.sourceY;
        parameters.width = c.width;
        parameters.height = c.height;
        parameters.flipX = c.flipX;
        parameters.flipY = c.flipY;
        SurfaceCopy copy;
        ASSERT_EQ(PlanSurfaceCopy(parameters, c.viewportWidth, c.viewportHeight, copy), c.drawn)
            << c.what;
        // A refused copy has no plan to compare; its row leaves the expected one empty.
        if (c.drawn) {
            EXPECT_EQ(copy, c.copy) << c.what;
        }
    }
    // The size and the viewport are both usable here, so the absent surface alone is the reason
    // for the refusal.
    DrawSurfaceParameters empty;
    empty.width = 8;
    empty.height = 8;
    SurfaceCopy copy;
    EXPECT_FALSE(PlanSurfaceCopy(empty, 50, 40, copy));
}

// --- The adapter on the offscreen driver

TEST(RendererAdapter, ReadsTheDriverInATemporaryContext) {
    // Comes first so that GetAdapter has an adapter to return; the tests below that use the shared
    // adapter begin the same way.
    OrvaneTest::KeepDisplayAdapter();
    const Core::Ref<Adapter> adapter = GetAdapter();
    ASSERT_TRUE(adapter);
    // Reading the driver needs a current context. The adapter must not leave its own current, or
    // later code would draw into a context that is not its window's.
    EXPECT_EQ(SDL_GL_GetCurrentContext(), nullptr);
    ASSERT_EQ(adapter->GetPixelFormats().size(), 1u);
    const PixelFormat& format = adapter->GetPixelFormats().front();
    // Format indices begin at 1, not 0, and ChoosePixelFormat below answers with such an index,
    // not with a position in the list.
    EXPECT_EQ(format.index, 1);
    EXPECT_GE(format.depthBits, 24);
    EXPECT_EQ(format.stencilBits, 8);
    EXPECT_EQ(format.colorBits, format.redBits + format.greenBits + format.blueBits);
    EXPECT_EQ(format.swapMethod, SwapMethodExchange);
    EXPECT_EQ(adapter->ChoosePixelFormat(PixelFormat{}), 1);
    EXPECT_TRUE(adapter->IsSwapControlAvailable());
    EXPECT_TRUE(adapter->IsMultisampleAvailable());
    EXPECT_FALSE(adapter->GetWindowSystemExtensions().empty());
    // The offscreen driver's one mode is 0 x 0: no full screen.
    EXPECT_FALSE(adapter->GetDisplayModes().IsEmpty());
    EXPECT_FALSE(adapter->TestWantedMode());
}

TEST(RendererAdapter, ReferencesShareOneAdapter) {
    OrvaneTest::KeepDisplayAdapter();
    // The kept adapter already counts as a use, and other tests may hold more, so the checks
    // compare with this number instead of fixed ones.
    const std::int32_t before = AdapterReference::GetUseCount();
    {
        AdapterReference one;
        AdapterReference two;
        EXPECT_EQ(one.Get(), two.Get());
        EXPECT_EQ(one.Get(), GetAdapter().Get());
        EXPECT_EQ(AdapterReference::GetUseCount(), before + 2);
    }
    // Both references are gone but the kept one remains, which is why the adapter is still there
    // on the next line.
    EXPECT_EQ(AdapterReference::GetUseCount(), before);
    EXPECT_TRUE(GetAdapter());
}

TEST(RendererAdapter, FullScreenNeedsARealModeAndAWindow) {
    OrvaneTest::KeepDisplayAdapter();
    const Core::Ref<Adapter> adapter = GetAdapter();
    // A copy, because the adapter is shared by the whole process: the test replaces its modes and
    // puts these back at the end. The checks in between are EXPECT, which carry on after a
    // failure, so the restoring line is reached.
    const DisplayModes display = adapter->GetDisplayModes();
    // Leaving full screen when it is not active touches nothing.
    adapter->SetFullScreen(false, nullptr);
    EXPECT_FALSE(adapter->IsFullScreenActive());

    adapter->SetDisplayModes(Modes({{800, 600, 32, 60}}));
    // 85 Hz is not on offer. The wanted mode still passes the test because a best mode with a real
    // size exists, the one at 60 Hz.
    adapter->SetWantedMode({800, 600, 32, 85});
    EXPECT_TRUE(adapter->TestWantedMode());
    EXPECT_EQ(adapter->GetBestMode(), (DisplayMode{800, 600, 32, 60}));
    // The mode is usable now, so the null window is what keeps full screen from starting.
    adapter->SetFullScreen(true, nullptr);
    EXPECT_FALSE(adapter->IsFullScreenActive());
    adapter->SetDisplayModes(display);
}

// --- Diagnostics files

TEST(RendererDiagnostics, FilesAreWrittenNextToTheExecutableOnlyWhenAsked) {
    OrvaneTest::KeepDisplayAdapter();
    const std::filesystem::path folder = Core::ToNativePath(PAL::GetExecutableDirectory()).c_str();
    const auto information = folder / "OpenGL Information.txt";
    const auto errors = folder / "OpenGLErrors.txt";
    // Files left by an earlier run would make the check for their absence fail. Removing a file
    // that does not exist is no error here.
    std::filesystem::remove(information);
    std::filesystem::remove(errors);

    PAL::Window window(16, 16);
    RendererSettings settings(16, 16);
    settings.window = &window;
    {
        // Lives in a block of its own, so it is gone before the second renderer is made on the
        // same window.
        const Core::Ref<OGLRenderer> quiet = OGLRenderer::Create(settings);
        EXPECT_FALSE(std::filesystem::exists(information));
        EXPECT_FALSE(std::filesystem::exists(errors));
    }
    // The switch is global and is read while a renderer is created, so it has to be set before
    // Create. It is cleared straight afterwards, or renderers made by later tests would write
    // files too.
    diagnosticsEnabled = true;
    {
        const Core::Ref<OGLRenderer> renderer = OGLRenderer::Create(settings);
        diagnosticsEnabled = false;
        std::ifstream in(information);
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_THAT(text.str(), testing::StartsWith("Vendor\n------\n"));
        EXPECT_THAT(text.str(), testing::HasSubstr("\nGL Extensions\n-------------\n"));
        EXPECT_THAT(text.str(), testing::HasSubstr("\nGL_ARB_multitexture\n"));
        EXPECT_THAT(text.str(), testing::HasSubstr("\nGLU Version\n-----------\n"));
        EXPECT_THAT(text.str(), testing::HasSubstr("\nWGL Extensions\n--------------\n"));
        EXPECT_TRUE(std::filesystem::exists(errors));
        // The errors file is created even when there is nothing to report, so an empty file means
        // that no error was written.
        EXPECT_EQ(std::filesystem::file_size(errors), 0u);
    }
    std::filesystem::remove(information);
    std::filesystem::remove(errors);
}

// --- Failures that end the process

TEST(RendererFailureDeathTest, ContextWithoutAWindowEndsTheProcess) {
    // The threadsafe style starts the test program anew for the child instead of only forking, so
    // the child does not inherit a half-copied state from threads running in the parent.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            OrvaneTest::KeepDisplayAdapter();
            RendererSettings settings(64, 64);
            OGLRenderer::Create(settings);
        },
        testing::ExitedWithCode(1),
        "message box \"Error\"[^\n]*\n"
        "The \"SDL_GL_CreateContext\" function failed with error 0: .*\n"
        "Enclosing Function: Renderer::RenderingContext::RenderingContext\n"
        "File: Renderer_RenderingContext");
}

TEST(RendererFailureDeathTest, DriverWithoutOpenGLEndsTheProcess) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // SDL's dummy driver gives windows but no OpenGL context, so creating the adapter's probe
    // context fails. The hint is set before the adapter is made because SDL reads it when video
    // starts, and override priority puts it above a driver named in the environment. The child is
    // a fresh process, so no adapter made by another test gets in the way.
    EXPECT_EXIT(
        {
            SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
            AdapterReference adapter;
        },
        testing::ExitedWithCode(1),
        "SDL_GL_CreateContext.*\n"
        "Enclosing Function: Renderer::DummyRenderContext::DummyRenderContext");
    // The same when the adapter is told of the first window.
    EXPECT_EXIT(
        {
            SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
            AdapterReference adapter(FirstWindow{64, 48, 0});
        },
        testing::ExitedWithCode(1),
        "SDL_GL_CreateContext.*\n"
        "Enclosing Function: Renderer::DummyRenderContext::DummyRenderContext");
}

} // namespace
