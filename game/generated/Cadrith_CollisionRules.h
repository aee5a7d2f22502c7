#pragma once

// The game's collision-pair rules as data, and their one evaluator.
//
// For every contact point the contact generator asks the game whether object
// A touches object B (null: the layer's static segments and circles) and
// with which restitution and friction (preset 0.3 and 0.5). Each level
// answers with a list of rules over the two objects' names, in four kinds,
// evaluated in this order:
//   - pair coefficient rules (B present, the names X and Y in either order):
//     assign a coefficient; evaluation goes on;
//   - contact rules (B present, directed: A's name first): the first that
//     matches ends the evaluation with no contact, or with a one-way contact
//     (only A is held back, as if B were fixed scenery);
//   - static coefficient rules (B null, A's name): assign; evaluation goes on;
//   - static no-contact rules (B null, A's name): no contact.
// What no rule ended falls to the default rule (MyGame::CanCollideDefault,
// which lets the player character through the static geometry while it
// climbs down), with the coefficients as the rules left them.
//
// Names are compared whole and case-sensitively; a rule names a set of the
// eight names the levels use (ClassifyName), so one row can stand for every
// combination of the colli platforms.

#include <cstdint>
#include <span>
#include <string_view>

namespace CollisionRules {

// A set of object names, one bit per name the rules use.
using NameSet = std::uint16_t;

inline constexpr NameSet Character = 1u << 0; // "character"
inline constexpr NameSet Box = 1u << 1;       // "box"
inline constexpr NameSet FloatBar = 1u << 2;  // "floatBar"
inline constexpr NameSet Colli1 = 1u << 3;    // "colli1"
inline constexpr NameSet Colli2 = 1u << 4;    // "colli2"
inline constexpr NameSet Colli4 = 1u << 5;    // "colli4"
inline constexpr NameSet Colli8 = 1u << 6;    // "colli8"
inline constexpr NameSet Colli16 = 1u << 7;   // "colli16"
// The platforms of levels 5 to 8: "colli1" to "colli16".
inline constexpr NameSet AnyColli = Colli1 | Colli2 | Colli4 | Colli8 | Colli16;

// The bit of a name, or 0 for a name no rule uses (which then matches no
// rule). Whole and case-sensitive: "Character" and "character " give 0.
NameSet ClassifyName(std::string_view name);

enum class Coefficient : std::uint8_t { Restitution, Friction };
enum class Outcome : std::uint8_t { NoContact, OneWayContact };

struct PairCoefficientRule {
    NameSet first = 0;
    NameSet second = 0;
    Coefficient coefficient = Coefficient::Restitution;
    float value = 0.0f;
};

struct ContactRule {
    NameSet a = 0; // A's side
    NameSet b = 0; // B's side
    Outcome outcome = Outcome::NoContact;
};

struct StaticCoefficientRule {
    NameSet a = 0;
    Coefficient coefficient = Coefficient::Restitution;
    float value = 0.0f;
};

struct StaticNoContactRule {
    NameSet a = 0;
};

// One level's filter: the four lists, each in evaluation order.
struct LevelRules {
    std::span<const PairCoefficientRule> pairCoefficients = {};
    std::span<const ContactRule> contacts = {};
    std::span<const StaticCoefficientRule> staticCoefficients = {};
    std::span<const StaticNoContactRule> staticNoContacts = {};
};

// Where an evaluation ended.
enum class Verdict : std::uint8_t {
    NoContact,
    OneWayContact,
    // No rule ended it: the default rule answers.
    Default,
};

// The one evaluator. a and b are the names' sets (ClassifyName); bPresent
// false is a contact point on the static geometry (b is then ignored). Only
// assigns the coefficients, never reads them.
Verdict Evaluate(const LevelRules& rules, NameSet a, bool bPresent, NameSet b, float& restitution,
                 float& friction);

// The filters of the levels that have rules; levels 0, 1 and 9 have none.
extern const LevelRules level2Rules; // "level_Tutorial1", and level 4 "level_Tutorial3"
extern const LevelRules level3Rules; // "level_Tutorial2"
extern const LevelRules level5Rules; // "level_Tutorial4"
extern const LevelRules level6Rules; // "level1"
extern const LevelRules level7Rules; // "level2"
extern const LevelRules level8Rules; // "level3"

} // namespace CollisionRules
