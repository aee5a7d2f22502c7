// The whole game played by script on the recording renderer: the main run
// from the splash through every level to the end screen and back, and the
// shorter paths through the menus. A failing run says the level, the frame
// and what the script expected.

#include "support/TestDisplay.h"

#include "game/Cadrith_MyGame.h"
#include "renderer/Renderer_RecordingRenderer.h"
#include "tools/Cadrith_Playthrough.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

namespace PlaythroughTest {

Core::Ref<Renderer::IRenderer> MakeRecordingRenderer(const Renderer::RendererSettings& settings) {
    return Renderer::RecordingRenderer::Create(settings);
}

CadrithPlay::Options RecordingOptions() {
    OrvaneTest::KeepDisplayAdapter();
    OrvaneTest::InstallPrintingMessageBox();
    CadrithPlay::Options options;
    options.renderer = &MakeRecordingRenderer;
    options.log = [](const std::string& line) { std::printf("  %s\n", line.c_str()); };
    return options;
}

TEST(Playthrough, TheMainScriptVisitsEveryLevelInOrderAndReturnsToTheSplash) {
    std::vector<std::pair<std::int32_t, int>> calls;
    CadrithPlay::Options options = RecordingOptions();
    options.beforeFrame = [&calls](std::int32_t level, int frame) { calls.emplace_back(level, frame); };
    const CadrithPlay::Result result = CadrithPlay::RunMainScript(options);
    ASSERT_TRUE(result.ok) << result.failure;
    const std::vector<std::int32_t> expected = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0};
    EXPECT_EQ(result.levels, expected);
    EXPECT_FALSE(result.loopEnded);

    // Every level but the last visit ran past the frame a picture takes.
    ASSERT_EQ(result.framesInLevel.size(), expected.size());
    for (std::size_t i = 0; i + 1 < expected.size(); ++i)
        EXPECT_GT(result.framesInLevel[i], CadrithPlay::ScreenshotFrame(expected[i])) << "visit " << i;
    // The play levels ran their scripted play, then the level end's 1.0 s.
    for (std::size_t i = 2; i <= 8; ++i)
        EXPECT_GE(result.framesInLevel[i], CadrithPlay::PlayFramesPerLevel + 60) << "visit " << i;
    // The hook saw each frame once, counted from 0 in each visit.
    ASSERT_EQ(calls.size(), static_cast<std::size_t>(result.frames));
    std::size_t visit = 0;
    for (std::size_t i = 0; i < calls.size(); ++i) {
        if (i > 0 && calls[i].second == 0)
            ++visit;
        ASSERT_LT(visit, expected.size());
        EXPECT_EQ(calls[i].first, expected[visit]) << "frame " << i;
        if (i > 0 && calls[i].second != 0) {
            EXPECT_EQ(calls[i].second, calls[i - 1].second + 1) << "frame " << i;
        }
    }
    EXPECT_EQ(visit + 1, expected.size());
}

// A run that goes wrong stops there and says where: here the game is sent
// to another level behind the script's back.
TEST(Playthrough, AFailureNamesTheLevelTheFrameAndWhatHappened) {
    CadrithPlay::Options options = RecordingOptions();
    options.beforeFrame = [](std::int32_t level, int frame) {
        if (level == 2 && frame == 100)
            GetGame()->GoToLevel(5);
    };
    const CadrithPlay::Result result = CadrithPlay::RunMainScript(options);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.failure, "level 2, after 101 frames: the game went to level 5 unasked");
    EXPECT_EQ(result.levels, (std::vector<std::int32_t>{0, 1, 2}));
}

struct PathCase {
    CadrithPlay::Path path;
    std::vector<std::int32_t> levels;
    bool loopEnded = false;
};

void PrintTo(const PathCase& c, std::ostream* out) {
    *out << CadrithPlay::PathName(c.path);
}

class PlaythroughPath : public ::testing::TestWithParam<PathCase> {};

TEST_P(PlaythroughPath, ArrivesWhereTheMenusLead) {
    const PathCase& c = GetParam();
    const CadrithPlay::Result result = CadrithPlay::RunPath(c.path, RecordingOptions());
    ASSERT_TRUE(result.ok) << CadrithPlay::PathName(c.path) << ": " << result.failure;
    EXPECT_EQ(result.levels, c.levels) << CadrithPlay::PathName(c.path);
    EXPECT_EQ(result.loopEnded, c.loopEnded) << CadrithPlay::PathName(c.path);
}

INSTANTIATE_TEST_SUITE_P(
    Menus, PlaythroughPath,
    ::testing::Values(PathCase{.path = CadrithPlay::Path::MenuOne, .levels = {0, 1, 6}},
                      PathCase{.path = CadrithPlay::Path::MenuTwo, .levels = {0, 1, 7}},
                      PathCase{.path = CadrithPlay::Path::MenuThree, .levels = {0, 1, 8}},
                      PathCase{.path = CadrithPlay::Path::ExitToMain, .levels = {0, 1, 2, 1}},
                      PathCase{.path = CadrithPlay::Path::RestartLevel, .levels = {0, 1, 2, 2}},
                      PathCase{.path = CadrithPlay::Path::QuitChord,
                               .levels = {0, 1, 2},
                               .loopEnded = true}),
    [](const ::testing::TestParamInfo<PathCase>& info) {
        std::string name;
        for (const char* p = CadrithPlay::PathName(info.param.path); *p != '\0'; ++p)
            if (std::isalnum(static_cast<unsigned char>(*p)))
                name += *p;
        return name;
    });

} // namespace PlaythroughTest
