// The generated ground against the things that meet it, on the real
// engines: the character cannot be driven into a solid from any side, and
// the vines of level_Tutorial2 lead onto the portal's ledge without a
// deadly fall. (Objects the rows put on a floor are checked with the other
// level invariants.)

#include "levels/LevelRun.h"

#include "engine/Engine_Sprite.h"
#include "game/Cadrith_BaseObject.h"
#include "tools/Cadrith_Terrain.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace LevelSolidsTest {

using LevelTests::LevelRun;
using LevelTests::WorldLayer;

// --- Driving the character into the solids.

// A side of a block: a point on it and its outward normal.
struct Face {
    float x, y, nx, ny;
};

// How far the character's shapes reach from its middle: its feet's circle
// ends 27 under it (its head's 26 over it).
constexpr float CharacterReach = 27.0f;

// One point of every side of every block that open space lies in front of,
// room enough for the character driven from 48 out: clear up to where its
// far side then reaches, and 24 either way. (A slot too low for it, such as
// the window under level_Tutorial1's start floor, is no open side: the drive
// would start inside the slot's floor.)
std::vector<Face> OpenFaces(const CadrithTerrain::LayerTerrain& layer) {
    std::vector<Face> faces;
    const auto open = [&](float x, float y, float nx, float ny) {
        for (const float out : {4.0f, 24.0f, 48.0f, 48.0f + CharacterReach})
            for (const float along : {-24.0f, 0.0f, 24.0f})
                if (CadrithTerrain::InsideSolid(layer, x + nx * out + ny * along, y + ny * out + nx * along))
                    return false;
        return true;
    };
    const auto add = [&](float x, float y, float nx, float ny) {
        if (open(x, y, nx, ny))
            faces.push_back({x, y, nx, ny});
    };
    for (const CadrithTerrain::FloorSpan& f : layer.floors) {
        const float midX = (f.x1 + f.x2) / 2, midY = (f.bottom + f.y) / 2;
        add(midX, f.y, 0, 1);
        if (f.bottom > 0)
            add(midX, f.bottom, 0, -1);
        add(f.x1, midY, -1, 0);
        add(f.x2, midY, 1, 0);
        // Near the top corners too: the character at walking height.
        add(f.x1, f.y - 20, -1, 0);
        add(f.x2, f.y - 20, 1, 0);
    }
    return faces;
}

// From 48 units out, at a walk, at half the fastest fall and at a quarter
// above it, the character driven straight at every open side never has its
// centre inside a solid.
TEST_F(LevelRun, TheCharacterDrivenIntoASolidFromAnySideAtAnySpeedNeverEntersIt) {
    Start(6);
    ASSERT_NE(Character(), nullptr);
    const Math::Point2D top(600.0f, 3150.0f);
    Character()->SetPosition(top);
    Character()->SetOldPosition(top);
    Character()->SetVelocity(Math::Vector2D(0.0f, 0.0f));
    float fastest = 0.0f, walk = 0.0f;
    for (int i = 0; i < 600; ++i) {
        Frame();
        Math::Vector2D v;
        Character()->GetVelocity(v);
        fastest = std::max(fastest, std::abs(v.y));
        if (i > 5 && OnGround())
            break;
    }
    ASSERT_GT(fastest, 0.0f);
    // The fall can end in a death; the walk is measured from a new start,
    // on the floor, not from the flag's height behind a respawn.
    Start(6);
    ASSERT_TRUE(PlaceAndLand(600.0f, 260.0f));
    Hold(Input::KeyD);
    for (int i = 0; i < 60; ++i) {
        Frame();
        Math::Vector2D v;
        Character()->GetVelocity(v);
        walk = std::max(walk, std::abs(v.x));
    }
    Release(Input::KeyD);
    ASSERT_GT(walk, 0.0f);
    std::printf("measured: fastest fall %.1f, walk %.1f (velocity units)\n", fastest, walk);

    for (std::uint32_t index = 2; index <= 8; ++index) {
        SCOPED_TRACE("level " + std::to_string(index));
        Start(index);
        if (index == 8) {
            // level3's water drowns whatever sinks into it; summer over all
            // of it takes it out of the way.
            const auto water = ObjectsOf<BaseObject>("water");
            ASSERT_EQ(water.size(), 1u);
            water.front()->ApplySeason(Season::Summer, Math::Point2D(0.0f, 0.0f), Math::Point2D(97.0f, 53.0f));
            Frames(2);
        }
        // The portal out of the way: a drive that ends beside it would end
        // the level, and the drives after it would meet the next level's
        // ground.
        for (Orvane::Sprite* end : ObjectsOf<Orvane::Sprite>("end"))
            end->SetPosition(Math::Point2D(-1000.0f, -1000.0f));
        const CadrithTerrain::LayerTerrain& layer = WorldLayer(static_cast<int>(index));
        const std::vector<Face> faces = OpenFaces(layer);
        ASSERT_FALSE(faces.empty());
        for (const Face& face : faces)
            for (const float speed : {walk, fastest / 2, fastest * 1.25f}) {
                CharacterClass* c = Character();
                ASSERT_NE(c, nullptr);
                const Math::Point2D from(face.x + face.nx * 48, face.y + face.ny * 48);
                c->SetPosition(from);
                c->SetOldPosition(from);
                c->SetVelocity(Math::Vector2D(-face.nx * speed, -face.ny * speed));
                std::string path;
                for (int i = 0; i < 20; ++i) {
                    Frame();
                    const Math::Point2D at = c->GetPosition();
                    path += " (" + std::to_string(static_cast<int>(at.x)) + ", " +
                            std::to_string(static_cast<int>(at.y)) + ")";
                    // level3 has no ground under its water: what falls
                    // there leaves the world below, into no solid.
                    ASSERT_FALSE(at.y >= 0.0f && CadrithTerrain::InsideSolid(layer, at.x, at.y))
                        << "driven at " << speed << " from " << from.x << ", " << from.y << " toward the side at "
                        << face.x << ", " << face.y << " (normal " << face.nx << ", " << face.ny << "): inside at "
                        << at.x << ", " << at.y << " after " << i + 1 << " frames; state "
                        << c->GetMovementSM()->GetCurrentStateName().c_str() << ", path" << path;
                }
                c->isDead = 0;
            }
    }
}

// --- level_Tutorial2's vines and the portal's ledge.

class Tutorial2Vines : public LevelRun {
protected:
    static constexpr float ledgeY = 1088.0f;
    static constexpr float ledgeRight = 2592.0f;
    static constexpr float boxFloorY = 384.0f;

    void SetUp() override {
        Start(3);
        ASSERT_NE(Character(), nullptr);
    }
    // The character on the box floor under the vine at x, then a jump and
    // W held until it stops rising: it hangs at the vine's top.
    void ClimbToTheTop(float vineX) {
        ASSERT_TRUE(PlaceAndLand(vineX + 16.0f, boxFloorY + 40.0f));
        Hold(Input::KeySpace);
        Frame();
        Release(Input::KeySpace);
        Hold(Input::KeyW);
        const float highest = RiseUntilStill(60, 600);
        Release(Input::KeyW);
        ASSERT_GT(highest, boxFloorY + 200.0f) << "the character never climbed the vine at " << vineX;
    }
    // Runs until the character stands or dies; false when neither came.
    bool Settle(int frames = 240) {
        for (int i = 0; i < frames; ++i) {
            Frame();
            if (Character()->isDead != 0 || (i > 5 && OnGround()))
                return true;
        }
        return false;
    }
};

TEST_F(Tutorial2Vines, LettingGoOfEitherVinesTopIsAFallTheCharacterSurvives) {
    for (const float vineX : {2745.0f, 2603.0f}) {
        SCOPED_TRACE("vine at " + std::to_string(vineX));
        ClimbToTheTop(vineX);
        Frames(2);
        ASSERT_TRUE(Settle());
        EXPECT_EQ(Character()->isDead, 0) << "at " << Character()->GetPosition().y;
    }
}

TEST_F(Tutorial2Vines, JumpingLeftOffTheTopOfTheVineAt2603LandsOnThePortalsLedge) {
    ClimbToTheTop(2603.0f);
    Hold(Input::KeyW);
    Hold(Input::KeyA);
    Hold(Input::KeySpace);
    Frame();
    Release(Input::KeySpace);
    Release(Input::KeyW);
    Frames(10);
    Release(Input::KeyA);
    ASSERT_TRUE(Settle());
    CharacterClass* c = Character();
    EXPECT_EQ(c->isDead, 0);
    EXPECT_TRUE(OnGround());
    EXPECT_LT(c->GetPosition().x, ledgeRight);
    EXPECT_GT(c->GetPosition().y, ledgeY);
    EXPECT_LT(c->GetPosition().y, ledgeY + 40.0f);
}

// At the vine's top the character slips off the vine and catches it again
// each frame W is held; a jump pressed with A in a frame it holds nothing is
// an ordinary jump beside the ledge's right side, which must stop it.
TEST_F(Tutorial2Vines, AJumpOffPressedWhileNotHoldingTheVineNeverEntersTheLedge) {
    const CadrithTerrain::LayerTerrain& layer = WorldLayer(3);
    CharacterClass* c = Character();
    for (int attempt = 0; attempt < 8; ++attempt) {
        SCOPED_TRACE("attempt " + std::to_string(attempt));
        ClimbToTheTop(2603.0f);
        // A few frames with W, then A and Space in a frame the vine is let go.
        Hold(Input::KeyW);
        Frames(attempt);
        bool pressed = false;
        for (int i = 0; i < 60 && !pressed; ++i) {
            if (!c->IsClimbing(0.0f)) {
                Hold(Input::KeyA);
                Hold(Input::KeySpace);
                pressed = true;
            }
            Frame();
            Release(Input::KeySpace);
        }
        // Without the slip off the top there is no jump to judge.
        ASSERT_TRUE(pressed);
        Release(Input::KeyW);
        std::string path;
        for (int i = 0; i < 120; ++i) {
            // A let go once it stands: held on, it would walk to the portal.
            if (i > 5 && OnGround())
                Release(Input::KeyA);
            Frame();
            const Math::Point2D at = c->GetPosition();
            path += " (" + std::to_string(static_cast<int>(at.x)) + ", " + std::to_string(static_cast<int>(at.y)) +
                    " " + c->GetMovementSM()->GetCurrentStateName().c_str() + ")";
            ASSERT_FALSE(CadrithTerrain::InsideSolid(layer, at.x, at.y))
                << "inside at " << at.x << ", " << at.y << "; path" << path;
        }
        Release(Input::KeyA);
        ASSERT_EQ(game->GetCurrentLevelIndex(), 3);
        c->isDead = 0;
    }
}

// level1's vine at 2262 climbed down to its foot with S held: the
// character leaves its last cell above the trough and lands on it, never
// inside the ground (climbing down passes the floors, so a vine whose foot
// lay in the rock once let the character sink into it and fall on through).
TEST_F(LevelRun, ClimbingDownLevel1sVineAt2262EndsStandingOnTheTrough) {
    Start(6);
    const CadrithTerrain::LayerTerrain& layer = WorldLayer(6);
    CharacterClass* c = Character();
    const Math::Point2D onTheVine(2278.0f, 700.0f);
    c->SetPosition(onTheVine);
    c->SetOldPosition(onTheVine);
    c->SetVelocity(Math::Vector2D(0.0f, 0.0f));
    Hold(Input::KeyW);
    for (int i = 0; i < 10 && c->isClimbing == 0; ++i)
        Frame();
    Release(Input::KeyW);
    ASSERT_EQ(static_cast<int>(c->isClimbing), 1) << "never caught the vine";
    Hold(Input::KeyS);
    std::string path;
    for (int i = 0; i < 200; ++i) {
        Frame();
        const Math::Point2D at = c->GetPosition();
        path += " (" + std::to_string(static_cast<int>(at.y)) + (c->isClimbing != 0 ? " climbing" : "") + ")";
        ASSERT_FALSE(CadrithTerrain::InsideSolid(layer, at.x, at.y)) << "inside at " << at.x << ", " << at.y
                                                                     << "; path" << path;
    }
    Release(Input::KeyS);
    EXPECT_EQ(static_cast<int>(c->isDead), 0);
    EXPECT_EQ(c->GetMovementSM()->GetCurrentStateName(), "OnGround");
    EXPECT_EQ(static_cast<int>(c->isClimbing), 0) << "off the vine's foot";
}

// level1's float bar (800 long under the mushroom) lies in the mushroom
// ledge's rock: the character dropped beside the mushroom lands on the
// ledge's top and walks along it, never on the bar's edge at the ledge's
// foot, from where it once walked into the ledge's rock.
TEST_F(LevelRun, Level1sFloatBarLiesInTheMushroomLedge) {
    Start(6);
    const CadrithTerrain::LayerTerrain& layer = WorldLayer(6);
    ASSERT_TRUE(PlaceAndLand(1500.0f, 1700.0f));
    Frames(30);
    CharacterClass* c = Character();
    EXPECT_NEAR(c->GetPosition().y, 1664.0f + 27.0f, 3.0f) << "on the ledge's top";
    Hold(Input::KeyA);
    for (int i = 0; i < 60; ++i) {
        Frame();
        const Math::Point2D at = c->GetPosition();
        ASSERT_FALSE(CadrithTerrain::InsideSolid(layer, at.x, at.y)) << "inside at " << at.x << ", " << at.y;
    }
    Release(Input::KeyA);
    EXPECT_LT(c->GetPosition().x, 1300.0f) << "walked on along the ledge";
    EXPECT_NEAR(c->GetPosition().y, 1664.0f + 27.0f, 3.0f) << "on the ledge's top";
}

// level3's sea has a bed: summer over the water from above its top down to
// its bottom row (east of the gallery, where no floor lies under the sea)
// opens a dry shaft, and the character dropped into it lands on the bed in
// a deadly fall and comes back at the flag. It once fell out of the world,
// alive and falling for ever.
TEST_F(LevelRun, AShaftDriedToLevel3sSeaBottomEndsOnItsBed) {
    Start(8);
    const auto waters = ObjectsOf<BaseObject>("water");
    ASSERT_EQ(waters.size(), 1u);
    BaseObject& water = *waters.front();
    water.ApplySeason(Season::Summer, water.GetCell(1500.0f, 0.0f), water.GetCell(1628.0f, 1800.0f));
    Frames(2);
    CharacterClass* c = Character();
    const Math::Point2D above(1564.0f, 1760.0f);
    c->SetPosition(above);
    c->SetOldPosition(above);
    float lowest = above.y;
    int update = 0;
    for (; update < 300 && c->isDead == 0; ++update) {
        Frame();
        lowest = std::min(lowest, c->GetPosition().y);
    }
    ASSERT_EQ(static_cast<int>(c->isDead), 1) << "still alive at " << c->GetPosition().y << " after " << update
                            << " updates, as low as " << lowest;
    EXPECT_EQ(c->GetMovementSM()->GetCurrentStateName(), "OnGround") << "killed by the landing";
    EXPECT_GE(lowest, 0.0f) << "below the sea's bed";
    ASSERT_TRUE(BackInPlay());
    EXPECT_NEAR(c->GetPosition().x, 1026.0f, 1.0f) << "at the flag";
}

} // namespace LevelSolidsTest
