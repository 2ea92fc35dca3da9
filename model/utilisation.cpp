/*
 * Turns a model's breakdown into the figures its rating pictures show. One bar per static term
 * plus thrust, speed, deflection and, where an energy limit exists, cushioning energy, each as a
 * percentage of its limit. It also samples the cushioning curve up to its mass limit with the load
 * case placed on it.
 */
#include "utilisation.h"

#include "numbertext.h"
#include "reserves.h"

#include <cmath>
#include <limits>

namespace korvix {

namespace {

// A zero limit gives 0 when nothing is used and infinity otherwise, which percentText shows as no
// capacity; used 3 of 12 gives 25.
double percentOf(double used, double limit)
{
    if (limit == 0)
        return used == 0 ? 0 : std::numeric_limits<double>::infinity();
    return std::fabs(used / limit) * 100;
}

constexpr int kCurvePoints = 64;

} // namespace

std::vector<UtilisationBar> utilisationBars(const ModelBreakdown &m)
{
    std::vector<UtilisationBar> bars;
    // rootCause is also cleared wherever no rule decided the verdict.
    const auto add = [&](std::string name, double percent, bool rootCause) {
        bars.push_back({std::move(name), percent, percent > 100,
                        rootCause && m.decidedBy != DecidingRule::None});
    };
    for (int i = 0; i < kLoadTermCount; ++i) {
        const LoadTerm &term = m.terms[i];
        // A left-out term shows 0 %; the largest term is the root cause only when the load rule
        // decided.
        add(term.name, term.leftOut ? 0 : std::fabs(term.ratio) * 100,
            m.decidedBy == DecidingRule::Load && i == m.largestTerm);
    }
    const Reserves reserves = reservesOf(m);
    add("thrust", percentOf(m.thrustNeeded, m.thrustAvailable),
        m.decidedBy == DecidingRule::Thrust);
    add("speed", percentOf(m.enteredSpeed, m.maxSpeed), m.decidedBy == DecidingRule::SpeedSearch);
    add("deflection", percentOf(m.deflectionValue, kDeflectionLimit), false);
    // The energy bar is added only where the reserves carry an energy limit.
    if (reserves.energyLimitJ)
        add("cushioning energy", percentOf(reserves.kineticEnergyJ, *reserves.energyLimitJ),
            m.decidedBy == DecidingRule::CushioningCurve);
    return bars;
}

std::string percentText(const UtilisationBar &bar)
{
    return std::isfinite(bar.percent) ? FormatFixed(bar.percent, 0, 0) + " %"
                                      : std::string("no capacity");
}

std::string utilisationText(const std::vector<UtilisationBar> &bars)
{
    std::string text;
    for (const UtilisationBar &bar : bars) {
        if (!text.empty())
            text += "; ";
        text += bar.name + " " + percentText(bar);
        if (bar.rootCause)
            text += ", the deciding limit";
    }
    return text;
}

std::optional<CurvePicture> curvePicture(const ModelBreakdown &m)
{
    const int curve = cushioningCurveOf(m.at);
    if (curve < 0)
        return std::nullopt;
    CurvePicture picture;
    const CurveSpeed atLimit = cushioningCurveSpeed(curve, 1);
    picture.boreMm = atLimit.bore;
    picture.massLimitKg = atLimit.massLimit;
    // From a mass so small that the curve lies far above the axis, to the limit.
    for (int i = 1; i <= kCurvePoints; ++i) {
        // Masses step evenly from a 64th of the limit up to the limit; with an 80 kg limit, point
        // i sits at 1.25 i kg.
        const double mass = picture.massLimitKg * i / kCurvePoints;
        picture.curve.push_back({mass, cushioningCurveSpeed(curve, mass).speed});
    }
    picture.loadCase = {m.mass, m.enteredSpeed};
    // With no positive mass the load case keeps its default of admitted.
    if (m.mass > 0)
        picture.loadCaseAdmitted = !(cushioningCurveSpeed(curve, m.mass).speed < m.enteredSpeed);
    if (m.speedSearch)
        picture.searchMS = m.speedSearch->stoppedAt;
    // The speed axis tops at 2, or at the entered speed if it is finite and larger, rounded up to
    // a half: 2.3 gives 2.5.
    double top = 2.0;
    top = std::max(top, std::isfinite(m.enteredSpeed) ? m.enteredSpeed : 0);
    picture.speedTopMS = std::ceil(top * 2) / 2;
    return picture;
}

std::string curvePictureText(const CurvePicture &p)
{
    std::string text = "cushioning curve of the " + breakdownNumber(p.boreMm) +
                       " mm bore: permissible speed falling with the mass up to " +
                       breakdownNumber(p.massLimitKg) + " kg; the load case at " +
                       breakdownNumber(p.loadCase.massKg) + " kg and " +
                       breakdownNumber(p.loadCase.speedMS) + " m/s";
    if (p.searchMS)
        text += "; the speed search allows " + breakdownNumber(*p.searchMS) + " m/s";
    return text;
}

} // namespace korvix
