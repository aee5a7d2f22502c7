// The rule tables of the levels that have collision rules. Levels 0
// ("splash"), 1 ("levelMenu") and 9 ("end") have none: only the default rule
// answers there.
//
// Contact rules come in mirrored pairs: one direction refused, the other a
// one-way contact, so that the object on the one-way side (A) rests on the
// other as on fixed scenery while the other feels nothing. A platform that a
// box or the character stands on is thus never pushed down by it.

#include "game/generated/Cadrith_CollisionRules.h"

namespace CollisionRules {

namespace Tables {

using enum Coefficient;
using enum Outcome;

// --- Levels 2 and 4, "level_Tutorial1" and "level_Tutorial3": the character
// meets the static geometry with no rebound and no friction.
constexpr StaticCoefficientRule level2Static[] = {
    {.a = Character, .coefficient = Friction, .value = 0.0f},
    {.a = Character, .coefficient = Restitution, .value = 0.0f},
};

// --- Level 3, "level_Tutorial2": and a box with no rebound and a firm grip.
constexpr StaticCoefficientRule level3Static[] = {
    {.a = Character, .coefficient = Friction, .value = 0.0f},
    {.a = Box, .coefficient = Friction, .value = 1.0f},
    {.a = Character, .coefficient = Restitution, .value = 0.0f},
    {.a = Box, .coefficient = Restitution, .value = 0.0f},
};

// The static no-contact rules of levels 5 to 7: the floating bar and the
// smallest platform pass through the static geometry.
constexpr StaticNoContactRule floatBarAndColli1[] = {{.a = FloatBar}, {.a = Colli1}};

// --- Level 5, "level_Tutorial4". The box rests on the floating bar; the
// bar rests on the character, which passes through it.
constexpr ContactRule level5Contacts[] = {
    {.a = FloatBar, .b = Box, .outcome = NoContact},
    {.a = Box, .b = FloatBar, .outcome = OneWayContact},
    {.a = Colli1, .b = Character, .outcome = NoContact},
    {.a = Character, .b = Colli1, .outcome = OneWayContact},
    {.a = Colli1, .b = Box, .outcome = NoContact},
    {.a = Box, .b = Colli1, .outcome = OneWayContact},
    {.a = AnyColli, .b = AnyColli, .outcome = NoContact},
    {.a = Character, .b = FloatBar, .outcome = NoContact},
    {.a = FloatBar, .b = Character, .outcome = OneWayContact},
};
constexpr StaticCoefficientRule level5Static[] = {
    {.a = Character, .coefficient = Friction, .value = 0.0f},
    {.a = Character, .coefficient = Restitution, .value = 0.0f},
};

// --- Level 6, "level1". No rule between the character and "colli1": the
// two meet as two bodies.
constexpr PairCoefficientRule level6Pairs[] = {
    {.first = Box, .second = FloatBar, .coefficient = Restitution, .value = 0.0f},
};
constexpr ContactRule level6Contacts[] = {
    {.a = FloatBar, .b = Box, .outcome = NoContact},
    {.a = Box, .b = FloatBar, .outcome = OneWayContact},
    {.a = AnyColli, .b = AnyColli, .outcome = NoContact},
    {.a = Character, .b = FloatBar, .outcome = NoContact},
    {.a = FloatBar, .b = Character, .outcome = OneWayContact},
};
constexpr StaticCoefficientRule level6Static[] = {
    {.a = Box, .coefficient = Friction, .value = 0.2f},
    {.a = Character, .coefficient = Friction, .value = 0.0f},
    {.a = Box, .coefficient = Restitution, .value = 0.0f},
    {.a = Character, .coefficient = Restitution, .value = 0.0f},
};

// --- Level 7, "level2". As in level 5, the bar rests on the character.
constexpr PairCoefficientRule level7Pairs[] = {
    {.first = Colli1, .second = Box, .coefficient = Friction, .value = 0.0f},
    {.first = Box, .second = Character, .coefficient = Friction, .value = 0.0f},
    {.first = Box, .second = FloatBar, .coefficient = Restitution, .value = 0.0f},
};
constexpr ContactRule level7Contacts[] = {
    {.a = FloatBar, .b = Box, .outcome = NoContact},
    {.a = Box, .b = FloatBar, .outcome = OneWayContact},
    {.a = AnyColli, .b = Box, .outcome = NoContact},
    {.a = Box, .b = AnyColli, .outcome = OneWayContact},
    {.a = Colli1, .b = Character, .outcome = NoContact},
    {.a = Character, .b = Colli1, .outcome = OneWayContact},
    {.a = AnyColli, .b = AnyColli, .outcome = NoContact},
    {.a = Character, .b = FloatBar, .outcome = NoContact},
    {.a = FloatBar, .b = Character, .outcome = OneWayContact},
};
constexpr StaticCoefficientRule level7Static[] = {
    {.a = Box, .coefficient = Friction, .value = 1.0f},
    {.a = Character, .coefficient = Friction, .value = 0.0f},
    {.a = Box, .coefficient = Restitution, .value = 0.0f},
    {.a = Character, .coefficient = Restitution, .value = 0.0f},
};

// --- Level 8, "level3". The character rests on the floating bar (the
// reverse of levels 5 to 7), and "colli2" rests on "colli1" while every
// other pair of platforms passes through each other.
constexpr PairCoefficientRule level8Pairs[] = {
    {.first = Box, .second = Colli1, .coefficient = Friction, .value = 0.0f},
};
constexpr ContactRule level8Contacts[] = {
    {.a = Colli2, .b = Colli1, .outcome = OneWayContact},
    {.a = AnyColli, .b = AnyColli, .outcome = NoContact},
    {.a = Colli1, .b = Box, .outcome = NoContact},
    {.a = Box, .b = Colli1, .outcome = OneWayContact},
    {.a = Colli1, .b = Character, .outcome = NoContact},
    {.a = Character, .b = Colli1, .outcome = OneWayContact},
    {.a = FloatBar, .b = Box, .outcome = NoContact},
    {.a = Box, .b = FloatBar, .outcome = OneWayContact},
    {.a = FloatBar, .b = Colli1, .outcome = NoContact},
    {.a = Colli1, .b = FloatBar, .outcome = OneWayContact},
    {.a = FloatBar, .b = Character, .outcome = NoContact},
    {.a = Character, .b = FloatBar, .outcome = OneWayContact},
};
constexpr StaticCoefficientRule level8Static[] = {
    {.a = Box, .coefficient = Friction, .value = 0.2f},
    {.a = Character, .coefficient = Friction, .value = 0.0f},
    {.a = Box, .coefficient = Restitution, .value = 0.0f},
    {.a = Character, .coefficient = Restitution, .value = 0.0f},
};
constexpr StaticNoContactRule colli1AndFloatBar[] = {{.a = Colli1}, {.a = FloatBar}};

} // namespace Tables

constinit const LevelRules level2Rules{.staticCoefficients = Tables::level2Static};
constinit const LevelRules level3Rules{.staticCoefficients = Tables::level3Static};
constinit const LevelRules level5Rules{
    .contacts = Tables::level5Contacts,
    .staticCoefficients = Tables::level5Static,
    .staticNoContacts = Tables::floatBarAndColli1,
};
constinit const LevelRules level6Rules{
    .pairCoefficients = Tables::level6Pairs,
    .contacts = Tables::level6Contacts,
    .staticCoefficients = Tables::level6Static,
    .staticNoContacts = Tables::floatBarAndColli1,
};
constinit const LevelRules level7Rules{
    .pairCoefficients = Tables::level7Pairs,
    .contacts = Tables::level7Contacts,
    .staticCoefficients = Tables::level7Static,
    .staticNoContacts = Tables::floatBarAndColli1,
};
constinit const LevelRules level8Rules{
    .pairCoefficients = Tables::level8Pairs,
    .contacts = Tables::level8Contacts,
    .staticCoefficients = Tables::level8Static,
    .staticNoContacts = Tables::colli1AndFloatBar,
};

} // namespace CollisionRules
