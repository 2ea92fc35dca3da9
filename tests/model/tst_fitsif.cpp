// What single change would make a model fit: worked examples, and every claim
// over thousands of random load cases, out to the stored range's edges,
// re-rated by the whole calculation on the changed load case as a user would
// type the change.
#include "catalogue.h"
#include "fitsif.h"
#include "loadcasefixture.h"
#include "loadcaseinputs.h"
#include "numbertext.h"
#include "randomloadcases.h"
#include "resulttexts.h"
#include "staticloadestimate.h"

#include <QTest>

#include <cmath>
#include <map>

using namespace korvix;
using namespace randomloadcases;

namespace {

// The grid's verdict on a model for the load case with one input typed anew,
// by the whole calculation on a fresh state that takes the case's inputs. Each
// change is rated once for all models. A text that cannot be typed (a mass too
// large to store) fits nowhere.
class ReRating
{
public:
    // Where the calculation stops with an error the grid shows no verdict:
    // either that counts as unsuitable, or the model is not judged there (the
    // answers are found model by model, and another model's error does not
    // stop them).
    enum class OnError { Unsuitable, NoVerdict };

    ReRating(const SelectionState &given, OnError onError) : m_given(given), m_onError(onError) {}

    std::optional<bool> suitable(CatalogueSlot at, const char *key, const std::string &text)
    {
        const Outcome &outcome = rated(std::string(key) + '=' + text);
        switch (outcome.kind) {
        case Kind::NotTyped:
            return false;
        case Kind::Failed:
            if (m_onError == OnError::Unsuitable)
                return false;
            ++m_unjudged;
            return std::nullopt;
        case Kind::Rated:
            break;
        }
        return isSuitableOnScreen(outcome.state, at.family, at.slot);
    }

    // The case as entered.
    std::optional<bool> suitable(CatalogueSlot at) { return suitable(at, "", ""); }

    int unjudged() const { return m_unjudged; }

private:
    enum class Kind { NotTyped, Failed, Rated };
    struct Outcome
    {
        Kind kind = Kind::Rated;
        SelectionState state;
    };

    const Outcome &rated(const std::string &change)
    {
        const auto [at, added] = m_rated.try_emplace(change);
        Outcome &outcome = at->second;
        if (!added)
            return outcome;
        outcome.state = freshState();
        static_cast<LoadCase &>(outcome.state) = m_given;
        const std::size_t equals = change.find('=');
        if (equals > 0) {
            const LoadCaseInput &input = *findInput(change.substr(0, equals));
            const InputProblem problem = storeText(outcome.state, input, change.substr(equals + 1));
            if (problem == InputProblem::TooLarge) {
                outcome.kind = Kind::NotTyped;
                return outcome;
            }
            if (problem != InputProblem::None)
                qFatal("%s cannot be typed", change.c_str());
        }
        try {
            Berechnung(outcome.state);
        } catch (const FloatingPointError &) {
            outcome.kind = Kind::Failed;
        }
        return outcome;
    }

    const SelectionState &m_given;
    OnError m_onError;
    std::map<std::string, Outcome> m_rated;
    int m_unjudged = 0;
};

std::string pressureText(int tenths)
{
    return FormatFixed(tenths / 10.0, 0, 1);
}

struct Counts
{
    int models = 0;
    int speeds = 0;
    int pressures = 0;
    int masses = 0;
    int flags = 0;
};

// Every value claimed, and every one left out, against the calculation: the
// model fits at a value claimed and not one step of its precision beyond it,
// and at none where nothing is claimed.
void confirm(ReRating &reRating, const SelectionState &state, CatalogueSlot at, const FitsIf &fits,
             Counts &counts, int index)
{
    const QString where =
        QStringLiteral("case %1, model %2/%3").arg(index).arg(at.family).arg(at.slot);
    const auto check = [&](bool holds, const char *what) {
        QVERIFY2(holds, qPrintable(where + ": " + what));
    };
    const auto verdict = [&](const char *key, const std::string &text) {
        return reRating.suitable(at, key, text);
    };
    const auto fitsWith = [&](const char *key, const std::string &text) {
        return verdict(key, text) != false;
    };
    const auto failsWith = [&](const char *key, const std::string &text) {
        return verdict(key, text) != true;
    };
    if (fits.speedMmS) {
        ++counts.speeds;
        const int speed = *fits.speedMmS;
        check(speed % 100 == 0 && speed >= 0 && speed <= 2000, "speed off the field's steps");
        check(fitsWith("speed", std::to_string(speed)), "unsuitable at the speed");
        if (speed < 2000)
            check(failsWith("speed", std::to_string(speed + 100)),
                  "suitable one speed step faster");
    } else {
        for (int speed = 0; speed <= 2000; speed += 100)
            check(failsWith("speed", std::to_string(speed)), "a speed would fit");
    }
    if (fits.pressureBar) {
        ++counts.pressures;
        const int tenths = int(std::lround(*fits.pressureBar * 10));
        check(*fits.pressureBar == tenths / 10.0 && tenths >= 0 && tenths <= 100,
              "pressure off the stepper's steps");
        check(fitsWith("pressure", pressureText(tenths)), "unsuitable at the pressure");
        if (tenths > 0)
            check(failsWith("pressure", pressureText(tenths - 1)),
                  "suitable one pressure step lower");
    } else {
        for (int tenths = 0; tenths <= 100; ++tenths)
            check(failsWith("pressure", pressureText(tenths)), "a pressure would fit");
    }
    if (fits.massKg) {
        ++counts.masses;
        const double mass = *fits.massKg;
        const std::string text = massText(mass);
        // Twenty decades and more below a kilogram the masses tried round on
        // the way, as the program has always made them: a few roundings off.
        const std::optional<double> typed = ParseNumber(text);
        QVERIFY2(typed &&
                     (mass >= 1e-20 ? *typed == mass : std::fabs(*typed - mass) <= 1e-15 * mass),
                 qPrintable(where + QStringLiteral(": mass %1 not as typed: %2")
                                        .arg(mass, 0, 'g', 17)
                                        .arg(QString::fromStdString(text))));
        check(mass < state.Mass, "mass not below the entered one");
        check(fitsWith("mass", text), "unsuitable at the mass");
        if (mass > 0) {
            const double unit = std::pow(10.0, std::floor(std::log10(mass)) - 2);
            const std::string above = massText(mass + unit);
            check(*ParseNumber(above) > mass, "no mass above");
            check(failsWith("mass", above), "suitable one unit heavier");
        }
    } else if (state.Mass > 0 && !failsWith("mass", "0")) {
        // Only where it also fits just above the entered mass: no bound below it.
        const double unit = std::pow(10.0, std::floor(std::log10(state.Mass)) - 2);
        double above = std::floor(state.Mass / unit) * unit;
        while (!(*ParseNumber(massText(above)) > state.Mass))
            above += unit;
        check(fitsWith("mass", massText(above)), "fits without a mass");
    }
    const auto flag = [&](bool claimed, bool set, const char *key) {
        if (set)
            check(!claimed, "a flag already set");
        else
            check(claimed ? fitsWith(key, "yes") : failsWith(key, "yes"), key);
        counts.flags += claimed;
    };
    flag(fits.cushionedExternally, state.MassCushionedExternally, "cushioned");
    flag(fits.guidedExternally, state.MassGuidedExternally, "guided");
}

bool sameAnswers(const std::optional<FitsIf> &a, const std::optional<FitsIf> &b)
{
    if (!a || !b)
        return a.has_value() == b.has_value();
    return a->speedMmS == b->speedMmS && a->pressureBar == b->pressureBar &&
           a->massKg == b->massKg && a->cushionedExternally == b->cushionedExternally &&
           a->guidedExternally == b->guidedExternally;
}

QString answerText(const std::optional<FitsIf> &fits)
{
    if (!fits)
        return QStringLiteral("fits as entered");
    return QString::fromStdString(wouldFitText(*fits)) +
           QStringLiteral(" (mass %1)").arg(fits->massKg.value_or(-1), 0, 'g', 17);
}

// The inputs the searches change, pushed to where their answers turn: masses
// from far below a kilogram to far above any curve's limit, the pressure
// stepper's ends, the speed field's ends and beyond.
void varySearchedInputs(Random &random, SelectionState &s)
{
    switch (random() % 6) {
    case 0:
        s.Mass = std::fabs(anyMagnitude(random, -40, -1));
        break;
    case 1:
        s.Mass = std::fabs(anyMagnitude(random, 2, 30));
        break;
    case 2:
        s.Mass = random() % 2 ? 0.0 : uniform(random, 0, 1000);
        break;
    default:
        break;
    }
    switch (random() % 4) {
    case 0:
        s.Pressure = 0.0;
        break;
    case 1:
        s.Pressure = 10.0;
        break;
    case 2:
        s.Fx = uniform(random, 0, 3000); // the thrust may fall short at any pressure
        break;
    default:
        break;
    }
    switch (random() % 5) {
    case 0:
        s.Speed = 0.0;
        break;
    case 1:
        s.Speed = 2.0;
        break;
    case 2:
        s.Speed = uniform(random, 0, 2.5);
        break;
    default:
        s.Speed = double(random() % 21) / 10;
        break;
    }
}

} // namespace

class TestFitsIf : public QObject
{
    Q_OBJECT

private slots:
    void workedExamples_data();
    void workedExamples();
    void everyClaimReRated();
    void massJustBelowTheStoredLimit();
    void claimsHoldOutToTheEdges_data();
    void claimsHoldOutToTheEdges();
    void trialShortcutsAgreeWithTheSteps_data();
    void trialShortcutsAgreeWithTheSteps();
    void curveBoundsAgreeWithTheCurves();
};

void TestFitsIf::workedExamples_data()
{
    QTest::addColumn<QString>("inputs");
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("text");

    // 208.33 N at 5 bar lift at most 21.24 kg; 5.9 bar give 245.83 N for 245.25 N.
    QTest::newRow("lift") << "mass=25 stroke=600 speed=500 pressure=5 mounting=vertical guided=yes"
                          << "TQ-A-25"
                          << "Would fit: from 5.9 bar; up to 21.2 kg";
    // The bore-25 curve admits 1.451 m/s for 10 kg, and 1.5 m/s up to 9.221 kg.
    QTest::newRow("curve") << "mass=10 speed=1500"
                           << "TQ-A-25"
                           << "Would fit: up to 1400 mm/s; up to 9.22 kg; with the mass "
                              "cushioned externally";
    QTest::newRow("no cushioning") << "mass=10"
                                   << "TQ-F-25-N00"
                                   << "Would fit: with the mass cushioned externally";
    // Carrying the weight elsewhere takes the whole load off the carriage.
    QTest::newRow("guided") << "mass=10 l2=200"
                            << "TQ-A-25"
                            << "Would fit: up to 7.61 kg; with the mass guided externally";
}

void TestFitsIf::workedExamples()
{
    QFETCH(QString, inputs);
    QFETCH(QString, model);
    QFETCH(QString, text);
    const SelectionState state = loadCase(inputs);
    const SelectionBreakdown breakdown = explainSelection(state);
    const ModelBreakdown *m = breakdown.find(model.toStdString());
    QVERIFY(m);
    const std::optional<FitsIf> fits = fitsIf(state, m->at);
    QVERIFY(fits);
    QCOMPARE(QString::fromStdString(wouldFitText(*fits)), text);
    Counts counts;
    ReRating reRating(state, ReRating::OnError::Unsuitable);
    confirm(reRating, state, m->at, *fits, counts, 0);
    // Nothing to change for a model that fits.
    QVERIFY(!fitsIf(loadCase(""), CatalogueSlot{2, 3}));
}

void TestFitsIf::everyClaimReRated()
{
    Random random(20261217);
    Counts counts;
    int cases = 0;
    while (cases < 300) {
        SelectionState state = loadCase("");
        ordinaryCase(random, state);
        state.Stroke = std::fabs(state.Stroke); // deflection decides no verdict
        if (random() % 3 == 0)
            state.Mass = uniform(random, 0, 40);
        state.Speed = (random() % 4 == 0 ? uniform(random, 0, 2.5) : double(random() % 21)) / 10;
        const SelectionBreakdown breakdown = explainSelection(state);
        if (!breakdown.error.empty())
            continue;
        ++cases;
        ReRating reRating(state, ReRating::OnError::Unsuitable);
        for (const ModelBreakdown &m : breakdown.models) {
            const std::optional<FitsIf> fits = fitsIf(state, m.at);
            QCOMPARE(fits.has_value(), !m.suitable);
            if (!fits)
                continue;
            // The breakdown's rated values lead to the same answers.
            const std::optional<FitsIf> fromBreakdown = fitsIf(state, m);
            QVERIFY(fromBreakdown);
            QCOMPARE(fromBreakdown->speedMmS, fits->speedMmS);
            QCOMPARE(fromBreakdown->pressureBar, fits->pressureBar);
            QCOMPARE(fromBreakdown->massKg, fits->massKg);
            ++counts.models;
            confirm(reRating, state, m.at, *fits, counts, cases);
            if (QTest::currentTestFailed())
                return;
        }
    }
    qInfo("%d unsuitable models: %d speeds, %d pressures, %d masses, %d flags claimed",
          counts.models, counts.speeds, counts.pressures, counts.masses, counts.flags);
    // The cases reach every kind of claim.
    QVERIFY(counts.speeds > 0 && counts.pressures > 0 && counts.masses > 0 && counts.flags > 0);
}

// The next mass of three digits above it cannot be stored: that one does not
// fit, and the search goes on below instead of failing.
void TestFitsIf::massJustBelowTheStoredLimit()
{
    const SelectionState state = loadCase("mass=1.701e38 mounting=vertical cushioned=yes");
    const SelectionBreakdown breakdown = explainSelection(state);
    QVERIFY(breakdown.error.empty());
    int masses = 0;
    Counts counts;
    ReRating reRating(state, ReRating::OnError::Unsuitable);
    for (const ModelBreakdown &m : breakdown.models) {
        const std::optional<FitsIf> fits = fitsIf(state, m);
        QVERIFY(fits);
        confirm(reRating, state, m.at, *fits, counts, 0);
        if (QTest::currentTestFailed())
            return;
        if (fits->massKg) {
            ++masses;
            QVERIFY(*fits->massKg < state.Mass);
        }
    }
    QVERIFY(masses > 0);
}

void TestFitsIf::claimsHoldOutToTheEdges_data()
{
    QTest::addColumn<int>("family");
    QTest::addColumn<int>("count");
    QTest::newRow("ordinary") << 0 << 3000;
    QTest::newRow("wild") << 1 << 3000;
    QTest::newRow("at a trial speed's edge") << 2 << 2000;
}

// The searches take shortcuts where a trial's answer is known without rating
// it in full; every answer must still hold when the changed case is rated,
// whether or not fitting is monotone in the input searched. Where the whole
// calculation fails on a changed case, the grid judges no model there.
void TestFitsIf::claimsHoldOutToTheEdges()
{
    QFETCH(int, family);
    QFETCH(int, count);
    void (*const make[])(Random &, SelectionState &) = {ordinaryCase, wildCase, trialSpeedEdgeCase};
    Random random(7000 + family);
    Counts claimed;
    int unsuitable = 0;
    int unjudged = 0;
    for (int index = 0; index < count; ++index) {
        SelectionState state = loadCase("");
        make[family](random, state);
        varySearchedInputs(random, state);
        ReRating reRating(state, ReRating::OnError::NoVerdict);
        // Slot by slot, also where the calculation as a whole would fail.
        for (int f = 1; f <= kFamilyCount; ++f) {
            const SlotRange range = occupiedSlots(f);
            for (int slot = range.first; slot <= range.last; ++slot) {
                const CatalogueSlot at{f, slot};
                const std::optional<FitsIf> fits = fitsIf(state, at);
                // No answer only for a model that fits as entered, or whose
                // rating fails.
                const std::optional<bool> asEntered = reRating.suitable(at);
                QVERIFY2(asEntered != fits.has_value(),
                         qPrintable(QStringLiteral("case %1, model %2/%3: %4")
                                        .arg(index)
                                        .arg(f)
                                        .arg(slot)
                                        .arg(answerText(fits))));
                if (!fits)
                    continue;
                ++unsuitable;
                confirm(reRating, state, at, *fits, claimed, index);
                if (QTest::currentTestFailed())
                    return;
            }
        }
        // The breakdown's rated values lead to the same answers.
        const SelectionBreakdown breakdown = explainSelection(state);
        for (const ModelBreakdown &m : breakdown.models) {
            if (m.suitable)
                continue;
            const std::optional<FitsIf> fits = fitsIf(state, m);
            const std::optional<FitsIf> bySlot = fitsIf(state, m.at);
            QVERIFY2(sameAnswers(fits, bySlot),
                     qPrintable(QStringLiteral("case %1, model %2/%3: %4, by the slot: %5")
                                    .arg(index)
                                    .arg(m.at.family)
                                    .arg(m.at.slot)
                                    .arg(answerText(fits), answerText(bySlot))));
        }
        unjudged += reRating.unjudged();
    }
    qInfo("%d unsuitable models: %d speeds, %d pressures, %d masses, %d flags claimed; "
          "%d verdicts left to a failing calculation",
          unsuitable, claimed.speeds, claimed.pressures, claimed.masses, claimed.flags, unjudged);
    QVERIFY(claimed.speeds > 0 && claimed.pressures > 0 && claimed.masses > 0 && claimed.flags > 0);
}

void TestFitsIf::trialShortcutsAgreeWithTheSteps_data()
{
    claimsHoldOutToTheEdges_data();
}

// What a trial settles without the calculation's steps, checked against them on
// every model: a mass said to overload surely does at any pressure (or its
// rating fails), and whether the speed search reaches a speed is what the
// search itself finds, trial speeds and the speeds between them alike.
void TestFitsIf::trialShortcutsAgreeWithTheSteps()
{
    QFETCH(int, family);
    QFETCH(int, count);
    void (*const make[])(Random &, SelectionState &) = {ordinaryCase, wildCase, trialSpeedEdgeCase};
    Random random(9000 + family);
    int overloaded = 0;
    int reached = 0;
    for (int index = 0; index < count; ++index) {
        SelectionState s = loadCase("");
        make[family](random, s);
        varySearchedInputs(random, s);
        const double mass = s.Mass;
        const double trialMass = random() % 2 ? mass : std::fabs(mass) * uniform(random, 0, 1);
        for (int f = 1; f <= kFamilyCount; ++f) {
            for (int slot = 1; slot <= kSlotCount; ++slot) {
                const ModelRecord &model = builtInCatalogue()[f][slot];
                const QString where =
                    QStringLiteral("case %1, model %2/%3").arg(index).arg(f).arg(slot);
                const StaticLoadEstimate estimate(s, model);
                s.Mass = trialMass;
                if (estimate.surelyOverloaded(s.Mass)) {
                    ++overloaded;
                    for (const double pressure : {0.0, 6.0, 10.0}) {
                        s.Pressure = pressure;
                        try {
                            QVERIFY2(rateStatically(s, loadCaseTerms(s), model).loadFactor > 1,
                                     qPrintable(where));
                        } catch (const FloatingPointError &) {
                        }
                    }
                }
                double staticLoad = 0;
                try {
                    staticLoad = rateStatically(s, loadCaseTerms(s), model).loadFactor;
                } catch (const FloatingPointError &) {
                    s.Mass = mass;
                    continue;
                }
                const double speeds[] = {
                    0, 0.1, 0.5, 2.0, 2.5, uniform(random, 0, 2.1), double(random() % 21) / 10};
                for (const double speed : speeds) {
                    bool searched = false;
                    try {
                        searched = !(permissibleSpeed(s, model, staticLoad) < speed);
                    } catch (const FloatingPointError &) {
                    }
                    reached += searched;
                    QVERIFY2(permissibleSpeedReaches(s, model, staticLoad, speed) == searched,
                             qPrintable(where + QStringLiteral(" at %1 m/s").arg(speed)));
                }
                s.Mass = mass;
            }
        }
    }
    qInfo("%d masses surely overloading, %d speeds reached", overloaded, reached);
    QVERIFY(overloaded > 0 && reached > 0);
}

// A curve judged by the mass alone says what the curve's own speed says,
// right up to the bounds, at the mass limits and for speeds at and past the
// ends of the field.
void TestFitsIf::curveBoundsAgreeWithTheCurves()
{
    Random random(4711);
    int settled = 0;
    for (int curve = 0; curve < kCushioningCurveCount; ++curve) {
        const double massLimit = cushioningCurveSpeed(curve, 1.0).massLimit;
        for (int k = 0; k < 400; ++k) {
            const double speed = k < 30 ? double(k - 5) / 10 : uniform(random, -0.5, 3.0);
            const CurveSpeedBounds bounds = curveSpeedBounds(curve, speed);
            const double near[] = {bounds.admitsUpTo, bounds.tooSlowFrom, massLimit};
            for (int i = 0; i < 40; ++i) {
                double mass = std::fabs(anyMagnitude(random, -38, 4));
                if (i < 30) {
                    const double at = near[i % 3];
                    mass = i % 2 ? at * (1 + uniform(random, -1e-5, 1e-5))
                                 : std::nextafter(at, i % 4 ? HUGE_VAL : 0.0);
                }
                if (!(mass > 0) || !(mass < StoredReal::kUpperLimit))
                    continue;
                mass = StoredReal(mass); // as a trial stores it
                if (mass == 0)
                    continue;
                const bool tooSlow = cushioningCurveSpeed(curve, mass).speed < speed;
                const QString where = QStringLiteral("curve %1, %2 m/s, %3 kg")
                                          .arg(curve)
                                          .arg(speed)
                                          .arg(mass, 0, 'g', 17);
                if (mass <= bounds.admitsUpTo) {
                    ++settled;
                    QVERIFY2(!tooSlow, qPrintable(where));
                } else if (mass >= bounds.tooSlowFrom) {
                    ++settled;
                    QVERIFY2(tooSlow, qPrintable(where));
                }
            }
        }
    }
    QVERIFY(settled > 0);
}

QTEST_GUILESS_MAIN(TestFitsIf)
#include "tst_fitsif.moc"
