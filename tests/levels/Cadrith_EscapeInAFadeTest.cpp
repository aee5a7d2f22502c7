// Escape pressed while the screen fades dark on a death or at the level's
// end, on the real engines, drawn on OpenGL. A pause freezes the
// character, and with it the machines that bring the picture back (the
// respawn) or go on to the next level; the pause menu, under the fade's
// overlay (z 5 over the menu's 0 and its cursor's 2), would open unseen on
// a black screen that stays black. Escape waits for the fade instead: the
// level is not paused, the picture comes back (or the next level starts),
// and Escape then pauses as always.

#include "levels/DrawnLevelRun.h"

#include "game/Cadrith_GameLevel_Class.h"
#include "input/Input_KeyCode.h"

#include <ostream>
#include <string>

namespace EscapeInAFadeTest {

using LevelTests::DrawnLevelRun;

struct Fade {
    const char* what;
    std::uint32_t level;
};

void PrintTo(const Fade& fade, std::ostream* out) {
    *out << fade.what;
}

constexpr Fade fades[] = {
    // level3's start ledge walked off its east end into the sea.
    {.what = "drowning", .level = 8},
    // level_Tutorial2's spike pit, fallen into.
    {.what = "spikes", .level = 3},
    // level_Tutorial1's portal.
    {.what = "the portal", .level = 2},
};

class EscapeInAFade : public DrawnLevelRun, public ::testing::WithParamInterface<Fade> {
protected:
    void TapEscape() {
        Hold(Input::KeyEscape);
        Frame();
        Release(Input::KeyEscape);
        Frame();
    }
    bool Paused() const {
        const GameLevel_Class* level = GetCurrentGameLevel();
        return level != nullptr && level->paused != 0;
    }
    // The character placed at (x, y), old position too.
    void Put(float x, float y) {
        CharacterClass* c = Character();
        c->SetPosition(Math::Point2D(x, y));
        c->SetOldPosition(Math::Point2D(x, y));
        c->SetVelocity(Math::Vector2D(0.0f, 0.0f));
    }
    // Up to limit frames until the character's machines hold the fade
    // (dead, or at the level's end).
    bool FramesUntilTheFade(int limit) {
        for (int i = 0; i < limit; ++i) {
            if (Character()->HoldsTheScreenFade())
                return true;
            Frame();
        }
        return false;
    }
};

TEST_P(EscapeInAFade, WaitsForTheFadeAndThePictureComesBack) {
    const Fade& fade = GetParam();
    StartDrawn(fade.level);
    ASSERT_NE(Character(), nullptr);
    Frames(30);
    if (fade.level == 8) {
        Hold(Input::KeyD);
        Frames(48);
        Release(Input::KeyD);
    } else if (fade.level == 3) {
        const std::vector<Orvane::TileMap*> spikes = ObjectsOf<Orvane::TileMap>("spikes");
        ASSERT_FALSE(spikes.empty());
        const Orvane::TileMap& pit = *spikes.front();
        Put(pit.GetPosition().x + 16.0f * static_cast<float>(pit.GetColumnsCount()),
            pit.GetPosition().y + 32.0f * static_cast<float>(pit.GetRowsCount()) + 40.0f);
    } else {
        const Orvane::Sprite* portal = FindSpriteByName("end");
        ASSERT_NE(portal, nullptr);
        Put(portal->GetPosition().x, portal->GetPosition().y);
    }
    ASSERT_TRUE(FramesUntilTheFade(300)) << "no death and no level's end";
    // Half a second into the fade.
    Frames(30);
    TapEscape();
    EXPECT_FALSE(Paused()) << "Escape paused the game in the fade";

    if (fade.level == 2) {
        for (int i = 0; i < 120 && game->GetCurrentLevelIndex() == 2; ++i)
            Frame();
        ASSERT_EQ(game->GetCurrentLevelIndex(), 3) << "the portal's fade did not lead on";
        Frames(90);
    } else {
        Frames(150);
        EXPECT_EQ(Character()->isDead, 0) << "not back at the flag";
    }
    const CadrithShots::Picture back = Take();
    EXPECT_EQ(CadrithShots::BlankReason(CadrithShots::MeasureSpread(back)), "")
        << "3 s after Escape in the fade";

    // Escape pauses again, and the menu is seen.
    TapEscape();
    EXPECT_TRUE(Paused());
    const CadrithShots::Picture paused = Take();
    EXPECT_EQ(CadrithShots::BlankReason(CadrithShots::MeasureSpread(paused)), "") << "paused";
}

INSTANTIATE_TEST_SUITE_P(Fades, EscapeInAFade, ::testing::ValuesIn(fades),
                         [](const ::testing::TestParamInfo<Fade>& info) {
                             std::string name;
                             for (const char* c = info.param.what; *c != '\0'; ++c)
                                 if (*c != ' ')
                                     name += *c;
                             return name;
                         });

} // namespace EscapeInAFadeTest
