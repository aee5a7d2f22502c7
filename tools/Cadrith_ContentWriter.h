#pragma once

// CadrithContent: the stand-in resource tree of the game. Every picture,
// sound, key file, font, skin, cursor and icon the game names is made by
// code, from the level rows and the collision actor data, so that a fresh
// build can start the game without any art.
//
// The tree is written under a folder (the executables' folder at build time):
//   <folder>/Resources/...  and an empty <folder>/Saves.
// The output depends on nothing but the rows and this code: no clock, no
// random seed, so writing it twice gives identical bytes.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace LevelContent {
struct SpriteRow;
}

namespace CadrithContent {

// A sprite sheet the rows name, with the size derived from the row's actor.
struct SheetPlan {
    std::string file;    // name under "Resources/Animations/"
    int frameWidth = 1;  // pixels
    int frameHeight = 1; // pixels
    int columns = 1;
    int rows = 1;
    int frames = 1;        // used cells: frame i in cell (i mod columns, i div columns)
    std::string firstUser; // "<content file>:<line>" of the first row, for errors
    // The part of each frame the stand-in paints, in frame pixels from its
    // top-left corner; the rest stays transparent. An actor with shapes
    // collides with those only, so its picture covers their bounds: a body
    // resting on its lowest circle then shows its bottom edge on the floor.
    // Empty (width 0) means the whole frame.
    int solidX = 0;
    int solidY = 0;
    int solidWidth = 0;
    int solidHeight = 0;

    int Width() const { return frameWidth * columns; }
    int Height() const { return frameHeight * rows; }
};

// Everything the tree holds that the rows decide.
struct ContentPlan {
    std::map<std::string, SheetPlan> sheets; // by file name
    std::vector<std::string> sounds;         // effect file names, sorted, unique
    std::vector<std::string> particleImages; // sorted, unique
    std::vector<std::string> errors;         // conflicts; the tree is refused when any
};

// Sheets with a size of their own, whatever their actor says.
inline constexpr const char* FadeSheet = "FADE.png"; // 1 x 1, scaled by the fade
inline constexpr const char* SelectionBoxSheet =
    "SELECTIONBOX.png";                                          // 1 x 1, stretched over the drag
inline constexpr const char* BackgroundSheet = "BACKGROUND.png"; // 1920 x 1080
inline constexpr int BackgroundWidth = 1920;
inline constexpr int BackgroundHeight = 1080;
// The floating bars ("float.png", "float_long.png") carry what stands on
// them on their actor rectangle's bottom edge, and their logs hang from that
// edge, RaftLogsDepth deep. A picture is centred on its sprite's origin, so
// their frames grow by that depth below the rectangle and as much above.
inline constexpr int RaftLogsDepth = 16;
bool IsRaftSheet(std::string_view file);

// Music: each file holds more sample bytes than this, so that it streams.
inline constexpr std::uint32_t StreamThresholdBytes = 262144;
inline constexpr const char* MenuMusic = "JukeBoxes/main_menu/mainMenuBGM.wav";
inline constexpr const char* LevelMusic = "JukeBoxes/level/general_amb.wav";

// The levels whose rows are read (0 to 9).
inline constexpr int LevelCount = 10;

// Fixed GUI files.
inline constexpr int CursorSize = 32;
inline constexpr int IconSize = 32;
struct SkinPlan {
    const char* name;
    int frames;
};
inline constexpr SkinPlan Skins[] = {
    {"DefaultFormSkin", 7},
    {"DefaultButtonSkin", 5},
    {"DefaultRadioButtonSkin", 10},
};
// The default font: 96 glyphs, 10 cells a row, square cells.
inline constexpr int FontCellSize = 16;
inline constexpr int FontGlyphScale = 2; // the glyphs are 5 x 8 dots, drawn 2 x 2

// Reads every row of the ten levels and works out the sheets, sounds and
// particle images.
ContentPlan PlanContent();

// Adds the sheets of one sprite row to plan: frame size from the row's
// actor (frame 0 of each animation), sheet = frame size x grid. A sheet
// already planned at another size adds an error instead.
void PlanSpriteRow(ContentPlan& plan, const LevelContent::SpriteRow& row);

// Writes the whole tree under folder. False (and a message on stderr) when
// the plan has errors or a file cannot be written.
bool WriteContentTree(const std::filesystem::path& folder);

// Where frame's cell starts in the sheet's image, in pixels from the
// image's top-left corner. Cell rows count from the image's bottom strip, as
// the engine reads a sheet (a decoded image holds its bottom row first), so
// frame 0 of a 2 x 2 sheet is its bottom-left cell.
std::pair<int, int> SheetCellTopLeft(const SheetPlan& sheet, int frame);
// One frame of sheet as painted into its cell: frameWidth x frameHeight
// RGBA, top row first.
std::vector<std::uint8_t> PaintSheetFrame(const SheetPlan& sheet, int frame);

// Building blocks, exposed for the tests.
std::vector<std::uint8_t> EncodePng(int width, int height, const std::vector<std::uint8_t>& rgba);
std::vector<std::uint8_t> MakeWav(const std::vector<std::int16_t>& samples,
                                  std::uint32_t sampleRate);

} // namespace CadrithContent
