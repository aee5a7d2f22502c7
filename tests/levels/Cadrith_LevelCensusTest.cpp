// Each level as the game's factory builds it today against its reviewed
// census file (game/levels/census/). A deliberate change to a level changes
// its census, and the new file is reviewed with the change (regenerate with
// cadrith_content --census game/levels/census); any other difference is a
// fault in the rows, the factory or the engine under them.

#include "game/ContentTestSupport.h"
#include "support/TestDisplay.h"
#include "tools/Cadrith_Census.h"

#include "game/generated/Cadrith_MyLevelFactory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace LevelCensusTest {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The stretch where two texts differ, unified-diff style: the lines both
// share before it, then the reviewed lines ("-") and the built ones ("+"),
// each cut after a screenful. Empty when the texts are equal.
std::string DifferenceExcerpt(const std::string& reviewed, const std::string& built) {
    const std::vector<std::string> a = Lines(reviewed);
    const std::vector<std::string> b = Lines(built);
    std::size_t first = 0;
    while (first < a.size() && first < b.size() && a[first] == b[first])
        ++first;
    if (first == a.size() && first == b.size())
        return {};
    // The common tail, kept clear of the common head.
    std::size_t tail = 0;
    while (tail < a.size() - first && tail < b.size() - first &&
           a[a.size() - 1 - tail] == b[b.size() - 1 - tail])
        ++tail;
    constexpr std::size_t Context = 3;
    constexpr std::size_t Shown = 12;
    std::ostringstream out;
    const std::size_t from = first > Context ? first - Context : 0;
    out << "@@ line " << first + 1 << " of the reviewed census @@\n";
    for (std::size_t i = from; i < first; ++i)
        out << " " << a[i] << "\n";
    const auto side = [&out](const std::vector<std::string>& lines, std::size_t begin,
                             std::size_t end, char mark) {
        for (std::size_t i = begin; i < end && i < begin + Shown; ++i)
            out << mark << lines[i] << "\n";
        if (end - begin > Shown)
            out << mark << "... " << end - begin - Shown << " more\n";
    };
    side(a, first, a.size() - tail, '-');
    side(b, first, b.size() - tail, '+');
    return out.str();
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(CensusExcerptTest, ShowsTheFirstDifferenceWithItsContextAndBothSides) {
    EXPECT_EQ(DifferenceExcerpt("a\nb\nc\n", "a\nb\nc\n"), "");
    EXPECT_EQ(DifferenceExcerpt("a\nb\nc\nd\ne\nf\n", "a\nb\nc\nd\nE\nf\n"),
              "@@ line 5 of the reviewed census @@\n b\n c\n d\n-e\n+E\n");
    // A line added or dropped shows on one side only.
    EXPECT_EQ(DifferenceExcerpt("a\nb\n", "a\nx\nb\n"),
              "@@ line 2 of the reviewed census @@\n a\n+x\n");
    EXPECT_EQ(DifferenceExcerpt("a\nb\nb\n", "a\nb\n"),
              "@@ line 3 of the reviewed census @@\n a\n b\n-b\n");
}

TEST(CensusFileNameTest, SaysTheLevelsNumberAndName) {
    EXPECT_EQ(CadrithContent::CensusFileName(0), "0-splash.census");
    EXPECT_EQ(CadrithContent::CensusFileName(3), "3-level_Tutorial2.census");
    EXPECT_EQ(CadrithContent::CensusFileName(6), "6-level1.census");
    EXPECT_EQ(CadrithContent::CensusFileName(9), "9-end.census");
}

class LevelCensus : public ::testing::TestWithParam<std::int32_t> {
protected:
    LevelCensus() { OrvaneTest::KeepDisplayAdapter(); }
};

TEST_P(LevelCensus, TheBuiltLevelIsItsReviewedCensus) {
    const std::int32_t index = GetParam();
    const std::filesystem::path file =
        std::filesystem::path(CADRITH_CENSUS_DIR) / CadrithContent::CensusFileName(index);
    ASSERT_TRUE(std::filesystem::exists(file)) << file;
    const std::string reviewed = ReadFile(file);
    const std::string built = CadrithContent::LevelCensus(index);
    ASSERT_FALSE(built.empty());
    EXPECT_TRUE(reviewed == built)
        << file.filename().string() << " differs from the level the factory builds:\n"
        << DifferenceExcerpt(reviewed, built)
        << "A deliberate change: regenerate with cadrith_content --census and review the diff.";
}

// The census a network client must build from a single player's: every
// object alike, but a sprite has neither a collision body nor a rigid body
// there (so the collision engine files no sprite), while tile maps keep
// their collision maps.
std::string WithoutSpriteBodies(const std::string& census) {
    std::string out;
    bool inSprite = false;
    for (const std::string& line : Lines(census)) {
        if (line.rfind("  ", 0) == 0 && line.rfind("    ", 0) != 0)
            inSprite = false; // a new object's heading
        if (line.rfind("    look ", 0) == 0)
            inSprite = true; // only sprites have a look line
        if (inSprite &&
            (line.rfind("    collision type ", 0) == 0 || line.rfind("    physics ", 0) == 0))
            continue;
        std::string kept = line;
        const std::size_t filed = kept.find(" filed ");
        if (inSprite && kept.rfind("    started ", 0) == 0 && filed != std::string::npos)
            kept.erase(filed);
        out += kept + "\n";
    }
    return out;
}

class ClientCensus : public LevelCensus {
protected:
    ~ClientCensus() override { Orvane::ZelNet::SetCreator(nullptr); }
};

TEST_P(ClientCensus, OnANetworkClientOnlyTheSpriteBodiesAreMissing) {
    const std::int32_t index = GetParam();
    const std::string single = CadrithContent::LevelCensus(index);
    Orvane::ZelNet::SetCreator(&CadrithTest::MakeLocalClient);
    const std::string client = CadrithContent::LevelCensus(index);
    ASSERT_FALSE(client.empty());
    const std::string expected = WithoutSpriteBodies(single);
    // The transformation must have found bodies to take away wherever the
    // level has sprites, or the comparison proves nothing.
    if (single.find("    look ") != std::string::npos) {
        EXPECT_NE(expected, single);
    }
    EXPECT_TRUE(client == expected) << DifferenceExcerpt(expected, client);
}

std::string LevelName(const ::testing::TestParamInfo<std::int32_t>& info) {
    std::string name = MyLevelFactory::GetLevelName(info.param);
    std::replace(name.begin(), name.end(), '_', 'X');
    return name;
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, LevelCensus,
                         ::testing::Range(std::int32_t{0}, MyLevelFactory::LevelCount), LevelName);
INSTANTIATE_TEST_SUITE_P(EveryLevel, ClientCensus,
                         ::testing::Range(std::int32_t{0}, MyLevelFactory::LevelCount), LevelName);

} // namespace LevelCensusTest
