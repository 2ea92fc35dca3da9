#include "explainoutput.h"

#include "breakdownrows.h"
#include "fastnumber.h"
#include "fitsif.h"
#include "reserves.h"

#include <cmath>

namespace korvix {

namespace {

// 17 significant digits; null where the value is no finite number.
void number(std::string &out, double value)
{
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    char buffer[kNumber17Size];
    out.append(buffer, writeNumber17(buffer, value));
}

// Runs of plain characters go out in one piece: the explained output is
// mostly keys and words, and one character at a time was a fifth of
// bench_calculation batchToJsonExplained.
void text(std::string &out, std::string_view value)
{
    out.push_back('"');
    std::size_t plainFrom = 0;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        const bool escaped = c == '"' || c == '\\';
        if (!escaped && static_cast<unsigned char>(c) >= 0x20)
            continue;
        out.append(value.data() + plainFrom, i - plainFrom);
        if (escaped) {
            out.push_back('\\');
            out.push_back(c);
        }
        plainFrom = i + 1;
    }
    out.append(value.data() + plainFrom, value.size() - plainFrom);
    out.push_back('"');
}

void boolean(std::string &out, bool value)
{
    out += value ? "true" : "false";
}

// The key with its unit, e.g. "load_N_mm".
std::string unitKey(const char *key, const char *unit)
{
    std::string name = std::string(key) + '_' + unit;
    for (char &c : name)
        if (c == '*')
            c = '_';
    return name;
}

class Object
{
public:
    explicit Object(std::string &out) : m_out(out) { m_out.push_back('{'); }
    ~Object() { m_out.push_back('}'); }
    Object(const Object &) = delete;
    Object &operator=(const Object &) = delete;

    std::string &key(std::string_view name)
    {
        if (!m_first)
            m_out.push_back(',');
        m_first = false;
        text(m_out, name);
        m_out.push_back(':');
        return m_out;
    }
    void add(std::string_view name, double value) { number(key(name), value); }
    void flag(std::string_view name, bool value) { boolean(key(name), value); }
    void word(std::string_view name, std::string_view value) { text(key(name), value); }
    void null(std::string_view name) { key(name) += "null"; }
    template <typename T> void optional(std::string_view name, const std::optional<T> &value)
    {
        if (value)
            add(name, double(*value));
        else
            null(name);
    }

private:
    std::string &m_out;
    bool m_first = true;
};

void appendTerms(std::string &out, const ModelBreakdown &m)
{
    Object terms(out);
    for (const LoadTerm &term : m.terms) {
        Object o(terms.key(term.key));
        o.add(unitKey("load", term.unit), term.load);
        if (term.weightPart)
            o.add(unitKey("weight_part", term.unit), *term.weightPart);
        else
            o.null(unitKey("weight_part", term.unit));
        o.add(unitKey("rating", term.unit), term.rating);
        o.flag("left_out", term.leftOut);
        o.add("ratio", term.ratio);
    }
}

void appendSpeed(std::string &out, const ModelBreakdown &m)
{
    Object speed(out);
    speed.word("rule", keyOf(m.speedRule));
    speed.add("max_speed_m_s", m.maxSpeed);
    if (const auto &search = m.speedSearch) {
        Object o(speed.key("search"));
        o.add("stopped_at_m_s", search->stoppedAt);
        o.flag("reached_one", search->reachedOne);
        o.add("load_factor_at_stop", search->loadFactorAtStop);
        o.add("entered_speed_m_s", search->enteredSpeed);
        if (search->loadFactorAtEnteredSpeed)
            o.add("load_factor_at_entered_speed", *search->loadFactorAtEnteredSpeed);
        else
            o.null("load_factor_at_entered_speed");
    } else {
        speed.null("search");
    }
    if (const auto &curve = m.cushioningCurve) {
        Object o(speed.key("cushioning_curve"));
        o.add("bore_mm", curve->bore);
        o.add("mass_limit_kg", curve->massLimit);
        o.flag("above_mass_limit", curve->aboveMassLimit);
        o.add("speed_m_s", curve->speed);
    } else {
        speed.null("cushioning_curve");
    }
}

void appendDeflection(std::string &out, const ModelBreakdown &m)
{
    const DeflectionBreakdown &d = m.deflection;
    Object o(out);
    o.word("kind", keyOf(d.kind));
    o.add("beam_load_N", d.beamLoad);
    o.add("inertia_cm4", d.inertia);
    o.add("unsupported_mm", m.deflectionValue);
    o.add("limit_mm", d.limit);
    o.flag("supports_needed", d.supportsNeeded);
    o.add("centre_supports", d.centreSupports);
    o.add("supported_mm", d.supported);
}

void appendFitsIf(std::string &out, const std::optional<FitsIf> &fits)
{
    if (!fits) {
        out += "null";
        return;
    }
    Object o(out);
    o.optional("speed_mm_s", fits->speedMmS);
    o.optional("pressure_bar", fits->pressureBar);
    o.optional("mass_kg", fits->massKg);
    o.flag("cushioned_externally", fits->cushionedExternally);
    o.flag("guided_externally", fits->guidedExternally);
}

void appendReserves(std::string &out, const Reserves &reserves)
{
    Object o(out);
    o.optional("thrust_used_percent", reserves.thrustUsedPercent);
    o.add("kinetic_energy_J", reserves.kineticEnergyJ);
    o.optional("energy_limit_J", reserves.energyLimitJ);
    o.add("air_per_cycle_NL", reserves.airPerCycleNL);
}

} // namespace

void appendExplainCsvCells(std::string &out, const ModelBreakdown &m)
{
    out.push_back(',');
    out += keyOf(m.decidedBy);
    out.push_back(',');
    if (m.largestTerm >= 0)
        out += m.terms[m.largestTerm].key;
}

void appendExplainJson(std::string &out, const SelectionState &state, const ModelBreakdown &m)
{
    Object o(out);
    appendTerms(o.key("terms"), m);
    o.add("signed_sum", m.signedSum);
    o.add("static_load_factor", m.staticLoad);
    {
        Object thrust(o.key("thrust"));
        thrust.add("pressure_bar", m.pressure);
        thrust.add("available_N", m.thrustAvailable);
        thrust.add("needed_N", m.thrustNeeded);
        thrust.flag("passed", m.thrustPassed);
    }
    o.flag("without_cushioning", m.withoutCushioning);
    appendSpeed(o.key("speed"), m);
    appendDeflection(o.key("deflection"), m);
    o.flag("suitable", m.suitable);
    o.word("limit", keyOf(m.decidedBy));
    std::string &reasons = o.key("reasons");
    reasons.push_back('[');
    const char *separator = "";
    for (const Reason &reason : reasonsFor(m)) {
        reasons += separator;
        Object item(reasons);
        item.word("rule", keyOf(reason.rule));
        item.word("text", reason.text);
        separator = ",";
    }
    reasons.push_back(']');
    if (m.largestTerm >= 0)
        o.word("largest_term", m.terms[m.largestTerm].key);
    else
        o.null("largest_term");
    o.add("utilisation_percent", m.utilisation);
    appendFitsIf(o.key("fits_if"), fitsIf(state, m));
    appendReserves(o.key("reserves"), reservesOf(m));
}

void appendRecommendedJson(std::string &out, const SelectionState &state,
                           const SelectionBreakdown &breakdown)
{
    out.push_back('[');
    for (int family = 1; family <= kFamilyCount; ++family) {
        if (family > 1)
            out.push_back(',');
        if (const auto at = breakdown.recommended[family])
            text(out, entryAt(state.ModelCatalogue, *at).Designation);
        else
            out += "null";
    }
    out.push_back(']');
}

void appendExplainText(std::string &out, const SelectionState &state,
                       const SelectionBreakdown &breakdown, const ModelBreakdown &model)
{
    out.push_back('\n');
    const std::vector<BreakdownRow> rows = breakdownRows(model);
    bool verdictDone = false;
    for (const BreakdownRow &row : rows) {
        // What would make it fit and its reserves follow the verdict and its reasons.
        if (row.heading && &row != &rows.front() && !verdictDone) {
            verdictDone = true;
            if (const std::optional<FitsIf> fits = fitsIf(state, model)) {
                out += wouldFitText(*fits);
                out.push_back('\n');
            }
            out += reservesText(reservesOf(model));
            out.push_back('\n');
        }
        out += row.what;
        if (!row.value.empty()) {
            out += row.heading ? ": " : " = ";
            out += row.value;
        }
        if (!row.unit.empty()) {
            out.push_back(' ');
            out += row.unit;
        }
        out.push_back('\n');
    }
    out += "first suitable model of the family: ";
    const auto at = breakdown.recommended[model.at.family];
    const ModelBreakdown *first = at ? breakdown.find(*at) : nullptr;
    out += first ? first->designation : std::string("none");
    out.push_back('\n');
}

} // namespace korvix
