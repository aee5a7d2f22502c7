// Where the pictures stand as a player sees them: each sprite of a built
// level placed in the 800 x 600 window as the game places it (its position
// against the camera, its turn and mirror, the picture the generator
// painted for its frame; tools/Cadrith_ScreenChecks.h), and read against
// the others: an arrow points the way it says, a flag is not hidden, a tick
// stays off its label, a button sits on a plain part of its page, a raft
// rises clear of the earth, a tree's trunk stands on it, and a sign's note
// opens whole inside the view with nothing drawn over it.

#include "DrawnLevelRun.h"

#include "framework/Orvane_Camera.h"
#include "framework/Orvane_Level.h"
#include "framework/Orvane_Sprite.h"
#include "framework/Orvane_TileMap.h"
#include "framework/Orvane_Viewport.h"
#include "framework/Orvane_ParticleSystem.h"
#include "game/Cadrith_BaseObject.h"
#include "game/Cadrith_BoxClass.h"
#include "game/Cadrith_CameraClass.h"
#include "game/Cadrith_FadeClass.h"
#include "game/Cadrith_SignClass.h"
#include "tools/Cadrith_CapturingRenderer.h"
#include "tools/Cadrith_LevelObjects.h"
#include "tools/Cadrith_Picture.h"
#include "tools/Cadrith_ScreenChecks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace PlayerViewTest {

constexpr int Width = 800;
constexpr int Height = 600;
constexpr int FirstPlayLevel = 2;
constexpr int LastPlayLevel = 8;

using Pixel = std::pair<int, int>; // window pixel, x from the left, y from the top

CadrithShots::SpriteView View(const Orvane::Sprite& sprite) {
    CadrithShots::SpriteView view;
    EXPECT_TRUE(CadrithShots::ViewSprite(sprite, Width, Height, view))
        << "\"" << sprite.GetName().c_str() << "\" has no readable sheet";
    return view;
}

bool IsOpaque(const CadrithShots::SpriteView& view, int column, int row) {
    return view.cell.rgba[(static_cast<std::size_t>(row) * view.cell.width + column) * 4 + 3] >= 128;
}

// The window pixels a plain sprite's picture covers (its texels of alpha
// at least a half), wherever they fall, in or out of the window.
std::set<Pixel> OpaquePixels(const CadrithShots::SpriteView& view) {
    std::set<Pixel> pixels;
    for (int row = 0; row < view.cell.height; ++row)
        for (int column = 0; column < view.cell.width; ++column)
            if (IsOpaque(view, column, row))
                pixels.insert({view.left + (view.flipHorizontal ? view.cell.width - 1 - column
                                                                : column),
                               view.top + row});
    return pixels;
}

std::size_t CountCommon(const std::set<Pixel>& a, const std::set<Pixel>& b) {
    std::size_t common = 0;
    for (const Pixel& pixel : a)
        common += b.contains(pixel) ? 1 : 0;
    return common;
}

// The pixels of pixels at least margin pixels inside the set (every pixel
// within margin of them also in it): clear of the edges, where linear
// filtering mixes a picture with what lies under it.
std::set<Pixel> Inside(const std::set<Pixel>& pixels, int margin) {
    std::set<Pixel> inside;
    for (const auto& [x, y] : pixels) {
        bool deep = true;
        for (int dy = -margin; dy <= margin && deep; ++dy)
            for (int dx = -margin; dx <= margin && deep; ++dx)
                deep = pixels.contains({x + dx, y + dy});
        if (deep)
            inside.insert({x, y});
    }
    return inside;
}

// How many of the pixels (inside the window) differ between two pictures.
std::size_t CountChanged(const CadrithShots::Picture& a, const CadrithShots::Picture& b,
                         const std::set<Pixel>& pixels) {
    std::size_t changed = 0;
    for (const auto& [x, y] : pixels) {
        if (x < 0 || y < 0 || x >= a.width || y >= a.height)
            continue;
        const std::size_t at = (static_cast<std::size_t>(y) * a.width + x) * 3;
        changed += a.rgb[at] != b.rgb[at] || a.rgb[at + 1] != b.rgb[at + 1] ||
                           a.rgb[at + 2] != b.rgb[at + 2]
                       ? 1
                       : 0;
    }
    return changed;
}

std::string Name(const Orvane::GameObject& object) {
    return std::string("\"") + object.GetName().c_str() + "\"";
}

class PlayerView : public LevelTests::DrawnLevelRun {
protected:
    Orvane::Sprite* SpriteNamed(const char* name) {
        const std::vector<Orvane::Sprite*> found = ObjectsOf<Orvane::Sprite>(name);
        EXPECT_FALSE(found.empty()) << "no sprite \"" << name << "\"";
        return found.empty() ? nullptr : found.front();
    }
    CameraClass* Camera() {
        const std::vector<CameraClass*> found = ObjectsOf<CameraClass>("camera0");
        return found.empty() ? nullptr : found.front();
    }
};

// Each of the four arrows of the free look points out toward its edge of
// the screen: once the sprite's own turn and mirror carry its picture into
// the world, its pointed end (narrow across the way out, against the
// other end's broad tail) lies toward that edge.
TEST_F(PlayerView, TheFreeLookArrowsPointOutTowardTheirEdges) {
    const struct {
        const char* name;
        float x, y; // the way out, y up
    } arrows[] = {
        {.name = "arrowleft", .x = -1.0f, .y = 0.0f},
        {.name = "arrowright", .x = 1.0f, .y = 0.0f},
        {.name = "arrowup", .x = 0.0f, .y = 1.0f},
        {.name = "arrowdown", .x = 0.0f, .y = -1.0f},
    };
    for (int level = FirstPlayLevel; level <= LastPlayLevel; ++level) {
        Start(static_cast<std::uint32_t>(level));
        for (const auto& arrow : arrows) {
            SCOPED_TRACE(std::string(arrow.name) + " in level " + std::to_string(level));
            const Orvane::Sprite* sprite = SpriteNamed(arrow.name);
            ASSERT_NE(sprite, nullptr);
            const CadrithShots::SpriteView view = View(*sprite);
            // Each opaque texel's place in the world from the sprite's
            // middle, along the way out and across it.
            const Math::Matrix4& place = sprite->GetNode()->GetTransform();
            const Math::Vector3D middle = place * Math::Vector3D(0.0f, 0.0f, 0.0f);
            std::vector<std::pair<double, double>> texels;
            for (int row = 0; row < view.cell.height; ++row)
                for (int column = 0; column < view.cell.width; ++column) {
                    if (!IsOpaque(view, column, row))
                        continue;
                    const Math::Vector3D at = place * Math::Vector3D(
                        static_cast<float>(column + 0.5 - view.cell.width / 2.0),
                        static_cast<float>(view.cell.height / 2.0 - (row + 0.5)), 0.0f);
                    const double dx = at.x - middle.x, dy = at.y - middle.y;
                    texels.emplace_back(dx * arrow.x + dy * arrow.y, dx * arrow.y - dy * arrow.x);
                }
            ASSERT_FALSE(texels.empty());
            const auto [nearest, farthest] = std::minmax_element(
                texels.begin(), texels.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
            // The breadth across the way out of the texels near each end.
            const auto breadthNear = [&texels](double end) {
                double low = 1e9, high = -1e9;
                for (const auto& [along, across] : texels)
                    if (std::abs(along - end) <= 4.0) {
                        low = std::min(low, across);
                        high = std::max(high, across);
                    }
                return high - low;
            };
            const double tip = breadthNear(farthest->first), tail = breadthNear(nearest->first);
            EXPECT_LT(2.0 * tip, tail) << "the end toward the edge is " << tip
                                       << " across, the other end " << tail;
        }
    }
}

// The red flag the character starts at shows: at least three quarters of
// its picture are not under the pictures shown over it (the character
// aside, who stands on it; a closed note shows nothing): a greater z, or
// the same z and made later.
TEST_F(PlayerView, TheStartFlagIsNotHiddenBehindThePicturesAroundIt) {
    for (int level = FirstPlayLevel; level <= LastPlayLevel; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        Start(static_cast<std::uint32_t>(level));
        const std::vector<Orvane::Sprite*> sprites = CadrithLevel::ObjectsOf<Orvane::Sprite>();
        const auto flag = std::find_if(sprites.begin(), sprites.end(), [](Orvane::Sprite* sprite) {
            return sprite->GetName() == "start";
        });
        ASSERT_NE(flag, sprites.end());
        const std::set<Pixel> flagPixels = OpaquePixels(View(**flag));
        ASSERT_FALSE(flagPixels.empty());
        std::set<Pixel> covered;
        std::string over;
        for (auto other = sprites.begin(); other != sprites.end(); ++other) {
            Orvane::Sprite* sprite = *other;
            const bool drawnOver = sprite->GetZOrder() > (*flag)->GetZOrder() ||
                                   (sprite->GetZOrder() == (*flag)->GetZOrder() && other > flag);
            if (other == flag || !drawnOver || sprite->GetName() == "character" ||
                !sprite->GetVisible() || sprite->GetOpacity() <= 0.0f ||
                sprite->GetLayer() != (*flag)->GetLayer())
                continue;
            const CadrithShots::SpriteView view = View(*sprite);
            if (!view.plain)
                continue;
            const std::set<Pixel> pixels = OpaquePixels(view);
            if (CountCommon(flagPixels, pixels) > 0)
                over += " " + Name(*sprite);
            covered.insert(pixels.begin(), pixels.end());
        }
        const std::size_t hidden = CountCommon(flagPixels, covered);
        EXPECT_LE(hidden * 4, flagPixels.size())
            << hidden << " of the flag's " << flagPixels.size() << " pixels lie under" << over;
    }
}

// The character and a box stand at one depth (z 0.3): the character
// pushing the box is drawn over it, in level_Tutorial2, whose box is made
// after the character, and in level1, whose first box is made before it.
// Drawn on OpenGL with the character and without it, the pixels where the
// character's figure lies over the box's picture show the figure.
TEST_F(PlayerView, TheCharacterPushingABoxIsDrawnOverIt) {
    const struct {
        std::uint32_t level;
        float from, floorY; // the floor's top, and where on it the character lands, left of the box
    } pushes[] = {
        {.level = 3, .from = 2010.0f, .floorY = 384.0f}, // level_Tutorial2's box at 2129
        {.level = 6, .from = 1165.0f, .floorY = 576.0f}, // level1's box at 1236, on its ledge
    };
    for (const auto& push : pushes) {
        SCOPED_TRACE("level " + std::to_string(push.level));
        StartDrawn(push.level);
        ASSERT_TRUE(PlaceAndLand(push.from, push.floorY + 48.0f));
        Frames(30);
        BoxClass* box = nullptr;
        for (BoxClass* candidate : ObjectsOf<BoxClass>("box"))
            if (box == nullptr || std::abs(candidate->GetPosition().x - push.from) <
                                      std::abs(box->GetPosition().x - push.from))
                box = candidate;
        ASSERT_NE(box, nullptr);
        CharacterClass* character = Character();
        // Walking into the box, E grabs it (a press in an update in which
        // the walk has carried the character into its reach); walking on
        // pushes it.
        Hold(Input::KeyD);
        for (int i = 0; i < 120 && box->isGrabbed == 0; ++i) {
            if (i % 2 == 0)
                Hold(Input::KeyE);
            else
                Release(Input::KeyE);
            Frame();
        }
        Release(Input::KeyE);
        ASSERT_NE(box->isGrabbed, 0) << "the character never grabbed the box";
        const float boxAt = box->GetPosition().x;
        Frames(30);
        ASSERT_GT(box->GetPosition().x, boxAt + 20.0f) << "the character does not push the box";
        ASSERT_EQ(character->GetZOrder(), box->GetZOrder());
        const CadrithShots::Picture both = Take();
        Release(Input::KeyD);
        // The same frame again without the character: nothing else moves
        // while the pushing stops for a frame.
        const std::set<Pixel> over =
            Inside(OpaquePixels(View(*character)), 1);
        std::set<Pixel> figureOnBox;
        const std::set<Pixel> boxPixels = OpaquePixels(View(*box));
        for (const Pixel& pixel : over)
            if (boxPixels.contains(pixel))
                figureOnBox.insert(pixel);
        ASSERT_GT(figureOnBox.size(), 20u) << "the figure does not reach over the box's picture";
        character->SetVisible(false);
        const CadrithShots::Picture boxAlone = Take();
        character->SetVisible(true);
        const std::size_t shown = CountChanged(both, boxAlone, figureOnBox);
        EXPECT_GE(shown * 10, figureOnBox.size() * 9)
            << "of the " << figureOnBox.size() << " pixels where the figure lies over the box, "
            << shown << " show the figure";
    }
}

// On the options pages (the main menu's and the pause menu's), a check box
// and its tick cover nothing of the label beside them.
TEST_F(PlayerView, TheOptionsTicksAndBoxesStayOffTheirLabels) {
    const std::pair<const char*, const char*> pairs[] = {
        {"fullscrtick", "fullscreen"}, {"fullscrbox", "fullscreen"},
        {"mutetick", "mute"},          {"mutebox", "mute"},
    };
    for (const int level : {1, FirstPlayLevel}) {
        Start(static_cast<std::uint32_t>(level));
        for (const auto& [mark, label] : pairs) {
            SCOPED_TRACE(std::string(mark) + " and " + label + " in level " + std::to_string(level));
            const Orvane::Sprite* markSprite = SpriteNamed(mark);
            const Orvane::Sprite* labelSprite = SpriteNamed(label);
            ASSERT_TRUE(markSprite != nullptr && labelSprite != nullptr);
            EXPECT_EQ(CountCommon(OpaquePixels(View(*markSprite)), OpaquePixels(View(*labelSprite))),
                      0u);
        }
    }
}

// The rows of a sprite's picture that hold the dark ink of its words: the
// first and one past the last (both 0 without words).
std::pair<int, int> InkRows(const CadrithShots::SpriteView& view) {
    constexpr std::uint8_t Ink[3] = {30, 26, 24};
    int first = -1, last = -1;
    for (int row = 0; row < view.cell.height; ++row)
        for (int column = 0; column < view.cell.width; ++column) {
            const std::uint8_t* texel =
                &view.cell.rgba[(static_cast<std::size_t>(row) * view.cell.width + column) * 4];
            if (texel[0] == Ink[0] && texel[1] == Ink[1] && texel[2] == Ink[2] && texel[3] >= 128) {
                first = first < 0 ? row : first;
                last = row;
            }
        }
    return first < 0 ? std::pair{0, 0} : std::pair{first, last + 1};
}

// On both options pages the labels "Full screen" and "Mute" read as a pair:
// their cards keep apart (no pixel of one within 3 of the other) and their
// words stand in one size of the font (neither label has a letter that
// reaches below the line, so the height of the ink is the size).
TEST_F(PlayerView, TheOptionsLabelsStandApartInOneSizeOfWords) {
    for (const int level : {1, FirstPlayLevel}) {
        SCOPED_TRACE("level " + std::to_string(level));
        Start(static_cast<std::uint32_t>(level));
        const Orvane::Sprite* fullScreen = SpriteNamed("fullscreen");
        const Orvane::Sprite* mute = SpriteNamed("mute");
        ASSERT_TRUE(fullScreen != nullptr && mute != nullptr);
        const CadrithShots::SpriteView fullScreenView = View(*fullScreen);
        const CadrithShots::SpriteView muteView = View(*mute);
        std::set<Pixel> near;
        for (const auto& [x, y] : OpaquePixels(fullScreenView))
            for (int dy = -3; dy <= 3; ++dy)
                for (int dx = -3; dx <= 3; ++dx)
                    near.insert({x + dx, y + dy});
        EXPECT_EQ(CountCommon(OpaquePixels(muteView), near), 0u)
            << "pixels of the two labels' cards lie within 3 of each other";
        const auto [fullScreenTop, fullScreenBottom] = InkRows(fullScreenView);
        const auto [muteTop, muteBottom] = InkRows(muteView);
        EXPECT_GT(fullScreenBottom - fullScreenTop, 0);
        EXPECT_EQ(fullScreenBottom - fullScreenTop, muteBottom - muteTop)
            << "the words of \"Full screen\" and of \"Mute\" stand in two sizes";
    }
}

// The credits page's Back button sits on one plain colour of the page, not
// across the drawing of its panel (its rim, its paper, its words).
TEST_F(PlayerView, TheCreditsBackButtonSitsOnAPlainPartOfThePage) {
    Start(1);
    const Orvane::Sprite* button = SpriteNamed("creditsback");
    const Orvane::Sprite* page = SpriteNamed("creditspage");
    ASSERT_TRUE(button != nullptr && page != nullptr);
    const CadrithShots::SpriteView pageView = View(*page);
    std::set<std::uint32_t> under;
    for (const auto& [x, y] : OpaquePixels(View(*button))) {
        const int column = x - pageView.left;
        const int row = y - pageView.top;
        ASSERT_TRUE(column >= 0 && row >= 0 && column < pageView.cell.width &&
                    row < pageView.cell.height)
            << "the button reaches off the page at (" << x << ", " << y << ")";
        const std::uint8_t* texel =
            &pageView.cell.rgba[(static_cast<std::size_t>(row) * pageView.cell.width + column) * 4];
        under.insert(static_cast<std::uint32_t>(texel[0]) << 24 | texel[1] << 16 | texel[2] << 8 |
                     texel[3]);
    }
    EXPECT_EQ(under.size(), 1u) << "the button lies over " << under.size()
                                << " colours of the page";
}

// Whether the world point (x, y) lies on a shown cell of one of the
// level's plain "ground" maps: the drawn earth (level2's pillar is one).
bool OnEarth(const std::vector<Orvane::TileMap*>& grounds, float x, float y) {
    constexpr float Cell = 32.0f;
    for (const Orvane::TileMap* map : grounds) {
        const float column = std::floor((x - map->GetPosition().x) / Cell);
        const float row = std::floor((y - map->GetPosition().y) / Cell);
        if (column >= 0.0f && row >= 0.0f &&
            column < static_cast<float>(map->GetColumnsCount()) &&
            row < static_cast<float>(map->GetRowsCount()) &&
            map->GetVisibleTile(static_cast<std::uint32_t>(column), static_cast<std::uint32_t>(row)))
            return true;
    }
    return false;
}

// The levels' plain ground maps (the season objects are BaseObjects).
std::vector<Orvane::TileMap*> GroundMaps() {
    std::vector<Orvane::TileMap*> grounds;
    for (Orvane::TileMap* map : CadrithLevel::ObjectsOf<Orvane::TileMap>("ground"))
        if (dynamic_cast<BaseObject*>(map) == nullptr)
            grounds.push_back(map);
    return grounds;
}

// A floating bar rises with its level's water to its top: at no height on
// the way, once its logs have left the floor (they hang 48 to 64 under its
// y, so while the water level is 0 or 1 they lie in or under the pool's
// floor), are they drawn across the earth. (level3's long bar rises
// through the east box shelf, whose box it lifts: that level is left out.)
TEST_F(PlayerView, TheRaftRisesThroughWaterAndAirNeverAcrossTheEarth) {
    int rafts = 0;
    for (int level = FirstPlayLevel; level < LastPlayLevel; ++level) {
        Start(static_cast<std::uint32_t>(level));
        const std::vector<BaseObject*> waters = ObjectsOf<BaseObject>("water");
        const std::vector<Orvane::Sprite*> bars = ObjectsOf<Orvane::Sprite>("floatBar");
        if (waters.empty() || bars.empty())
            continue;
        SCOPED_TRACE("level " + std::to_string(level));
        ++rafts;
        const BaseObject& water = *waters.front();
        const CadrithShots::SpriteView view = View(*bars.front());
        const std::vector<Orvane::TileMap*> grounds = GroundMaps();
        ASSERT_FALSE(grounds.empty());
        const float x = bars.front()->GetPosition().x;
        // The picture is centred on the bar's position less its centre.
        const float drop = bars.front()->GetCenter().y;
        const float clearOfTheFloor = water.GetPosition().y + 64.0f;
        const float top = water.GetPosition().y + 32.0f * static_cast<float>(water.GetRowsCount());
        for (float y = clearOfTheFloor; y <= top; y += 8.0f) {
            int across = 0;
            std::string first;
            for (int row = 0; row < view.cell.height; ++row)
                for (int column = 0; column < view.cell.width; ++column) {
                    const float px = x - view.cell.width / 2.0f + column + 0.5f;
                    const float py = y - drop + view.cell.height / 2.0f - row - 0.5f;
                    if (!IsOpaque(view, column, row) || !OnEarth(grounds, px, py))
                        continue;
                    if (across++ == 0)
                        first = "(" + std::to_string(px) + ", " + std::to_string(py) + ")";
                }
            EXPECT_EQ(across, 0) << "at height " << y << " " << across
                                 << " pixels of the raft's logs lie across the earth, the first at "
                                 << first;
            if (across > 0)
                break;
        }
    }
    EXPECT_EQ(rafts, 2); // level_Tutorial4's and level2's
}

// Every tree's trunk stands on the earth: the cells under the trunk's foot
// (the shown cells of the tree's bottom row) are drawn ground.
TEST_F(PlayerView, EveryTreesTrunkStandsOnTheEarth) {
    int trees = 0;
    for (int level = FirstPlayLevel; level <= LastPlayLevel; ++level) {
        Start(static_cast<std::uint32_t>(level));
        const std::vector<Orvane::TileMap*> grounds = GroundMaps();
        for (const BaseObject* tree : ObjectsOf<BaseObject>("tree")) {
            SCOPED_TRACE("the tree at (" + std::to_string(tree->GetPosition().x) + ", " +
                         std::to_string(tree->GetPosition().y) + ") in level " + std::to_string(level));
            ++trees;
            int foot = 0;
            for (std::uint32_t column = 0; column < tree->GetColumnsCount(); ++column) {
                if (!tree->GetVisibleTile(column, 0))
                    continue;
                ++foot;
                const float x = tree->GetPosition().x + 32.0f * static_cast<float>(column) + 16.0f;
                EXPECT_TRUE(OnEarth(grounds, x, tree->GetPosition().y - 16.0f))
                    << "the trunk's cell " << column << " stands on no ground";
            }
            EXPECT_GT(foot, 0);
        }
    }
    EXPECT_GT(trees, 0);
}

// Every sign's note, opened by E as the character stands at the sign,
// lies whole inside the view wherever the camera stands then (as the game
// left it after the walk to the sign, and at either end of the dead zone
// that keeps the character in view without moving), and no picture of the
// character is drawn over it.
class SignNotes : public PlayerView {
protected:
    // The note of sign fully open.
    FadeClass* OpenNote(SignClass& sign) {
        FadeClass* note = FindFadeByName(sign.GetName());
        EXPECT_NE(note, nullptr) << "no note " << Name(sign);
        if (note == nullptr)
            return nullptr;
        Hold(Input::KeyE);
        Frame();
        Release(Input::KeyE);
        for (int i = 0; i < 180 && note->GetOpacity() < 1.0f; ++i)
            Frame();
        EXPECT_EQ(sign.isOpen, 1) << Name(sign) << " did not open";
        EXPECT_GE(note->GetOpacity(), 1.0f) << "the note of " << Name(sign) << " is not fully open";
        return note;
    }

    // The note inside the window, nothing of the character drawn over it.
    void ExpectNoteSeen(const FadeClass& note, const std::string& camera) {
        SCOPED_TRACE("the camera " + camera);
        const std::set<Pixel> notePixels = OpaquePixels(View(note));
        int outside = 0;
        for (const auto& [x, y] : notePixels)
            outside += x < 0 || y < 0 || x >= Width || y >= Height ? 1 : 0;
        EXPECT_EQ(outside, 0) << "of the note's " << notePixels.size()
                              << " pixels lie outside the view";
        CharacterClass* character = Character();
        if (character->GetZOrder() >= note.GetZOrder()) {
            EXPECT_EQ(CountCommon(notePixels, OpaquePixels(View(*character))), 0u)
                << "pixels of the note lie under the character";
        }
    }

    // The camera moved to height y and one frame run: where the game lets
    // it stand (inside the level, the dead zone holding still).
    void PutCameraAt(float y) {
        CameraClass* camera = Camera();
        camera->SetPosition(Math::Point2D(camera->GetPosition().x, y));
        Frame();
    }
};

TEST_F(SignNotes, EveryNoteOpensWholeInsideTheViewWithNothingDrawnOverIt) {
    int notes = 0;
    for (int level = FirstPlayLevel; level <= LastPlayLevel; ++level) {
        Start(static_cast<std::uint32_t>(level));
        const std::vector<SignClass*> signs = ObjectsOf<SignClass>();
        for (SignClass* sign : signs) {
            SCOPED_TRACE(Name(*sign) + " in level " + std::to_string(level));
            // The character lands beside the sign, the camera settles, and
            // a short walk takes it to the sign, as a player comes.
            const Math::Point2D at = sign->GetPosition();
            float beside = 0.0f;
            for (const float side : {-60.0f, 60.0f})
                for (const CadrithTerrain::FloorSpan& floor : LevelTests::WorldLayer(level).floors)
                    if (beside == 0.0f && !floor.deadly && floor.x1 <= at.x + side &&
                        at.x + side <= floor.x2 && std::abs(floor.y - at.y) < 64.0f)
                        beside = at.x + side;
            ASSERT_NE(beside, 0.0f) << "no floor beside the sign at its height";
            ASSERT_TRUE(PlaceAndLand(beside, at.y + 16.0f));
            Frames(120);
            const int key = Character()->GetPosition().x < at.x ? Input::KeyD : Input::KeyA;
            Hold(key);
            for (int i = 0; i < 60 && sign->isNear == 0; ++i)
                Frame();
            Release(key);
            Frames(20);
            ASSERT_EQ(sign->isNear, 1) << "the character did not reach the sign; it stands at (" << Character()->GetPosition().x << ", " << Character()->GetPosition().y << ")";
            FadeClass* note = OpenNote(*sign);
            ASSERT_NE(note, nullptr);
            ++notes;
            ExpectNoteSeen(*note, "after the walk");

            // The ends of the inner dead zone, in which the camera holds
            // still: the character's figure may reach innerTop above the
            // camera's middle (the camera at its lowest) or innerBottom
            // below it (at its highest).
            CameraClass* camera = Camera();
            ASSERT_NE(camera, nullptr);
            const float half = static_cast<float>(View(*Character()).cell.height) / 2.0f;
            const float y = Character()->GetPosition().y;
            PutCameraAt(y + half - static_cast<float>(camera->innerTop));
            ExpectNoteSeen(*note, "at its lowest");
            PutCameraAt(y - half + static_cast<float>(camera->innerBottom));
            ExpectNoteSeen(*note, "at its highest");
            ASSERT_EQ(sign->isOpen, 1);
        }
    }
    EXPECT_EQ(notes, 7);
}

// level_Tutorial4's note, opened while its cloud rains and read on in the
// free look, is drawn at its depth (z 0): over the rain (z -0.5), whose
// drops leave the note's pixels (clear of its edges) as they are, and
// under the free look's arrows (z 10), which change the pixels of the note
// they lie over. Drawn on OpenGL with them and without them.
TEST_F(SignNotes, ANoteIsDrawnOverTheRainAndUnderTheFreeLooksArrows) {
    constexpr std::uint32_t LevelTutorial4 = 5;
    StartDrawn(LevelTutorial4);
    const std::vector<BaseObject*> clouds = ObjectsOf<BaseObject>("cloud");
    ASSERT_FALSE(clouds.empty());
    BaseObject& cloud = *clouds.front();
    cloud.ApplySeason(Season::Fall, Math::Point2D(0.0f, 0.0f),
                      Math::Point2D(static_cast<float>(cloud.GetColumnsCount()),
                                    static_cast<float>(cloud.GetRowsCount())));
    SignClass* sign = nullptr;
    for (SignClass* candidate : ObjectsOf<SignClass>("rain"))
        sign = candidate;
    ASSERT_NE(sign, nullptr);
    // The character lands left of the sign and walks to it while the rain
    // falls far enough to reach the note.
    ASSERT_TRUE(PlaceAndLand(sign->GetPosition().x - 60.0f, sign->GetPosition().y + 16.0f));
    Frames(120);
    Hold(Input::KeyD);
    for (int i = 0; i < 60 && sign->isNear == 0; ++i)
        Frame();
    Release(Input::KeyD);
    Frames(20);
    ASSERT_EQ(sign->isNear, 1);
    FadeClass* note = OpenNote(*sign);
    ASSERT_NE(note, nullptr);
    Orvane::ParticleSystem* rain = nullptr;
    for (Orvane::ParticleSystem* candidate : ObjectsOf<Orvane::ParticleSystem>("rain"))
        rain = candidate;
    ASSERT_NE(rain, nullptr);
    ASSERT_TRUE(rain->GetVisible());

    // The rain: the note's pixels with the rain and without it.
    {
        SCOPED_TRACE("the rain");
        const std::set<Pixel> paper = Inside(OpaquePixels(View(*note)), 2);
        const CadrithShots::Picture withRain = Take();
        rain->SetVisible(false);
        const CadrithShots::Picture withoutRain = Take();
        rain->SetVisible(true);
        EXPECT_EQ(CountChanged(withRain, withoutRain, paper), 0u)
            << "of the note's " << paper.size() << " pixels differ with the rain";
    }

    // The free look, the camera where its down arrow lies over the note's
    // lower edge (at the level's top bound).
    Hold(Input::KeyLeftControl);
    Frame();
    Release(Input::KeyLeftControl);
    Frames(3);
    CameraClass* camera = Camera();
    ASSERT_NE(camera->isPanning, 0);
    camera->SetPosition(Math::Point2D(note->GetPosition().x, note->GetPosition().y + 190.0f));
    Frame();
    ASSERT_EQ(sign->isOpen, 1);
    Orvane::Sprite* down = SpriteNamed("arrowdown");
    ASSERT_NE(down, nullptr);
    ASSERT_TRUE(down->GetVisible());
    const std::set<Pixel> paper = Inside(OpaquePixels(View(*note)), 2);
    std::set<Pixel> underTheArrow;
    for (const Pixel& pixel : Inside(OpaquePixels(View(*down)), 2))
        if (paper.count(pixel) != 0)
            underTheArrow.insert(pixel);
    ASSERT_GT(underTheArrow.size(), 100u) << "the down arrow does not lie over the note";
    SCOPED_TRACE("the free look's arrows");
    rain->SetVisible(false);
    const CadrithShots::Picture withArrows = Take();
    // The camera shows its arrows again at every update: they go clear.
    for (const char* arrow : {"arrowleft", "arrowright", "arrowup", "arrowdown"})
        SpriteNamed(arrow)->SetOpacity(0.0f);
    const CadrithShots::Picture withoutArrows = Take();
    EXPECT_GT(CountChanged(withArrows, withoutArrows, underTheArrow), underTheArrow.size() / 2)
        << "of the note's " << underTheArrow.size() << " pixels under the arrow, so few differ with it";
}

} // namespace PlayerViewTest
