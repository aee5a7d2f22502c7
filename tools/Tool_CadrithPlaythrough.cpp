// cadrith_playthrough <folder>: plays the game's scripted run through its ten
// levels on the OpenGL renderer and writes one screenshot per level into
// <folder>, "level_<index>_<name>.png": the frame the script names for it
// (the 120th; the splash's 270th, when its first logo is up) as it stood
// before the swap. Every picture is then read back through the engine's
// image decoder and must not be blank.
//
// cadrith_playthrough --check <folder>: only checks the ten pictures already
// in <folder>.
//
// The run needs the game's resource tree beside this program (the build
// writes it there). Without a display of its own choosing the run is
// headless and silent: SDL's offscreen video driver and OpenAL's null
// driver, unless SDL_VIDEODRIVER or ALSOFT_DRIVERS say otherwise. Exit code
// 0 when all ten pictures are there and not blank, 1 otherwise (with the
// reasons on standard error), 2 for a wrong command line.

#include "tools/Cadrith_CapturingRenderer.h"
#include "tools/Cadrith_Picture.h"
#include "tools/Cadrith_Playthrough.h"

#include "game/Cadrith_StartupSettings.h"
#include "game/generated/Cadrith_MyLevelFactory.h"
#include "pal/PAL_MessageBox.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace CadrithPlaythroughTool {

constexpr std::int32_t LevelCount = MyLevelFactory::LevelCount;

std::string PictureName(std::int32_t level) {
    return "level_" + std::to_string(level) + "_" + MyLevelFactory::GetLevelName(level) + ".png";
}

// Message boxes of the run go to standard error and count as faults: the
// scripted run never asks for one.
int messageBoxes = 0;
int PrintMessageBox(const SDL_MessageBoxData* data, int* buttonId) {
    ++messageBoxes;
    std::fprintf(stderr, "cadrith_playthrough: message box \"%s\": %s\n", data->title,
                 data->message);
    *buttonId = -1;
    return 0;
}

// Whether every picture in folder is there, decodes, has the game window's
// size and is not blank.
bool CheckPictures(const std::filesystem::path& folder) {
    const Engine::ApplicationSettings window = MakeStartupSettings();
    bool ok = true;
    for (std::int32_t level = 0; level < LevelCount; ++level) {
        const std::filesystem::path path = folder / PictureName(level);
        CadrithShots::Picture picture;
        if (!CadrithShots::ReadImage(path.string(), picture)) {
            std::fprintf(stderr, "cadrith_playthrough: %s is missing or cannot be read\n",
                         path.c_str());
            ok = false;
            continue;
        }
        if (picture.width != window.width || picture.height != window.height) {
            std::fprintf(stderr, "cadrith_playthrough: %s is %d x %d, not the window's %d x %d\n",
                         path.c_str(), picture.width, picture.height, window.width, window.height);
            ok = false;
        }
        const CadrithShots::PictureSpread spread = CadrithShots::MeasureSpread(picture);
        const std::string blank = CadrithShots::BlankReason(spread);
        std::printf("%s: %d x %d, %u colours, mean brightness %.1f, deviation %.1f, most common "
                    "colour %.1f%%%s\n",
                    path.filename().c_str(), picture.width, picture.height, spread.distinctColors,
                    spread.meanLuminance, spread.luminanceDeviation, spread.dominantShare * 100.0,
                    blank.empty() ? "" : " - BLANK");
        if (!blank.empty()) {
            std::fprintf(stderr, "cadrith_playthrough: %s is blank: %s\n", path.c_str(),
                         blank.c_str());
            ok = false;
        }
    }
    return ok;
}

// Runs the script, writing each level's first 120th frame into folder.
bool RunAndCapture(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (!std::filesystem::is_directory(folder)) {
        std::fprintf(stderr, "cadrith_playthrough: cannot make the folder %s\n", folder.c_str());
        return false;
    }
    // A picture left by an earlier run must not pass for one of this run.
    for (std::int32_t level = 0; level < LevelCount; ++level)
        std::filesystem::remove(folder / PictureName(level), error);

    // A level visited again keeps the picture of its first visit.
    std::map<std::int32_t, CadrithShots::Picture> pictures;
    CadrithPlay::Options options;
    options.renderer = &CadrithShots::CapturingRenderer::Create;
    options.beforeFrame = [&](std::int32_t levelIndex, int framesInLevel) {
        if (framesInLevel != CadrithPlay::ScreenshotFrame(levelIndex) ||
            pictures.contains(levelIndex))
            return;
        if (CadrithShots::CapturingRenderer* renderer =
                CadrithShots::CapturingRenderer::GetInstance())
            renderer->Arm([&pictures, levelIndex](CadrithShots::Picture&& picture) {
                pictures.try_emplace(levelIndex, std::move(picture));
            });
    };
    options.log = [](const std::string& line) { std::printf("%s\n", line.c_str()); };

    PAL::SetMessageBoxHook(&PrintMessageBox);
    const CadrithPlay::Result result = CadrithPlay::RunMainScript(options);

    bool ok = true;
    if (!result.ok) {
        std::fprintf(stderr, "cadrith_playthrough: the run failed: %s\n", result.failure.c_str());
        ok = false;
    }
    if (messageBoxes != 0) {
        std::fprintf(stderr, "cadrith_playthrough: the run showed %d message box(es)\n",
                     messageBoxes);
        ok = false;
    }
    for (std::int32_t level = 0; level < LevelCount; ++level) {
        const auto found = pictures.find(level);
        if (found == pictures.end()) {
            std::fprintf(stderr,
                         "cadrith_playthrough: no picture of level %d (%s): no visit ran %d "
                         "frames\n",
                         level, MyLevelFactory::GetLevelName(level),
                         CadrithPlay::ScreenshotFrame(level) + 1);
            ok = false;
            continue;
        }
        const std::filesystem::path path = folder / PictureName(level);
        if (!CadrithShots::WritePng(path.string(), found->second)) {
            std::fprintf(stderr, "cadrith_playthrough: cannot write %s\n", path.c_str());
            ok = false;
        }
    }
    return ok;
}

} // namespace CadrithPlaythroughTool

int main(int argc, char** argv) {
    using namespace std::string_view_literals;
    const bool checkOnly = argc == 3 && argv[1] == "--check"sv;
    if (argc != 2 && !checkOnly) {
        std::fprintf(stderr, "usage: cadrith_playthrough <folder>\n"
                             "       cadrith_playthrough --check <folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[checkOnly ? 2 : 1];
    if (checkOnly)
        return CadrithPlaythroughTool::CheckPictures(folder) ? 0 : 1;

    // Headless and silent unless told otherwise: the game switches to full
    // screen on its first frame, which a desktop's display should not see.
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ::setenv("ALSOFT_DRIVERS", "null", 0);
    const bool ran = CadrithPlaythroughTool::RunAndCapture(folder);
    // The pictures written are checked as a reader sees them.
    const bool checked = CadrithPlaythroughTool::CheckPictures(folder);
    return ran && checked ? 0 : 1;
}
