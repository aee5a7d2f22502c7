// A dead character is out of play until the respawn puts it at the flag:
// the portal does not end the level for it. Everything else meets its body
// as it meets the character: a landing, a mushroom, a leaf pile, a vine, a
// box and the floors' collision filter, and the keys that the boxes and the
// signs read themselves (E, Space, A and D).
// Each handler of the table meets the character twice on the character's
// fixture level, once alive (it must react, or the case proves nothing)
// and once from the update the spikes kill it on (it reacts or not, as the
// table says).

#include "CharacterScenes.h"

#include "game/Cadrith_BaseObject.h"
#include "game/Cadrith_BoxClass.h"
#include "game/Cadrith_FadeClass.h"
#include "game/Cadrith_SignClass.h"
#include "physics/Physics_MassProperties.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <ostream>
#include <string>

namespace OutOfPlayTest {

using CadrithTest::LevelBuilder;
using CharacterTest::AddSpringSeasonObject;
using CharacterTest::StandingY;

class OutOfPlay;

// One handler: what it is, the scene it needs beside the character, what
// happens before the meeting (alive), what the character meets before each
// update of it, and whether the handler reacted, asked after it.
struct Handler {
    const char* what = "";
    Math::Point2D start{0.0f, StandingY}; // the character's place
    std::function<void(LevelBuilder&)> scene{};
    std::function<void(OutOfPlay&)> prepare{};
    std::function<void(OutOfPlay&, int update)> meet{};
    std::function<bool(OutOfPlay&)> reacted{};
    bool reactsToTheBody = true; // whether it reacts to the dead character as well
    int updates = 30;            // less than the second a death lasts
};

void PrintTo(const Handler& handler, std::ostream* out) {
    *out << handler.what;
}

class OutOfPlay : public CadrithTest::GameFixture {
public:
    // The table's steps drive the game as a test does.
    using GameFixture::Frame;
    using GameFixture::HoldKey;
    using GameFixture::ReleaseKey;
    using GameFixture::TapKey;

    // The handler met alive or from its death on; whether it reacted.
    bool Meet(const Handler& handler, bool dead) {
        factory = new CadrithTest::FixtureLevelFactory();
        game.Reset();
        AddLevel("play", [&handler](LevelBuilder& level) {
            CharacterTest::AddGround(level);
            CharacterTest::AddCharacter(level, handler.start);
            level.AddTileMap("spikes", 1, 1, {-1000.0f, 0.0f});
            level.AddSprite("start", {-300.0f, StandingY + 0.5f});
            level.Add(new FadeClass(LevelBuilder::Animations()), "fade", level.Hud());
            if (handler.scene)
                handler.scene(level);
        });
        AddLevel("next");
        Start();
        Frames(4);
        character = FindCharacterByName("character");
        EXPECT_NE(character, nullptr);
        if (character == nullptr)
            return false;
        if (handler.prepare)
            handler.prepare(*this);
        highest = character->GetPosition().y;
        for (int update = 0; update < handler.updates; ++update) {
            if (dead && update == 0)
                Touch(*ObjectNamed("spikes"));
            if (handler.meet)
                handler.meet(*this, update);
            Frame();
            highest = std::max(highest, character->GetPosition().y);
        }
        ReleaseAll();
        EXPECT_EQ(Life(), dead ? "Dead" : "Alive") << handler.what;
        return handler.reacted(*this);
    }

    // The character's last pass touched object (a tile map or a sprite).
    void Touch(Orvane::GameObject& object) {
        if (dynamic_cast<Orvane::TileMap*>(&object) != nullptr)
            CharacterTest::TouchTileMap(*character, object);
        else
            CharacterTest::TouchSprite(*character, object);
    }
    Orvane::GameObject* ObjectNamed(const char* name) const {
        Orvane::GameObject* object = FindObjectByName<Orvane::GameObject>(name);
        EXPECT_NE(object, nullptr) << name;
        return object;
    }
    std::string Movement() const { return character->GetMovementSM()->GetCurrentStateName().c_str(); }
    std::string Life() const { return character->GetDeadSM()->GetCurrentStateName().c_str(); }
    // E held in this update only.
    void PressEIn(int update, int when) {
        if (update == when)
            HoldKey(Input::KeyE);
        else
            ReleaseKey(Input::KeyE);
    }

    CharacterClass* character = nullptr;
    float highest = 0.0f; // the character's highest y in the meeting
};

// A box with a rigid body (no forces, no collision) at position.
void AddBox(LevelBuilder& level, Math::Point2D position) {
    auto* box = new BoxClass(LevelBuilder::Animations());
    box->SetPosition(position);
    box->AddPhysicalProperties(Physics2D::MassProperties(1.0f, 100.0f, {}), 0);
    level.Add(box, "box", position);
}

// The sign "sign2" with a collision box at position (touches are written
// into its results), the prompt and its pop-up in the HUD.
void AddSign(LevelBuilder& level, Math::Point2D position) {
    auto* sign = new SignClass(LevelBuilder::Animations());
    Orvane::Game* game = GetGame();
    const auto actorIndex = static_cast<std::int32_t>(game->GetCollisionAssets().size());
    Collision2D::CollisionActor* actor = CharacterTest::MakeCharacterActor(1);
    game->AddCollisionAssets(actor);
    sign->SetCollisionActorIndex(actorIndex);
    sign->SetPosition(position);
    auto* shape = new Collision2D::DynamicObject();
    shape->AddCollisionData(actor, 0, 0);
    shape->SetCollisionType(1);
    sign->AddCollision(shape, level.Layer1().GetCollisionId());
    sign->SetOldPosition(position);
    level.Add(sign, "sign2", position);
    level.AddSprite("eButton", level.Hud())->SetVisible(false);
    level.Add(new FadeClass(LevelBuilder::Animations()), "sign2", level.Hud());
}

// The box brought beside the character and grabbed with E.
void GrabTheBox(OutOfPlay& t) {
    FindBoxByName("box")->SetPosition(59.0f, StandingY);
    t.TapKey(Input::KeyE);
    EXPECT_EQ(FindBoxByName("box")->isGrabbed, 1) << "never grabbed";
}

bool LevelEnds(OutOfPlay& t) {
    return t.Movement() == "END" || t.Movement() == "LEVEL" || GetGame()->IsLevelSwitchPending();
}

// clang-format off
const Handler handlers[] = {
    // --- What the body does not reach: the level's end.
    {.what = "the portal, standing",
     .scene = [](LevelBuilder& level) { level.AddSprite("end", {0.0f, StandingY}); },
     .meet = [](OutOfPlay& t, int) { t.Touch(*t.ObjectNamed("end")); },
     .reacted = LevelEnds, .reactsToTheBody = false},
    // Into the portal from above, as level3's drowned body sank.
    {.what = "the portal, falling", .start = {0.0f, 400.0f},
     .scene = [](LevelBuilder& level) { level.AddSprite("end", {0.0f, StandingY}); },
     .prepare = [](OutOfPlay& t) { for (int i = 0; i < 30 && t.Movement() != "InTheAir"; ++i) t.Frame(); },
     .meet = [](OutOfPlay& t, int) { t.Touch(*t.ObjectNamed("end")); },
     .reacted = LevelEnds, .reactsToTheBody = false, .updates = 5},

    // --- What meets the body as it meets the character.
    // Touching the sign, E a moment after the death.
    {.what = "a sign's E",
     .scene = [](LevelBuilder& level) { AddSign(level, {500.0f, StandingY}); },
     .meet = [](OutOfPlay& t, int update) {
         CharacterTest::TouchSprite(*FindSignByName("sign2"), *t.character);
         t.PressEIn(update, 2);
     },
     .reacted = [](OutOfPlay&) { return FindSignByName("sign2")->isOpen != 0; }},
    // The box, first out of reach above, brought beside the character with
    // E pressed in that update (later, a free box 59 away would shove the
    // character out to 60, where E no longer reaches).
    {.what = "a box's grab", .scene = [](LevelBuilder& level) { AddBox(level, {59.0f, StandingY + 100.0f}); },
     .meet = [](OutOfPlay& t, int update) {
         if (update == 2)
             FindBoxByName("box")->SetPosition(59.0f, StandingY);
         t.PressEIn(update, 2);
     },
     .reacted = [](OutOfPlay&) { return FindBoxByName("box")->isGrabbed != 0; }},
    // A box grabbed while alive lets go on Space.
    {.what = "a grabbed box's Space", .scene = [](LevelBuilder& level) { AddBox(level, {59.0f, StandingY + 100.0f}); },
     .prepare = GrabTheBox,
     .meet = [](OutOfPlay& t, int update) {
         if (update == 2)
             t.HoldKey(Input::KeySpace);
         else
             t.ReleaseKey(Input::KeySpace);
     },
     .reacted = [](OutOfPlay&) { return FindBoxByName("box")->isGrabbed == 0; }},
    // A box grabbed while alive is pushed away by D.
    {.what = "a grabbed box's push", .scene = [](LevelBuilder& level) { AddBox(level, {59.0f, StandingY + 100.0f}); },
     .prepare = GrabTheBox,
     .meet = [](OutOfPlay& t, int) { t.HoldKey(Input::KeyD); },
     .reacted = [](OutOfPlay&) { return FindBoxByName("box")->GetPosition().x > 60.0f; }},
    // A short drop that lands within the meeting.
    {.what = "a landing", .start = {0.0f, 120.0f},
     .prepare = [](OutOfPlay& t) { for (int i = 0; i < 30 && t.Movement() != "InTheAir"; ++i) t.Frame(); },
     .reacted = [](OutOfPlay& t) { return t.Movement() == "OnGround"; },
     .updates = 50},
    {.what = "a spring mushroom", .start = {100.0f, StandingY},
     .scene =
         [](LevelBuilder& level) {
             AddSpringSeasonObject(level, "mushroom", 2, 2, {64.0f, 0.0f});
         },
     .meet = [](OutOfPlay& t, int) { t.Touch(*t.ObjectNamed("mushroom")); },
     .reacted = [](OutOfPlay& t) { return t.highest > StandingY + 8.0f; }},
    {.what = "a leaf pile",
     .scene = [](LevelBuilder& level) { level.AddSprite("leaves", {0.0f, 8.0f}); },
     .meet = [](OutOfPlay& t, int) { t.Touch(*t.ObjectNamed("leaves")); },
     .reacted = [](OutOfPlay& t) { return t.character->onLeaves != 0; }},
    // Hanging on a spring vine: the vine holds the body as it held the
    // character.
    {.what = "a vine", .start = {100.0f, StandingY},
     .scene =
         [](LevelBuilder& level) {
             AddSpringSeasonObject(level, "vine", 2, 10, {64.0f, 0.0f});
         },
     .prepare = [](OutOfPlay& t) {
         t.HoldKey(Input::KeyW);
         for (int i = 0; i < 3; ++i) { t.Touch(*t.ObjectNamed("vine")); t.Frame(); }
         t.ReleaseKey(Input::KeyW);
         EXPECT_EQ(t.character->isClimbing, 1) << "never caught the vine";
     },
     .meet = [](OutOfPlay& t, int) { t.Touch(*t.ObjectNamed("vine")); },
     .reacted = [](OutOfPlay& t) { return t.character->isClimbing != 0 && t.character->canClimb != 0; }},
    // Touching the sign shows its prompt.
    {.what = "a sign's prompt",
     .scene = [](LevelBuilder& level) { AddSign(level, {500.0f, StandingY}); },
     .meet = [](OutOfPlay& t, int) { CharacterTest::TouchSprite(*FindSignByName("sign2"), *t.character); },
     .reacted = [](OutOfPlay&) {
         return FindSignByName("sign2")->isNear != 0 && FindSpriteByName("eButton")->GetVisible();
     }},
    // A box grabbed while alive stays grabbed and holds the character.
    {.what = "a grabbed box", .scene = [](LevelBuilder& level) { AddBox(level, {59.0f, StandingY + 100.0f}); },
     .prepare = GrabTheBox,
     .reacted = [](OutOfPlay&) { return FindBoxByName("box")->isGrabbed != 0; }},
    // A free box moved onto the character shoves it out to 60 units from
    // its centre.
    {.what = "a box's shove", .scene = [](LevelBuilder& level) { AddBox(level, {500.0f, StandingY}); },
     .meet = [](OutOfPlay&, int update) {
         if (update == 2)
             FindBoxByName("box")->SetPosition(40.0f, StandingY);
     },
     .reacted = [](OutOfPlay& t) { return t.character->GetPosition().x < -10.0f; }},
    // Climbing down a vine passes the floors.
    {.what = "the floors' collision filter",
     .reacted = [](OutOfPlay& t) {
         t.character->isClimbingDown = 1;
         float restitution = 0.3f, friction = 0.5f;
         return !GetGame()->CanCollide(t.character, nullptr, restitution, friction);
     }},
};
// clang-format on

class EveryHandler : public OutOfPlay, public ::testing::WithParamInterface<Handler> {};

TEST_P(EveryHandler, ReactsToTheCharacterAliveAndToItsBodyAsTheRuleSays) {
    const Handler& handler = GetParam();
    EXPECT_TRUE(Meet(handler, false)) << handler.what << " does not react to the character alive";
    EXPECT_EQ(Meet(handler, true), handler.reactsToTheBody)
        << handler.what << (handler.reactsToTheBody ? " does not react" : " reacts")
        << " to the dead character's body";
}

INSTANTIATE_TEST_SUITE_P(OutOfPlay, EveryHandler, ::testing::ValuesIn(handlers),
                         [](const ::testing::TestParamInfo<Handler>& info) {
                             std::string name;
                             for (const char* c = info.param.what; *c != '\0'; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c)))
                                     name += *c;
                             return name;
                         });

} // namespace OutOfPlayTest
