// The breakdown of a model's rating: each value against worked examples, and
// the results it explains against the calculation itself, bit for bit, over
// thousands of load cases.
#include "breakdown.h"
#include "breakdownrows.h"
#include "loadcasefixture.h"
#include "randomloadcases.h"
#include "resulttexts.h"

#include <QTest>

#include <algorithm>
#include <bit>
#include <optional>

using namespace korvix;
using namespace randomloadcases;

namespace {

// A value of a model's breakdown, by the name a row of cases gives it.
double valueOf(const ModelBreakdown &m, const QString &what)
{
    // The term index follows the names the rows use: 0 for the force along z, 1 for the force
    // along y, 2 for the moment about x and 3 for the moment about y. A term with no rating
    // reports a leftOut value instead of a ratio.
    const auto term = [&](int kind) { return m.terms[kind]; };
    if (what == "normal")
        return term(0).ratio;
    // When a model has no weight part, -1e9 comes back, so a row can expect its absence; the row
    // "guided: no weight part" does exactly that.
    if (what == "normal weight")
        return term(0).weightPart.value_or(-1e9);
    if (what == "lateral")
        return term(1).ratio;
    if (what == "moment y")
        return term(3).ratio;
    if (what == "moment y load")
        return term(3).load;
    if (what == "moment x left out")
        return term(2).leftOut;
    if (what == "signed sum")
        return m.signedSum;
    if (what == "load factor")
        return m.loadFactor;
    if (what == "thrust available")
        return m.thrustAvailable;
    if (what == "thrust passed")
        return m.thrustPassed;
    if (what == "max speed")
        return m.maxSpeed;
    // The speed-search values are optional. -1 comes back when no search is recorded, and a row
    // can compare against that like any other number.
    if (what == "stopped at")
        return m.speedSearch ? m.speedSearch->stoppedAt : -1;
    if (what == "factor at stop")
        return m.speedSearch ? m.speedSearch->loadFactorAtStop : -1;
    if (what == "factor at speed")
        return m.speedSearch ? m.speedSearch->loadFactorAtEnteredSpeed.value_or(-1) : -1;
    // With no cushioning curve the value is -1; the row "no mass, no curve" relies on this.
    if (what == "curve")
        return m.cushioningCurve ? m.cushioningCurve->speed : -1;
    // Enumerations are turned into doubles so they fit the single double column of workedExamples,
    // which builds its expected values the same way.
    if (what == "speed rule")
        return static_cast<double>(m.speedRule);
    if (what == "deflection")
        return m.deflection.unsupported;
    if (what == "supported")
        return m.deflection.supported;
    if (what == "supports")
        return m.deflection.centreSupports;
    if (what == "deflection kind")
        return static_cast<double>(m.deflection.kind);
    if (what == "utilisation")
        return m.utilisation;
    // An unknown name stops the whole run, so a misspelt row cannot pass by comparing against some
    // other value.
    qFatal("no value named %s", qPrintable(what));
}

// Equality is checked on the raw bits rather than with ==, so -0 and +0 count as different and a
// NaN matches a NaN with the same bits. On a mismatch the message names the case index, the model
// as family/slot, the table, and both values at 17 significant digits, which is enough to tell any
// two doubles apart.
void compareBits(double actual, double expected, const char *table, CatalogueSlot at, int index)
{
    if (std::bit_cast<quint64>(actual) == std::bit_cast<quint64>(expected))
        return;
    QFAIL(qPrintable(QStringLiteral("case %1, model %2/%3: %4 %5, the calculation %6")
                         .arg(index)
                         .arg(at.family)
                         .arg(at.slot)
                         .arg(table)
                         .arg(actual, 0, 'g', 17)
                         .arg(expected, 0, 'g', 17)));
}

} // namespace

// A data-driven Qt test: each X_data slot adds named columns and rows, and the matching X slot
// runs once per row, fetching the columns by those names.
class TestBreakdown : public QObject
{
    Q_OBJECT

private slots:
    void workedExamples_data();
    void workedExamples();
    void verdicts_data();
    void verdicts();
    void rowsSayWhatRuledItOut_data();
    void rowsSayWhatRuledItOut();
    void reasonsHoldOnlyTheirOwnRules_data();
    void reasonsHoldOnlyTheirOwnRules();
    void recommendation();
    void overflowReportedAsTheCalculationDoes();
    void sameResultsAsTheCalculation_data();
    void sameResultsAsTheCalculation();
};

// Each row gives inputs in the batch syntax loadCase parses, a model designation, a value name
// understood by valueOf, and the expected number.
void TestBreakdown::workedExamples_data()
{
    QTest::addColumn<QString>("inputs");
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("what");
    QTest::addColumn<double>("expected");

    // Expected enum values are built the same way valueOf converts them, as doubles.
    const auto speedSearch = double(SpeedRule::SpeedSearch);
    const auto curve = double(SpeedRule::CushioningCurve);
    QTest::newRow("weight on top") << "mass=10"
                                   << "TQ-A-25"
                                   << "normal" << 0.280285714;
    QTest::newRow("weight part") << "mass=10"
                                 << "TQ-A-25"
                                 << "normal weight" << 98.1;
    // The terms add up. The weight of 10 kg is 98.1 N, and on a 50 mm lever it gives 4905 as the
    // moment y load. The load factor 0.538443609 is the normal term 0.280285714 plus the moment
    // term 0.258157895.
    QTest::newRow("lever about y") << "mass=10 l2=50"
                                   << "TQ-A-25"
                                   << "moment y" << 0.258157895;
    QTest::newRow("lever about y, sum") << "mass=10 l2=50"
                                        << "TQ-A-25"
                                        << "load factor" << 0.538443609;
    QTest::newRow("moment y load") << "mass=10 l2=50"
                                   << "TQ-A-25"
                                   << "moment y load" << 4905.0;
    // Likewise 0.280285714 + 0.454545455 = 0.734831169 for the lateral case.
    QTest::newRow("lateral force") << "mass=10 fy=50"
                                   << "TQ-A-25"
                                   << "lateral" << 0.454545455;
    QTest::newRow("lateral, sum") << "mass=10 fy=50"
                                  << "TQ-A-25"
                                  << "load factor" << 0.734831169;
    QTest::newRow("no rating about x") << "mass=10"
                                       << "TQ-A-25"
                                       << "moment x left out" << 0.0;
    QTest::newRow("guided") << "mass=10 guided=yes"
                            << "TQ-A-25"
                            << "load factor" << 0.0;
    QTest::newRow("guided: no weight part") << "mass=10 guided=yes"
                                            << "TQ-A-25"
                                            << "normal weight" << -1e9;
    // With the carriage at the bottom the weight pulls with the opposite sign. The signed sum
    // turns negative, while the load factor keeps the magnitude 0.280285714.
    QTest::newRow("bottom: signed") << "mass=10 carriage=bottom"
                                    << "TQ-A-25"
                                    << "signed sum" << -0.280285714;
    QTest::newRow("bottom: magnitude") << "mass=10 carriage=bottom"
                                       << "TQ-A-25"
                                       << "load factor" << 0.280285714;
    // TQ-A-25 gives 250 N at the default pressure (see the thrust rows of
    // reasonsHoldOnlyTheirOwnRules). 260 N fails and sets the load factor to the marker 1.1, while
    // exactly 250 N passes, so equal thrust counts as enough.
    QTest::newRow("thrust short") << "fx=260"
                                  << "TQ-A-25"
                                  << "thrust passed" << 0.0;
    QTest::newRow("thrust short, marker") << "fx=260"
                                          << "TQ-A-25"
                                          << "load factor" << 1.1;
    QTest::newRow("thrust exactly") << "fx=250"
                                    << "TQ-A-25"
                                    << "thrust passed" << 1.0;
    QTest::newRow("thrust at 5.8 bar") << "mounting=vertical mass=10 pressure=5.8"
                                       << "TQ-A-16"
                                       << "thrust available" << 96.6666667;
    // Utilisation is the largest single term as a percent: the normal term 0.2803 beats moment y
    // at 0.2582, giving 28.03.
    QTest::newRow("largest term") << "mass=10 l2=50"
                                  << "TQ-A-25"
                                  << "utilisation" << 28.0285714;

    // A 50 mm l1 lever makes the search stop at 0.8 m/s, where the dynamic factor has reached
    // 1.131. At an entered 700 (read as 0.7 m/s) the factor is 0.850. The curve at 1.451 is not
    // lower, so the search sets the speed rule.
    QTest::newRow("search stops") << "mass=10 l1=50"
                                  << "TQ-A-25"
                                  << "stopped at" << 0.8;
    QTest::newRow("factor where it stops") << "mass=10 l1=50"
                                           << "TQ-A-25"
                                           << "factor at stop" << 1.131;
    QTest::newRow("factor at the entered speed") << "mass=10 l1=50 speed=700"
                                                 << "TQ-A-25"
                                                 << "factor at speed" << 0.850;
    QTest::newRow("search sets it") << "mass=10 l1=50"
                                    << "TQ-A-25"
                                    << "speed rule" << speedSearch;
    QTest::newRow("curve not lower") << "mass=10 l1=50"
                                     << "TQ-A-25"
                                     << "curve" << 1.4512154;
    // Without a lever the search runs through to 2.0, and the curve's 1.451 becomes the maximum
    // speed, so the curve sets the rule.
    QTest::newRow("search runs through") << "mass=10"
                                         << "TQ-A-25"
                                         << "stopped at" << 2.0;
    QTest::newRow("bore 25 curve") << "mass=10"
                                   << "TQ-A-25"
                                   << "max speed" << 1.4512154;
    QTest::newRow("curve sets it") << "mass=10"
                                   << "TQ-A-25"
                                   << "speed rule" << curve;
    QTest::newRow("bore 16 curve") << "mass=10"
                                   << "TQ-A-16"
                                   << "curve" << 0.4040029;
    // At 14 kg the 16 mm bore is at its mass limit and the curve speed is nearly 0.2. At 15 kg the
    // maximum speed drops to 0 unless the mass is cushioned externally, which restores the
    // search's 2.0.
    QTest::newRow("bore 16 at its limit") << "mass=14"
                                          << "TQ-A-16"
                                          << "curve" << 0.19999637;
    QTest::newRow("above the limit") << "mass=15"
                                     << "TQ-E-16/SZ"
                                     << "max speed" << 0.0;
    QTest::newRow("cushioned externally") << "mass=15 cushioned=yes"
                                          << "TQ-A-16"
                                          << "max speed" << 2.0;
    QTest::newRow("no mass, no curve") << "l1=50"
                                       << "TQ-A-16"
                                       << "curve" << -1.0;

    // Unsupported sag grows steeply with stroke, from 0.26 at 1000 to 47.7 at 5000. Two centre
    // supports bring the long stroke down to 1.31.
    QTest::newRow("short stroke") << "mass=10 stroke=1000"
                                  << "TQ-A-25"
                                  << "deflection" << 0.2642177;
    QTest::newRow("long stroke") << "mass=10 stroke=5000"
                                 << "TQ-A-25"
                                 << "deflection" << 47.692674;
    QTest::newRow("supported") << "mass=10 stroke=5000"
                               << "TQ-A-25"
                               << "supported" << 1.3137577;
    QTest::newRow("supports") << "mass=10 stroke=5000"
                              << "TQ-A-25"
                              << "supports" << 2.0;
    // A side carriage, a guided mass carrying only the profile's own weight, and a vertical
    // mounting each change the deflection figures or their kind. The precision family never
    // computes deflection.
    QTest::newRow("side") << "mass=10 stroke=5000 carriage=side"
                          << "TQ-A-25"
                          << "supported" << 1.4138535;
    QTest::newRow("guided: own weight") << "mass=10 stroke=5000 guided=yes"
                                        << "TQ-A-25"
                                        << "supports" << 1.0;
    QTest::newRow("vertical") << "mass=10 stroke=5000 mounting=vertical"
                              << "TQ-A-25"
                              << "deflection kind" << double(DeflectionBreakdown::Kind::Vertical);
    QTest::newRow("precision family")
        << "mass=10 stroke=5000"
        << "TQ-E-25/SZ"
        << "deflection kind" << double(DeflectionBreakdown::Kind::NeverComputed);
}

// The tolerance is relative above 1 and absolute below it. An expected 0.28 allows ±5e-4, while
// 4905 allows ±2.45. The printed actual value at 17 digits shows what to put in the row.
void TestBreakdown::workedExamples()
{
    QFETCH(QString, inputs);
    QFETCH(QString, model);
    QFETCH(QString, what);
    QFETCH(double, expected);
    const SelectionBreakdown breakdown = explainSelection(loadCase(inputs));
    // An overflow would leave no models, so the error is checked before looking a model up; find
    // returns null when the designation is missing.
    QVERIFY(breakdown.error.empty());
    const ModelBreakdown *m = breakdown.find(model.toStdString());
    QVERIFY(m);
    const double actual = valueOf(*m, what);
    QVERIFY2(std::fabs(actual - expected) <= 5e-4 * std::max(1.0, std::fabs(expected)),
             qPrintable(QString::number(actual, 'g', 17)));
}

// limit is the key of the rule that decided; an empty limit means suitable, and reason is the text
// of the first reason, empty when there is none.
void TestBreakdown::verdicts_data()
{
    QTest::addColumn<QString>("inputs");
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("limit");
    QTest::addColumn<QString>("reason");

    QTest::newRow("suitable") << "mass=10"
                              << "TQ-A-25"
                              << ""
                              << "";
    QTest::newRow("no cushioning") << "mass=10"
                                   << "TQ-F-25-N00"
                                   << "no_cushioning"
                                   << "no cushioning of its own: it needs the mass cushioned "
                                      "externally";
    QTest::newRow("cushioned: fits") << "cushioned=yes"
                                     << "TQ-F-25-N00"
                                     << ""
                                     << "";
    QTest::newRow("thrust") << "fx=160 pressure=3"
                            << "TQ-F-25-D00"
                            << "thrust"
                            << "thrust 125 N at 3 bar is less than 160 N";
    // The terms are listed largest first: 103 %, 28 % and 18 %, adding to the 149 % load capacity.
    QTest::newRow("load, terms largest first")
        << "mass=10 l2=200 fy=20"
        << "TQ-A-25"
        << "load"
        << "load capacity 149 %: moment about y 103 %, force along z 28 %, force along y 18 %";
    QTest::newRow("speed search") << "mass=10 l1=50 speed=1200"
                                  << "TQ-A-25"
                                  << "speed_search"
                                  << "v max 0.8 m/s below the entered 1.2 m/s: braking moments "
                                     "at the end positions";
    QTest::newRow("curve") << "mass=10 speed=1500"
                           << "TQ-A-25"
                           << "cushioning_curve"
                           << "v max 1.451 m/s below the entered 1.5 m/s: cushioning of the 25 mm "
                              "bore";
    // Above the bore's mass limit the curve allows 0 m/s, so even an entered 0.1 m/s fails, and
    // the reason names the limit.
    QTest::newRow("above the mass limit")
        << "mass=15 speed=100"
        << "TQ-E-16/SZ"
        << "cushioning_curve"
        << "v max 0 m/s below the entered 0.1 m/s: cushioning of the 16 mm bore, the mass is "
           "above its limit of 14 kg";
}

void TestBreakdown::verdicts()
{
    QFETCH(QString, inputs);
    QFETCH(QString, model);
    QFETCH(QString, limit);
    QFETCH(QString, reason);
    const SelectionState state = loadCase(inputs);
    const SelectionBreakdown breakdown = explainSelection(state);
    const ModelBreakdown *m = breakdown.find(model.toStdString());
    QVERIFY(m);
    // keyOf gives an empty string for a suitable model, which is what the "suitable" rows expect.
    QCOMPARE(QString(keyOf(m->decidedBy)), limit);
    QCOMPARE(m->suitable, limit.isEmpty());
    const std::vector<Reason> reasons = reasonsFor(*m);
    QCOMPARE(QString::fromStdString(reasons.empty() ? "" : reasons.front().text), reason);
}

void TestBreakdown::rowsSayWhatRuledItOut_data()
{
    QTest::addColumn<QString>("inputs");
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("value");

    // Its thrust falls short: the 1.1 is no sum of terms but the mark that rules it out.
    const QString lift = "mass=25 stroke=600 speed=500 pressure=5 mounting=vertical guided=yes";
    // The thrust marker replaces the computed numbers in every row that would show a load factor.
    const QString marked = "1.1 (thrust too low: ruled out)";
    QTest::newRow("short thrust: sum") << lift << "TQ-A-25"
                                       << "signed sum" << marked;
    QTest::newRow("short thrust: load factor") << lift << "TQ-A-25"
                                               << "load factor (magnitude)" << marked;
    QTest::newRow("short thrust: at the entered speed")
        << lift << "TQ-A-25"
        << "dynamic load factor at the entered 0.5 m/s" << marked;
    // A model with thrust enough reads its own numbers.
    QTest::newRow("enough thrust") << lift << "TQ-A-40"
                                   << "signed sum"
                                   << "0";
}

// Rows are matched on their trimmed label, so any indentation in the label does not matter. A
// missing row fails with the label it looked for.
void TestBreakdown::rowsSayWhatRuledItOut()
{
    QFETCH(QString, inputs);
    QFETCH(QString, model);
    QFETCH(QString, row);
    QFETCH(QString, value);
    const SelectionBreakdown breakdown = explainSelection(loadCase(inputs));
    const ModelBreakdown *m = breakdown.find(model.toStdString());
    QVERIFY(m);
    const std::vector<BreakdownRow> rows = breakdownRows(*m);
    const auto found = std::ranges::find_if(rows, [&](const BreakdownRow &r) {
        return QString::fromStdString(r.what).trimmed() == row;
    });
    QVERIFY2(found != rows.end(), qPrintable(row));
    QCOMPARE(QString::fromStdString(found->value), value);
}

// rules lists the keys of every reason in the order reasonsFor gives them; verdict is the whole
// verdictLine.
void TestBreakdown::reasonsHoldOnlyTheirOwnRules_data()
{
    QTest::addColumn<QString>("inputs");
    QTest::addColumn<QString>("model");
    QTest::addColumn<QStringList>("rules");
    QTest::addColumn<QString>("verdict");

    // Short thrust stops the speed search at its first trial with no moment at all.
    QTest::newRow("lift, thrust short")
        << "mass=25 stroke=600 speed=500 pressure=5 mounting=vertical guided=yes"
        << "TQ-A-25" << QStringList{"thrust"}
        << "unsuitable: thrust 208.333 N at 5 bar is less than 245.25 N";
    // The speed entered here is not checked against anything, because only the load rule fails.
    QTest::newRow("static overload, speed entered")
        << "mass=10 l2=200 fy=20 speed=500"
        << "TQ-A-25" << QStringList{"load"}
        << "unsuitable: load capacity 149 %: moment about y 103 %, force along z 28 %, force "
           "along y 18 %";
    QTest::newRow("no cushioning, overloaded and fast")
        << "mass=10 l2=500 speed=1500"
        << "TQ-F-25-N00" << QStringList{"no_cushioning"}
        << "unsuitable: no cushioning of its own: it needs the mass cushioned externally";
    // Rules that fail on their own are all given, the one that decided first.
    QTest::newRow("thrust and the curve") << "fx=300 mass=10 speed=1500"
                                          << "TQ-A-25" << QStringList{"thrust", "cushioning_curve"}
                                          << "unsuitable: thrust 250 N at 6 bar is less than 300 N";
    QTest::newRow("thrust and the loads") << "fx=300 mass=10 l2=500"
                                          << "TQ-A-25" << QStringList{"thrust", "load"}
                                          << "unsuitable: thrust 250 N at 6 bar is less than 300 N";
    // Both speed rules fail, and both are kept, the search first because it decided.
    QTest::newRow("search below the curve, both too slow")
        << "mass=10 l1=50 speed=1500"
        << "TQ-A-25" << QStringList{"speed_search", "cushioning_curve"}
        << "unsuitable: v max 0.8 m/s below the entered 1.5 m/s: braking moments at the end "
           "positions";
    // Where the curve set the speed, the search's own result (1.0 m/s) was replaced.
    QTest::newRow("curve below the search")
        << "mass=70 l1=5 guided=yes speed=2000"
        << "TQ-A-25" << QStringList{"cushioning_curve"}
        << "unsuitable: v max 0.28 m/s below the entered 2 m/s: cushioning of the 25 mm bore";
    QTest::newRow("suitable") << "mass=10"
                              << "TQ-A-25" << QStringList{}
                              << "suitable: load capacity 28 %, "
                                 "v max 1.451 m/s, largest term "
                                 "force along z 28 %";
}

// Beyond the list itself, the first reason must be the rule that decided, and the verdict line
// starts from that reason's text.
void TestBreakdown::reasonsHoldOnlyTheirOwnRules()
{
    QFETCH(QString, inputs);
    QFETCH(QString, model);
    QFETCH(QStringList, rules);
    QFETCH(QString, verdict);
    const SelectionBreakdown breakdown = explainSelection(loadCase(inputs));
    const ModelBreakdown *m = breakdown.find(model.toStdString());
    QVERIFY(m);
    QStringList given;
    for (const Reason &reason : reasonsFor(*m))
        given << keyOf(reason.rule);
    QCOMPARE(given, rules);
    if (!rules.isEmpty())
        QCOMPARE(QString(keyOf(m->decidedBy)), rules.front());
    QCOMPARE(QString::fromStdString(verdictLine(*m)), verdict);
}

// recommended is indexed by family, and each entry is a CatalogueSlot of family and slot, or empty
// where nothing fits.
void TestBreakdown::recommendation()
{
    // The smallest bores fall short of the thrust, the light ones without cushioning
    // are ruled out: the first that fits follows them.
    const SelectionBreakdown breakdown = explainSelection(loadCase("fx=200 speed=100"));
    QCOMPARE(breakdown.recommended[2], (CatalogueSlot{2, 3}));
    QCOMPARE(breakdown.recommended[1], (CatalogueSlot{1, 6}));
    // Nothing of the precision family carries this.
    const SelectionBreakdown heavy = explainSelection(loadCase("fx=5000"));
    QVERIFY(!heavy.recommended[6]);
    // Looking up a lower-case designation must still find the model.
    QVERIFY(heavy.find("tq-a-80"));
}

void TestBreakdown::overflowReportedAsTheCalculationDoes()
{
    // A stroke of 1e38 overflows the calculation. The breakdown then carries the same overflow
    // text and no models at all.
    const SelectionBreakdown breakdown = explainSelection(loadCase("stroke=1e38"));
    QCOMPARE(QString::fromStdString(breakdown.error), QString(kOverflowText));
    QVERIFY(breakdown.models.empty());
}

// Each family runs 4000 cases, all in one test row, drawn from the generators in
// randomloadcases.h.
void TestBreakdown::sameResultsAsTheCalculation_data()
{
    QTest::addColumn<CaseFamily>("cases");
    QTest::newRow("ordinary") << CaseFamily{"ordinary", ordinaryCase, 4000};
    QTest::newRow("wild magnitudes") << CaseFamily{"wild", wildCase, 4000};
    QTest::newRow("trial speed edges") << CaseFamily{"speed", trialSpeedEdgeCase, 4000};
    QTest::newRow("span count edges") << CaseFamily{"spans", spanCountEdgeCase, 4000};
}

// The fixed seed makes every run draw the same cases, so a failing case index can be reproduced.
void TestBreakdown::sameResultsAsTheCalculation()
{
    QFETCH(CaseFamily, cases);
    Random random(20261218);
    // One state for all cases, as the window keeps it: entries the calculation
    // leaves alone carry over from case to case.
    SelectionState state = loadCase("");
    int errors = 0;
    for (int i = 0; i < cases.count; ++i) {
        cases.make(random, state);
        // A quarter of the cases have speed 0; the rest lie between 0 and 2.5.
        state.Speed = random() % 4 == 0 ? 0.0 : uniform(random, 0, 2.5);
        // The explanations run before Berechnung, so they see the inputs before the calculation
        // writes its tables. The tables Berechnung then fills are what the explanations are
        // checked against.
        const SelectionBreakdown breakdown = explainSelection(state);
        // One model explained alone, a different one each case, as a window asks for it.
        std::optional<ModelBreakdown> alone;
        if (!breakdown.models.empty())
            alone = explainModel(state, breakdown.models[std::size_t(i) % 36].at);
        std::string error;
        try {
            Berechnung(state);
        } catch (const FloatingPointError &failure) {
            error = failure.what();
            ++errors;
        }
        QCOMPARE(breakdown.error, error);
        if (!error.empty()) {
            QVERIFY(breakdown.models.empty());
            continue;
        }
        QCOMPARE(breakdown.models.size(), std::size_t(36));
        QVERIFY(alone);
        // A model explained on its own must match the same model taken from the whole selection:
        // the same designation, verdict, rows, and bit-identical numbers.
        const ModelBreakdown &whole = *breakdown.find(alone->at);
        QCOMPARE(alone->designation, whole.designation);
        QCOMPARE(verdictLine(*alone), verdictLine(whole));
        const auto rowsAlone = breakdownRows(*alone), rowsWhole = breakdownRows(whole);
        QVERIFY2(std::ranges::equal(rowsAlone, rowsWhole,
                                    [](const BreakdownRow &a, const BreakdownRow &b) {
                                        return a.what == b.what && a.value == b.value &&
                                               a.unit == b.unit && a.heading == b.heading;
                                    }),
                 qPrintable(QStringLiteral("case %1").arg(i)));
        compareBits(alone->utilisation, whole.utilisation, "utilisation", whole.at, i);
        compareBits(alone->deflectionValue, whole.deflectionValue, "deflection", whole.at, i);
        for (const ModelBreakdown &m : breakdown.models) {
            // Every model's numbers must equal, bit for bit, the entries Berechnung stored for
            // that family and slot.
            compareBits(m.loadFactor, entryAt(state.LoadFactor, m.at), "LoadFactor", m.at, i);
            compareBits(m.maxSpeed, entryAt(state.MaxSpeed, m.at), "MaxSpeed", m.at, i);
            compareBits(m.deflectionValue, entryAt(state.Deflection, m.at), "Deflection", m.at, i);
            compareBits(m.supportedDeflection, entryAt(state.SupportedDeflection, m.at),
                        "SupportedDeflection", m.at, i);
            compareBits(m.centreSupportCount, entryAt(state.CentreSupportCount, m.at),
                        "CentreSupportCount", m.at, i);
            QCOMPARE(m.suitable, isSuitableOnScreen(state, m.at.family, m.at.slot));
            const std::vector<Reason> reasons = reasonsFor(m);
            // A model has reasons exactly when it is unsuitable.
            QCOMPARE(reasons.empty(), m.suitable);
            // The root cause first: the rule that decided.
            if (!reasons.empty())
                QCOMPARE(reasons.front().rule, m.decidedBy);
        }
    }
    qInfo("%s: %d cases, %d of them overflow", cases.name, cases.count, errors);
    // The wild family must overflow at least once in its 4000 cases; otherwise its magnitudes
    // never reached the edge of the stored range.
    QVERIFY(cases.make != wildCase || errors > 0);
}

QTEST_GUILESS_MAIN(TestBreakdown)
#include "tst_breakdown.moc"
