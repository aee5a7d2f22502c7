// What the stand-in pictures show, read back from the files the generator
// writes through the engine's own image decoder: every button and page
// carries its words in the font's dots, and the character's frames differ
// from their neighbours.

#include "tools/Cadrith_ContentWriter.h"
#include "tools/Cadrith_Painter.h"
#include "tools/Cadrith_SheetArt.h"

#include "ContentTreeSupport.h"

#include "game/generated/Cadrith_SpriteRow.h"
#include "renderer/Renderer_Surface.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace ContentArtTest {

namespace fs = std::filesystem;

using ContentTreeSupport::GeneratedTree;

// Frame k of a sheet as the engine cuts it from the decoded file: RGBA,
// top row first.
std::vector<std::uint8_t> DecodedFrame(const CadrithContent::SheetPlan& sheet, int k) {
    Renderer::Surface surface(0, 0, 0);
    const std::string path =
        GeneratedTree().string() + "\\Resources\\Animations\\" + sheet.file;
    EXPECT_TRUE(surface.LoadImage(path)) << path;
    std::vector<std::uint8_t> frame(static_cast<std::size_t>(sheet.frameWidth) *
                                    sheet.frameHeight * 4);
    if (surface.width != sheet.Width() || surface.height != sheet.Height())
        return frame;
    // Cell (k mod columns, k div columns), its row counted from the bottom.
    const int x0 = (k % sheet.columns) * sheet.frameWidth;
    const int y0 = (k / sheet.columns) * sheet.frameHeight;
    for (int row = 0; row < sheet.frameHeight; ++row) {
        const std::uint8_t* from = surface.GetPixels() +
                                   static_cast<std::size_t>(y0 + sheet.frameHeight - 1 - row) *
                                       surface.pitch +
                                   x0 * 4;
        std::copy(from, from + sheet.frameWidth * 4,
                  frame.begin() + static_cast<std::ptrdiff_t>(row) * sheet.frameWidth * 4);
    }
    return frame;
}

// The sheets of every button row and of both menu panels.
std::set<std::string> ButtonAndPageSheets() {
    std::set<std::string> files = {"MENU.png", "PauseMenu.png", "CREDITPAGE.png", "MUTE.png",
                                   "FULLSCREEN.png"};
    for (int level = 0; level < CadrithContent::LevelCount; ++level)
        for (auto group : {LevelContent::LayerGroup::Hud, LevelContent::LayerGroup::World})
            for (const LevelContent::SpriteRow& row : LevelContent::SpriteRows(level, group).rows)
                if (row.spriteClass == LevelContent::SpriteClass::Button &&
                    row.Animations()[0].columns * row.Animations()[0].rows > 1)
                    files.insert(row.Animations()[0].file);
    return files;
}

TEST(ContentArt, EveryButtonAndPagePictureHasItsWordsInTheFontsDots) {
    const CadrithContent::ContentPlan plan = CadrithContent::PlanContent();
    const std::set<std::string> files = ButtonAndPageSheets();
    // The menu's buttons and the pause menu's are all among them.
    for (const char* button : {"START.png", "EXIT.png", "ONE.png", "RESUME.png", "YES.png",
                               "NO.png", "RESTARTLEVEL.png", "EXITTOMAIN.png"})
        EXPECT_TRUE(files.contains(button)) << button;
    for (const std::string& file : files) {
        ASSERT_TRUE(plan.sheets.contains(file)) << file;
        const CadrithContent::SheetPlan& sheet = plan.sheets.at(file);
        for (int k = 0; k < sheet.frames; ++k) {
            const CadrithArt::Words words = CadrithArt::FrameWords(sheet, k);
            ASSERT_FALSE(words.text.empty()) << file << " frame " << k << " has no words";
            // The words' mask: the font's dots where the picture puts them.
            CadrithPaint::Canvas mask(sheet.frameWidth, sheet.frameHeight, {0, 0, 0, 0});
            CadrithPaint::DrawCentred(mask, words.x, words.y, words.width, words.height,
                                      words.text, words.maxScale, {255, 255, 255, 255});
            const std::vector<std::uint8_t> picture = DecodedFrame(sheet, k);
            int dots = 0, inked = 0, spaces = 0, inkedSpaces = 0;
            for (int y = words.y; y < words.y + words.height; ++y)
                for (int x = words.x; x < words.x + words.width; ++x) {
                    const std::uint8_t* p =
                        &picture[(static_cast<std::size_t>(y) * sheet.frameWidth + x) * 4];
                    const bool ink = p[0] == words.ink.r && p[1] == words.ink.g &&
                                     p[2] == words.ink.b && p[3] == 255;
                    if (mask.Get(x, y).a != 0) {
                        ++dots;
                        inked += ink ? 1 : 0;
                    } else {
                        ++spaces;
                        inkedSpaces += ink ? 1 : 0;
                    }
                }
            EXPECT_GT(dots, 0) << file << " frame " << k;
            EXPECT_EQ(inked, dots) << file << " frame " << k << ": \"" << words.text << "\"";
            // Around the dots the ground is another colour: the words read.
            EXPECT_LT(inkedSpaces * 20, spaces) << file << " frame " << k;
        }
    }
}

TEST(ContentArt, AButtonsNormalHoverAndPressedLooksDiffer) {
    const CadrithContent::ContentPlan plan = CadrithContent::PlanContent();
    for (const char* file : {"START.png", "TUTORIAL.png", "RESUME.png", "YES.png"}) {
        const CadrithContent::SheetPlan& sheet = plan.sheets.at(file);
        ASSERT_GE(sheet.frames, 3) << file;
        for (int a = 0; a < 3; ++a)
            for (int b = a + 1; b < 3; ++b) {
                // Their middles differ: the look is told apart at a glance,
                // not by a pixel.
                const std::vector<std::uint8_t> first = DecodedFrame(sheet, a);
                const std::vector<std::uint8_t> second = DecodedFrame(sheet, b);
                int different = 0;
                for (std::size_t i = 0; i < first.size(); i += 4)
                    different += first[i] != second[i] || first[i + 1] != second[i + 1] ||
                                 first[i + 2] != second[i + 2];
                EXPECT_GT(different * 2, sheet.frameWidth * sheet.frameHeight)
                    << file << " frames " << a << " and " << b;
            }
    }
}

TEST(ContentArt, EveryFrameOfTheCharacterDiffersFromItsNeighbours) {
    const CadrithContent::ContentPlan plan = CadrithContent::PlanContent();
    std::vector<std::vector<std::uint8_t>> firstFrames;
    for (const char* file : {"STAND.png", "WALK.png", "PUSH.png", "PULL.png", "JUMP.png",
                             "CLIMB.png"}) {
        ASSERT_TRUE(plan.sheets.contains(file)) << file;
        const CadrithContent::SheetPlan& sheet = plan.sheets.at(file);
        ASSERT_GE(sheet.frames, 2) << file;
        for (int k = 0; k < sheet.frames; ++k) {
            const std::vector<std::uint8_t> frame = DecodedFrame(sheet, k);
            const std::vector<std::uint8_t> next = DecodedFrame(sheet, (k + 1) % sheet.frames);
            int different = 0;
            for (std::size_t i = 0; i < frame.size(); i += 4)
                different += frame[i + 3] != next[i + 3] || (frame[i + 3] != 0 && frame[i] != next[i]);
            // A limb moved, not a pixel.
            EXPECT_GE(different, 12) << file << " frames " << k << " and "
                                     << (k + 1) % sheet.frames;
            // Something is drawn.
            int opaque = 0;
            for (std::size_t i = 3; i < frame.size(); i += 4)
                opaque += frame[i] == 255;
            EXPECT_GT(opaque, 200) << file << " frame " << k;
        }
        firstFrames.push_back(DecodedFrame(sheet, 0));
    }
    // Each animation starts from a pose of its own.
    for (std::size_t a = 0; a < firstFrames.size(); ++a)
        for (std::size_t b = a + 1; b < firstFrames.size(); ++b)
            EXPECT_NE(firstFrames[a], firstFrames[b]) << a << " and " << b;
}

} // namespace ContentArtTest

namespace ContentArtTest {

// The columns of a frame that hold an opaque pixel, as (first, last) from
// the frame's left; (-1, -1) when none.
std::pair<int, int> OpaqueColumns(const CadrithContent::SheetPlan& sheet, int k) {
    const std::vector<std::uint8_t> frame = DecodedFrame(sheet, k);
    int first = -1, last = -1;
    for (int x = 0; x < sheet.frameWidth; ++x)
        for (int y = 0; y < sheet.frameHeight; ++y)
            if (frame[(static_cast<std::size_t>(y) * sheet.frameWidth + x) * 4 + 3] == 255) {
                first = first < 0 ? x : first;
                last = x;
                break;
            }
    return {first, last};
}

// A box keeps the character 60 from its centre (it puts a character that
// walks into it there, and its grab lets go at 60): standing or walking
// against the box, the character's figure and the box's picture meet,
// within 3 pixels either way, on both sides (the character's sheets face
// right; the game mirrors them to face left).
TEST(ContentArt, TheBoxAndTheFigureItHoldsAwayMeetOnTheScreen) {
    constexpr float held = 60.0f; // BoxClass::GrabReach
    const CadrithContent::ContentPlan plan = CadrithContent::PlanContent();
    const CadrithContent::SheetPlan& box = plan.sheets.at("BOX.png");
    const auto [boxFirst, boxLast] = OpaqueColumns(box, 0);
    ASSERT_GE(boxFirst, 0);
    const float centre = box.frameWidth / 2.0f;
    // How far the box's picture reaches from its centre to each side.
    const float boxLeft = centre - static_cast<float>(boxFirst);
    const float boxRight = static_cast<float>(boxLast) + 1.0f - centre;
    for (const char* file : {"STAND.png", "WALK.png"}) {
        const CadrithContent::SheetPlan& sheet = plan.sheets.at(file);
        for (int k = 0; k < sheet.frames; ++k) {
            const auto [first, last] = OpaqueColumns(sheet, k);
            ASSERT_GE(first, 0) << file << " frame " << k;
            // The figure's front: how far it reaches ahead of its centre.
            const float front = static_cast<float>(last) + 1.0f - sheet.frameWidth / 2.0f;
            // The character on the box's left faces right; on its right it
            // faces left, its front mirrored.
            EXPECT_NEAR(held - front - boxLeft, 0.0f, 3.0f) << file << " frame " << k << ", left of the box";
            EXPECT_NEAR(held - front - boxRight, 0.0f, 3.0f) << file << " frame " << k << ", right of the box";
        }
    }
}

// The cursor "mouse" and its four season icons share one frame (the game
// mounts each icon with its frame right over the cursor's): each picture
// keeps a place of its own in it, so the arrow shows whole, its tip in the
// top-left corner, and every icon apart from the others; an icon's lit and
// unlit pictures differ over most of it.
TEST(ContentArt, TheCursorsArrowAndItsFourSeasonIconsEachKeepAPlaceOfTheirOwn) {
    const CadrithContent::ContentPlan plan = CadrithContent::PlanContent();
    const char* const pictures[] = {"base.png", "spring.png", "summer.png", "autumn.png",
                                    "winter.png"};
    const CadrithContent::SheetPlan& cursor = plan.sheets.at(pictures[0]);
    const auto opaque = [](const std::vector<std::uint8_t>& rgba, std::size_t pixel) {
        return rgba[pixel * 4 + 3] >= 128;
    };
    // Which picture owns each pixel of the frame: -1 none.
    std::vector<int> owner(static_cast<std::size_t>(cursor.frameWidth) * cursor.frameHeight, -1);
    int overlaps[5][5] = {};
    for (int picture = 0; picture < 5; ++picture) {
        const CadrithContent::SheetPlan& sheet = plan.sheets.at(pictures[picture]);
        ASSERT_EQ(sheet.frameWidth, cursor.frameWidth) << pictures[picture];
        ASSERT_EQ(sheet.frameHeight, cursor.frameHeight) << pictures[picture];
        const int frames = picture == 0 ? 1 : 2;
        ASSERT_EQ(sheet.frames, frames) << pictures[picture];
        for (int k = 0; k < frames; ++k) {
            const std::vector<std::uint8_t> rgba = DecodedFrame(sheet, k);
            for (std::size_t pixel = 0; pixel < owner.size(); ++pixel) {
                if (!opaque(rgba, pixel))
                    continue;
                if (owner[pixel] >= 0 && owner[pixel] != picture)
                    ++overlaps[owner[pixel]][picture];
                owner[pixel] = picture;
            }
        }
    }
    for (int a = 0; a < 5; ++a)
        for (int b = a + 1; b < 5; ++b)
            EXPECT_EQ(overlaps[a][b], 0) << pictures[a] << " and " << pictures[b] << " overlap";
    EXPECT_EQ(owner[0], 0) << "the arrow's tip is not in the frame's top-left corner";

    for (int icon = 1; icon < 5; ++icon) {
        const CadrithContent::SheetPlan& sheet = plan.sheets.at(pictures[icon]);
        const std::vector<std::uint8_t> unlit = DecodedFrame(sheet, 0);
        const std::vector<std::uint8_t> lit = DecodedFrame(sheet, 1);
        int covered = 0;
        int different = 0;
        for (std::size_t pixel = 0; pixel < owner.size(); ++pixel) {
            if (!opaque(unlit, pixel) && !opaque(lit, pixel))
                continue;
            ++covered;
            const std::uint8_t* a = &unlit[pixel * 4];
            const std::uint8_t* b = &lit[pixel * 4];
            different += std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) +
                                 std::abs(a[3] - b[3]) >
                         60;
        }
        EXPECT_GT(covered, 30) << pictures[icon] << " is too small to see";
        EXPECT_GT(different * 10, covered * 7) << pictures[icon] << ": lit and unlit look alike";
    }
}

} // namespace ContentArtTest
