// Nothing holds the character in the air beside level1's box. The box
// settles on its shelf a little right of the face of the vine's foot, the
// ledge above; a player jumping over the box from its right, or dropping
// from the ledge, comes down between the two. Whatever the place, the
// facing and the jump, the character must come down onto something: it is
// never in the air without climbing or falling for half a second; and
// walking away from the box out of the gap never takes it into the ledge.

#include "LevelRun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>
#include <string>

namespace BesideTheBoxTest {

constexpr std::uint32_t Level1 = 6;
// The box of the level data, and where it settles on its shelf.
constexpr Math::Point2D BoxSettled{1818.0f, 1190.0f};
// Half a second of updates: held still in the air this long is a hang.
constexpr int HangFrames = 30;

class BesideTheBox : public LevelTests::LevelRun {
protected:
    BoxClass* Box() const {
        for (BoxClass* box : ObjectsOf<BoxClass>("box"))
            if (std::abs(box->GetPosition().x - BoxSettled.x) < 64.0f)
                return box;
        return nullptr;
    }
    // The level fresh, its box settled where it comes to rest (or right of
    // there by boxShift, as a player may have pushed it).
    void StartAtTheBox(float boxShift = 0.0f) {
        Start(Level1);
        BoxClass* box = Box();
        ASSERT_NE(box, nullptr);
        const Math::Point2D at(BoxSettled.x + boxShift, BoxSettled.y);
        box->SetPosition(at);
        box->SetOldPosition(at);
    }
    // Runs frames updates, the keys changed by press(frame) before each,
    // which says whether A or D is held then; the longest run of updates
    // the character spent in the air neither climbing nor falling (within a
    // unit of where the run began: resting on something, its height
    // trembles by a tenth of a unit from update to update) with no side key
    // held.
    template <typename Press>
    int LongestStillInTheAir(int frames, Press&& press) {
        int longest = 0, still = 0;
        float heldAt = 0.0f;
        for (int f = 0; f < frames; ++f) {
            const bool sideKey = press(f);
            Frame();
            const float y = Character()->GetPosition().y;
            const bool inTheAir = Character()->GetMovementSM()->GetCurrentStateName() == "InTheAir";
            if (inTheAir && !sideKey && still > 0 && std::abs(y - heldAt) < 1.0f) {
                ++still;
            } else {
                still = inTheAir && !sideKey ? 1 : 0;
                heldAt = y;
            }
            longest = std::max(longest, still);
        }
        return longest;
    }
    // Whether the character's centre lies in the level's rock.
    bool InTheRock() const {
        const Math::Point2D at = Character()->GetPosition();
        return CadrithTerrain::InsideSolid(LevelTests::WorldLayer(Level1), at.x, at.y);
    }
    std::string Where() const {
        std::ostringstream out;
        out << "character at (" << Character()->GetPosition().x << ", " << Character()->GetPosition().y
            << "), box at (" << Box()->GetPosition().x << ", " << Box()->GetPosition().y << ")";
        return out.str();
    }
};

// Dropped from the height of the ledge anywhere between its end and the
// box's far side, facing either way, with and without a jump pressed the
// moment it is let go (the jump's figure is the widest).
TEST_F(BesideTheBox, DroppedIntoTheGapComesDown) {
    for (float x = 1762.0f; x <= 1800.0f; x += 2.0f)
        for (const bool facingLeft : {false, true})
            for (const bool jump : {false, true}) {
                StartAtTheBox();
                CharacterClass* c = Character();
                c->SetPosition(Math::Point2D(x, 1300.0f));
                c->SetOldPosition(Math::Point2D(x, 1300.0f));
                c->SetVelocity(Math::Vector2D(0.0f, 0.0f));
                c->SetFlipHorizontal(facingLeft);
                const int still = LongestStillInTheAir(200, [&](int f) {
                    if (jump && f == 0)
                        Hold(Input::KeySpace);
                    if (f == 1)
                        Release(Input::KeySpace);
                    return false;
                });
                EXPECT_LT(still, HangFrames) << "dropped at x " << x << (facingLeft ? " facing left" : " facing right")
                                             << (jump ? " with a jump" : "") << ": " << Where();
            }
}

// A player at the box's right: A and D held and let go, Space tapped, at a
// person's odd timings (fixed seeds). With no side key held the character
// never rests in the air.
TEST_F(BesideTheBox, PlayerJumpingOverTheBoxComesDown) {
    std::mt19937 random(94);
    for (int run = 0; run < 40; ++run) {
        StartAtTheBox();
        const float startX = BoxSettled.x + 62.0f + static_cast<float>(random() % 150);
        ASSERT_TRUE(PlaceAndLand(startX, 1200.0f)) << "run " << run;
        bool a = false, d = false;
        int nextA = static_cast<int>(random() % 20), nextD = 30 + static_cast<int>(random() % 200);
        int nextSpace = static_cast<int>(random() % 60);
        std::string keys;
        const int longest = LongestStillInTheAir(360, [&](int f) {
            if (f == nextA) {
                a = !a;
                a ? Hold(Input::KeyA) : Release(Input::KeyA);
                nextA = f + static_cast<int>(a ? 3 + random() % 60 : 10 + random() % 90);
                keys += (a ? " A+" : " A-") + std::to_string(f);
            }
            if (f == nextD) {
                d = !d;
                d ? Hold(Input::KeyD) : Release(Input::KeyD);
                nextD = f + static_cast<int>(d ? 3 + random() % 30 : 30 + random() % 200);
                keys += (d ? " D+" : " D-") + std::to_string(f);
            }
            if (f == nextSpace) {
                Hold(Input::KeySpace);
                keys += " Space" + std::to_string(f);
            }
            if (f == nextSpace + 3) {
                Release(Input::KeySpace);
                nextSpace = f + 10 + static_cast<int>(random() % 60);
            }
            return a || d;
        });
        Release(Input::KeyA);
        Release(Input::KeyD);
        Release(Input::KeySpace);
        EXPECT_LT(longest, HangFrames) << "run " << run << " from x " << startX << ", keys" << keys << ": " << Where();
    }
}

// The gap is narrower than the character: one that comes down into it
// rests on the box's corner and the ledge's face, higher than the ledge's
// underside, and its walking frames carry only its feet. Walking left out
// of the gap (the box as it settles and pushed a little right), the ledge
// stops it: its centre never enters the rock.
TEST_F(BesideTheBox, WalkingLeftOutOfTheGapNeverEntersTheLedge) {
    for (const float boxShift : {1.5f, 12.0f})
        for (float x = 1764.0f; x <= 1788.0f; x += 4.0f)
            for (const bool facingLeft : {false, true})
                for (const int rest : {20, 60}) {
                    StartAtTheBox(boxShift);
                    CharacterClass* c = Character();
                    c->SetPosition(Math::Point2D(x, 1300.0f));
                    c->SetOldPosition(Math::Point2D(x, 1300.0f));
                    c->SetVelocity(Math::Vector2D(0.0f, 0.0f));
                    c->SetFlipHorizontal(facingLeft);
                    Frames(rest);
                    const Math::Point2D from = c->GetPosition();
                    Hold(Input::KeyA);
                    bool entered = false;
                    for (int f = 0; f < 60 && !entered; ++f) {
                        Frame();
                        entered = InTheRock();
                    }
                    Release(Input::KeyA);
                    EXPECT_FALSE(entered)
                        << "dropped at x " << x << (facingLeft ? " facing left" : " facing right")
                        << ", walking left from (" << from.x << ", " << from.y << "): " << Where();
                }
}

} // namespace BesideTheBoxTest
