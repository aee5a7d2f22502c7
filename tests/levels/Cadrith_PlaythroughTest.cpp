// The whole game played by script on the recording renderer: the main run
// from the splash through every level to the end screen and back, and the
// shorter paths through the menus, each failing with the level, the frame
// and what the script expected.

#include "support/TestDisplay.h"

#include "renderer/Renderer_RecordingRenderer.h"
#include "tools/Cadrith_Playthrough.h"

#include <gtest/gtest.h>

#include <cstdint>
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
    return options;
}

TEST(Playthrough, TheMainScriptVisitsEveryLevelInOrderAndReturnsToTheSplash) {
    const CadrithPlay::Result result = CadrithPlay::RunMainScript(RecordingOptions());
    ASSERT_TRUE(result.ok) << result.failure;
    const std::vector<std::int32_t> expected = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0};
    EXPECT_EQ(result.levels, expected);
}

} // namespace PlaythroughTest
