/*
 * Checks the report made when a platform call fails. SetErrorContext stores the call, its
 * enclosing function, line and file, and clears errno and SDL's error text. CheckWin32Error(true)
 * then turns that stored context and the current error into a message box and ends the process.
 * The death tests therefore set the context first and plant the error second, as the other order
 * would wipe the error.
 */
#include "pal/PAL_ErrorReport.h"

#include "pal/PAL_MessageBox.h"

#include <SDL_error.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace {

TEST(PalErrorReport, TheMessageNamesTheCallTheEnclosingFunctionAndTheNextLine) {
    PAL::SetErrorContext("DestroyWindow", "PAL::Window::Destory", 676, "PAL_Window");
    char message[512];
    PAL::FormatErrorReport(1400, "Invalid window handle.", message);
    EXPECT_STREQ(message, "The \"DestroyWindow\" function failed with error 1400: Invalid window "
                          "handle.\nEnclosing Function: PAL::Window::Destory\nFile: "
                          "PAL_Window\nLine: 677");
}

// A 512-byte buffer holds 511 characters and the terminator, so a length of 511 shows both that
// the text fills the buffer and that it is still terminated.
TEST(PalErrorReport, ALongMessageIsCutToTheBuffer) {
    const std::string longText(2000, 'x');
    PAL::SetErrorContext("SDL_CreateWindow", "PAL::Window::Window", 10, "PAL_Window");
    char message[512];
    PAL::FormatErrorReport(5, longText.c_str(), message);
    EXPECT_EQ(std::strlen(message), 511u);
}

TEST(PalErrorReport, SettingTheContextClearsTheLastErrors) {
    errno = EBADF;
    SDL_SetError("stale");
    PAL::SetErrorContext("f", "g", 1, "h");
    EXPECT_EQ(errno, 0);
    EXPECT_STREQ(SDL_GetError(), "");
}

TEST(PalErrorReport, ACallThatDidNotFailPasses) {
    PAL::SetErrorContext("SDL_GL_MakeCurrent", "PAL::Window::Destory", 5, "PAL_Window");
    errno = EINVAL; // a stale number alone is no failure
    PAL::CheckWin32Error(false);
    SUCCEED();
}

// The code is the number's low byte, with 0 replaced by 1. So 1400 = 5 * 256 + 120 gives 120, -1
// gives 255, and 256 and 512, whose low byte is 0, give 1.
TEST(PalErrorReport, ExitCodesNeverReportSuccess) {
    const struct {
        int number;
        int code;
    } cases[] = {{0, 1}, {1, 1}, {22, 22}, {255, 255}, {256, 1}, {512, 1}, {1400, 120}, {-1, 255}};
    for (const auto& entry : cases)
        EXPECT_EQ(PAL::GetErrorExitCode(entry.number), entry.code) << entry.number;
}

// The binary's recording hook writes every box to standard error; these read
// it from the dying process.
TEST(PalErrorReportDeathTest, AFailureShowsTheErrorBoxAndExitsWithTheNumbersLowByte) {
    // The threadsafe style runs the test binary afresh for the dying child, so the child does not
    // depend on threads or locks of the parent.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            PAL::SetErrorContext("DestroyWindow", "PAL::Window::Destory", 676, "PAL_Window");
            errno = 1400;
            PAL::CheckWin32Error(true);
        },
        testing::ExitedWithCode(120),
        "message box \"Error\" flags 144 buttons 1\\]\nThe \"DestroyWindow\" function failed with "
        "error 1400: .*\nEnclosing Function: PAL::Window::Destory\nFile: PAL_Window\nLine: 677");
}

// Only SDL has an error here: errno is still 0 from SetErrorContext, so the report says error 0
// with SDL's text, and the exit code is raised from 0 to 1.
TEST(PalErrorReportDeathTest, AFailureWithoutAnErrorNumberStillEndsTheProcess) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            PAL::SetErrorContext("SDL_GL_CreateContext", "Renderer::Create", 41, "Renderer");
            SDL_SetError("Could not create EGL context");
            PAL::CheckWin32Error(true);
        },
        testing::ExitedWithCode(1),
        "failed with error 0: Could not create EGL context\n.*Line: 42");
}

TEST(PalErrorReportDeathTest, AnErrorNumberThatIsAMultipleOf256ExitsWithOne) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            PAL::SetErrorContext("open", "Test", 1, "Test");
            errno = 512;
            PAL::CheckWin32Error(true);
        },
        testing::ExitedWithCode(1), "failed with error 512");
}

// SetErrorContext emptied SDL's text and nothing set it again, so the message takes the system's
// words for ENOENT.
TEST(PalErrorReportDeathTest, TheTextFallsBackToTheSystemsErrorText) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            PAL::SetErrorContext("open", "Test", 1, "Test");
            errno = ENOENT;
            PAL::CheckWin32Error(true);
        },
        testing::ExitedWithCode(ENOENT), "failed with error 2: No such file or directory");
}

} // namespace
