/*
 * Pins down the edge cases of the engine's string, its path helpers and its random numbers. Most
 * tests compare results with literals, with weight on positions at or past the end, bytes above
 * 0x7F and exact sequences that callers may depend on.
 */
#include "core/Core_String.h"
#include "core/Core_Path.h"
#include "core/Core_Random.h"

#include <gtest/gtest.h>

namespace {

using Core::String;

// The match is case-sensitive, the empty suffix fits, and a suffix longer than the text is simply
// false.
TEST(CoreString, EndsWith) {
    const String text = "file.exe";
    EXPECT_TRUE(text.EndsWith(".exe"));
    EXPECT_TRUE(text.EndsWith(""));
    EXPECT_TRUE(text.EndsWith("file.exe"));
    EXPECT_FALSE(text.EndsWith(".EXE"));
    EXPECT_FALSE(text.EndsWith("a file.exe"));
}

// A range is removed whole or not at all: {4, 3} would end at 7, past the size of 6, so nothing
// goes, where std::string::erase would cut to the end. In the last case 1 + size_t(-1) wraps round
// to 0, so a bounds test that merely adds the two would wrongly let it through.
TEST(CoreString, Remove) {
    struct Case {
        std::size_t index, count;
        const char* expected;
    } cases[] = {
        {2, 3, "abf"},
        {4, 3, "abcdef"},
        {0, 0, "abcdef"},
        {6, 1, "abcdef"},
        {0, 6, ""},
        {5, 1, "abcde"},
        {1, std::size_t(-1), "abcdef"},
    };
    for (const Case& c : cases) {
        String text = "abcdef";
        text.Remove(c.index, c.count);
        EXPECT_EQ(text, c.expected) << c.index << "," << c.count;
    }
}

TEST(CoreString, SubstringFrom) {
    const String text = "abcdef";
    EXPECT_EQ(text.SubstringFrom(6), "");
    // A start past the end gives an empty string, where std::string::substr would throw.
    EXPECT_EQ(text.SubstringFrom(100), "");
    EXPECT_EQ(text.SubstringFrom(0), "abcdef");
    EXPECT_EQ(text.SubstringFrom(4), "ef");
}

// Bytes from 0x80 up count as negative: 0xE9 is -23, which in 16 bits is 0xFFE9, not 0x00E9.
TEST(CoreString, ToWideSignExtendsEachByte) {
    const String text = "A\xE9\x7F\x80";
    const Core::WideString wide = text.ToWide();
    ASSERT_EQ(wide.size(), 4u);
    EXPECT_EQ(wide[0], 0x0041);
    EXPECT_EQ(wide[1], 0xFFE9);
    EXPECT_EQ(wide[2], 0x007F);
    EXPECT_EQ(wide[3], 0xFF80);
}

TEST(CoreString, Concatenation) {
    const String left = "Resources";
    EXPECT_EQ(left + String("\\Fonts"), "Resources\\Fonts");
    EXPECT_EQ(left + "\\x", "Resources\\x");
    EXPECT_EQ("\\" + left, "\\Resources");
    EXPECT_EQ(left + '!', "Resources!");
    // Long enough to leave the small-string buffer and use the pool.
    String longText = String(100, 'x') + String(100, 'y');
    EXPECT_EQ(longText.size(), 200u);
}

TEST(CoreString, GetFileName) {
    EXPECT_EQ(Core::GetFileName("C:\\a\\b.png"), "b.png");
    EXPECT_EQ(Core::GetFileName("b.png"), "b.png");
    // A path that ends in a separator has an empty file name.
    EXPECT_EQ(Core::GetFileName("folder\\"), "");
}

TEST(CorePath, NativeAndEngineForms) {
    EXPECT_EQ(Core::ToNativePath("\\Resources\\Animations\\OPTIONS.png"),
              "/Resources/Animations/OPTIONS.png");
    EXPECT_EQ(Core::ToEnginePath("/opt/cadrith/bin"), "\\opt\\cadrith\\bin");
}

TEST(CoreRandom, ClassicFifteenBitSequence) {
    // The sequence of the classic generator seeded with 1.
    Core::SeedRandom(1);
    const int expected[] = {41, 18467, 6334, 26500, 19169};
    for (int value : expected)
        EXPECT_EQ(Core::Random(), value);
    // Seeding again with the same value restarts the sequence from its first number.
    Core::SeedRandom(1);
    EXPECT_EQ(Core::Random(), 41);
    for (int i = 0; i < 10000; ++i) {
        int value = Core::Random();
        ASSERT_GE(value, 0);
        ASSERT_LE(value, Core::RandomMax);
    }
}

} // namespace
