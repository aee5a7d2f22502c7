#pragma once

// CadrithPlay: the whole game, headless and scripted. The real MyGame on
// MyLevelFactory reads the generated resource tree beside the executable;
// the keyboard and the mouse read a scripted source (engine key codes, the
// cursor in client pixels with y up); the frame loop is the main routine's
// own (messages, BeginFrame, Update, EndFrame) on a clock that moves exactly
// 1/60 s a frame, with the frame lock off. The script reads the game's state
// in process (level index, the character and its machines, the water) and
// stops at the first thing that is not as expected, with a sentence saying
// where and what.
//
// The main script: the splash (Space), the menu by keyboard to the
// tutorial, levels 2 to 8 each played for 300 frames and finished on their
// "end", the end screen and back to the splash:
//     0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0
// Every level it visits runs past its ScreenshotFrame before the run
// leaves it. In each play level the character walks, jumps, and is frozen
// and thawed by the pause menu; levels with a selection box get a drag over
// a seasonal cell and a season key that must change a tile; the character
// is then put on "end" (in process, alive: water over it is dried first)
// and the level must end after 1.0 s.
//
// Main thread only; one run at a time (the game is the process's single
// application). The caller keeps the display adapter as a test or a
// program does. For the run, the device source and the message-box hook
// are replaced (a box the game shows fails the run) and restored after it;
// Core, the math layer and SDL's event subsystem are started (counted) and
// stopped again.

#include "game/Cadrith_MyGame.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace CadrithPlay {

// Frames every visited level runs before the script leaves it.
inline constexpr int MinimumFramesPerLevel = 120;

// The frame (counted as Options::beforeFrame counts it) that shows a level
// at its most telling, for a picture: the 120th, except on the splash
// screen, which shows nothing for its first 3 s and its first logo fully
// from 4.0 s to 5.1 s. The main script stays in every level past this
// frame.
inline constexpr int ScreenshotFrame(std::int32_t levelIndex) {
    return levelIndex == 0 ? 269 : MinimumFramesPerLevel - 1;
}
// Frames of scripted play in each play level before its "end" is taken.
inline constexpr int PlayFramesPerLevel = 300;

struct Options {
    // The renderer the game is made with (the recording renderer in the
    // tests, OpenGL in the screenshot tool).
    MyGame::RendererFactory renderer = &Orvane::Game::CreateOpenGLRenderer;
    // Called before every frame of the loop (before BeginFrame and Update)
    // with the current level index and the frames that level has already
    // run (0 on its first frame). A level switch happens inside a frame's
    // update; the frame after it is the new level's frame 0.
    std::function<void(std::int32_t levelIndex, int framesInLevel)> beforeFrame;
    // Called around a scripted season change (optional): before the drag
    // (after false) and once the season key has changed a tile (after
    // true), with the changed cell's middle in window pixels from the
    // window's middle, y up; the camera stands still between the two. Each
    // call is followed by one more frame, which a caller may capture.
    std::function<void(bool after, float x, float y)> seasonChange;
    // Progress lines (optional).
    std::function<void(const std::string&)> log;
};

struct Result {
    bool ok = false;
    // Empty when ok; otherwise "level L, after F frames: " (the level
    // running and the frames it had run) and what the script expected.
    std::string failure;
    // The level indexes in the order the run arrived in them, the first
    // level included.
    std::vector<std::int32_t> levels;
    // Frames each visit ran, parallel to levels.
    std::vector<int> framesInLevel;
    // Frames of the whole run.
    int frames = 0;
    // The frame loop ended on the quit message (the quit chord's path).
    bool loopEnded = false;
};

// The main script, splash to splash.
Result RunMainScript(const Options& options);

// The shorter paths, each from the splash screen.
enum class Path {
    MenuOne,      // the menu's level page, "one": level 6
    MenuTwo,      // "two": level 7
    MenuThree,    // "three": level 8
    ExitToMain,   // the tutorial paused, "exittomain", "yes": back to level 1
    RestartLevel, // the tutorial paused, "restartlevel", "yes": the level built again
    QuitChord,    // Left Alt + F4 in the tutorial: the loop ends
};

// The path's name as the tests and the log print it.
const char* PathName(Path path);

Result RunPath(Path path, const Options& options);

} // namespace CadrithPlay
