/*
 * Turns object names into bits and runs one level's rule lists over them. A rule matches when its
 * set shares a bit with the object's set, so the evaluator needs no string comparison. The
 * presence of B selects one of two separate paths, and the coefficients are written directly into
 * the caller's variables.
 */
#include "game/generated/Cadrith_CollisionRules.h"

namespace CollisionRules {

NameSet ClassifyName(std::string_view name) {
    // The length picks the one or two candidates, so an unknown name costs
    // at most two short comparisons.
    switch (name.size()) {
    case 3:
        return name == "box" ? Box : 0;
    case 6:
        // The length is already known to be 6, so reading name[5] is in range. "colli3" passes
        // this prefix test but still gives 0 below.
        if (name.substr(0, 5) != "colli")
            return 0;
        switch (name[5]) {
        case '1':
            return Colli1;
        case '2':
            return Colli2;
        case '4':
            return Colli4;
        case '8':
            return Colli8;
        default:
            return 0;
        }
    case 7:
        return name == "colli16" ? Colli16 : 0;
    case 8:
        return name == "floatBar" ? FloatBar : 0;
    case 9:
        return name == "character" ? Character : 0;
    default:
        return 0;
    }
}

namespace EvaluatorDetail {

void Assign(Coefficient coefficient, float value, float& restitution, float& friction) {
    (coefficient == Coefficient::Restitution ? restitution : friction) = value;
}

} // namespace EvaluatorDetail

Verdict Evaluate(const LevelRules& rules, NameSet a, bool bPresent, NameSet b, float& restitution,
                 float& friction) {
    if (bPresent) {
        // Every matching row is applied, so a later row overwrites an earlier one for the same
        // coefficient.
        for (const PairCoefficientRule& rule : rules.pairCoefficients) {
            if (((rule.first & a) && (rule.second & b)) || ((rule.first & b) && (rule.second & a)))
                EvaluatorDetail::Assign(rule.coefficient, rule.value, restitution, friction);
        }
        for (const ContactRule& rule : rules.contacts) {
            if ((rule.a & a) && (rule.b & b))
                return rule.outcome == Outcome::OneWayContact ? Verdict::OneWayContact
                                                              : Verdict::NoContact;
        }
        // Returning here keeps the static lists from being applied to a contact between two
        // objects.
        return Verdict::Default;
    }
    for (const StaticCoefficientRule& rule : rules.staticCoefficients) {
        if (rule.a & a)
            EvaluatorDetail::Assign(rule.coefficient, rule.value, restitution, friction);
    }
    // This list runs after the coefficients are assigned, so even a refused contact may have
    // changed them.
    for (const StaticNoContactRule& rule : rules.staticNoContacts) {
        if (rule.a & a)
            return Verdict::NoContact;
    }
    return Verdict::Default;
}

} // namespace CollisionRules
