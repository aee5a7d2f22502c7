// cadrith_playthrough <folder>: plays the game's scripted run through its ten
// levels on the OpenGL renderer and writes one screenshot per level into
// <folder>, "level_<index>_<name>.png": the frame the script names for it
// (the 120th; the splash's 270th, when its first logo is up) as it stood
// before the swap. Every picture is then read back through the engine's
// image decoder and must not be blank. During the run, frames are read for
// what a player must see (ScreenChecks below): the main menu whole in its
// normal look, a button under the pointer in its hover look, the level
// page whole, a season change that shows, the character standing on the
// tiles drawn under it, and every sprite in view drawn as a picture.
//
// cadrith_playthrough --check <folder>: only checks the ten pictures already
// in <folder>.
//
// The run needs the game's resource tree beside this program (the build
// writes it there). Without a display of its own choosing the run is
// headless and silent: SDL's offscreen video driver and OpenAL's null
// driver, unless SDL_VIDEODRIVER or ALSOFT_DRIVERS say otherwise. Exit code
// 0 when all ten pictures are there and not blank and every check passed, 1
// otherwise (with the reasons on standard error), 2 for a wrong command line.

#include "tools/Cadrith_CapturingRenderer.h"
#include "tools/Cadrith_Picture.h"
#include "tools/Cadrith_Playthrough.h"
#include "tools/Cadrith_ScreenChecks.h"

#include "game/Cadrith_StartupSettings.h"
#include "framework/Orvane_Level.h"
#include "framework/Orvane_Sprite.h"
#include "game/Cadrith_MenuLevel_Class.h"
#include "game/generated/Cadrith_MyLevelFactory.h"
#include "input/Input_DeviceSource.h"
#include "input/Input_ScriptedDeviceSource.h"
#include "pal/PAL_MessageBox.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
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

// What a player must see, checked on frames of the run as they are
// presented: the main menu's page whole in its normal look, a button under
// the pointer in its hover look, the level page whole, a season change
// changing the pixels of the cell it changes, the character standing on
// the tiles drawn under it, and every sprite in view drawn as a picture.
class ScreenChecks {
public:
    // Frames of the main menu: its main page once the 1 s fade-in is over
    // (the script's keys start at frame 90), the pointer moved over
    // "start", the hover look, the pointer moved back.
    static constexpr int MainPageFrame = 66;
    static constexpr int PointerOverFrame = 70;
    static constexpr int HoverFrame = 76;
    static constexpr int PointerBackFrame = 80;

    void BeforeFrame(std::int32_t levelIndex, int framesInLevel) {
        CadrithShots::CapturingRenderer* renderer = CadrithShots::CapturingRenderer::GetInstance();
        if (renderer == nullptr)
            return;
        if (levelIndex >= FirstPlayLevel && levelIndex <= LastPlayLevel &&
            framesInLevel % FloorCheckInterval == 0 && !floorFaultLevels.contains(levelIndex)) {
            // Wherever the run takes the character (its start, its walk,
            // the level's end), it stands on what is drawn; one fault a
            // level is enough to say so.
            const std::string where = MyLevelFactory::GetLevelName(levelIndex);
            renderer->Arm([this, levelIndex, where](CadrithShots::Picture&& picture) {
                const std::vector<std::string> found = CadrithShots::CheckCharacterOnFloor(picture);
                if (!found.empty())
                    floorFaultLevels.insert(levelIndex);
                Take(where, found);
            });
        }
        if (levelIndex != LevelMenu || mainPageChecked)
            return;
        if (framesInLevel == MainPageFrame)
            renderer->Arm([this](CadrithShots::Picture&& picture) {
                Expect("main menu", Page() == "MAIN", "the main page is not up");
                Take("main menu", CadrithShots::CheckSpritesShown(picture, {"menu"}, 0));
                Take("main menu", CadrithShots::CheckSpritesShown(picture, MainButtons, 0));
            });
        if (framesInLevel == PointerOverFrame)
            MovePointerOver("start");
        if (framesInLevel == HoverFrame)
            renderer->Arm([this](CadrithShots::Picture&& picture) {
                Take("main menu, pointer over \"start\"",
                     CadrithShots::CheckSpritesShown(picture, {"start"}, 1));
            });
        if (framesInLevel == PointerBackFrame) {
            MovePointerBack();
            mainPageChecked = true;
        }
    }

    // A play level's picture, as the tool writes it.
    void LevelPicture(std::int32_t levelIndex, const CadrithShots::Picture& picture) {
        const std::string where = MyLevelFactory::GetLevelName(levelIndex);
        if (levelIndex == LevelMenu) {
            // The script has opened the level page by now.
            menuChecked = true;
            Expect("level page", Page() == "START", "the level page is not up");
            Take("level page", CadrithShots::CheckSpritesShown(picture, {"menu"}, 1));
            Take("level page", CadrithShots::CheckSpritesShown(picture, LevelButtons, -1));
        }
        if (levelIndex != 0)
            Take(where, CadrithShots::CheckSpritesLegible(picture));
    }

    void SeasonChange(bool after, float x, float y) {
        CadrithShots::CapturingRenderer* renderer = CadrithShots::CapturingRenderer::GetInstance();
        if (renderer == nullptr)
            return;
        renderer->Arm([this, after, x, y](CadrithShots::Picture&& picture) {
            if (!after) {
                beforeSeason = std::move(picture);
                return;
            }
            ++seasonChanges;
            const Orvane::Level* level = GetGame() != nullptr ? GetGame()->GetCurrentLevel() : nullptr;
            const std::string where = level != nullptr ? level->GetName().c_str() : "?";
            char cell[64];
            std::snprintf(cell, sizeof cell, "the selection around (%.0f, %.0f) from the middle",
                          x, y);
            // The drag covers a few cells around the one aimed at: half a
            // cell must change. The script aims at the seasonal cell nearest
            // the middle, which may lie behind another map (level3's water
            // behind its ground), so one season change of the run that
            // shows is enough; the others are reported.
            const std::vector<std::string> unseen = CadrithShots::CheckAreaChanged(
                beforeSeason, picture, x, y, SelectionSide, CellPixels / 2, cell);
            if (unseen.empty())
                ++seasonChangesSeen;
            for (const std::string& line : unseen)
                seasonChangesUnseen.push_back(where + ", season change: " + line);
            if (std::getenv("CADRITH_SHOTS_KEEP") != nullptr) {
                CadrithShots::WritePng(where + "_before.png", beforeSeason);
                CadrithShots::WritePng(where + "_after.png", picture);
            }
        });
    }

    // Every check ran and found nothing; the faults on standard error.
    bool Report() {
        Expect("main menu", mainPageChecked, "the run never showed the main page");
        Expect("level page", menuChecked, "the run never showed the level page");
        Expect("season change", seasonChanges > 0, "the run changed no season");
        for (const std::string& line : seasonChangesUnseen)
            std::printf("%s\n", line.c_str());
        if (seasonChanges > 0 && seasonChangesSeen == 0)
            faults.insert(faults.end(), seasonChangesUnseen.begin(), seasonChangesUnseen.end());
        for (const std::string& fault : faults)
            std::fprintf(stderr, "cadrith_playthrough: %s\n", fault.c_str());
        return faults.empty();
    }

private:
    static constexpr std::int32_t LevelMenu = 1;
    static constexpr std::int32_t FirstPlayLevel = 2;
    static constexpr std::int32_t LastPlayLevel = 8;
    static constexpr int FloorCheckInterval = 10;
    static constexpr int SelectionSide = 128;
    static constexpr int CellPixels = 32 * 32;
    inline static const std::vector<std::string> MainButtons = {"start", "options", "credits",
                                                                "exit"};
    inline static const std::vector<std::string> LevelButtons = {"tutorial", "one", "two",
                                                                 "three", "back"};

    static std::string Page() {
        const auto* menu = dynamic_cast<const MenuLevel_Class*>(
            GetGame() != nullptr ? GetGame()->GetCurrentLevel() : nullptr);
        return menu != nullptr ? menu->GetPage().c_str() : "";
    }

    void Take(const std::string& where, const std::vector<std::string>& found) {
        for (const std::string& fault : found)
            faults.push_back(where + ": " + fault);
    }
    void Expect(const std::string& where, bool holds, const std::string& fault) {
        if (!holds)
            faults.push_back(where + ": " + fault);
    }

    // The scripted pointer, as the playthrough's own mouse moves it.
    static Input::ScriptedDeviceSource* Pointer() {
        return dynamic_cast<Input::ScriptedDeviceSource*>(&Input::GetDeviceSource());
    }
    void MovePointerOver(const char* name) {
        Input::ScriptedDeviceSource* pointer = Pointer();
        const Orvane::Sprite* sprite = FindSpriteByName(name);
        if (pointer == nullptr || sprite == nullptr) {
            faults.push_back(std::string("main menu: no pointer or no \"") + name + "\"");
            return;
        }
        pointerX = pointer->cursorX;
        pointerY = pointer->cursorY;
        const Input::ClientArea& area = pointer->clientArea;
        pointer->cursorX = area.x + area.width / 2 + static_cast<int>(sprite->GetPosition().x);
        pointer->cursorY = area.y + area.height / 2 - static_cast<int>(sprite->GetPosition().y);
    }
    void MovePointerBack() {
        if (Input::ScriptedDeviceSource* pointer = Pointer()) {
            pointer->cursorX = pointerX;
            pointer->cursorY = pointerY;
        }
    }

    std::set<std::int32_t> floorFaultLevels;
    bool mainPageChecked = false;
    bool menuChecked = false;
    int seasonChanges = 0;
    int seasonChangesSeen = 0;
    std::vector<std::string> seasonChangesUnseen;
    int pointerX = 0;
    int pointerY = 0;
    CadrithShots::Picture beforeSeason;
    std::vector<std::string> faults;
};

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
    ScreenChecks checks;
    options.beforeFrame = [&](std::int32_t levelIndex, int framesInLevel) {
        checks.BeforeFrame(levelIndex, framesInLevel);
        if (framesInLevel != CadrithPlay::ScreenshotFrame(levelIndex) ||
            pictures.contains(levelIndex))
            return;
        if (CadrithShots::CapturingRenderer* renderer =
                CadrithShots::CapturingRenderer::GetInstance())
            renderer->Arm([&pictures, &checks, levelIndex](CadrithShots::Picture&& picture) {
                checks.LevelPicture(levelIndex, picture);
                pictures.try_emplace(levelIndex, std::move(picture));
            });
    };
    options.seasonChange = [&checks](bool after, float x, float y) {
        checks.SeasonChange(after, x, y);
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
    if (!checks.Report())
        ok = false;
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
