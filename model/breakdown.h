#pragma once

// Why each model is rated as it is: every value that decided its row of the
// result grids, worked out by the calculation's own per-slot steps, with the
// verdict, the reasons for it in plain sentences and the margin of a model that fits.

#include "calculation.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace korvix {

// One term of the static load factor: a load divided by the model's rating.
// Left without initialisers: a breakdown sets every field of its five terms
// first thing, and clearing them beforehand took a tenth of bench_calculation
// explainTypicalCase.
struct LoadTerm
{
    const char *key;  // stable name: normal_force, lateral_force, moment_x, moment_y, moment_z
    const char *name; // as a sentence names it
    const char *unit; // of the load and the rating: N or N*mm
    double load;      // the whole numerator, weight part included
    std::optional<double> weightPart; // the weight's share, where the load case adds one
    double rating;
    bool leftOut; // the model has no such rating: the term does not count
    double ratio; // signed
};

enum class LoadTermKind { Normal, Lateral, MomentX, MomentY, MomentZ };
inline constexpr int kLoadTermCount = 5;

struct LoadTermWords
{
    const char *key;
    const char *name;
    const char *unit;
};
inline constexpr std::array<LoadTermWords, kLoadTermCount> kLoadTermWords = {{
    {"normal_force", "force along z", "N"},
    {"lateral_force", "force along y", "N"},
    {"moment_x", "moment about x", "N*mm"},
    {"moment_y", "moment about y", "N*mm"},
    {"moment_z", "moment about z", "N*mm"},
}};
static_assert(kLoadTermWords.size() == std::size_t(LoadTermKind::MomentZ) + 1);

struct SpeedRuleWords
{
    const char *key;
    const char *shown; // beside the maximum speed in the breakdown's rows
    const char *cause; // of a speed below the entered one; the curve names its own
};
inline constexpr std::array<SpeedRuleWords, 4> kSpeedRuleWords = {{
    {"cushioned_externally", "cushioned externally: 2.0 m/s",
     "the highest speed of the range when cushioned externally"},
    {"no_cushioning", "no cushioning of its own: ruled out", "no cushioning of its own"},
    {"speed_search", "set by the speed search", "braking moments at the end positions"},
    {"cushioning_curve", "set by the cushioning curve", ""},
}};
static_assert(kSpeedRuleWords.size() == std::size_t(SpeedRule::CushioningCurve) + 1);
constexpr const SpeedRuleWords &wordsOf(SpeedRule rule)
{
    return kSpeedRuleWords[std::size_t(rule)];
}
constexpr const char *keyOf(SpeedRule rule)
{
    return wordsOf(rule).key;
}

// The rule that decided a verdict of "unsuitable"; None for a suitable model.
enum class DecidingRule { None, Load, Thrust, NoCushioning, SpeedSearch, CushioningCurve };

inline constexpr std::array<const char *, 6> kDecidingRuleKeys = {
    "", "load", "thrust", "no_cushioning", "speed_search", "cushioning_curve",
};
static_assert(kDecidingRuleKeys.size() == std::size_t(DecidingRule::CushioningCurve) + 1);
constexpr const char *keyOf(DecidingRule rule)
{
    return kDecidingRuleKeys[std::size_t(rule)];
}

struct SpeedSearchResult
{
    double stoppedAt = 0;    // m/s: the trial speed where the search stopped, or 2.0
    bool reachedOne = false; // whether the dynamic load factor reached 1 there
    double loadFactorAtStop = 0;
    double enteredSpeed = 0;                        // m/s
    std::optional<double> loadFactorAtEnteredSpeed; // none where a moment overflows
};

enum class DeflectionKind { Computed, Vertical, NeverComputed };

struct DeflectionKindWords
{
    const char *key;
    const char *shown; // in the breakdown's rows in place of the computed values
};
inline constexpr std::array<DeflectionKindWords, 3> kDeflectionKindWords = {{
    {"computed", ""},
    {"vertical", "vertical: no deflection"},
    {"never_computed", "not computed for this family: 0"},
}};
static_assert(kDeflectionKindWords.size() == std::size_t(DeflectionKind::NeverComputed) + 1);
constexpr const DeflectionKindWords &wordsOf(DeflectionKind kind)
{
    return kDeflectionKindWords[std::size_t(kind)];
}
constexpr const char *keyOf(DeflectionKind kind)
{
    return wordsOf(kind).key;
}

struct DeflectionBreakdown
{
    using Kind = DeflectionKind;
    Kind kind = Kind::Computed;
    double beamLoad = 0; // N
    double inertia = 0;  // cm^4
    double unsupported = 0;
    double limit = kDeflectionLimit;
    bool supportsNeeded = false;
    double centreSupports = 0;
    double supported = 0;
};

struct ModelBreakdown
{
    // Made in place with its slot: a breakdown that value-initialising would
    // first clear byte by byte and then fill again costs more than the rating
    // (bench_calculation explainTypicalCase against typicalCase).
    ModelBreakdown(CatalogueSlot slot, const std::string &name) : at(slot), designation(name) {}

    CatalogueSlot at;
    std::string designation;

    std::array<LoadTerm, kLoadTermCount> terms;
    double signedSum = 0;  // of the terms, or of the overload marker and the moments
    double staticLoad = 0; // its magnitude, as the calculation stores it

    double mass = 0;            // kg, as entered
    double stroke = 0;          // mm, as entered
    double pressure = 0;        // bar, as entered
    double thrustAvailable = 0; // N at the entered pressure
    double thrustNeeded = 0;    // N
    bool thrustPassed = true;
    bool withoutCushioning = false; // a light model ruled out for having none

    SpeedRule speedRule = SpeedRule::SpeedSearch;
    std::optional<SpeedSearchResult> speedSearch;
    std::optional<CurveSpeed> cushioningCurve; // where one ran for the model

    DeflectionBreakdown deflection;

    // The results as the calculation stores them.
    double loadFactor = 0;
    double maxSpeed = 0;
    double deflectionValue = 0;
    double supportedDeflection = 0;
    double centreSupportCount = 0;

    double enteredSpeed = 0; // m/s

    DecidingRule decidedBy = DecidingRule::None; // by the grid's own rule
    bool suitable = true;                        // decidedBy is None
    int largestTerm = -1;                        // index into terms, -1 where every term is 0
    double utilisation = 0;                      // of the largest term, %
};

struct SelectionBreakdown
{
    std::string error;                  // the calculation's error text; empty when it ran through
    std::vector<ModelBreakdown> models; // the 36 models in catalogue order; none after an error
    std::array<std::optional<CatalogueSlot>, kFamilyCount + 1> recommended{}; // per family, from 1

    const ModelBreakdown *find(CatalogueSlot at) const;
    const ModelBreakdown *find(std::string_view designation) const;

    // The first suitable model of the family (from 1); none where no model of
    // it suits or the calculation stopped at an error.
    const ModelBreakdown *firstSuitable(int family) const
    {
        const std::optional<CatalogueSlot> &at = recommended[std::size_t(family)];
        return at ? find(*at) : nullptr;
    }
};

// The breakdown of every model for the state's inputs; the state's results are
// not needed (nor changed), only what the calculation leaves as it was.
SelectionBreakdown explainSelection(const SelectionState &state);

// The breakdown of one model, by the very steps explainSelection takes for
// each: what a window shows of one model costs that model's steps alone.
// Throws FloatingPointError where those steps meet a value too large to store.
ModelBreakdown explainModel(const SelectionState &state, CatalogueSlot at);

// How many models this thread has explained so far, one by one or all at once:
// lets a test see that an entry works out no breakdown nobody looks at.
std::uint64_t modelsExplainedOnThisThread();

// Designations compared as a user types them: letters in either case.
bool sameDesignation(std::string_view a, std::string_view b);

// A number as the breakdown writes it: up to three decimals, no trailing
// zeros, C-locale digits.
std::string breakdownNumber(double value);
// The same, added to the end of a text.
void appendBreakdownNumber(std::string &out, double value);

// One reason for a verdict of "unsuitable": the rule whose own value rules
// the model out, in a plain sentence.
struct Reason
{
    DecidingRule rule;
    std::string text;
};

// Why a model is unsuitable: the rule that decided first, then every other
// rule that rules it out on its own, largest first. A rule that only follows
// from another one's failure (the speed search stopping at its first trial
// because the static load factor is already over 1) or whose value a later step
// replaced is not given. None for a suitable model.
std::vector<Reason> reasonsFor(const ModelBreakdown &model);

// One verdict in one line, as a tooltip shows it: the first reason of an
// unsuitable model.
std::string verdictLine(const ModelBreakdown &model);

} // namespace korvix
