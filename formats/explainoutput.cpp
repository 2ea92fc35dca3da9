/*
 * Writes the explanation of how each model was judged: as one JSON object per model, as two extra
 * CSV cells, as the list of recommended designations by family, and as plain text lines. The JSON
 * is assembled piece by piece through JsonWriter. Fixed key texts are made once as FixedPiece
 * values in function-local statics. Numbers whose text often repeats share a RepeatedNumber: those
 * tied to a catalogue model sit in a per-thread table by catalogue slot, and those tied to the
 * case sit in the caller's CaseNumbers. The text form takes its rows from breakdownRows and
 * inserts the fits-if and reserves lines after the verdict.
 */
#include "explainoutput.h"

#include "breakdownrows.h"
#include "catalogue.h"
#include "fastnumber.h"
#include "fitsif.h"
#include "jsonstring.h"
#include "jsonwriter.h"
#include "repeatednumber.h"
#include "reserves.h"

#include <array>
#include <optional>
#include <string_view>

namespace korvix {

namespace {

// What the explained text names for a family of which no model suits.
constexpr std::string_view kNoSuitableModel = "none";

// The fixed pieces of a load term's object, made once per term: its key and
// the keys of its values, which carry the term's unit (e.g. "load_N_mm").
struct TermPieces
{
    // The term's key and unit, compared by piecesOf to decide whether these pieces match a term.
    const char *key = nullptr;
    const char *unit = nullptr;
    FixedPiece quotedKey;
    FixedPiece opening; // "<key>":{"load_<unit>":
    FixedPiece weightPart;
    FixedPiece rating;
};

TermPieces termPieces(const char *key, const char *unit)
{
    // Joins a value name and the unit with '_', then turns every '*' into '_'. For example, "load"
    // with "N*mm" gives "load_N_mm".
    const auto unitKey = [unit](const char *name) {
        std::string text = std::string(name) + '_' + unit;
        for (char &c : text)
            if (c == '*')
                c = '_';
        return text;
    };
    std::string quotedKey;
    appendJsonString(quotedKey, key);
    // The term's opening reaches up to the colon of its first value. The other pieces start with a
    // comma because they follow a value.
    std::string opening = quotedKey + ":{";
    appendJsonString(opening, unitKey("load"));
    opening += ':';
    std::string weightPart = ",";
    appendJsonString(weightPart, unitKey("weight_part"));
    weightPart += ':';
    std::string rating = ",";
    appendJsonString(rating, unitKey("rating"));
    rating += ':';
    return {key,
            unit,
            FixedPiece(quotedKey),
            FixedPiece(opening),
            FixedPiece(weightPart),
            FixedPiece(rating)};
}

// The pieces of the terms a breakdown holds, which take their words from
// kLoadTermWords in its order; a term worded otherwise gets its own.
const TermPieces &piecesOf(const LoadTerm &term, std::size_t index,
                           std::optional<TermPieces> &other)
{
    // Built once on first use. C++ makes that initialisation happen only once, even when several
    // threads call in.
    static const std::array<TermPieces, kLoadTermCount> made = [] {
        std::array<TermPieces, kLoadTermCount> pieces;
        for (std::size_t i = 0; i < pieces.size(); ++i)
            pieces[i] = termPieces(kLoadTermWords[i].key, kLoadTermWords[i].unit);
        return pieces;
    }();
    // A term at the same position with the same key and unit as the table uses the prepared
    // pieces.
    if (index < made.size() && made[index].key == term.key && made[index].unit == term.unit)
        return made[index];
    // Otherwise, the pieces are built into the caller's optional. The returned reference is valid
    // only until that optional is next emplaced, which is why each use stays within one loop pass.
    return other.emplace(termPieces(term.key, term.unit));
}

// A rule's or kind's key as a JSON text, made once for each of the N keys
// instead of measured and escaped for every model.
template <typename Enum, std::size_t N> const FixedPiece &quotedKey(Enum value)
{
    // One piece per enum value from 0 to N-1. A value is used directly as an index, so it must be
    // below N.
    static const std::array<FixedPiece, N> made = [] {
        std::array<FixedPiece, N> pieces;
        for (std::size_t i = 0; i < N; ++i) {
            std::string text;
            appendJsonString(text, keyOf(Enum(i)));
            pieces[i] = FixedPiece(text);
        }
        return pieces;
    }();
    return made[std::size_t(value)];
}

const FixedPiece &quoted(SpeedRule rule)
{
    return quotedKey<SpeedRule, kSpeedRuleWords.size()>(rule);
}

const FixedPiece &quoted(DecidingRule rule)
{
    return quotedKey<DecidingRule, kDecidingRuleKeys.size()>(rule);
}

const FixedPiece &quoted(DeflectionKind kind)
{
    return quotedKey<DeflectionKind, kDeflectionKindWords.size()>(kind);
}

// The texts of a model's numbers that come again row after row: its ratings,
// its profile and its curve are the catalogue's, and its thrust and energy
// limit follow from them at the pressure most rows leave as it is.
struct ModelNumbers
{
    // One rating number per term position, matching the terms' order.
    std::array<RepeatedNumber, kLoadTermCount> rating;
    RepeatedNumber inertia;
    RepeatedNumber bore;
    RepeatedNumber massLimit;
    RepeatedNumber thrustAvailable;
    RepeatedNumber energyLimit;
};

ModelNumbers &keptNumbers(CatalogueSlot at)
{
    // Per thread, so that threads never share these cached texts. Family and slot are taken modulo
    // the table's sizes, so any slot lands inside the table.
    thread_local FamilySlotTable<ModelNumbers> kept;
    return kept[std::size_t(at.family) % kept.size()][std::size_t(at.slot) % kept[0].size()];
}

template <typename T> void optionalNumber(JsonWriter &json, const std::optional<T> &value)
{
    // Every numeric type is written as a double, and an empty value as JSON null.
    if (value)
        json.number(double(*value));
    else
        json.piece("null");
}

void writeTerms(JsonWriter &json, const ModelBreakdown &m, ModelNumbers &kept, CaseNumbers &numbers)
{
    json.piece('{');
    std::optional<TermPieces> other;
    for (std::size_t i = 0; i < m.terms.size(); ++i) {
        const LoadTerm &term = m.terms[i];
        const TermPieces &pieces = piecesOf(term, i, other);
        if (i > 0)
            json.piece(',');
        json.piece(pieces.opening);
        // The weight's share is often the whole load: its text is then copied.
        RepeatedNumber &load = numbers.loads[i % numbers.loads.size()];
        json.number(load, term.load);
        json.piece(pieces.weightPart);
        if (term.weightPart)
            json.number(load, *term.weightPart);
        else
            json.piece("null");
        json.piece(pieces.rating);
        // Ratings come from the catalogue, so their texts are kept per model.
        json.number(kept.rating[i], term.rating);
        if (term.leftOut)
            json.piece(",\"left_out\":true,\"ratio\":");
        else
            json.piece(",\"left_out\":false,\"ratio\":");
        // The ratio is formatted afresh each time, as it rarely repeats.
        json.number(term.ratio);
        json.piece('}');
    }
    json.piece('}');
}

void writeSpeed(JsonWriter &json, const ModelBreakdown &m, ModelNumbers &kept, CaseNumbers &numbers)
{
    json.piece("{\"rule\":");
    json.piece(quoted(m.speedRule));
    json.piece(",\"max_speed_m_s\":");
    // The curve's speed is often the maximum speed itself.
    RepeatedNumber &speed = numbers.columns[1];
    // The maximum speed and the curve's speed share one number, so when they are equal the second
    // text is a copy.
    json.number(speed, m.maxSpeed);
    json.piece(",\"search\":");
    if (const auto &search = m.speedSearch) {
        // Local to one search: the load factor at the stop and at the entered speed share it.
        RepeatedNumber factor;
        json.piece("{\"stopped_at_m_s\":");
        json.number(search->stoppedAt);
        json.piece(",\"reached_one\":");
        json.boolean(search->reachedOne);
        json.piece(",\"load_factor_at_stop\":");
        json.number(factor, search->loadFactorAtStop);
        json.piece(",\"entered_speed_m_s\":");
        // The entered speed is the same for every model of a case, so it is kept in the case's
        // numbers.
        json.number(numbers.enteredSpeed, search->enteredSpeed);
        json.piece(",\"load_factor_at_entered_speed\":");
        if (search->loadFactorAtEnteredSpeed)
            json.number(factor, *search->loadFactorAtEnteredSpeed);
        else
            json.piece("null");
        json.piece('}');
    } else {
        json.piece("null");
    }
    json.piece(",\"cushioning_curve\":");
    if (const auto &curve = m.cushioningCurve) {
        json.piece("{\"bore_mm\":");
        json.number(kept.bore, curve->bore);
        json.piece(",\"mass_limit_kg\":");
        json.number(kept.massLimit, curve->massLimit);
        json.piece(",\"above_mass_limit\":");
        json.boolean(curve->aboveMassLimit);
        json.piece(",\"speed_m_s\":");
        json.number(speed, curve->speed);
        json.piece('}');
    } else {
        json.piece("null");
    }
    json.piece('}');
}

void writeDeflection(JsonWriter &json, const ModelBreakdown &m, ModelNumbers &kept,
                     CaseNumbers &numbers)
{
    const DeflectionBreakdown &d = m.deflection;
    json.piece("{\"kind\":");
    json.piece(quoted(d.kind));
    json.piece(",\"beam_load_N\":");
    // The beam load and the deflection columns are kept in the case's numbers, since they repeat
    // from model to model. The inertia is the model's own.
    json.number(numbers.beamLoad, d.beamLoad);
    json.piece(",\"inertia_cm4\":");
    json.number(kept.inertia, d.inertia);
    json.piece(",\"unsupported_mm\":");
    json.number(numbers.columns[2], m.deflectionValue);
    json.piece(",\"limit_mm\":");
    json.number(d.limit);
    json.piece(",\"supports_needed\":");
    json.boolean(d.supportsNeeded);
    json.piece(",\"centre_supports\":");
    json.number(numbers.columns[4], d.centreSupports);
    json.piece(",\"supported_mm\":");
    json.number(numbers.columns[3], d.supported);
    json.piece('}');
}

void writeFitsIf(JsonWriter &json, const std::optional<FitsIf> &fits)
{
    // A model without a fits-if answer writes JSON null in its place.
    if (!fits) {
        json.piece("null");
        return;
    }
    json.piece("{\"speed_mm_s\":");
    optionalNumber(json, fits->speedMmS);
    json.piece(",\"pressure_bar\":");
    optionalNumber(json, fits->pressureBar);
    json.piece(",\"mass_kg\":");
    optionalNumber(json, fits->massKg);
    json.piece(",\"cushioned_externally\":");
    json.boolean(fits->cushionedExternally);
    json.piece(",\"guided_externally\":");
    json.boolean(fits->guidedExternally);
    json.piece('}');
}

void writeReserves(JsonWriter &json, const Reserves &reserves, ModelNumbers &kept,
                   CaseNumbers &numbers)
{
    json.piece("{\"thrust_used_percent\":");
    optionalNumber(json, reserves.thrustUsedPercent);
    json.piece(",\"kinetic_energy_J\":");
    json.number(numbers.kineticEnergy, reserves.kineticEnergyJ);
    json.piece(",\"energy_limit_J\":");
    // A missing energy limit is written as null, while the kinetic energy is always written.
    if (reserves.energyLimitJ)
        json.number(kept.energyLimit, *reserves.energyLimitJ);
    else
        json.piece("null");
    json.piece(",\"air_per_cycle_NL\":");
    json.number(reserves.airPerCycleNL);
    json.piece('}');
}

} // namespace

void writeExplainCsvCells(JsonWriter &text, const ModelBreakdown &m)
{
    // Appends two cells, each after a comma: the deciding rule's key, then the key of the largest
    // term. The second cell stays empty when there is no largest term.
    text.piece(',');
    text.piece(std::string_view(keyOf(m.decidedBy)));
    text.piece(',');
    if (m.largestTerm >= 0)
        text.piece(std::string_view(m.terms[std::size_t(m.largestTerm)].key));
}

void writeExplainJson(JsonWriter &json, const SelectionState &state, const ModelBreakdown &m,
                      CaseNumbers &numbers)
{
    // The model's kept numbers are looked up once and handed to every writer below.
    ModelNumbers &kept = keptNumbers(m.at);
    json.piece("{\"terms\":");
    writeTerms(json, m, kept, numbers);
    // The signed sum's magnitude is the static load factor.
    RepeatedNumber sum;
    json.piece(",\"signed_sum\":");
    json.number(sum, m.signedSum);
    json.piece(",\"static_load_factor\":");
    // The static load factor is written through the same number as the signed sum, so when they
    // are equal its text is copied.
    json.number(sum, m.staticLoad);
    json.piece(",\"thrust\":{\"pressure_bar\":");
    json.number(m.pressure);
    json.piece(",\"available_N\":");
    json.number(kept.thrustAvailable, m.thrustAvailable);
    json.piece(",\"needed_N\":");
    json.number(numbers.thrustNeeded, m.thrustNeeded);
    json.piece(",\"passed\":");
    json.boolean(m.thrustPassed);
    json.piece("},\"without_cushioning\":");
    json.boolean(m.withoutCushioning);
    json.piece(",\"speed\":");
    writeSpeed(json, m, kept, numbers);
    json.piece(",\"deflection\":");
    writeDeflection(json, m, kept, numbers);
    json.piece(",\"suitable\":");
    json.boolean(m.suitable);
    json.piece(",\"limit\":");
    json.piece(quoted(m.decidedBy));
    json.piece(",\"reasons\":[");
    bool first = true;
    // Reasons are written as a JSON list, with a comma before each entry but the first.
    for (const Reason &reason : reasonsFor(m)) {
        if (!first)
            json.piece(',');
        first = false;
        json.piece("{\"rule\":");
        json.piece(quoted(reason.rule));
        json.piece(",\"text\":");
        json.string(reason.text);
        json.piece('}');
    }
    json.piece("],\"largest_term\":");
    if (m.largestTerm >= 0) {
        std::optional<TermPieces> other;
        const auto largest = std::size_t(m.largestTerm);
        // The key is written as the quoted text its term pieces hold, found as writeTerms found
        // them.
        json.piece(piecesOf(m.terms[largest], largest, other).quotedKey);
    } else {
        json.piece("null");
    }
    json.piece(",\"utilisation_percent\":");
    json.number(m.utilisation);
    json.piece(",\"fits_if\":");
    // fitsIf is worked out from both the selection state and the model. An empty result is written
    // as null.
    writeFitsIf(json, fitsIf(state, m));
    json.piece(",\"reserves\":");
    writeReserves(json, reservesOf(m), kept, numbers);
    json.piece('}');
}

void writeRecommendedJson(JsonWriter &json, const SelectionBreakdown &breakdown)
{
    json.piece('[');
    // One entry per family, from 1 up to kFamilyCount. Entry 0 of recommended is not written. A
    // family without a recommendation gives null.
    for (int family = 1; family <= kFamilyCount; ++family) {
        if (family > 1)
            json.piece(',');
        if (const auto at = breakdown.recommended[family])
            json.string(entryAt(builtInCatalogue(), *at).Designation);
        else
            json.piece("null");
    }
    json.piece(']');
}

void appendExplainText(std::string &out, const SelectionState &state,
                       const SelectionBreakdown &breakdown, const ModelBreakdown &model)
{
    // A blank line separates this model's text from what came before.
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
            // A heading reads "what: value" and another row "what = value", then the unit after a
            // space. For example, mass, 10 and kg give "mass = 10 kg".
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
    // Names the first suitable model in this model's family, or "none" when the family has none.
    const ModelBreakdown *first = breakdown.firstSuitable(model.at.family);
    out += first ? first->designation : std::string(kNoSuitableModel);
    out.push_back('\n');
}

} // namespace korvix
