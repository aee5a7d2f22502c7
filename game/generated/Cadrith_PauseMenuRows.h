#pragma once

// The pause menu every play level carries in its HUD layer (the tutorial
// levels 2 to 5 and the main levels 6 to 8): sixteen sprites with the same
// values in every level, told here once. A level's HUD file lists the
// sixteen in its creation order, each on a line of its own with its slot,
// so that the allocations carry that file and that line:
//
//     PauseMenuRow(&file, __LINE__, 1, 105, PauseMenuItem::Menu),
//
// The level class (GameLevel_Class) and the fade (FadeClass) find them by
// these names; the slots only hold them while the level is built.
//
//   "menu"            panel, four pages: frame 0 pause, 1 restart
//                     confirmation, 2 options, 3 exit confirmation; hidden
//   "resume" "restartlevel" "exittomain" "pauseoptions"   the pause page
//   "yes" "no"        the confirmation pages, exactly where "pauseoptions"
//                     and "exittomain" stand; both pairs visible at creation
//   "back"            the options page, with the check boxes "mutebox"
//                     and "fullscrbox", their labels "mute" and
//                     "fullscreen" and their ticks "mutetick" and
//                     "fullscrtick"
//   "mouse_gui"       the menu's own cursor (the world cursor "mouse" is in
//                     layer1); hidden
//   "fade"            the screen fade over the whole display
//
// One collision actor per sheet: both check boxes take 13, both ticks 18,
// and "mouse_gui" takes 21 like the world cursor.
//
// Positions are HUD coordinates: (0, 0) the centre of the display, y up,
// one unit a pixel.

#include "game/generated/Cadrith_SpriteRow.h"

#include <cstdint>

namespace LevelContent {

enum class PauseMenuItem : std::uint8_t {
    Menu,
    Resume,
    RestartLevel,
    ExitToMain,
    PauseOptions,
    Yes,
    No,
    Back,
    MuteBox,
    FullScreenBox,
    FullScreen,
    Mute,
    MuteTick,
    FullScreenTick,
    MouseGui,
    Fade,
};
inline constexpr int PauseMenuItemCount = 16;

namespace PauseMenuDetail {

// The three-frame 2 x 2 sheet of a button.
constexpr Sheet Button(const char* file, const char* name) {
    return Sheet(file, 2, 2, {1.0f, 1.0f, 1.0f}, name);
}

// The values of one item, without its place in a file.
constexpr SpriteRow Values(PauseMenuItem item) {
    constexpr Point ButtonScale{1.01f, 1.0f};
    switch (item) {
    case PauseMenuItem::Menu:
        return {.name = "menu",
                .sheet = Sheet("PauseMenu.png", 2, 2, {1.0f, 1.0f, 1.0f, 1.0f}, "PauseMenu"),
                .actor = 26,
                .position = {175, 0},
                .play = false,
                .loop = false,
                .visible = false};
    case PauseMenuItem::Resume:
        return {.name = "resume",
                .spriteClass = SpriteClass::Button,
                .sheet = Button("RESUME.png", "RESUME"),
                .actor = 27,
                .position = {177, -52},
                .scale = ButtonScale,
                .play = false,
                .loop = false};
    case PauseMenuItem::RestartLevel:
        return {.name = "restartlevel",
                .spriteClass = SpriteClass::Button,
                .sheet = Button("RESTARTLEVEL.png", "RESTARTLEVEL"),
                .actor = 28,
                .position = {176, -116},
                .scale = ButtonScale,
                .play = false,
                .loop = false};
    case PauseMenuItem::ExitToMain:
        return {.name = "exittomain",
                .spriteClass = SpriteClass::Button,
                .sheet = Button("EXITTOMAIN.png", "EXITTOMAIN"),
                .actor = 29,
                .position = {176, -244},
                .scale = ButtonScale,
                .play = false,
                .loop = false};
    case PauseMenuItem::PauseOptions:
        return {.name = "pauseoptions",
                .spriteClass = SpriteClass::Button,
                .sheet = Button("PAUSEOPTIONS.png", "PAUSEOPTIONS"),
                .actor = 30,
                .position = {176, -180},
                .scale = ButtonScale,
                .play = false,
                .loop = false};
    case PauseMenuItem::Yes:
        return {.name = "yes",
                .spriteClass = SpriteClass::Button,
                .sheet = Button("YES.png", "YES"),
                .actor = 31,
                .position = {176, -180},
                .scale = ButtonScale,
                .play = false,
                .loop = false};
    case PauseMenuItem::No:
        return {.name = "no",
                .spriteClass = SpriteClass::Button,
                .sheet = Button("NO.png", "NO"),
                .actor = 32,
                .position = {176, -244},
                .scale = ButtonScale,
                .play = false,
                .loop = false};
    case PauseMenuItem::Back:
        return {.name = "back",
                .spriteClass = SpriteClass::Button,
                .sheet = Button("BACK.png", "BACK"),
                .actor = 7,
                .position = {178, -242},
                .scale = ButtonScale,
                .play = false,
                .loop = false};
    case PauseMenuItem::MuteBox:
        return {.name = "mutebox",
                .spriteClass = SpriteClass::Button,
                .sheet = Sheet("checkbox.png", "checkbox"),
                .actor = 13,
                .position = {80, -114},
                .play = false,
                .loop = false};
    case PauseMenuItem::FullScreenBox:
        return {.name = "fullscrbox",
                .spriteClass = SpriteClass::Button,
                .sheet = Sheet("checkbox.png", "checkbox"),
                .actor = 13,
                .position = {80, -66},
                .play = false,
                .loop = false};
    case PauseMenuItem::FullScreen:
        return {.name = "fullscreen",
                .sheet = Sheet("FULLSCREEN.png", "FULLSCREEN"),
                .actor = 14,
                .position = {197, -67},
                .play = false,
                .loop = false};
    case PauseMenuItem::Mute:
        return {.name = "mute",
                .sheet = Sheet("MUTE.png", "MUTE"),
                .actor = 15,
                .position = {200, -112},
                .play = false,
                .loop = false};
    case PauseMenuItem::MuteTick:
        return {.name = "mutetick",
                .sheet = Sheet("tick.png", "tick"),
                .actor = 18,
                .position = {90, -104}};
    case PauseMenuItem::FullScreenTick:
        return {.name = "fullscrtick",
                .sheet = Sheet("tick.png", "tick"),
                .actor = 18,
                .position = {90, -56}};
    case PauseMenuItem::MouseGui:
        return {.name = "mouse_gui",
                .spriteClass = SpriteClass::MouseGUI,
                .sheet = Sheet("base.png", "base"),
                .actor = 21,
                .position = {-550, -100},
                .z = 2,
                .visible = false,
                .centre = {-16, 16}};
    case PauseMenuItem::Fade:
        return {.name = "fade",
                .spriteClass = SpriteClass::Fade,
                .sheet = Sheet("FADE.png", "FADE"),
                .actor = 3,
                .position = {0, 0},
                .scale = {800, 600},
                .z = 5};
    }
    return {};
}

} // namespace PauseMenuDetail

// Item `item` of the pause menu as the row at `line` of `file` (a HUD file),
// made `order`-th into `slot`. The main levels' files (level 6 on) take the
// main levels' order of steps.
constexpr SpriteRow PauseMenuRow(const ContentFile* file, std::int32_t line, int order, int slot,
                                 PauseMenuItem item) {
    SpriteRow row = PauseMenuDetail::Values(item);
    row.file = file;
    row.line = line;
    row.order = static_cast<std::int16_t>(order);
    row.slot = static_cast<std::int16_t>(slot);
    row.steps = StepOrderOf(file);
    return row;
}

// The same row stopped and not looping: the fade of level_Tutorial1 is made
// so, where every other level makes it playing and looping.
constexpr SpriteRow Stopped(SpriteRow row) {
    row.play = false;
    row.loop = false;
    return row;
}

} // namespace LevelContent
