#include "breakdown.h"

#include "catalogue.h"
#include "numbertext.h"
#include "resulttexts.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <span>

namespace korvix {

void appendBreakdownNumber(std::string &out, double value)
{
    if (!std::isfinite(value)) {
        out += value > 0 ? "inf" : (value < 0 ? "-inf" : "nan");
        return;
    }
    char buffer[kTrimmedFixed3Size];
    out.append(buffer, writeTrimmedFixed3(buffer, value));
}

std::string breakdownNumber(double value)
{
    std::string text;
    appendBreakdownNumber(text, value);
    return text;
}

namespace {

std::string percentText(double ratio)
{
    return FormatFixed(ratio * 100, 0, 0) + " %";
}

// The static terms of one model; stores the moments as the calculation does.
void explainStatics(const ModelCatalogue &catalogue, WorkingCase &s, const LoadCaseTerms &c,
                    const WeightParts &weight, ModelBreakdown &m)
{
    const ModelRecord &model = entryAt(catalogue, m.at);
    const StaticTerms t = rateStatically(s, c, model);
    const double loads[] = {c.normalLoad, c.lateralLoad, c.momentX, c.momentY, c.momentZ};
    const std::optional<double> parts[] = {weight.normal, weight.lateral, weight.momentX,
                                           weight.momentY, weight.momentZ};
    const double ratings[] = {model.RatedFz, model.RatedFy, model.RatedMx, model.RatedMy,
                              model.RatedMz};
    const double ratios[] = {t.normal, t.lateral, t.momentX, t.momentY, t.momentZ};
    for (int i = 0; i < kLoadTermCount; ++i) {
        LoadTerm &term = m.terms[i];
        term.key = kLoadTermWords[i].key;
        term.name = kLoadTermWords[i].name;
        term.unit = kLoadTermWords[i].unit;
        term.leftOut = ratings[i] == 0;
        // A moment's term divides the moment as stored.
        term.load = i >= 2 && !term.leftOut ? StoredReal::checked(loads[i]) : loads[i];
        term.weightPart = parts[i];
        term.rating = ratings[i];
        term.ratio = ratios[i];
    }
    m.signedSum = t.signedSum;
    m.staticLoad = t.loadFactor;
    m.thrustAvailable = t.thrustAvailable;
    m.pressure = s.Pressure;
    m.mass = s.Mass;
    m.stroke = s.Stroke;
    m.thrustNeeded = c.thrustNeeded;
    m.thrustPassed = !t.thrustShort;
    m.loadFactor = t.loadFactor;
}

// The dynamic load factor at one speed, or none where a moment cannot be
// stored there; the calculation's own outcome does not depend on it.
std::optional<double> dynamicFactorAt(WorkingCase &s, const ModelRecord &model, double staticLoad,
                                      double speed)
{
    try {
        return dynamicLoadFactor(s, model, staticLoad, speed);
    } catch (const FloatingPointError &) {
        return std::nullopt;
    }
}

void explainSpeed(const ModelCatalogue &catalogue, const SelectionState &given, WorkingCase &s,
                  ModelBreakdown &m)
{
    const ModelRecord &model = entryAt(catalogue, m.at);
    m.speedRule = speedRuleBeforeSearch(s.MassCushionedExternally, hasNoCushioning(model));
    m.loadFactor = loadFactorUnder(m.speedRule, m.staticLoad);
    switch (m.speedRule) {
    case SpeedRule::CushionedExternally:
        m.maxSpeed = kSpeedCeiling;
        return;
    case SpeedRule::NotRated:
        m.withoutCushioning = true;
        m.maxSpeed = entryAt(given.MaxSpeed, m.at); // not written, not shown
        return;
    case SpeedRule::SpeedSearch:
    case SpeedRule::CushioningCurve:
        break;
    }
    const SpeedSearchStop stop = searchPermissibleSpeed(s, model, m.staticLoad);
    m.maxSpeed = stop.speed;
    if (model.CushionLength == 0)
        return;
    // Filled in place: a whole result copied in behind its last store waits for
    // that store (bench_calculation explainTypicalCase).
    SpeedSearchResult &search = m.speedSearch.emplace();
    search.stoppedAt = m.maxSpeed;
    // A search that ran through tried 2.0 m/s only where the factor might reach 1 there.
    const std::optional<double> atStop =
        stop.factorKnown ? stop.factor : dynamicFactorAt(s, model, m.staticLoad, m.maxSpeed);
    search.loadFactorAtStop = atStop.value_or(std::numeric_limits<double>::infinity());
    search.reachedOne = search.loadFactorAtStop >= 1;
    search.enteredSpeed = s.Speed;
    search.loadFactorAtEnteredSpeed = dynamicFactorAt(s, model, m.staticLoad, s.Speed);
}

void explainCurve(const std::array<CurveSpeed, kCushioningCurveCount> &curves, double mass,
                  ModelBreakdown &m)
{
    if (m.speedRule != SpeedRule::SpeedSearch)
        return;
    const int curve = cushioningCurveOf(m.at);
    if (!curveRunsFor(curve, mass))
        return;
    m.cushioningCurve = curves[curve];
    if (curveCaps(m.cushioningCurve->speed, m.maxSpeed)) {
        m.maxSpeed = m.cushioningCurve->speed;
        m.speedRule = SpeedRule::CushioningCurve;
    }
}

void explainDeflection(const ModelCatalogue &catalogue, const SelectionState &given, WorkingCase &s,
                       double load, ProfileSupports &profiles, ModelBreakdown &m)
{
    DeflectionBreakdown &d = m.deflection;
    m.deflectionValue = entryAt(given.Deflection, m.at);
    m.supportedDeflection = entryAt(given.SupportedDeflection, m.at);
    m.centreSupportCount = entryAt(given.CentreSupportCount, m.at);
    if (!deflectionIsComputed(m.at.family)) {
        d.kind = DeflectionBreakdown::Kind::NeverComputed;
        return;
    }
    if (!profileBends(s)) {
        d.kind = DeflectionBreakdown::Kind::Vertical;
        m.deflectionValue = 0;
        m.supportedDeflection = 0;
        return;
    }
    const ModelRecord &model = entryAt(catalogue, m.at);
    d.inertia = profileInertia(s, model);
    if (d.inertia == 0)
        return;
    s.BeamLoad = load;
    d.beamLoad = s.BeamLoad;
    d.unsupported =
        StoredReal::checked(spanDeflection(s.Stroke, s.BeamLoad, d.inertia, model.MassPerMetre));
    m.deflectionValue = d.unsupported;
    d.supportsNeeded = supportsNeeded(d.unsupported);
    m.supportedDeflection = 0;
    if (!d.supportsNeeded)
        return;
    const SupportResult &supports = profiles.of(s.BeamLoad, d.inertia, model.MassPerMetre);
    d.supported = StoredReal::checked(supports.supportedDeflection);
    d.centreSupports = StoredReal::checked(supports.spanCount - 1);
    m.supportedDeflection = d.supported;
    m.centreSupportCount = d.centreSupports;
}

// --- Verdict -----------------------------------------------------------------

// The texts of the numbers the reasons write, kept for the numbers that come
// again: the entered speed in every reason of a load case, the trial speeds
// the searches stop at, the curves' speeds, bores and limits. A slot per
// number, chosen by its bits; a text too long for a slot is made each time.
class RecentNumberTexts
{
public:
    void append(std::string &out, double value)
    {
        std::uint64_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        Slot &slot = m_slots[(bits * 0x9e3779b97f4a7c15ULL) >> (64 - kSlotBits)];
        if (slot.length == 0 || slot.bits != bits) {
            const std::size_t start = out.size();
            appendBreakdownNumber(out, value);
            const std::size_t length = out.size() - start;
            if (length > sizeof slot.text)
                return;
            slot.bits = bits;
            slot.length = std::uint8_t(length);
            std::memcpy(slot.text, out.data() + start, length);
            return;
        }
        out.append(slot.text, slot.length);
    }

private:
    static constexpr int kSlotBits = 5;
    struct Slot
    {
        std::uint64_t bits = 0;
        std::uint8_t length = 0; // 0: empty; every number has a text of its own
        char text[23];
    };
    std::array<Slot, std::size_t(1) << kSlotBits> m_slots{};
};

void appendNumberText(std::string &out, double value)
{
    thread_local RecentNumberTexts recent;
    recent.append(out, value);
}

// A sentence put together piece by piece in one string: reasons are written for
// every unsuitable model of every explained load case, and joining temporaries
// cost more than the rating they explain.
class Sentence
{
public:
    explicit Sentence(std::string_view start)
    {
        m_text.reserve(128);
        m_text += start;
    }
    Sentence &operator<<(std::string_view words)
    {
        m_text += words;
        return *this;
    }
    Sentence &operator<<(double number)
    {
        appendNumberText(m_text, number);
        return *this;
    }
    Sentence &percent(double ratio)
    {
        char digits[fixedTextRoom(0, 0)];
        m_text.append(digits, writeFixed(digits, ratio * 100, 0, 0));
        m_text += " %";
        return *this;
    }
    std::string take() { return std::move(m_text); }

private:
    std::string m_text;
};

// Sorts a few items as std::stable_sort would, without the buffer it asks for.
template <typename T, typename Before> void stableSortFew(T *first, T *last, Before before)
{
    for (T *next = first + 1; next < last; ++next)
        for (T *at = next; at > first && before(at[0], at[-1]); --at)
            std::swap(at[0], at[-1]);
}

std::string loadSentence(const ModelBreakdown &m, double loadFactor)
{
    std::array<const LoadTerm *, kLoadTermCount> counted;
    int count = 0;
    for (const LoadTerm &term : m.terms)
        if (!term.leftOut && term.ratio != 0)
            counted[std::size_t(count++)] = &term;
    stableSortFew(counted.data(), counted.data() + count, [](const LoadTerm *a, const LoadTerm *b) {
        return std::fabs(a->ratio) > std::fabs(b->ratio);
    });
    Sentence text("load capacity ");
    text.percent(loadFactor);
    std::string_view separator = ": ";
    for (int i = 0; i < count; ++i) {
        text << separator << counted[std::size_t(i)]->name << " ";
        text.percent(counted[std::size_t(i)]->ratio);
        separator = ", ";
    }
    return text.take();
}

// The load factor of the terms alone, added and stored one after the other as
// the calculation adds them; where the thrust was short the calculation
// replaced their first part by its marker, and this is what the loads
// themselves would have made of the model.
double loadOfTerms(const ModelBreakdown &m)
{
    try {
        StoredReal sum = 0.0;
        for (const LoadTerm &term : m.terms)
            if (!term.leftOut)
                sum = sum + term.ratio;
        return std::fabs(sum);
    } catch (const FloatingPointError &) {
        return std::numeric_limits<double>::infinity();
    }
}

std::string curveCauseText(double bore, double massLimit, bool aboveMassLimit)
{
    Sentence text("cushioning of the ");
    text << bore << " mm bore";
    if (aboveMassLimit)
        text << ", the mass is above its limit of " << massLimit << " kg";
    return text.take();
}

// Each curve's words are the same in every reason that names it.
struct CurveCauses
{
    double bore, massLimit;
    std::string withinLimit, aboveLimit;
};

const std::array<CurveCauses, kCushioningCurveCount> &curveCauses()
{
    static const std::array<CurveCauses, kCushioningCurveCount> causes = [] {
        std::array<CurveCauses, kCushioningCurveCount> made;
        for (int c = 0; c < kCushioningCurveCount; ++c) {
            const CurveSpeed curve = cushioningCurveSpeed(c, 1.0);
            made[std::size_t(c)] = {curve.bore, curve.massLimit,
                                    curveCauseText(curve.bore, curve.massLimit, false),
                                    curveCauseText(curve.bore, curve.massLimit, true)};
        }
        return made;
    }();
    return causes;
}

Sentence &curveCause(Sentence &text, const CurveSpeed &curve)
{
    for (const CurveCauses &known : curveCauses()) {
        if (known.bore == curve.bore && known.massLimit == curve.massLimit)
            return text << (curve.aboveMassLimit ? known.aboveLimit : known.withinLimit);
    }
    return text << curveCauseText(curve.bore, curve.massLimit, curve.aboveMassLimit);
}

Sentence tooSlowSentence(double speed, double entered)
{
    Sentence text("v max ");
    text << speed << " m/s below the entered " << entered << " m/s: ";
    return text;
}

struct RankedReason
{
    Reason reason;
    double degree; // how far past its limit: orders all but the root cause, largest first
};

// At most one reason of each rule, and a model without cushioning has that one only.
constexpr int kMostReasons = 4;
struct RankedReasons
{
    std::array<RankedReason, kMostReasons> items;
    int count = 0;
};

void rankReasons(const ModelBreakdown &m, RankedReasons &reasons)
{
    constexpr double kAbsolute = std::numeric_limits<double>::infinity();
    const auto add = [&](DecidingRule rule, double degree, std::string text) {
        reasons.items[std::size_t(reasons.count++)] = {{rule, std::move(text)}, degree};
    };
    const bool overloaded = m.loadFactor > 1.0;
    if (m.withoutCushioning) {
        // Its marker replaces whatever the loads made of the load factor.
        if (overloaded)
            add(DecidingRule::NoCushioning, kAbsolute,
                "no cushioning of its own: it needs the mass cushioned externally");
        return;
    }
    if (overloaded && !m.thrustPassed) {
        Sentence text("thrust ");
        text << m.thrustAvailable << " N at " << m.pressure << " bar is less than "
             << m.thrustNeeded << " N";
        add(DecidingRule::Thrust,
            m.thrustAvailable > 0 ? m.thrustNeeded / m.thrustAvailable : kAbsolute, text.take());
    }
    const double load = m.thrustPassed ? m.loadFactor : loadOfTerms(m);
    if (overloaded && load > 1.0)
        add(DecidingRule::Load, load, loadSentence(m, load));

    const double entered = m.enteredSpeed;
    const auto slowness = [&](double speed) { return speed > 0 ? entered / speed : kAbsolute; };
    switch (m.speedRule) {
    case SpeedRule::CushionedExternally:
        if (m.maxSpeed < entered)
            add(DecidingRule::SpeedSearch, slowness(m.maxSpeed),
                (tooSlowSentence(m.maxSpeed, entered) << wordsOf(m.speedRule).cause).take());
        break;
    case SpeedRule::NotRated:
        break;
    case SpeedRule::SpeedSearch: {
        // A static load factor over 1 stops the search at its first trial
        // whatever the braking moments: that only repeats the static failure.
        const bool echo = overloaded && m.maxSpeed == 1 / 10.0;
        if (m.maxSpeed < entered && !echo)
            add(DecidingRule::SpeedSearch, slowness(m.maxSpeed),
                (tooSlowSentence(m.maxSpeed, entered) << wordsOf(m.speedRule).cause).take());
        // A curve that did not lower the search's speed may still be too slow itself.
        if (m.cushioningCurve && m.cushioningCurve->speed < entered) {
            Sentence text("the ");
            curveCause(text, *m.cushioningCurve) << " admits " << m.cushioningCurve->speed
                                                 << " m/s, below the entered " << entered << " m/s";
            add(DecidingRule::CushioningCurve, slowness(m.cushioningCurve->speed), text.take());
        }
        break;
    }
    case SpeedRule::CushioningCurve:
        if (m.maxSpeed < entered) {
            Sentence text = tooSlowSentence(m.maxSpeed, entered);
            add(DecidingRule::CushioningCurve, slowness(m.maxSpeed),
                curveCause(text, *m.cushioningCurve).take());
        }
        break;
    }
    stableSortFew(reasons.items.data(), reasons.items.data() + reasons.count,
                  [&](const RankedReason &a, const RankedReason &b) {
                      const bool aRoot = a.reason.rule == m.decidedBy;
                      const bool bRoot = b.reason.rule == m.decidedBy;
                      if (aRoot != bRoot)
                          return aRoot;
                      return a.degree > b.degree;
                  });
}

DecidingRule ruleThatDecided(const ModelBreakdown &m, double enteredSpeed)
{
    switch (screenVerdict(m.loadFactor, m.maxSpeed, enteredSpeed)) {
    case ScreenVerdict::Overloaded:
        if (m.withoutCushioning)
            return DecidingRule::NoCushioning;
        return m.thrustPassed ? DecidingRule::Load : DecidingRule::Thrust;
    case ScreenVerdict::TooSlow:
        return m.speedRule == SpeedRule::CushioningCurve ? DecidingRule::CushioningCurve
                                                         : DecidingRule::SpeedSearch;
    case ScreenVerdict::Suitable:
        break;
    }
    return DecidingRule::None;
}

void judge(const LoadCase &s, ModelBreakdown &m)
{
    m.enteredSpeed = s.Speed;
    m.decidedBy = ruleThatDecided(m, s.Speed);
    m.suitable = m.decidedBy == DecidingRule::None;
    double largest = 0;
    for (int i = 0; i < kLoadTermCount; ++i) {
        const LoadTerm &term = m.terms[i];
        if (!term.leftOut && std::fabs(term.ratio) > largest) {
            largest = std::fabs(term.ratio);
            m.largestTerm = i;
        }
    }
    m.utilisation = largest * 100;
}

thread_local std::uint64_t explainedOnThisThread = 0;

// The models in the calculation's own order of steps (all static terms, then
// the speeds, then the deflections), so that a value too large to store is met
// where the calculation meets it. The given state's kept entries are read; the
// steps store their working values in s, which holds the same inputs.
void explainModels(const SelectionState &given, WorkingCase &s, std::span<ModelBreakdown> models)
{
    explainedOnThisThread += models.size();
    const ModelCatalogue &catalogue = builtInCatalogue();
    const LoadCaseTerms terms = loadCaseTerms(s);
    const WeightParts weight = weightParts(s, terms.weight);
    for (ModelBreakdown &m : models)
        explainStatics(catalogue, s, terms, weight, m);
    for (ModelBreakdown &m : models)
        explainSpeed(catalogue, given, s, m);
    // The curves only ever lower a speed, after every search has run.
    if (curvesRunAt(s.Mass)) {
        const auto curves = cushioningCurveSpeeds(s);
        for (ModelBreakdown &m : models)
            explainCurve(curves, s.Mass, m);
    }
    ProfileSupports profiles(s.Stroke);
    const double load = beamLoad(s, terms.weight);
    for (ModelBreakdown &m : models)
        explainDeflection(catalogue, given, s, load, profiles, m);
    for (ModelBreakdown &m : models)
        judge(s, m);
}

void explainAll(const SelectionState &given, WorkingCase &s, std::vector<ModelBreakdown> &models)
{
    const ModelCatalogue &catalogue = builtInCatalogue();
    for (int family = 1; family <= kFamilyCount; ++family) {
        const SlotRange slots = occupiedSlots(family);
        for (int slot = slots.first; slot <= slots.last; ++slot) {
            models.emplace_back(CatalogueSlot{family, slot},
                                entryAt(catalogue, family, slot).Designation);
        }
    }
    explainModels(given, s, models);
}

} // namespace

bool sameDesignation(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

const ModelBreakdown *SelectionBreakdown::find(CatalogueSlot at) const
{
    for (const ModelBreakdown &m : models)
        if (m.at == at)
            return &m;
    return nullptr;
}

const ModelBreakdown *SelectionBreakdown::find(std::string_view designation) const
{
    for (const ModelBreakdown &m : models)
        if (sameDesignation(m.designation, designation))
            return &m;
    return nullptr;
}

SelectionBreakdown explainSelection(const SelectionState &state)
{
    SelectionBreakdown breakdown;
    // The steps store their working values in a case of their own: the given
    // state stays as it was.
    WorkingCase scratch(state);
    breakdown.models.reserve(36);
    try {
        explainAll(state, scratch, breakdown.models);
    } catch (const FloatingPointError &error) {
        // The calculation's own run decides which of its errors the user is shown.
        breakdown.models.clear();
        breakdown.error = error.what();
        SelectionState calculated = state;
        try {
            Berechnung(calculated);
        } catch (const FloatingPointError &first) {
            breakdown.error = first.what();
        }
        return breakdown;
    }
    for (const ModelBreakdown &m : breakdown.models)
        if (m.suitable && !breakdown.recommended[m.at.family])
            breakdown.recommended[m.at.family] = m.at;
    return breakdown;
}

ModelBreakdown explainModel(const SelectionState &state, CatalogueSlot at)
{
    ModelBreakdown model(at, entryAt(builtInCatalogue(), at).Designation);
    // As explainSelection's: the steps store their working values in a case of their own.
    WorkingCase scratch(state);
    explainModels(state, scratch, std::span(&model, 1));
    return model;
}

std::uint64_t modelsExplainedOnThisThread()
{
    return explainedOnThisThread;
}

std::vector<Reason> reasonsFor(const ModelBreakdown &m)
{
    std::vector<Reason> reasons;
    // A suitable model has none: nothing to rank.
    if (m.suitable)
        return reasons;
    RankedReasons ranked;
    rankReasons(m, ranked);
    reasons.reserve(std::size_t(ranked.count));
    for (int i = 0; i < ranked.count; ++i)
        reasons.push_back(std::move(ranked.items[std::size_t(i)].reason));
    return reasons;
}

std::string verdictLine(const ModelBreakdown &m)
{
    if (!m.suitable) {
        const std::vector<Reason> reasons = reasonsFor(m);
        return reasons.empty() ? "unsuitable" : "unsuitable: " + reasons.front().text;
    }
    std::string line = "suitable: load capacity " + percentText(m.loadFactor) + ", v max " +
                       breakdownNumber(m.maxSpeed) + " m/s";
    if (m.largestTerm >= 0)
        line += ", largest term " + std::string(m.terms[m.largestTerm].name) + " " +
                FormatFixed(m.utilisation, 0, 0) + " %";
    return line;
}

} // namespace korvix
