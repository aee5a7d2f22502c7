// The real cadrith program on a player's desktop: an X screen of 1280 x 1024
// (Xvfb: no 800 x 600 mode, as on most desktops, remote ones and virtual
// machines), bare or under the window manager that
// CADRITH_DESKTOP_WINDOW_MANAGER names (openbox), driven through the X test
// extension as a player's mouse and keys drive it, and judged by what the
// screen shows. Each test starts the program afresh, with the generated
// content beside it, and clicks the splash away. The entry BareWide runs
// the cursor's cases that the side of the black bars and the window's
// distance from the pointer matter to on a bare 1920 x 1080 screen.
//
// CTest runs this program under an X server of its own (xvfb-run); outside
// one every test fails. The pointer and the screen are the X server's, so
// the tests wait on what the screen shows, with generous time-outs, rather
// than for fixed times: the program may be slow (sanitizers, a busy
// machine) but never wrong.

#include "XDesktop.h"

#include "game/generated/Cadrith_SpriteRow.h"
#include "tools/Cadrith_ContentWriter.h"
#include "tools/Cadrith_Picture.h"
#include "tools/Cadrith_SheetArt.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using CadrithArt::ButtonFill;
using CadrithArt::ButtonLook;

// How long the program may take to show what a step asks for: minutes
// under the sanitizers on two busy cores, a second or two otherwise.
constexpr double StartSeconds = 120.0;
constexpr double ReactSeconds = 30.0;

// The game's picture: 800 x 600 pixels, whatever the screen shows it at.
constexpr int PictureWidth = 800;
constexpr int PictureHeight = 600;

void Pause(int milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// Polls condition until it holds or seconds have passed; true when it held.
template <typename Condition>
bool WaitFor(double seconds, Condition condition) {
    const Clock::time_point end = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                     std::chrono::duration<double>(seconds));
    while (true) {
        if (condition())
            return true;
        if (Clock::now() >= end)
            return false;
        Pause(50);
    }
}

using CadrithTest::Point;
using CadrithTest::Rect;
using CadrithTest::Rgb;
using CadrithTest::WindowId;
using Desktop = CadrithTest::XDesktop;

bool IsBlack(const Rgb& pixel) {
    return pixel.r < 24 && pixel.g < 24 && pixel.b < 24;
}

bool IsNear(const Rgb& pixel, const CadrithPaint::Colour& colour, int tolerance) {
    return std::abs(pixel.r - colour.r) <= tolerance && std::abs(pixel.g - colour.g) <= tolerance &&
           std::abs(pixel.b - colour.b) <= tolerance;
}

// --- Processes of our own

class Process {
public:
    Process() = default;
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;
    ~Process() { Stop(SIGKILL, 5.0); }

    // errorFile, when given, takes the program's standard error.
    bool Start(const std::string& program, const std::vector<std::string>& extraEnvironment,
               const std::string& errorFile = {}) {
        std::vector<std::string> environment = extraEnvironment;
        for (char** variable = environ; *variable != nullptr; ++variable)
            environment.emplace_back(*variable);
        std::vector<char*> envp;
        for (std::string& variable : environment)
            envp.push_back(variable.data());
        envp.push_back(nullptr);
        std::string name = program;
        char* argv[] = {name.data(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (!errorFile.empty())
            posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorFile.c_str(),
                                             O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const bool spawned =
            posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data()) == 0;
        posix_spawn_file_actions_destroy(&actions);
        return spawned;
    }
    // How the process ended, for a message: "running" (with the main
    // thread's state and the kernel function it waits in), "ended with exit
    // status N", "killed by signal N".
    std::string Describe() {
        if (IsRunning()) {
            std::string state;
            std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
            std::getline(stat, state);
            const std::size_t close = state.rfind(')');
            std::string wchan;
            std::ifstream("/proc/" + std::to_string(pid) + "/wchan") >> wchan;
            return "running (main thread " +
                   (close != std::string::npos && close + 2 < state.size()
                        ? std::string(1, state[close + 2])
                        : std::string("?")) +
                   (wchan.empty() || wchan == "0" ? std::string() : ", waiting in " + wchan) + ")";
        }
        if (exitStatus == -1)
            return "killed by the test";
        if (WIFEXITED(exitStatus))
            return "ended with exit status " + std::to_string(WEXITSTATUS(exitStatus));
        if (WIFSIGNALED(exitStatus))
            return "killed by signal " + std::to_string(WTERMSIG(exitStatus));
        return "wait status " + std::to_string(exitStatus);
    }
    bool IsRunning() {
        if (pid <= 0)
            return false;
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            exitStatus = status;
            pid = 0;
            return false;
        }
        return true;
    }
    // Sends signal and waits for the end; a process that outlasts seconds
    // is killed. The wait status, or -1 when it had to be killed.
    // beforeKilling runs, with the process still there, when it has to be
    // killed.
    int Stop(int signal, double seconds, const std::function<void()>& beforeKilling = {}) {
        if (!IsRunning())
            return exitStatus;
        kill(pid, signal);
        if (WaitFor(seconds, [&] { return !IsRunning(); }))
            return exitStatus;
        if (beforeKilling)
            beforeKilling();
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        pid = 0;
        exitStatus = -1;
        return exitStatus;
    }

private:
    pid_t pid = 0;
    int exitStatus = -1;
};

// The window manager the entry asks for, for the whole run.
class WindowManagerEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        const char* name = std::getenv("CADRITH_DESKTOP_WINDOW_MANAGER");
        if (name == nullptr || *name == '\0' || !Desktop::Get().IsOpen())
            return;
        // A name with a slash is a path (a wrapper around a manager, say).
        const std::string path =
            std::strchr(name, '/') != nullptr ? name : std::string("/usr/bin/") + name;
        ASSERT_TRUE(manager.Start(path, {})) << "cannot start " << path;
        ASSERT_TRUE(WaitFor(StartSeconds, [] { return Desktop::Get().HasWindowManager(); }))
            << name << " did not take the screen";
        // Claiming the screen is not being ready: a game started before the
        // manager takes windows may have its window dropped.
        ASSERT_TRUE(Desktop::Get().WindowManagerTakesWindows(StartSeconds))
            << name << " took the screen but never framed a window";
    }
    void TearDown() override { manager.Stop(SIGTERM, 10.0); }

private:
    Process manager;
};

[[maybe_unused]] ::testing::Environment* const windowManager =
    ::testing::AddGlobalTestEnvironment(new WindowManagerEnvironment);

// --- Where the game's things show

// Where the picture shows on a screen of width x height in full screen: as
// large as fits with its aspect kept, centred.
Rect FullScreenPicture(int width, int height) {
    const double scale = std::min(static_cast<double>(width) / PictureWidth,
                                  static_cast<double>(height) / PictureHeight);
    const int shownWidth = static_cast<int>(std::lround(PictureWidth * scale));
    const int shownHeight = static_cast<int>(std::lround(PictureHeight * scale));
    return {(width - shownWidth) / 2, (height - shownHeight) / 2, shownWidth, shownHeight};
}

// The screen pixel that shows picture pixel p (y down) when the picture
// shows in rect.
Point OnScreen(const Rect& picture, Point p) {
    const double scaleX = static_cast<double>(picture.width) / PictureWidth;
    const double scaleY = static_cast<double>(picture.height) / PictureHeight;
    return {picture.x + static_cast<int>((p.x + 0.5) * scaleX),
            picture.y + static_cast<int>((p.y + 0.5) * scaleY)};
}

// The picture pixel (y down) at the centre of the main menu's sprite named
// name: the menu's camera stands at the origin, so world (x, y) shows at
// (400 + x, 299 - y).
Point MenuPoint(const char* name) {
    for (const LevelContent::SpriteRow& row : LevelContent::Level1_LevelMenu_WorldSprites.rows)
        if (std::strcmp(row.name, name) == 0)
            return {PictureWidth / 2 + static_cast<int>(row.position.x),
                    PictureHeight / 2 - 1 - static_cast<int>(row.position.y)};
    ADD_FAILURE() << "the main menu has no " << name;
    return {};
}

// Whether the button whose centre shows at screen point centre has look:
// its fill colour on a good part of a box around the centre, the words
// left aside.
bool ButtonLooks(const Desktop::Shot& shot, Point centre, double scale, ButtonLook look) {
    const int halfWidth = static_cast<int>(36 * scale);
    const int halfHeight = static_cast<int>(12 * scale);
    int matching = 0;
    int all = 0;
    for (int y = centre.y - halfHeight; y <= centre.y + halfHeight; ++y)
        for (int x = centre.x - halfWidth; x <= centre.x + halfWidth; ++x) {
            ++all;
            if (IsNear(shot.At({x, y}), ButtonFill(look), 24))
                ++matching;
        }
    return matching * 3 >= all;
}

// Share of pixels in row y of shot that are not black.
double LitShare(const Desktop::Shot& shot, int y) {
    int lit = 0;
    for (int x = shot.Area().x; x < shot.Area().x + shot.Area().width; ++x)
        if (!IsBlack(shot.At({x, y})))
            ++lit;
    return static_cast<double>(lit) / std::max(shot.Area().width, 1);
}

// Pixels of rect that differ clearly between two shots.
int Differences(const Desktop::Shot& a, const Desktop::Shot& b, const Rect& rect) {
    int count = 0;
    for (int y = rect.y; y < rect.y + rect.height; ++y)
        for (int x = rect.x; x < rect.x + rect.width; ++x) {
            const Rgb p = a.At({x, y});
            const Rgb q = b.At({x, y});
            if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 48)
                ++count;
        }
    return count;
}

// The picture pixel (y down) at the centre of the sprite named name of the
// HUD of level (the pause menu): HUD (0, 0) is the picture's middle, y up.
Point HudPoint(int level, const char* name) {
    for (const LevelContent::SpriteRow& row :
         LevelContent::SpriteRows(level, LevelContent::LayerGroup::Hud).rows)
        if (std::strcmp(row.name, name) == 0)
            return {PictureWidth / 2 + static_cast<int>(row.position.x),
                    PictureHeight / 2 - 1 - static_cast<int>(row.position.y)};
    ADD_FAILURE() << "level " << level << " has no " << name << " in its HUD";
    return {};
}

// --- The cursor as the stand-in content paints it
//
// The world's cursor "mouse" and its four season icons share one 32 x 32
// frame with the pointer's tip at its top-left corner: what a player should
// see there is each picture's own part of that frame, none hidden by
// another.

// A texel of a cursor picture: its place in the frame (x right, y down from
// the tip) and its colour.
struct Texel {
    int u = 0;
    int v = 0;
    CadrithPaint::Colour colour;
};

// The texels of frame of the sheet file that a scaled picture shows
// unblended: opaque, with eight neighbours of the same colour.
std::vector<Texel> InnerTexels(const char* file, int frame) {
    static const CadrithContent::ContentPlan plan = CadrithContent::PlanContent();
    std::vector<Texel> texels;
    const auto sheet = plan.sheets.find(file);
    if (sheet == plan.sheets.end()) {
        ADD_FAILURE() << "no sheet " << file;
        return texels;
    }
    const CadrithPaint::Canvas canvas = CadrithArt::PaintFrame(sheet->second, frame);
    for (int v = 1; v + 1 < canvas.height; ++v)
        for (int u = 1; u + 1 < canvas.width; ++u) {
            const CadrithPaint::Colour colour = canvas.Get(u, v);
            bool inner = colour.a == 255;
            for (int dv = -1; dv <= 1 && inner; ++dv)
                for (int du = -1; du <= 1 && inner; ++du)
                    inner = canvas.Get(u + du, v + dv) == colour;
            if (inner)
                texels.push_back({u, v, colour});
        }
    return texels;
}

constexpr const char* CursorSheet = "base.png";
// Spring, summer, autumn, winter: frame 0 unlit, 1 lit.
constexpr const char* IconSheets[4] = {"spring.png", "summer.png", "autumn.png", "winter.png"};
constexpr const char* SeasonNames[4] = {"spring", "summer", "autumn", "winter"};
using SeasonFlags = std::array<bool, 4>;

// Where the cursor's frame shows on the screen: the screen pixel of its
// top-left corner and the picture's scale.
struct CursorPlace {
    double x = 0.0;
    double y = 0.0;
    double scale = 1.0;
};

// The share of texels that shot shows in their own colour.
double ShownShare(const Desktop::Shot& shot, const CursorPlace& place,
                  const std::vector<Texel>& texels) {
    int shown = 0;
    for (const Texel& texel : texels) {
        const Point at{static_cast<int>(std::floor(place.x + (texel.u + 0.5) * place.scale)),
                       static_cast<int>(std::floor(place.y + (texel.v + 0.5) * place.scale))};
        const Rgb pixel = shot.At(at);
        if (std::abs(pixel.r - texel.colour.r) + std::abs(pixel.g - texel.colour.g) +
                std::abs(pixel.b - texel.colour.b) <=
            60)
            ++shown;
    }
    return texels.empty() ? 0.0 : static_cast<double>(shown) / static_cast<double>(texels.size());
}

// What the cursor at a pointer shows: how much of its arrow, and how much
// of each icon's lit and unlit picture.
struct CursorSeen {
    double arrow = 0.0;
    std::array<double, 4> lit{};
    std::array<double, 4> unlit{};
    CursorPlace place; // where the arrow shows best

    // The arrow whole and each icon apart, lit exactly where wanted.
    bool Shows(const SeasonFlags& wanted) const {
        bool ok = arrow >= 0.9;
        for (int season = 0; season < 4; ++season)
            ok = ok && (wanted[season] ? lit[season] >= 0.85
                                       : unlit[season] >= 0.85 && lit[season] <= 0.3);
        return ok;
    }
    std::string Describe() const {
        std::string text = "arrow " + std::to_string(static_cast<int>(arrow * 100)) + "% shown";
        for (int season = 0; season < 4; ++season)
            text += std::string(", ") + SeasonNames[season] + " lit " +
                    std::to_string(static_cast<int>(lit[season] * 100)) + "% unlit " +
                    std::to_string(static_cast<int>(unlit[season] * 100)) + "%";
        return text;
    }
};

// The largest share of texels that shot shows of a picture of the cursor
// at the pointer on a picture shown in rect: the pointer's picture pixel
// is the world mouse, where the cursor's tip stands give or take a pixel
// (the picture's rows count upward, and a sprite stands where the camera
// puts it), so each place a pixel around it is tried.
double BestShare(const Desktop::Shot& shot, const Rect& picture, Point pointer,
                 const std::vector<Texel>& texels, CursorPlace* best = nullptr) {
    const double scale = static_cast<double>(picture.width) / PictureWidth;
    const int column = static_cast<int>(std::floor((pointer.x - picture.x) / scale));
    const int row = static_cast<int>(std::floor((pointer.y - picture.y) / scale));
    double bestShare = -1.0;
    for (int dy = -1; dy <= 2; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const CursorPlace place{picture.x + (column + dx) * scale,
                                    picture.y + (row + dy) * scale, scale};
            const double share = ShownShare(shot, place, texels);
            if (share > bestShare) {
                bestShare = share;
                if (best != nullptr)
                    *best = place;
            }
        }
    return bestShare;
}

CursorSeen SeeCursor(const Desktop::Shot& shot, const Rect& picture, Point pointer) {
    CursorSeen seen;
    seen.arrow = BestShare(shot, picture, pointer, InnerTexels(CursorSheet, 0), &seen.place);
    for (int season = 0; season < 4; ++season) {
        seen.lit[season] = BestShare(shot, picture, pointer, InnerTexels(IconSheets[season], 1));
        seen.unlit[season] = BestShare(shot, picture, pointer, InnerTexels(IconSheets[season], 0));
    }
    return seen;
}

// The parts of the cursor's frame at place that hold the icons and not the
// arrow: its right third and its bottom third, a pixel clear of the arrow's
// corner.
std::array<Rect, 2> IconArea(const CursorPlace& place) {
    const auto pixels = [&](double texels) {
        return static_cast<int>(std::lround(texels * place.scale));
    };
    const int x = static_cast<int>(std::lround(place.x));
    const int y = static_cast<int>(std::lround(place.y));
    return {Rect{x + pixels(23), y, pixels(10), pixels(33)},
            Rect{x + pixels(12), y + pixels(23), pixels(11), pixels(10)}};
}

// The crown of a tree in spring, as the tile art paints it: leaves in
// shades of a yellowish green (blended where the picture is scaled), some
// blossom in pink. The hills behind are a greyer green, the grass too
// small to fill a patch.
bool IsSpringCrown(const Rgb& pixel) {
    const bool leaf = pixel.g - pixel.b >= 60 && pixel.g - pixel.r >= 25;
    const bool blossom = pixel.r >= 200 && pixel.b >= 150 && pixel.g < pixel.r;
    return leaf || blossom;
}

// The free look's four yellow arrows, somewhere on the screen.
bool ShowsFreeLookArrows(const Desktop::Shot& shot) {
    int yellow = 0;
    for (int y = shot.Area().y; y < shot.Area().y + shot.Area().height; y += 2)
        for (int x = shot.Area().x; x < shot.Area().x + shot.Area().width; x += 2) {
            const Rgb pixel = shot.At({x, y});
            if (IsNear(pixel, {236, 210, 82, 255}, 20) && ++yellow >= 400)
                return true;
        }
    return false;
}

// A screen point well inside a spring tree's crown, away from the
// picture's edges (where the free look's arrows stand), if the shot shows
// one.
std::optional<Point> FindSpringCrown(const Desktop::Shot& shot, const Rect& picture) {
    const int half = picture.width / 20;
    std::optional<Point> best;
    int bestCount = 0;
    for (int y = picture.y + picture.height / 5; y < picture.y + picture.height * 4 / 5;
         y += half / 2)
        for (int x = picture.x + picture.width / 5; x < picture.x + picture.width * 4 / 5;
             x += half / 2) {
            int count = 0;
            int all = 0;
            for (int v = y - half; v <= y + half; v += 2)
                for (int u = x - half; u <= x + half; u += 2) {
                    ++all;
                    count += IsSpringCrown(shot.At({u, v})) ? 1 : 0;
                }
            if (count * 100 >= all * 95 && count > bestCount) {
                bestCount = count;
                best = Point{x, y};
            }
        }
    return best;
}

// --- The fixture: the game started and at its main menu

class CadrithOnTheDesktop : public ::testing::Test {
protected:
    static constexpr const char* Title = "Cadrith";

    void SetUp() override {
        Desktop& desktop = Desktop::Get();
        ASSERT_TRUE(desktop.IsOpen()) << "needs an X server with the test extension (DISPLAY)";
        // The program runs from a folder of its own for each desktop (the
        // entries may run at once), beside the content written next to the
        // test.
        const std::filesystem::path content =
            std::filesystem::canonical("/proc/self/exe").parent_path() / "Resources";
        ASSERT_TRUE(std::filesystem::exists(content)) << "no content beside the test";
        const char* manager = std::getenv("CADRITH_DESKTOP_WINDOW_MANAGER");
        const std::filesystem::path folder =
            content.parent_path() /
            ("game_" +
             (manager != nullptr && *manager != '\0'
                  ? std::filesystem::path(manager).filename().string()
                  : std::string("bare")) +
             (desktop.Width() == 1280 && desktop.Height() == 1024
                  ? ""
                  : "_" + std::to_string(desktop.Width()) + "x" + std::to_string(desktop.Height())));
        std::error_code error;
        std::filesystem::create_directories(folder / "Saves", error);
        if (!std::filesystem::exists(folder / "Resources"))
            std::filesystem::create_directory_symlink(content, folder / "Resources", error);
        ASSERT_FALSE(error) << folder << ": " << error.message();
        program = folder / "cadrith";
        // CADRITH_DESKTOP_PROGRAM names another build of the game (runs of
        // many copies of this test beside a build in progress).
        const char* chosen = std::getenv("CADRITH_DESKTOP_PROGRAM");
        const std::string source = chosen != nullptr && *chosen != '\0' ? chosen : CADRITH_PROGRAM;
        std::filesystem::copy_file(source, program,
                                   std::filesystem::copy_options::overwrite_existing, error);
        ASSERT_FALSE(error) << "cannot copy " << source << ": " << error.message();
        // What a failure leaves for a reader, named after the test, beside
        // the program; a passing test's files are removed again.
        const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        evidence = folder / test;
        for (const char* ending : {".stderr.txt", ".screen.png", ".windows.txt", ".x.txt"})
            std::filesystem::remove(EvidenceFile(ending), error);
        // The pointer rests away from where the game will stand.
        desktop.MovePointer({5, 5});
        // What passes through the X server from the game's start on.
        recording.emplace();
        started = game.Start(program.string(), {"ALSOFT_DRIVERS=null", "SDL_VIDEODRIVER=x11"},
                             EvidenceFile(".stderr.txt"));
        ASSERT_TRUE(started) << "cannot start " << program;
        // A game that ended has no window to wait for.
        bool shown = false;
        WaitFor(StartSeconds, [&] {
            window = desktop.FindWindow(Title);
            if (window != 0)
                recording->Watch(window);
            const auto placement = desktop.PlacementOf(window);
            shown = placement && placement->viewable;
            return shown || !game.IsRunning();
        });
        ASSERT_TRUE(shown) << "the game's window never showed (the game is " << game.Describe()
                           << ")" << KeepEvidence();
        // Clicks on the tree skip the splash; the main menu is up when its
        // buttons show anywhere on the screen.
        const Point tree{100, 100};
        ASSERT_TRUE(WaitFor(StartSeconds, [&] {
            if (!game.IsRunning())
                return false;
            const Rect screen{0, 0, desktop.Width(), desktop.Height()};
            desktop.MovePointer(OnScreen(FullScreenPicture(screen.width, screen.height), tree));
            desktop.Click();
            Pause(300);
            return ShowsAnywhere(desktop.GrabScreen(), ButtonFill(ButtonLook::Normal), 5000);
        })) << "the main menu never showed (the game is " << game.Describe() << ")"
            << KeepEvidence();
    }

    void TearDown() override {
        if (!started)
            return;
        // A case that failed after the start keeps what the screen showed
        // then; the failure itself said what it looked for.
        if (HasFailure() && !evidenceKept)
            ADD_FAILURE() << "the case failed with the game " << game.Describe() << KeepEvidence();
        // The quit message ends the game cleanly; one that outlasts it is
        // looked at before it is killed.
        std::string stuck;
        const int status = game.Stop(SIGINT, 30.0, [&] {
            stuck = "; 30 s after the quit message the game was " + game.Describe() + KeepEvidence();
        });
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "the game " << game.Describe() << " after the quit message" << stuck
            << "\n  its standard error: " << EvidenceFile(".stderr.txt");
        if (!HasFailure())
            for (const char* ending : {".stderr.txt", ".screen.png", ".windows.txt", ".x.txt"}) {
                std::error_code ignored;
                std::filesystem::remove(EvidenceFile(ending), ignored);
            }
    }

    std::string EvidenceFile(const char* ending) const { return evidence.string() + ending; }

    // Writes what the screen shows and what the X server holds of the
    // windows beside the game's standard error, and names the three files
    // with the game window's line, for a failure message.
    std::string KeepEvidence() {
        evidenceKept = true;
        Desktop& desktop = Desktop::Get();
        const Desktop::Shot shot = desktop.GrabScreen();
        CadrithShots::Picture picture;
        picture.width = shot.Area().width;
        picture.height = shot.Area().height;
        picture.rgb.reserve(static_cast<std::size_t>(picture.width) * picture.height * 3);
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x) {
                const Rgb pixel = shot.At({x, y});
                picture.rgb.insert(picture.rgb.end(),
                                   {static_cast<std::uint8_t>(pixel.r),
                                    static_cast<std::uint8_t>(pixel.g),
                                    static_cast<std::uint8_t>(pixel.b)});
            }
        const bool shotWritten = CadrithShots::WritePng(EvidenceFile(".screen.png"), picture);
        const std::string windows = desktop.DescribeWindows(window);
        std::ofstream(EvidenceFile(".windows.txt")) << windows;
        if (recording)
            std::ofstream(EvidenceFile(".x.txt")) << recording->Describe();
        std::ostringstream text;
        // The window manager's line and the game window's.
        std::string head = windows.substr(0, windows.find('\n', windows.find('\n') + 1));
        for (std::size_t at = head.find('\n'); at != std::string::npos; at = head.find('\n', at + 3))
            head.insert(at + 1, "  ");
        text << "\n  " << head << "\n  the screen: "
             << (shotWritten ? EvidenceFile(".screen.png") : std::string("(not written)"))
             << "\n  every window's map and window-manager state: " << EvidenceFile(".windows.txt")
             << "\n  the game's standard error: " << EvidenceFile(".stderr.txt")
             << "\n  what the X server passed (warps, window moves, the game's events): "
             << EvidenceFile(".x.txt");
        return text.str();
    }

    static bool ShowsAnywhere(const Desktop::Shot& shot, const CadrithPaint::Colour& colour,
                              int atLeast) {
        int count = 0;
        for (int y = 0; y < shot.Area().height; y += 2)
            for (int x = 0; x < shot.Area().width; x += 2)
                if (IsNear(shot.At({x, y}), colour, 8) && ++count * 4 >= atLeast)
                    return true;
        return false;
    }

    Rect Picture() const {
        return FullScreenPicture(Desktop::Get().Width(), Desktop::Get().Height());
    }
    double Scale() const { return static_cast<double>(Picture().width) / PictureWidth; }
    Point Menu(const char* name) const { return OnScreen(Picture(), MenuPoint(name)); }

    // Waits until the menu button named name shows with look where full
    // screen puts it.
    bool WaitForButton(const char* name, ButtonLook look) const {
        return WaitFor(ReactSeconds, [&] {
            return ButtonLooks(Desktop::Get().GrabScreen(), Menu(name), Scale(), look);
        });
    }
    std::optional<Desktop::Placement> GamePlacement() const {
        return Desktop::Get().PlacementOf(window);
    }
    // Waits until the game's client area has rect's size and stands within
    // slack pixels of its place (a window manager's frame may push it).
    bool WaitForWindow(Rect rect, int slack = 0, double seconds = ReactSeconds) const {
        return WaitFor(seconds, [&] {
            const auto placement = GamePlacement();
            return placement && placement->viewable && placement->rect.width == rect.width &&
                   placement->rect.height == rect.height &&
                   std::abs(placement->rect.x - rect.x) <= slack &&
                   std::abs(placement->rect.y - rect.y) <= slack;
        });
    }

    // Clicks the options' full-screen tick at where until the window has
    // rect's place and size. A click may fall into the one frame in which
    // a page just shown ignores the mouse: another follows when nothing
    // changed for far longer than a frame takes.
    bool ClickTheTickFor(Point where, Rect rect, int slack) const {
        Desktop& desktop = Desktop::Get();
        desktop.GlidePointer(where);
        for (int attempt = 0; attempt < 3; ++attempt) {
            desktop.Click();
            if (WaitForWindow(rect, slack, 10.0))
                return true;
        }
        return false;
    }

    static std::string Describe(const std::optional<Desktop::Placement>& placement) {
        if (!placement)
            return "no window";
        const Rect& r = placement->rect;
        return std::to_string(r.width) + " x " + std::to_string(r.height) + " at (" +
               std::to_string(r.x) + ", " + std::to_string(r.y) + ")" +
               (placement->viewable ? "" : ", not shown");
    }

    // Every row of the picture's place is lit, and the bars beside it are
    // black.
    // Every row of the picture's place is lit, and the bars above it are
    // black: waits for it, then reports the rows that are not as they
    // should be.
    void ExpectTheWholePicture() const {
        const Rect picture = Picture();
        const std::vector<int> rows = {picture.y, picture.y + 8, picture.y + picture.height / 2,
                                       picture.y + picture.height - 1};
        const auto whole = [&](const Desktop::Shot& shot) {
            bool ok = true;
            for (int y : rows)
                ok = ok && LitShare(shot, y) > 0.9;
            for (int y = 0; y < picture.y; y += 4)
                ok = ok && LitShare(shot, y) == 0.0;
            return ok;
        };
        if (WaitFor(ReactSeconds, [&] { return whole(Desktop::Get().GrabScreen()); }))
            return;
        const Desktop::Shot shot = Desktop::Get().GrabScreen();
        for (int y : rows)
            EXPECT_GT(LitShare(shot, y), 0.9) << "row " << y << " of the picture is dark";
        for (int y = 0; y < picture.y; y += 4)
            EXPECT_EQ(LitShare(shot, y), 0.0) << "row " << y << " above the picture is lit";
    }

    // Clicks at where until shown() holds. A click may fall into the frames
    // just after a level starts, in which the mouse waits for the pointer to
    // rest and takes no press: another follows when nothing changed for far
    // longer than a frame takes.
    template <typename Condition>
    static bool ClickUntil(Point where, Condition shown) {
        Desktop& desktop = Desktop::Get();
        desktop.GlidePointer(where);
        for (int attempt = 0; attempt < 3; ++attempt) {
            desktop.Click();
            if (WaitFor(10.0, shown))
                return true;
        }
        return false;
    }
    // The same with a key.
    template <typename Condition>
    static bool PressUntil(const char* key, Condition shown) {
        for (int attempt = 0; attempt < 3; ++attempt) {
            Desktop::Get().PressKey(key, 120);
            if (WaitFor(10.0, shown))
                return true;
        }
        return false;
    }

    bool Shows(const char* button, ButtonLook look) const {
        return ButtonLooks(Desktop::Get().GrabScreen(), Menu(button), Scale(), look);
    }
    // The main menu's options page: its "back" where the main page has
    // "exit", and nothing where the main page has "start".
    bool OptionsPageShows() const {
        return Shows("back", ButtonLook::Normal) && !Shows("start", ButtonLook::Normal) &&
               !Shows("start", ButtonLook::Hover);
    }
    void OpenOptions() const {
        ASSERT_TRUE(ClickUntil(Menu("options"), [&] { return OptionsPageShows(); }))
            << "the options page never showed";
    }

    // Start, then the level page's button of that name: its level begins,
    // and the menu goes.
    void OpenLevel(const char* button) const {
        ASSERT_TRUE(ClickUntil(Menu("start"), [&] {
            return Shows("tutorial", ButtonLook::Normal) || Shows("tutorial", ButtonLook::Hover);
        })) << "the level page never showed";
        ASSERT_TRUE(ClickUntil(Menu(button), [&] {
            return !Shows(button, ButtonLook::Hover) && !Shows(button, ButtonLook::Normal);
        })) << "the menu stayed after clicks on " << button;
    }

    // The cursor at the pointer of a picture shown in picture, waited for
    // until it shows its arrow and its icons lit as wanted: what it showed
    // last.
    static CursorSeen WaitForCursor(const Rect& picture, Point pointer, const SeasonFlags& wanted,
                                    double seconds = ReactSeconds) {
        const double scale = static_cast<double>(picture.width) / PictureWidth;
        const int reach = static_cast<int>(40 * scale);
        CursorSeen seen;
        WaitFor(seconds, [&] {
            const Desktop::Shot shot = Desktop::Get().Grab(
                {pointer.x - reach, pointer.y - reach, 3 * reach, 3 * reach});
            seen = SeeCursor(shot, picture, pointer);
            return seen.Shows(wanted);
        });
        return seen;
    }

    std::filesystem::path program;
    std::filesystem::path evidence; // the files' common start
    bool evidenceKept = false;
    std::optional<CadrithTest::XRecording> recording;
    Process game;
    bool started = false;
    WindowId window = 0;
};

TEST_F(CadrithOnTheDesktop, TheFullScreenPictureFillsTheScreensHeight) {
    const auto placement = GamePlacement();
    ASSERT_TRUE(placement);
    EXPECT_EQ(placement->rect.x, 0);
    EXPECT_EQ(placement->rect.y, 0);
    EXPECT_EQ(placement->rect.width, Desktop::Get().Width());
    EXPECT_EQ(placement->rect.height, Desktop::Get().Height());
    ExpectTheWholePicture();
}

TEST_F(CadrithOnTheDesktop, ThePointerOverAButtonLightsItWithoutAClick) {
    ASSERT_TRUE(WaitForButton("start", ButtonLook::Normal)) << "Start is not where it belongs";
    Desktop::Get().GlidePointer(Menu("start"));
    EXPECT_TRUE(WaitForButton("start", ButtonLook::Hover)) << "Start did not light up";
    // The pointer alone, away again, puts it out.
    Desktop::Get().GlidePointer(OnScreen(Picture(), {100, 100}));
    EXPECT_TRUE(WaitForButton("start", ButtonLook::Normal)) << "Start stayed lit";
}

TEST_F(CadrithOnTheDesktop, AClickChoosesTheButtonUnderThePointer) {
    Desktop::Get().GlidePointer(Menu("start"));
    ASSERT_TRUE(WaitForButton("start", ButtonLook::Hover));
    Desktop::Get().Click();
    // The level page: its first button stands where the main page has none.
    EXPECT_TRUE(WaitForButton("tutorial", ButtonLook::Normal)) << "the level page never showed";
}

// Full screen off and on by the options' tick, and the cursor sprite in the
// window between: on the pointer inside, gone outside.
TEST_F(CadrithOnTheDesktop, TheCursorIsOnThePointerInsideTheWindowAndGoneOutside) {
    Desktop& desktop = Desktop::Get();
    ASSERT_NO_FATAL_FAILURE(OpenOptions());
    // Back where the window stood before the first frame took it full
    // screen: centred, give or take a window manager's frame.
    const Rect centred{(desktop.Width() - PictureWidth) / 2, (desktop.Height() - PictureHeight) / 2,
                       PictureWidth, PictureHeight};
    ASSERT_TRUE(ClickTheTickFor(Menu("fullscrbox"), centred, 40))
        << "the window did not go back to where it stood: " << Describe(GamePlacement());
    const Rect client = GamePlacement()->rect;

    // The cursor shows where the pointer is: near the window's left edge,
    // then away from it.
    const Rect edge{client.x, client.y + 250, 60, 100};
    desktop.GlidePointer({client.x + 20, client.y + 300});
    Pause(500);
    Desktop::Shot atTheEdge;
    Desktop::Shot away;
    ASSERT_TRUE(WaitFor(ReactSeconds, [&] {
        desktop.GlidePointer({client.x + 20, client.y + 300});
        Pause(300);
        atTheEdge = desktop.Grab(client);
        desktop.GlidePointer({client.x + 400, client.y + 100});
        Pause(300);
        away = desktop.Grab(client);
        return Differences(atTheEdge, away, edge) > 100;
    })) << "no cursor sprite showed at the pointer";

    // Out of the window to the left: the sprite is nowhere in the window,
    // not left standing at its edge.
    desktop.GlidePointer({client.x - 80, client.y + 300});
    Pause(300);
    EXPECT_TRUE(WaitFor(ReactSeconds, [&] {
        const Desktop::Shot outside = desktop.Grab(client);
        return Differences(outside, away, edge) < 20 &&
               Differences(outside, away, {client.x + 340, client.y + 40, 120, 120}) > 100;
    })) << "the cursor sprite stayed in the window";

    // Back in, and full screen again.
    const Point tick = {client.x + MenuPoint("fullscrbox").x, client.y + MenuPoint("fullscrbox").y};
    ASSERT_TRUE(ClickTheTickFor(tick, {0, 0, desktop.Width(), desktop.Height()}, 0))
        << "full screen did not come back: " << Describe(GamePlacement());
    ExpectTheWholePicture();
}

// --- The cursor as a player sees it

// Level 7 ("level2", the level page's "two") shows its water from the start
// and a tree in spring above it, which the free look (Left Ctrl, then W)
// brings into view.
constexpr int WaterLevel = 7;
constexpr const char* WaterLevelButton = "two";
// A picture pixel of that water, clear of the box in it and of the pause
// menu's panel.
constexpr Point WaterPixel{300, 60};
// Which seasons each takes: water spring, summer and winter; a tree spring
// and autumn. The main menu lights every icon.
constexpr SeasonFlags WaterSeasons{true, true, false, true};
constexpr SeasonFlags TreeSeasons{true, false, true, false};
constexpr SeasonFlags EverySeason{true, true, true, true};

TEST_F(CadrithOnTheDesktop, InTheMenuTheCursorShowsItsArrowWholeAndItsFourIconsApart) {
    const Point pointer = OnScreen(Picture(), {100, 300});
    Desktop::Get().GlidePointer(pointer);
    const CursorSeen seen = WaitForCursor(Picture(), pointer, EverySeason);
    EXPECT_TRUE(seen.Shows(EverySeason)) << seen.Describe();
}

TEST_F(CadrithOnTheDesktop, OverWaterAndOverATreeTheCursorLightsTheSeasonsEachTakes) {
    Desktop& desktop = Desktop::Get();
    ASSERT_NO_FATAL_FAILURE(OpenLevel(WaterLevelButton));
    const Point water = OnScreen(Picture(), WaterPixel);
    desktop.GlidePointer(water);
    const CursorSeen overWater = WaitForCursor(Picture(), water, WaterSeasons, StartSeconds);
    EXPECT_TRUE(overWater.Shows(WaterSeasons)) << "over water: " << overWater.Describe();

    // The free look (its arrows at the picture's edges) up until the tree's
    // crown fills a good part of the view.
    ASSERT_TRUE(PressUntil("Control_L", [&] { return ShowsFreeLookArrows(desktop.GrabScreen()); }))
        << "the free look never began";
    std::optional<Point> crown;
    for (int second = 0; second < 20 && !crown; ++second) {
        desktop.PressKey("w", 1000);
        Pause(200);
        crown = FindSpringCrown(desktop.GrabScreen(), Picture());
    }
    ASSERT_TRUE(crown) << "the free look never showed the tree";
    desktop.GlidePointer(*crown);
    const CursorSeen overTree = WaitForCursor(Picture(), *crown, TreeSeasons);
    EXPECT_TRUE(overTree.Shows(TreeSeasons)) << "over the tree: " << overTree.Describe();
}

// The pause menu draws a cursor of its own: the world's cursor with its
// icons stays away, and neither shows while the pointer is on a black bar.
TEST_F(CadrithOnTheDesktop, WhilePausedOneCursorShowsOnThePictureAndNoneOnABar) {
    Desktop& desktop = Desktop::Get();
    ASSERT_NO_FATAL_FAILURE(OpenLevel(WaterLevelButton));
    const Rect picture = Picture();
    const Point water = OnScreen(picture, WaterPixel);
    desktop.GlidePointer(water);
    ASSERT_TRUE(WaitForCursor(picture, water, WaterSeasons, StartSeconds).Shows(WaterSeasons))
        << "the level's cursor never showed over the water";

    ASSERT_TRUE(PressUntil("Escape", [&] {
        return ButtonLooks(desktop.GrabScreen(), OnScreen(picture, HudPoint(WaterLevel, "resume")),
                           Scale(), ButtonLook::Normal);
    })) << "the pause menu never showed";

    // Left of the pause menu's panel: a reference with the pointer further
    // down, then the pointer where it is read.
    const Point aside = OnScreen(picture, {150, 450});
    const Point quiet = OnScreen(picture, {150, 300});
    desktop.GlidePointer(aside);
    Pause(500);
    const Desktop::Shot reference = desktop.GrabScreen();
    desktop.GlidePointer(quiet);
    CursorSeen seen;
    int iconPixels = 0;
    EXPECT_TRUE(WaitFor(ReactSeconds, [&] {
        const Desktop::Shot shot = desktop.GrabScreen();
        seen = SeeCursor(shot, picture, quiet);
        iconPixels = 0;
        for (const Rect& part : IconArea(seen.place))
            iconPixels += Differences(shot, reference, part);
        return seen.arrow >= 0.9 && iconPixels < 10;
    })) << "paused, the pointer shows " << seen.Describe() << ", and " << iconPixels
        << " pixels changed where the icons would be";
    const CursorSeen atWater = SeeCursor(desktop.GrabScreen(), picture, water);
    EXPECT_LT(atWater.arrow, 0.5) << "a cursor stayed where the game was paused";

    // On the bar beside the picture, nothing is drawn at the picture's edge.
    const bool barsAboveAndBelow = picture.y > 0;
    ASSERT_TRUE(barsAboveAndBelow || picture.x > 0) << "the picture fills the screen";
    const Point onTheBar = barsAboveAndBelow ? Point{quiet.x, picture.y / 2}
                                             : Point{picture.x / 2, quiet.y};
    const int reach = static_cast<int>(40 * Scale());
    const Rect edge = barsAboveAndBelow ? Rect{quiet.x - 4, picture.y, reach, reach}
                                        : Rect{picture.x, quiet.y - 4, reach, reach};
    desktop.GlidePointer(onTheBar);
    Pause(500);
    EXPECT_TRUE(WaitFor(ReactSeconds, [&] {
        const Desktop::Shot shot = desktop.GrabScreen();
        return Differences(shot, reference, edge) < 10 &&
               Differences(shot, reference,
                           {quiet.x - 4, quiet.y - 4, reach, reach}) < 10;
    })) << "a cursor showed with the pointer on the bar";
}

// Without a window manager nothing tells the game that its window shrank
// and moved under a pointer that stays still: the window must still show
// the game's cursor on it, and not the X server's. Under one, SDL's own
// full-screen call puts the pointer on its window pixel while the manager
// still moves the window: the pointer must be back under the hand by the
// time the window stands. The tick acts as the button goes down; a hand
// lets go of it a moment later, here once the window has changed. A
// failure names what the X server passed meanwhile: the hand's moves, the
// clients' warps and window moves, the events the game's window was told.
TEST_F(CadrithOnTheDesktop, UntickingFullScreenKeepsTheGamesCursorOnAStillPointer) {
    Desktop& desktop = Desktop::Get();
    ASSERT_NO_FATAL_FAILURE(OpenOptions());
    const Rect centred{(desktop.Width() - PictureWidth) / 2, (desktop.Height() - PictureHeight) / 2,
                       PictureWidth, PictureHeight};
    const Point hand = Menu("fullscrbox");
    desktop.GlidePointer(hand);
    std::optional<CadrithTest::XRecording> switching;
    switching.emplace();
    switching->Watch(window);
    bool windowed = false;
    for (int attempt = 0; attempt < 3 && !windowed; ++attempt) {
        desktop.PressButton();
        windowed = WaitForWindow(centred, 40, 10.0);
        desktop.ReleaseButton();
    }
    ASSERT_TRUE(windowed) << "the window did not go back to where it stood: "
                          << Describe(GamePlacement()) << "\n  what the X server passed:\n"
                          << switching->Describe();
    const Rect client = GamePlacement()->rect;
    // Once its window stands the game steps the pointer a pixel aside and
    // back (so that the window system reports it against the new place): a
    // reading that falls between the two steps, on a busy machine, sees it
    // a pixel off. The pointer must be back under the hand within a moment.
    Point pointer = desktop.PointerPosition();
    WaitFor(2.0, [&] {
        pointer = desktop.PointerPosition();
        return pointer.x == hand.x && pointer.y == hand.y;
    });
    EXPECT_TRUE(pointer.x == hand.x && pointer.y == hand.y)
        << "the hand left the pointer at (" << hand.x << ", " << hand.y
        << "); once the window stood it was at (" << pointer.x << ", " << pointer.y
        << ")\n  what the X server passed:\n"
        << switching->Describe();
    ASSERT_TRUE(client.Contains(pointer)) << "the pointer is off the window";

    CursorSeen seen;
    bool systemCursor = true;
    WaitFor(ReactSeconds, [&] {
        seen = WaitForCursor(client, pointer, EverySeason, 0.0);
        systemCursor = desktop.ShowsSystemCursor();
        return seen.Shows(EverySeason) && !systemCursor;
    });
    EXPECT_TRUE(seen.Shows(EverySeason))
        << "the game's cursor: " << seen.Describe() << "; the pointer at (" << pointer.x << ", "
        << pointer.y << "), the window's client at (" << client.x << ", " << client.y
        << ")\n  what the X server passed:\n"
        << switching->Describe();
    EXPECT_FALSE(systemCursor) << "the X server's cursor shows over the game";
}

// The game goes full screen as it starts, with the player's pointer
// resting on whatever is there (another program, another monitor): the
// switch leaves it alone, neither moved nor stepped aside and back, since
// the game's window was not under it. (SetUp rests the pointer at (5, 5),
// away from the centred window, and records from the game's start.)
TEST_F(CadrithOnTheDesktop, AStartWithThePointerOutsideTheWindowLeavesThePointerAlone) {
    EXPECT_EQ(recording->PointerWarps(), 0) << "what the X server passed from the game's start:\n"
                                            << recording->Describe();
}

// Another program takes the focus from the full-screen game; the player
// brings the game back and finds it whole, answering the mouse.
TEST_F(CadrithOnTheDesktop, AFullScreenGameThatLostTheFocusComesBackWhole) {
    Desktop& desktop = Desktop::Get();
    const Rect other{100, 100, 300, 120};
    const WindowId another = desktop.OpenWindow(other);
    Pause(500);
    desktop.Activate(another);
    Pause(1500);
    const auto placement = GamePlacement();
    ASSERT_TRUE(placement);
    EXPECT_TRUE(placement->viewable) << "the game's window went away";
    EXPECT_FALSE(placement->iconic) << "the game was minimised";

    desktop.Activate(window);
    desktop.CloseWindow(another);
    desktop.GlidePointer(Menu("start"));
    EXPECT_TRUE(WaitForButton("start", ButtonLook::Hover)) << "the game does not answer the mouse";
    ExpectTheWholePicture();
}

} // namespace
