/*
 * Checks the one-line notice that Core::ReportUnreadable writes to stderr for a file that cannot
 * be read. Each test captures stderr around its calls, then compares the whole text, so an extra
 * or repeated line fails as surely as a missing one. The return value says whether the call wrote
 * a notice.
 */
#include "core/Core_Report.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(CoreReport, AnUnreadableFileIsToldOncePerPathWithItsNativePath) {
    testing::internal::CaptureStderr();
    EXPECT_TRUE(Core::ReportUnreadable("picture", "\\Resources\\gone.png", "a pattern stands in"));
    EXPECT_FALSE(Core::ReportUnreadable("picture", "\\Resources\\gone.png", "a pattern stands in"));
    // The same file named the native way is the same path.
    EXPECT_FALSE(Core::ReportUnreadable("sound", "/Resources/gone.png"));
    // Without a third argument the notice ends in the default "a placeholder stands in".
    EXPECT_TRUE(Core::ReportUnreadable("sound", "\\Resources\\other.wav"));
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_EQ(told, "picture cannot be read: /Resources/gone.png (a pattern stands in)\n"
                    "sound cannot be read: /Resources/other.wav (a placeholder stands in)\n");
}

} // namespace

namespace {

// Each control byte becomes four visible characters: the byte 0x1b comes out as a backslash, x, 1
// and b. The printable "[2J" after it passes unchanged.
TEST(CoreReport, APathsControlCharactersAreShownEscapedNotSentToTheTerminal) {
    testing::internal::CaptureStderr();
    EXPECT_TRUE(Core::ReportUnreadable("picture", "/Resources/\x1b[2Jwiped\x7f.png", "a pattern stands in"));
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_EQ(told, "picture cannot be read: /Resources/\\x1b[2Jwiped\\x7f.png (a pattern stands in)\n");
}

} // namespace
