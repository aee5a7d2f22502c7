// Which objects touch, level by level: MyGame's answer to the contact
// generator's question for every directed pair of the names the levels use.

#include "CadrithTestSupport.h"
#include "support/GameScenes.h"

#include "framework/Orvane_ContactGenerator.h"
#include "framework/Orvane_Sprite.h"
#include "game/Cadrith_CharacterClass.h"
#include "physics/Physics_GravityForce.h"
#include "physics/Physics_MassProperties.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace CollisionFiltersTest {

// The names of the rules, then one that differs from "character" only in
// its case and so matches none.
const std::array<const char*, 9> names = {"character", "box",    "floatBar", "colli1",   "colli2",
                                          "colli4",    "colli8", "colli16",  "Character"};
constexpr std::size_t LevelCount = 11; // 0 to 9, and one the filters do not know

// Answers for moving pairs: row A, column B in the order of names.
// c contact, 1 one-way contact, - no contact.
using Matrix = std::array<const char*, 9>;

// clang-format off
constexpr Matrix everyPairTouches = {
    "ccccccccc", "ccccccccc", "ccccccccc", "ccccccccc", "ccccccccc",
    "ccccccccc", "ccccccccc", "ccccccccc", "ccccccccc",
};
// The character passes through the floating bar, which rests on it.
constexpr Matrix level5 = {
    "cc-1ccccc", // character
    "cc11ccccc", // box
    "1-ccccccc", // floatBar
    "--c-----c", // colli1
    "ccc-----c", // colli2
    "ccc-----c", // colli4
    "ccc-----c", // colli8
    "ccc-----c", // colli16
    "ccccccccc", // Character
};
// No rule between the character and "colli1": a contact of two bodies.
constexpr Matrix level6 = {
    "cc-cccccc", // character
    "cc1cccccc", // box
    "1-ccccccc", // floatBar
    "ccc-----c", // colli1
    "ccc-----c", // colli2
    "ccc-----c", // colli4
    "ccc-----c", // colli8
    "ccc-----c", // colli16
    "ccccccccc", // Character
};
constexpr Matrix level7 = {
    "cc-1ccccc", // character
    "cc111111c", // box
    "1-ccccccc", // floatBar
    "--c-----c", // colli1
    "c-c-----c", // colli2
    "c-c-----c", // colli4
    "c-c-----c", // colli8
    "c-c-----c", // colli16
    "ccccccccc", // Character
};
// The character rests on the floating bar here (the reverse of levels 5
// to 7), and "colli2" on "colli1".
constexpr Matrix level8 = {
    "cc11ccccc", // character
    "cc11ccccc", // box
    "--c-ccccc", // floatBar
    "--1-----c", // colli1
    "ccc1----c", // colli2
    "ccc-----c", // colli4
    "ccc-----c", // colli8
    "ccc-----c", // colli16
    "ccccccccc", // Character
};
// clang-format on

// A coefficient that a level's pair rules set for two names, either order.
struct PairValue {
    const char* x;
    const char* y;
    bool restitution; // else friction
    float value;
};

// What one name meets against the static geometry (B null) in one level.
struct StaticValue {
    const char* name;
    char answer; // c or -
    float restitution;
    float friction;
};

struct LevelCase {
    std::int32_t index;
    const Matrix* pairs = &everyPairTouches;
    std::vector<PairValue> pairValues = {};
    std::vector<StaticValue> statics = {};
    // The default rule's climbing test applies to "character" against the
    // static geometry (every level but the unknown one).
    bool climbingTest = true;
};

std::vector<LevelCase> Cases() {
    const StaticValue characterStill{
        .name = "character", .answer = 'c', .restitution = 0, .friction = 0};
    const StaticValue floatBarThrough{
        .name = "floatBar", .answer = '-', .restitution = 0.3f, .friction = 0.5f};
    const StaticValue colli1Through{
        .name = "colli1", .answer = '-', .restitution = 0.3f, .friction = 0.5f};
    return {
        {.index = 0},
        {.index = 1},
        {.index = 2, .statics = {characterStill}},
        {.index = 3,
         .statics = {characterStill,
                     {.name = "box", .answer = 'c', .restitution = 0, .friction = 1.0f}}},
        {.index = 4, .statics = {characterStill}},
        {.index = 5, .pairs = &level5, .statics = {characterStill, floatBarThrough, colli1Through}},
        {.index = 6,
         .pairs = &level6,
         .pairValues = {{.x = "box", .y = "floatBar", .restitution = true, .value = 0}},
         .statics = {characterStill,
                     floatBarThrough,
                     colli1Through,
                     {.name = "box", .answer = 'c', .restitution = 0, .friction = 0.2f}}},
        {.index = 7,
         .pairs = &level7,
         .pairValues = {{.x = "colli1", .y = "box", .restitution = false, .value = 0},
                        {.x = "box", .y = "character", .restitution = false, .value = 0},
                        {.x = "box", .y = "floatBar", .restitution = true, .value = 0}},
         .statics = {characterStill,
                     floatBarThrough,
                     colli1Through,
                     {.name = "box", .answer = 'c', .restitution = 0, .friction = 1.0f}}},
        {.index = 8,
         .pairs = &level8,
         .pairValues = {{.x = "box", .y = "colli1", .restitution = false, .value = 0}},
         .statics = {characterStill,
                     floatBarThrough,
                     colli1Through,
                     {.name = "box", .answer = 'c', .restitution = 0, .friction = 0.2f}}},
        {.index = 9},
        {.index = 10, .climbingTest = false},
    };
}

class CollisionFiltersTest : public CadrithTest::GameFixture {
protected:
    // A CharacterClass named "character" in layer1 of the level.
    static CharacterClass* AddCharacter(CadrithTest::LevelBuilder& level) {
        return level.Add(
            new CharacterClass(CadrithTest::LevelBuilder::Animations({2, 4, 4, 4, 2, 2})),
            "character", {0, 0});
    }
    // A moving object of that name, outside any layer: the filters look
    // at names only.
    static Core::Ref<Orvane::Sprite> Object(const char* name) {
        Core::Ref<Orvane::Sprite> sprite(new Orvane::Sprite());
        sprite->SetName(name);
        return sprite;
    }

    void GoTo(std::int32_t index) {
        // The frame right after a switch runs no update, so the next
        // request may need a second frame.
        game->GoToLevel(index);
        for (int frame = 0; frame < 3 && game->GetCurrentLevelIndex() != index; ++frame)
            Frame();
        ASSERT_EQ(game->GetCurrentLevelIndex(), index);
    }

    struct Answer {
        bool contact;
        bool oneWay;
        float restitution;
        float friction;
    };
    // The question as the contact generator asks it, through the game's hook.
    Answer Ask(Orvane::GameObject* a, Orvane::GameObject* b) {
        Answer answer{false, false, 0.3f, 0.5f};
        Orvane::oneWayCollision = false;
        Orvane::Game& base = *game;
        answer.contact = base.CanCollide(a, b, answer.restitution, answer.friction);
        answer.oneWay = Orvane::oneWayCollision;
        return answer;
    }
};

TEST_F(CollisionFiltersTest, EveryLevelAnswersEveryDirectedPairAsItsTablesSay) {
    for (std::size_t level = 0; level < LevelCount; ++level)
        AddLevel("level" + std::to_string(level),
                 [](CadrithTest::LevelBuilder& l) { AddCharacter(l); });
    Start(0);
    std::vector<Core::Ref<Orvane::Sprite>> objects;
    for (const char* name : names)
        objects.push_back(Object(name));

    for (const LevelCase& c : Cases()) {
        GoTo(c.index);
        CharacterClass* character = FindCharacterByName("character");
        ASSERT_NE(character, nullptr);
        for (std::uint8_t climbing : {0, 1}) {
            character->isClimbingDown = climbing;
            for (std::size_t a = 0; a < names.size(); ++a) {
                for (std::size_t b = 0; b <= names.size(); ++b) {
                    const bool bNull = b == names.size();
                    const std::string question = "level " + std::to_string(c.index) + " climbing " +
                                                 std::to_string(climbing) + ": A " + names[a] +
                                                 ", B " + (bNull ? "null" : names[b]);
                    char expected = 'c';
                    float restitution = 0.3f, friction = 0.5f;
                    if (bNull) {
                        for (const StaticValue& s : c.statics) {
                            if (std::string(s.name) == names[a]) {
                                expected = s.answer;
                                restitution = s.restitution;
                                friction = s.friction;
                            }
                        }
                        if (c.climbingTest && climbing == 1 && std::string(names[a]) == "character")
                            expected = '-';
                    } else {
                        expected = (*c.pairs)[a][b];
                        for (const PairValue& p : c.pairValues) {
                            const std::string x = p.x, y = p.y;
                            if ((x == names[a] && y == names[b]) ||
                                (y == names[a] && x == names[b]))
                                (p.restitution ? restitution : friction) = p.value;
                        }
                    }
                    const Answer answer = Ask(objects[a].Get(), bNull ? nullptr : objects[b].Get());
                    EXPECT_EQ(answer.contact, expected != '-') << question;
                    EXPECT_EQ(answer.oneWay, expected == '1') << question;
                    EXPECT_EQ(answer.restitution, restitution) << question;
                    EXPECT_EQ(answer.friction, friction) << question;
                }
            }
        }
    }
}

TEST_F(CollisionFiltersTest, TheFirstCharacterOfTheLevelDecidesForEveryCharacter) {
    CharacterClass* first = nullptr;
    CharacterClass* second = nullptr;
    AddLevel("level0", [&](CadrithTest::LevelBuilder& level) {
        first = AddCharacter(level);
        second = AddCharacter(level);
    });
    Start(0);
    ASSERT_EQ(FindCharacterByName("character"), first);

    first->isClimbingDown = 1;
    second->isClimbingDown = 0;
    EXPECT_FALSE(Ask(second, nullptr).contact);
    EXPECT_FALSE(Ask(first, nullptr).contact);

    first->isClimbingDown = 0;
    second->isClimbingDown = 1;
    EXPECT_TRUE(Ask(second, nullptr).contact);
    // Against another moving object the default rule never refuses.
    first->isClimbingDown = 1;
    EXPECT_TRUE(Ask(first, second).contact);
}

TEST_F(CollisionFiltersTest, AnEndScreenFigureThatIsNoCharacterClassMeetsTheGround) {
    Orvane::Sprite* figure = nullptr;
    for (std::size_t level = 0; level < 9; ++level)
        AddLevel("level" + std::to_string(level));
    AddLevel("end",
             [&](CadrithTest::LevelBuilder& level) { figure = level.AddSprite("character"); });
    Start(9);
    ASSERT_EQ(FindCharacterByName("character"), nullptr);
    const Answer answer = Ask(figure, nullptr);
    EXPECT_TRUE(answer.contact);
    EXPECT_EQ(answer.restitution, 0.3f);
    EXPECT_EQ(answer.friction, 0.5f);
}

TEST_F(CollisionFiltersTest, ALevelWithoutAFilterLeavesTheCoefficientsAndTheFlag) {
    for (std::size_t level = 0; level < LevelCount; ++level)
        AddLevel("level" + std::to_string(level),
                 [](CadrithTest::LevelBuilder& l) { AddCharacter(l); });
    Start(10);
    FindCharacterByName("character")->isClimbingDown = 1;
    const Core::Ref<Orvane::Sprite> character = Object("character");
    const Core::Ref<Orvane::Sprite> floatBar = Object("floatBar");
    float restitution = 7.0f, friction = -2.0f;
    Orvane::oneWayCollision = true;
    EXPECT_TRUE(game->CanCollide(character.Get(), nullptr, restitution, friction));
    EXPECT_TRUE(game->CanCollide(floatBar.Get(), character.Get(), restitution, friction));
    EXPECT_TRUE(Orvane::oneWayCollision);
    EXPECT_EQ(restitution, 7.0f);
    EXPECT_EQ(friction, -2.0f);
    Orvane::oneWayCollision = false;
}

TEST_F(CollisionFiltersTest, NamesMatchOnlyWholeAndInTheirOwnCase) {
    for (std::size_t level = 0; level <= 8; ++level)
        AddLevel("level" + std::to_string(level),
                 [](CadrithTest::LevelBuilder& l) { AddCharacter(l); });
    Start(8);
    FindCharacterByName("character")->isClimbingDown = 1;
    const Core::Ref<Orvane::Sprite> colli1 = Object("colli1");
    for (const char* name : {"character ", "Character", "floatbar", "floatBar ", "colli", "colli3",
                             "colli1 ", "colli160", "Box", "box\t", ""}) {
        const Core::Ref<Orvane::Sprite> object = Object(name);
        const Answer alone = Ask(object.Get(), nullptr);
        EXPECT_TRUE(alone.contact) << '"' << name << '"';
        EXPECT_EQ(alone.restitution, 0.3f) << '"' << name << '"';
        EXPECT_EQ(alone.friction, 0.5f) << '"' << name << '"';
        const Answer withColli1 = Ask(object.Get(), colli1.Get());
        EXPECT_TRUE(withColli1.contact) << '"' << name << '"';
        EXPECT_FALSE(withColli1.oneWay) << '"' << name << '"';
        EXPECT_EQ(withColli1.friction, 0.5f) << '"' << name << '"';
    }
    // A name with an embedded terminator is not its prefix.
    const Core::Ref<Orvane::Sprite> cut = Object("box");
    cut->SetName(Core::String(std::string_view("box\0x", 5)));
    EXPECT_EQ(Ask(cut.Get(), nullptr).restitution, 0.3f);
}

// Through the whole frame: the contact generator asks the game, and the
// running level's rules decide. A box and a floating bar fall onto a floor;
// on "level_Tutorial4" (index 5) the bar has no contact with the static
// geometry and falls through, while on the splash level (index 0) both land.
class FallingObjectsTest : public CollisionFiltersTest {
protected:
    void AddFallingLevel(const std::string& name) {
        AddLevel(name, [](CadrithTest::LevelBuilder& level) {
            level.Layer1().SetCollisionProperties({-400.0f, -300.0f}, 800, 600, 100);
            level.AddFloor({-400, -200}, {400, -200});
            Orvane::Game* game = GetGame();
            game->AddCollisionAssets(OrvaneTest::MakeBoxActor());
            float x = -100.0f;
            for (const char* name : {"box", "floatBar"}) {
                Orvane::Sprite* object = level.AddSprite(name, {x, 0.0f});
                x += 200.0f;
                object->SetCollisionActorIndex(0);
                auto* body = new Collision2D::DynamicObject();
                body->AddCollisionData(game->GetCollisionAssets()[0], 0, 0);
                body->SetCollisionType(1);
                body->SetCanCollid(0, true);
                object->AddCollision(body, level.Layer1().GetCollisionId());
                object->SetOldPosition(object->GetPosition());
                object->AddPhysicalProperties(Physics2D::MassProperties(1.0f, 100.0f, {}), 0);
                object->AddForce(Core::Ref<Physics2D::Force>(new Physics2D::GravityForce()));
            }
        });
    }
};

TEST_F(FallingObjectsTest, OnTheFourthTutorialTheFloatingBarFallsThroughTheFloor) {
    for (int level = 0; level <= 5; ++level)
        AddFallingLevel("level" + std::to_string(level));
    Start(5);
    RunFor(3.0f);
    const float boxY = FindSpriteByName("box")->GetPosition().y;
    const float barY = FindSpriteByName("floatBar")->GetPosition().y;
    EXPECT_GT(boxY, -200.0f);
    EXPECT_LT(boxY, -150.0f);
    EXPECT_LT(barY, -260.0f);
}

TEST_F(FallingObjectsTest, OnTheSplashLevelBothLandOnTheFloor) {
    AddFallingLevel("level0");
    Start(0);
    RunFor(3.0f);
    for (const char* name : {"box", "floatBar"}) {
        const float y = FindSpriteByName(name)->GetPosition().y;
        EXPECT_GT(y, -200.0f) << name;
        EXPECT_LT(y, -150.0f) << name;
    }
}

} // namespace CollisionFiltersTest
