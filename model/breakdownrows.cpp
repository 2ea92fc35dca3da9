/*
 * Turns one ModelBreakdown into display rows of what, value and unit, grouped under heading rows
 * in a fixed order: verdict and reasons, static terms, thrust, speed, deflection and margin. A
 * small Rows collector indents every non-heading label by two spaces and writes numbers with
 * breakdownNumber. Each add helper appends one group in turn, and breakdownRows moves the
 * collected rows out at the end.
 */
#include "breakdownrows.h"

#include "numbertext.h"

namespace korvix {

namespace {

// Appends rows in call order; take moves the vector out, so it is called once, last.
class Rows
{
public:
    void heading(std::string what, std::string value = {})
    {
        m_rows.push_back({std::move(what), std::move(value), {}, true});
    }
    void add(std::string what, std::string value, std::string unit = {})
    {
        m_rows.push_back({"  " + std::move(what), std::move(value), std::move(unit), false});
    }
    void add(std::string what, double value, std::string unit = {})
    {
        add(std::move(what), breakdownNumber(value), std::move(unit));
    }
    // A load factor that may be the mark a failed thrust check leaves in place
    // of the rating: said as such, so it does not read as the sum of its terms.
    void addLoadFactor(std::string what, double value, const ModelBreakdown &m)
    {
        add(std::move(what), loadFactorText(value, m));
    }
    static std::string loadFactorText(double value, const ModelBreakdown &m)
    {
        std::string text = breakdownNumber(value);
        // The marker is named only when thrust failed: with thrust passed, a real sum of 1.1 stays
        // a plain number, but with it failed 1.1 reads "1.1 (thrust too low: ruled out)".
        if (!m.thrustPassed && value == kOverloadMarker)
            text += " (thrust too low: ruled out)";
        return text;
    }
    std::vector<BreakdownRow> take() { return std::move(m_rows); }

private:
    std::vector<BreakdownRow> m_rows;
};

void addTerms(Rows &rows, const ModelBreakdown &m)
{
    rows.heading("static load factor");
    for (const LoadTerm &term : m.terms) {
        const std::string name = term.name;
        rows.add(name + ": load", term.load, term.unit);
        if (term.weightPart)
            rows.add(name + ": of it the weight", *term.weightPart, term.unit);
        // A left-out term keeps its load row but gets no rating number and no ratio row.
        if (term.leftOut) {
            rows.add(name + ": rating", "none, the term is left out");
            continue;
        }
        rows.add(name + ": rating", term.rating, term.unit);
        // The ratio is signed and is also shown as a percentage through FormatFixed.
        rows.add(name + ": ratio",
                 breakdownNumber(term.ratio) + " (" + FormatFixed(term.ratio * 100, 0, 0) + " %)");
    }
    // Both values go through addLoadFactor because short thrust replaces the sum with the overload
    // marker.
    rows.addLoadFactor("signed sum", m.signedSum, m);
    rows.addLoadFactor("load factor (magnitude)", m.staticLoad, m);
}

void addThrust(Rows &rows, const ModelBreakdown &m)
{
    rows.heading("thrust", m.thrustPassed ? "passed" : "too little: load factor 1.1");
    rows.add("available at " + breakdownNumber(m.pressure) + " bar", m.thrustAvailable, "N");
    rows.add("needed to move", m.thrustNeeded, "N");
}

void addSpeed(Rows &rows, const ModelBreakdown &m)
{
    rows.heading("maximum speed", wordsOf(m.speedRule).shown);
    // A model without cushioning of its own gets only the heading: its speed is not written.
    if (m.speedRule == SpeedRule::NotRated)
        return;
    rows.add("v max", m.maxSpeed, "m/s");
    if (const auto &search = m.speedSearch) {
        // reachedOne picks the wording: a stop where the factor reached 1, or a run through to the
        // 2.0 ceiling.
        rows.add(search->reachedOne ? "speed search stopped at" : "speed search ran through to",
                 search->stoppedAt, "m/s");
        rows.addLoadFactor("dynamic load factor there", search->loadFactorAtStop, m);
        rows.add("dynamic load factor at the entered " + breakdownNumber(search->enteredSpeed) +
                     " m/s",
                 search->loadFactorAtEnteredSpeed
                     ? Rows::loadFactorText(*search->loadFactorAtEnteredSpeed, m)
                     : std::string("beyond the stored range"));
    }
    if (const auto &curve = m.cushioningCurve) {
        rows.add("cushioning curve of the " + breakdownNumber(curve->bore) + " mm bore",
                 curve->aboveMassLimit ? "0, above the curve's mass limit of " +
                                             breakdownNumber(curve->massLimit) + " kg"
                                       : breakdownNumber(curve->speed),
                 "m/s");
    }
}

void addDeflection(Rows &rows, const ModelBreakdown &m)
{
    const DeflectionBreakdown &d = m.deflection;
    rows.heading("deflection", wordsOf(d.kind).shown);
    // Vertical mounting or the precision family shows only the heading with its word.
    if (d.kind != DeflectionKind::Computed)
        return;
    rows.add("load on the profile", d.beamLoad, "N");
    rows.add("second moment of area", d.inertia, "cm^4");
    rows.add("unsupported", d.unsupported, "mm");
    rows.add("limit", d.limit, "mm");
    // Support rows appear only when the unsupported sag exceeds the limit.
    if (!d.supportsNeeded) {
        rows.add("centre supports", "none needed");
        return;
    }
    rows.add("centre supports", d.centreSupports);
    rows.add("supported", d.supported, "mm");
}

} // namespace

std::vector<BreakdownRow> breakdownRows(const ModelBreakdown &m)
{
    Rows rows;
    rows.heading(m.designation, m.suitable ? "suitable" : "unsuitable");
    // reasonsFor gives no reasons for a suitable model, so then only the verdict heading precedes
    // the terms.
    for (const Reason &reason : reasonsFor(m))
        rows.add("reason", reason.text);
    addTerms(rows, m);
    addThrust(rows, m);
    addSpeed(rows, m);
    addDeflection(rows, m);
    rows.heading("margin");
    // largestTerm is -1 when every term is 0.
    if (m.largestTerm >= 0)
        rows.add("largest term: " + std::string(m.terms[m.largestTerm].name),
                 FormatFixed(m.utilisation, 0, 0), "%");
    else
        rows.add("largest term", "none, every term is 0");
    return rows.take();
}

} // namespace korvix
