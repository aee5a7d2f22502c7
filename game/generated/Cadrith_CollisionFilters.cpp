// MyGame's collision-pair filters: the choice of filter by level, the
// default rule, and one thin wrapper per level over the rule tables
// (Cadrith_CollisionRuleTables.cpp) and their evaluator.

#include "game/Cadrith_CharacterClass.h"
#include "game/Cadrith_MyGame.h"
#include "game/generated/Cadrith_CollisionRules.h"

#include "framework/Orvane_ContactGenerator.h"
#include "framework/Orvane_GameObject.h"

#include <iterator>
#include <string_view>

namespace CollisionFiltersDetail {

using Filter = bool (MyGame::*)(Orvane::GameObject*, Orvane::GameObject*, float&, float&);

// The filter of each level index.
constexpr Filter filterOfLevel[] = {
    &MyGame::CanCollideDefault,  // 0 "splash"
    &MyGame::CanCollideDefault,  // 1 "levelMenu"
    &MyGame::CanCollideInLevel2, // 2 "level_Tutorial1"
    &MyGame::CanCollideInLevel3, // 3 "level_Tutorial2"
    &MyGame::CanCollideInLevel2, // 4 "level_Tutorial3"
    &MyGame::CanCollideInLevel5, // 5 "level_Tutorial4"
    &MyGame::CanCollideInLevel6, // 6 "level1"
    &MyGame::CanCollideInLevel7, // 7 "level2"
    &MyGame::CanCollideInLevel8, // 8 "level3"
    &MyGame::CanCollideDefault,  // 9 "end"
};
// The bound comes from the table itself, ten rows here, so valid level indices run from 0 to 9 and
// a new row widens the range by itself.
constexpr std::int32_t filterCount = static_cast<std::int32_t>(std::size(filterOfLevel));

// The view borrows the name's characters instead of copying them, so it has to be used while that
// string is alive and unchanged. Apply hands it straight to ClassifyName and keeps only the
// resulting bits.
std::string_view NameOf(const Orvane::GameObject& object) {
    const Core::String& name = object.GetName();
    return {name.data(), name.size()};
}

// One level's rules, then the default rule for what they left open.
bool Apply(MyGame& game, const CollisionRules::LevelRules& rules, Orvane::GameObject* a,
           Orvane::GameObject* b, float& restitution, float& friction) {
    // Without an A there is no name to match a rule against, so the contact stands and both
    // coefficients keep the values they came in with.
    if (a == nullptr)
        return true;
    const CollisionRules::NameSet nameA = CollisionRules::ClassifyName(NameOf(*a));
    // A null B and a B with an unlisted name both end up as 0. That is why Evaluate also receives
    // b != nullptr: the first case takes the static rules, the second the pair and contact rules.
    const CollisionRules::NameSet nameB =
        b != nullptr ? CollisionRules::ClassifyName(NameOf(*b)) : 0;
    switch (CollisionRules::Evaluate(rules, nameA, b != nullptr, nameB, restitution, friction)) {
    case CollisionRules::Verdict::NoContact:
        return false;
    case CollisionRules::Verdict::OneWayContact:
        // The bool result can only say contact or no contact, so the one-way answer travels beside
        // it in this flag. It is set only for this verdict and is not cleared here.
        Orvane::oneWayCollision = true;
        return true;
    case CollisionRules::Verdict::Default:
        break;
    }
    // CanCollideDefault ignores its two coefficient parameters, so whatever the rules assigned
    // before reaching this point is kept.
    return game.CanCollideDefault(a, b, restitution, friction);
}

} // namespace CollisionFiltersDetail

// Picks the filter by the current level and lets it decide. An index outside the table, such as -1
// or 10, accepts the contact with the coefficients untouched; the range test has to come before
// the table is read.
bool MyGame::CanCollide(Orvane::GameObject* objectA, Orvane::GameObject* objectB,
                        float& restitution, float& friction) {
    using namespace CollisionFiltersDetail;
    const std::int32_t index = GetCurrentLevelIndex();
    if (index < 0 || index >= filterCount || objectA == nullptr)
        return true;
    return (this->*filterOfLevel[index])(objectA, objectB, restitution, friction);
}

// Refuses just one case: A is named "character", B is null and the character found by name is
// climbing down. A "box" on static geometry, or a character against another object, is accepted at
// the first test.
bool MyGame::CanCollideDefault(Orvane::GameObject* objectA, Orvane::GameObject* objectB, float&,
                               float&) {
    if (objectB != nullptr || objectA == nullptr ||
        objectA->GetName() != std::string_view("character"))
        return true;
    // The first CharacterClass of that name decides, whichever object asks.
    // Without one (the end screen's figure is a plain sprite) nothing climbs.
    const CharacterClass* character = FindCharacterByName("character");
    return character == nullptr || character->isClimbingDown == 0;
}

// Serves levels 2 and 4, which share one rule table, so a change to level2Rules alters both.
bool MyGame::CanCollideInLevel2(Orvane::GameObject* a, Orvane::GameObject* b, float& restitution,
                                float& friction) {
    return CollisionFiltersDetail::Apply(*this, CollisionRules::level2Rules, a, b, restitution,
                                         friction);
}

bool MyGame::CanCollideInLevel3(Orvane::GameObject* a, Orvane::GameObject* b, float& restitution,
                                float& friction) {
    return CollisionFiltersDetail::Apply(*this, CollisionRules::level3Rules, a, b, restitution,
                                         friction);
}

bool MyGame::CanCollideInLevel5(Orvane::GameObject* a, Orvane::GameObject* b, float& restitution,
                                float& friction) {
    return CollisionFiltersDetail::Apply(*this, CollisionRules::level5Rules, a, b, restitution,
                                         friction);
}

// For example, a "box" as A against a "floatBar" gets restitution 0 and a one-way contact; with
// the two swapped it gets the same restitution but no contact.
bool MyGame::CanCollideInLevel6(Orvane::GameObject* a, Orvane::GameObject* b, float& restitution,
                                float& friction) {
    return CollisionFiltersDetail::Apply(*this, CollisionRules::level6Rules, a, b, restitution,
                                         friction);
}

bool MyGame::CanCollideInLevel7(Orvane::GameObject* a, Orvane::GameObject* b, float& restitution,
                                float& friction) {
    return CollisionFiltersDetail::Apply(*this, CollisionRules::level7Rules, a, b, restitution,
                                         friction);
}

// Row order matters in this level: "colli2" as A against "colli1" meets its own one-way row before
// the general platform row that would refuse it.
bool MyGame::CanCollideInLevel8(Orvane::GameObject* a, Orvane::GameObject* b, float& restitution,
                                float& friction) {
    return CollisionFiltersDetail::Apply(*this, CollisionRules::level8Rules, a, b, restitution,
                                         friction);
}
