/*
 * Checks the rating calculation against fixed expected values, against slow reference loops and
 * across its different paths. Each test builds a SelectionState from option text with loadCase,
 * rates it with Berechnung, rateStepByStep or rateInOnePass, and reads the result tables indexed
 * by family and slot. Some results are compared within a relative tolerance and others bit for
 * bit. Several tests rate the same state more than once, because values from an earlier case stay
 * in it. They also check that an overflow error leaves the same state whichever path does the
 * rating.
 */
#include "calculation.h"
#include "calculationsteps.h"
#include "catalogue.h"
#include "loadcasefixture.h"
#include "onepassrating.h"
#include "randomloadcases.h"

#include <QRandomGenerator>
#include <QTest>

#include <bit>
#include <cmath>
#include <limits>

using namespace korvix;

namespace {

// A NaN in a data row means the row does not check that column. compareWithin returns at once on
// it, so each row asserts only the numbers it names.
constexpr double kUnchecked = std::numeric_limits<double>::quiet_NaN();

// The tolerance is absolute, 1e-6, for expected magnitudes up to 1, and relative above that. For
// example, expected 47.692674 allows a difference of about 4.77e-5, and expected 0.0 allows 1e-6.
void compareWithin(double actual, double expected, const char *what)
{
    // This has to be isnan, because a NaN compares unequal to everything, itself included.
    if (std::isnan(expected))
        return;
    QVERIFY2(std::fabs(actual - expected) <= 1e-6 * std::max(1.0, std::fabs(expected)),
             qPrintable(QString("%1: %2, expected %3")
                            .arg(what)
                            .arg(actual, 0, 'g', 12)
                            .arg(expected, 0, 'g', 12)));
}

// The centre supports counted one span at a time, as a reference.
SupportResult supportsOneByOne(double stroke, double load, double inertia, double massPerMetre)
{
    // The count starts at two spans and is never lower, so a stroke that needs no support still
    // reports two spans. Callers skip such strokes.
    double count = 2;
    double sag = spanDeflection(stroke / count, load, inertia, massPerMetre);
    // count is raised before the division, so the sag returned always belongs to the count
    // returned.
    while (sag > kDeflectionLimit)
        sag = spanDeflection(stroke / ++count, load, inertia, massPerMetre);
    return {count, sag};
}

// The speed search trying every trial speed in turn, as a reference.
double speedOneByOne(const SelectionState &s, int family, int slot)
{
    const ModelRecord &model = builtInCatalogue()[family][slot];
    // A model without cushion length gets speed 0, which also keeps the division below from
    // dividing by zero.
    if (model.CushionLength == 0)
        return 0;
    // Each trial speed is k/10 rather than a running sum of 0.1, so every trial is the double
    // nearest to its decimal and matches a search that builds its speeds the same way.
    for (int k = 1; k <= 20; ++k) {
        const double v = k / 10.0;
        // The braking force is 5/3 times v times the model's factor times 0.5·m·v²·1000, divided
        // by the cushion length.
        const double brakingForce = 5.0 / 3.0 * v * model.CushionForceFactor *
                                    (0.5 * s.Mass * (v * v) * 1000) / model.CushionLength;
        // The moments go through StoredReal, so the reference sees whatever rounding or limits
        // that type applies to the values the calculation stores.
        const StoredReal momentZ = s.L3 * brakingForce;
        const StoredReal momentY = s.L1 * brakingForce;
        // The loop returns the first speed at which the static load factor plus both moment ratios
        // reaches 1. With >=, a sum of exactly 1 already stops the search.
        if (s.LoadFactor[family][slot] + momentZ / model.RatedMz + momentY / model.RatedMy >= 1)
            return v;
    }
    // If no trial speed reaches 1, the result is the top speed.
    return 2.0;
}

// Every table and working value the calculation writes, bit for bit.
void compareBits(const SelectionState &actual, const SelectionState &expected)
{
    // Member pointers let one loop walk all five tables. Their order must match names below, or
    // the messages name the wrong table.
    const ResultTable SelectionState::*tables[] = {
        &SelectionState::LoadFactor, &SelectionState::MaxSpeed, &SelectionState::Deflection,
        &SelectionState::SupportedDeflection, &SelectionState::CentreSupportCount};
    const char *names[] = {"LoadFactor", "MaxSpeed", "Deflection", "SupportedDeflection",
                           "CentreSupportCount"};
    // The 5 here is the length of both arrays; adding a table means updating all three places.
    for (int t = 0; t < 5; ++t)
        for (int family = 1; family <= kFamilyCount; ++family)
            for (int slot = 1; slot <= kSlotCount; ++slot) {
                const double a = (actual.*tables[t])[family][slot];
                const double e = (expected.*tables[t])[family][slot];
                // Comparing bit patterns counts 0.0 against -0.0, and NaNs with different
                // payloads, as differences. An == test would call the first pair equal and every
                // NaN unequal.
                QVERIFY2(std::bit_cast<quint64>(a) == std::bit_cast<quint64>(e),
                         qPrintable(QString("%1[%2][%3]: %4, expected %5")
                                        .arg(names[t])
                                        .arg(family)
                                        .arg(slot)
                                        .arg(a, 0, 'g', 17)
                                        .arg(e, 0, 'g', 17)));
            }
    // The working values are checked with QCOMPARE, which stops the test at the first mismatch
    // without naming which value it was.
    const StoredReal SelectionState::*working[] = {
        &SelectionState::MomentX, &SelectionState::MomentY, &SelectionState::MomentZ,
        &SelectionState::TrialSpeed, &SelectionState::BeamLoad};
    for (const auto value : working)
        QCOMPARE(std::bit_cast<quint64>((actual.*value).value()),
                 std::bit_cast<quint64>((expected.*value).value()));
}

// Whether two states hold the same bits in every table and working value: the
// quick look before compareBits names the first difference.
bool sameBits(const SelectionState &a, const SelectionState &b)
{
    // Bit equality, for the same reasons as in compareBits.
    const auto same = [](double x, double y) {
        return std::bit_cast<quint64>(x) == std::bit_cast<quint64>(y);
    };
    // This gives no message and returns false at the first difference. Callers then run
    // compareBits to report it.
    for (const auto table :
         {&SelectionState::LoadFactor, &SelectionState::MaxSpeed, &SelectionState::Deflection,
          &SelectionState::SupportedDeflection, &SelectionState::CentreSupportCount})
        for (int family = 1; family <= kFamilyCount; ++family)
            for (int slot = 1; slot <= kSlotCount; ++slot)
                if (!same((a.*table)[family][slot], (b.*table)[family][slot]))
                    return false;
    // a.*value is a StoredReal passed to a lambda taking double, so this relies on its conversion
    // to double.
    for (const auto value :
         {&SelectionState::MomentX, &SelectionState::MomentY, &SelectionState::MomentZ,
          &SelectionState::TrialSpeed, &SelectionState::BeamLoad})
        if (!same(a.*value, b.*value))
            return false;
    return true;
}

// The error text of a rating, empty where it succeeded.
template <typename Rate> QString errorOf(Rate rate, SelectionState &state)
{
    // Only FloatingPointError is caught. Any other exception escapes and fails the test. The
    // template accepts both the plain function Berechnung and capture-free lambdas.
    try {
        rate(state);
    } catch (const FloatingPointError &error) {
        return error.what();
    }
    return {};
}

} // namespace

// Each private slot is run as a test. A slot with a matching _data slot runs once per row added
// there.
class TestCalculation : public QObject
{
    Q_OBJECT

private slots:
    void ratesLoadCases_data();
    void ratesLoadCases();
    void verticalIgnoresCarriagePosition();
    void cushionedKeepsStaticLoadFactor();
    void supportCountMatchesCountingOneByOne();
    void supportCountAtItsBracketEnds_data();
    void supportCountAtItsBracketEnds();
    void speedMatchesTryingEverySpeed();
    void longStrokeIsAnsweredAtOnce();
    void earlierSupportCountIsKept();
    void overflowStopsTheCalculation();
    void unkeptValueLeavesTheStepByStepState_data();
    void unkeptValueLeavesTheStepByStepState();
    void givenCatalogueIsRated();
    void onePassLeavesWhatTheStepsLeave_data();
    void onePassLeavesWhatTheStepsLeave();
    void loadFactorIsNeverNegative();
    void cushioningSpeedIsRoundedAsWritten();
};

// Expected values are stored as doubles. CentreSupportCount is read back as a double too.
void TestCalculation::ratesLoadCases_data()
{
    QTest::addColumn<QString>("inputs");
    QTest::addColumn<int>("family");
    QTest::addColumn<int>("slot");
    QTest::addColumn<double>("loadFactor");
    QTest::addColumn<double>("maxSpeed");
    QTest::addColumn<double>("deflection");
    QTest::addColumn<double>("supported");
    QTest::addColumn<double>("supportCount");
    // x is short for kUnchecked.
    const double x = kUnchecked;

    // Load factor, on TQ-A-25 unless named.
    QTest::newRow("nothing entered") << "" << 2 << 3 << 0.0 << 2.0 << 0.0 << 0.0 << x;
    // 1.1 is the value these rows expect for a model that is ruled out or whose thrust falls
    // short. It lies above the 1 at which the speed search stops.
    QTest::newRow("light model without cushioning is ruled out")
        << "" << 1 << 4 << 1.1 << x << x << x << x;
    // Slot 7 of the light family, unlike slot 4, loads nothing with no mass entered.
    QTest::newRow("light model with cushioning") << "" << 1 << 7 << 0.0 << 2.0 << x << x << x;
    QTest::newRow("empty slot gets no speed") << "" << 4 << 8 << 0.0 << 0.0 << 0.0 << x << x;
    // mass=10 acts as a load of 98.1, the same load longStrokeIsAnsweredAtOnce passes to
    // spanDeflection for this case.
    QTest::newRow("weight on top") << "mass=10" << 2 << 3 << 0.280285714 << x << x << x << x;
    QTest::newRow("weight and lever l2")
        << "mass=10 l2=50" << 2 << 3 << 0.538443609 << x << x << x << x;
    QTest::newRow("weight and lateral force")
        << "mass=10 fy=50" << 2 << 3 << 0.734831169 << x << x << x << x;
    QTest::newRow("guided mass loads nothing")
        << "mass=10 guided=yes" << 2 << 3 << 0.0 << x << x << x << x;
    QTest::newRow("weight under the carriage turns positive")
        << "mass=10 carriage=bottom" << 2 << 3 << 0.280285714 << x << x << x << x;
    // fz=-98.1 cancels the weight of mass 10 exactly. The factor is 0 only if the terms are summed
    // before the absolute value is taken.
    QTest::newRow("opposite terms cancel before the absolute value")
        << "mass=10 fz=-98.1" << 2 << 3 << 0.0 << x << x << x << x;
    // These two rows bracket the thrust check: fx 260 rules the model out, while 250, equal to the
    // force, passes with factor 0.
    QTest::newRow("thrust short of the force") << "fx=260" << 2 << 3 << 1.1 << 0.1 << x << x << x;
    QTest::newRow("thrust equal to the force passes")
        << "fx=250" << 2 << 3 << 0.0 << 2.0 << x << x << x;
    QTest::newRow("vertical thrust covers the weight")
        << "mounting=vertical mass=10" << 2 << 1 << 0.0 << x << x << x << x;
    QTest::newRow("vertical thrust short at 5.8 bar")
        << "mounting=vertical mass=10 pressure=5.8" << 2 << 1 << 1.1 << x << x << x << x;

    // Maximum speed.
    QTest::newRow("bore 25 cushioning curve")
        << "mass=10" << 2 << 3 << x << 1.4512154 << x << x << x;
    QTest::newRow("bore 16 cushioning curve")
        << "mass=10" << 2 << 1 << x << 0.4040029 << x << x << x;
    // The expected 0.19999637 sits just under 0.2, near the curve's end at this mass. Mass 15 on
    // the next row gives 0.
    QTest::newRow("bore 16 at its mass limit")
        << "mass=14" << 3 << 1 << x << 0.19999637 << x << x << x;
    QTest::newRow("bore 16 above its mass limit") << "mass=15" << 6 << 1 << x << 0.0 << x << x << x;
    // The lever l1 turns braking force into a moment, so the speed search stops at 0.8, below the
    // curve's 1.4512154.
    QTest::newRow("braking moment limits the speed")
        << "mass=10 l1=50" << 2 << 3 << x << 0.8 << x << x << x;
    QTest::newRow("no mass, no braking force")
        << "l1=50 l3=80" << 2 << 3 << x << 2.0 << x << x << x;
    QTest::newRow("externally cushioned")
        << "mass=500 l1=300 cushioned=yes" << 2 << 1 << x << 2.0 << x << x << x;
    // A negative mass gives a positive load factor here and keeps the full speed 2.0, since the
    // curves are skipped.
    QTest::newRow("negative mass skips the curves")
        << "mass=-10" << 2 << 1 << 0.8175 << 2.0 << x << x << x;
    QTest::newRow("light family has no curve") << "mass=60" << 1 << 8 << x << 2.0 << x << x << x;

    // Deflection.
    QTest::newRow("short stroke") << "mass=10 stroke=1000" << 2 << 3 << x << x << 0.2642177 << 0.0
                                  << x;
    // The supportCount column is CentreSupportCount. longStrokeIsAnsweredAtOnce treats that as the
    // span count minus one.
    QTest::newRow("long stroke needs two supports")
        << "mass=10 stroke=5000" << 2 << 3 << x << x << 47.692674 << 1.3137577 << 2.0;
    QTest::newRow("carriage under the profile") << "mass=10 stroke=5000 carriage=bottom" << 2 << 3
                                                << x << x << 47.692674 << 1.3137577 << 2.0;
    QTest::newRow("carriage at the side, short")
        << "mass=10 stroke=1000 carriage=side" << 2 << 3 << x << x << 0.2843486 << 0.0 << x;
    QTest::newRow("carriage at the side, long")
        << "mass=10 stroke=5000 carriage=side" << 2 << 3 << x << x << 51.326402 << 1.4138535 << 2.0;
    // With the mass guided outside, only the profile's own weight bends it, so one support is
    // enough at stroke 5000.
    QTest::newRow("guided: own weight only")
        << "mass=10 stroke=5000 guided=yes" << 2 << 3 << x << x << 18.331825 << 1.1457391 << 1.0;
    QTest::newRow("vertical has no deflection")
        << "mass=10 stroke=5000 mounting=vertical" << 2 << 3 << x << x << 0.0 << 0.0 << x;
    // This family's tables read 0 for the support count too, not left unchecked.
    QTest::newRow("precision family is never deflected")
        << "mass=10 stroke=5000" << 6 << 2 << x << x << 0.0 << 0.0 << 0.0;
    // The results are exactly those of the positive stroke-5000 guided row above.
    QTest::newRow("negative stroke sags like a positive one")
        << "stroke=-5000 guided=yes" << 2 << 3 << x << x << 18.331825 << 1.1457391 << 1.0;
    // The sag is negative, so it can never exceed the positive limit, and the supported deflection
    // stays 0.
    QTest::newRow("lifting force bends the profile up")
        << "fz=-5000 stroke=2000 guided=yes" << 2 << 3 << x << x << -95.3051373 << 0.0 << x;
}

void TestCalculation::ratesLoadCases()
{
    QFETCH(QString, inputs);
    QFETCH(int, family);
    QFETCH(int, slot);
    // loadCase builds a fresh state from space-separated key=value options. An empty string gives
    // the defaults.
    SelectionState state = loadCase(inputs);
    // Berechnung fills every table of the state in place.
    Berechnung(state);
    QFETCH(double, loadFactor);
    QFETCH(double, maxSpeed);
    QFETCH(double, deflection);
    QFETCH(double, supported);
    QFETCH(double, supportCount);
    // A NaN expected value skips the check inside compareWithin.
    compareWithin(state.LoadFactor[family][slot], loadFactor, "load factor");
    compareWithin(state.MaxSpeed[family][slot], maxSpeed, "maximum speed");
    compareWithin(state.Deflection[family][slot], deflection, "deflection");
    compareWithin(state.SupportedDeflection[family][slot], supported, "supported deflection");
    compareWithin(state.CentreSupportCount[family][slot], supportCount, "support count");
}

void TestCalculation::verticalIgnoresCarriagePosition()
{
    // The trailing space lets each carriage option be appended to the string directly.
    const QString common = "mounting=vertical mass=7 l1=20 l2=30 l3=40 fx=5 fy=6 fz=7 s1=1 s2=2 "
                           "s3=3 s4=4 s5=5 s6=6 stroke=4000 ";
    // The top-carriage state is the reference that the other two positions must match.
    SelectionState top = loadCase(common + "carriage=top");
    Berechnung(top);
    for (const char *carriage : {"carriage=side", "carriage=bottom"}) {
        SelectionState other = loadCase(common + carriage);
        Berechnung(other);
        for (int family = 1; family <= kFamilyCount; ++family) {
            for (int slot = 1; slot <= kSlotCount; ++slot) {
                QCOMPARE(other.LoadFactor[family][slot].value(),
                         top.LoadFactor[family][slot].value());
                QCOMPARE(other.MaxSpeed[family][slot].value(), top.MaxSpeed[family][slot].value());
                // A vertical mounting leaves no deflection in any position, not just the same
                // deflection as on top.
                QCOMPARE(other.Deflection[family][slot].value(), 0.0);
            }
        }
    }
}

void TestCalculation::cushionedKeepsStaticLoadFactor()
{
    // cushioned=yes marks the mass as cushioned outside the drive, which takes the cushioning
    // curves and the braking moments out of the speed.
    SelectionState state = loadCase("mass=10 cushioned=yes");
    Berechnung(state);
    // The light models without cushioning stay rateable when the mass is cushioned outside.
    compareWithin(state.LoadFactor[1][3], 98.1 / 280, "load factor");
    // Every speed is then the top value, 2.0, for every family and slot.
    for (int family = 1; family <= kFamilyCount; ++family)
        for (int slot = 1; slot <= kSlotCount; ++slot)
            QCOMPARE(state.MaxSpeed[family][slot].value(), 2.0);
}

void TestCalculation::supportCountMatchesCountingOneByOne()
{
    // The loads include a negative one and zero, to cover upward and weight-only bending.
    for (const double load : {-400.0, 0.0, 98.1, 2500.0}) {
        for (const CatalogueSlot at :
             {CatalogueSlot{1, 3}, CatalogueSlot{2, 1}, CatalogueSlot{5, 5}}) {
            const ModelRecord &model = builtInCatalogue()[at.family][at.slot];
            // The stroke runs geometrically from -120000 toward -1500 by steps of 1.37, jumps to
            // 1500, then grows by 1.37 up to 120000. Strokes between -1500 and 1500 are never
            // tried.
            for (double stroke = -120000; stroke <= 120000;
                 stroke = stroke < -1500 ? stroke / 1.37 : std::max(1500.0, stroke * 1.37)) {
                // Strokes that hold the limit as a single span are skipped, because
                // supportsOneByOne would still report two spans for them.
                if (spanDeflection(stroke, load, model.InertiaNormal, model.MassPerMetre) <=
                    kDeflectionLimit)
                    continue;
                const SupportResult fast =
                    findCentreSupports(stroke, load, model.InertiaNormal, model.MassPerMetre);
                const SupportResult plain =
                    supportsOneByOne(stroke, load, model.InertiaNormal, model.MassPerMetre);
                // Both the count and the sag must match exactly, not within a tolerance.
                QVERIFY2(fast.spanCount == plain.spanCount &&
                             fast.supportedDeflection == plain.supportedDeflection,
                         qPrintable(QString("stroke %1, load %2, %3: %4 spans, expected %5")
                                        .arg(stroke)
                                        .arg(load)
                                        .arg(model.Designation.c_str())
                                        .arg(fast.spanCount)
                                        .arg(plain.spanCount)));
            }
        }
    }
}

void TestCalculation::supportCountAtItsBracketEnds_data()
{
    QTest::addColumn<double>("spans");
    // These counts reach 3e12, far past what counting one by one can do. The reference is used
    // only up to 1000, see below.
    for (const double spans : {2.0, 3.0, 17.0, 1000.0, 1e6, 1e9, 3e12})
        QTest::addRow("%.0f spans", spans) << spans;
}

void TestCalculation::supportCountAtItsBracketEnds()
{
    // Strokes a few roundings either side of exactly the given count of the
    // longest span that holds the limit: the first guess lands on one side or
    // the other, and the answer must still be the least count that holds.
    QFETCH(double, spans);
    for (const double load : {0.0, 98.1, 2500.0}) {
        const ModelRecord &model = builtInCatalogue()[2][3];
        auto sag = [&](double stroke, double count) {
            return spanDeflection(stroke / count, load, model.InertiaNormal, model.MassPerMetre);
        };
        // Bisection for the longest single-span stroke that holds the limit. low stays on the
        // holding side and high on the failing side, and 200 halvings of [0, 1e6] bring them to
        // adjacent doubles.
        double low = 0;
        double high = 1e6;
        for (int i = 0; i < 200; ++i)
            (sag((low + high) / 2, 1) > kDeflectionLimit ? high : low) = (low + high) / 2;
        for (int ulps = -4; ulps <= 4; ++ulps) {
            // 0x1p-52 is 2^-52, one unit in the last place at 1.0, so the strokes step by up to
            // four such relative units either side of spans·low.
            const double stroke = spans * low * (1 + ulps * 0x1p-52);
            const SupportResult found =
                findCentreSupports(stroke, load, model.InertiaNormal, model.MassPerMetre);
            const QByteArray where = QString("load %1, %2 ulps: %3 spans")
                                         .arg(load)
                                         .arg(ulps)
                                         .arg(found.spanCount, 0, 'f', 0)
                                         .toUtf8();
            // The reported sag must be exactly the sag at the reported count, bit for bit.
            QVERIFY2(found.supportedDeflection == sag(stroke, found.spanCount), where);
            QVERIFY2(found.supportedDeflection <= kDeflectionLimit, where);
            // The count must also be the least that holds: one span fewer must fail, except at
            // two, where the count starts.
            QVERIFY2(found.spanCount == 2 || sag(stroke, found.spanCount - 1) > kDeflectionLimit,
                     where);
            // Counting one by one up to 1e6 or more spans would take too long, so the reference is
            // used only for small counts.
            if (spans <= 1000) {
                QCOMPARE(found.spanCount,
                         supportsOneByOne(stroke, load, model.InertiaNormal, model.MassPerMetre)
                             .spanCount);
            }
        }
    }
}

void TestCalculation::speedMatchesTryingEverySpeed()
{
    // Levers chosen so that the dynamic load factor lands on 1 at some trial
    // speed, give or take a rounding: where a shortcut would go wrong.
    QRandomGenerator random(4711);
    for (int round = 0; round < 2000; ++round) {
        SelectionState state = loadCase("");
        // Every fourth round uses a negative mass, which leaves the cushioning curves out in all
        // families.
        const bool negativeMass = round % 4 == 0;
        // The magnitude of the mass lies in [0.5, 200.5).
        state.Mass = (negativeMass ? -1 : 1) * (0.5 + random.bounded(200.0));
        state.Fz = random.bounded(300.0) - 150;
        state.MassCushionedExternally = false;
        const int k = 1 + random.bounded(20);
        const double v = k / 10.0;
        const ModelRecord &light = builtInCatalogue()[1][6];
        // This is the braking force at trial speed v, computed with speedOneByOne's formula for
        // the light model in slot 6.
        const double force = 5.0 / 3.0 * v * light.CushionForceFactor *
                             (0.5 * state.Mass * (v * v) * 1000) / light.CushionLength;
        Berechnung(state); // the static load factor does not depend on l1 with the carriage on top
        // This lever makes the static factor plus L1·force/RatedMy exactly 1 at speed v. For
        // example, a static factor of 0.3 gives 0.7·RatedMy/force.
        const double lever = (1 - state.LoadFactor[1][6]) * light.RatedMy / force;
        // The lever is moved by -2 to +2 times 1e-16 relatively, which is below one unit in the
        // last place. Roundings therefore land on either side of 1.
        state.L1 = lever * (1 + (random.bounded(5) - 2) * 1e-16);
        // In every third round a negative L3 adds a moment about z, so both moment terms are
        // exercised.
        state.L3 = round % 3 == 0 ? -random.bounded(50.0) : 0.0;
        Berechnung(state);
        for (int family = 1; family <= kFamilyCount; ++family) {
            if (family > 1 && !negativeMass)
                continue; // the cushioning curves take over there
            // Slots below 6 in the light family are skipped.
            for (int slot = family == 1 ? 6 : 1; slot <= kSlotCount; ++slot) {
                QVERIFY2(
                    state.MaxSpeed[family][slot] == speedOneByOne(state, family, slot),
                    qPrintable(
                        QString("round %1, family %2, slot %3").arg(round).arg(family).arg(slot)));
            }
        }
    }
}

void TestCalculation::longStrokeIsAnsweredAtOnce()
{
    // A stroke of 5e12 needs more than 1e9 spans, far too many to count one at a time within a
    // test.
    SelectionState state = loadCase("mass=10 stroke=5e12");
    Berechnung(state);
    const ModelRecord &model = builtInCatalogue()[2][3];
    // CentreSupportCount plus one is the span count.
    const double spans = state.CentreSupportCount[2][3] + 1;
    QVERIFY(spans > 1e9);
    QVERIFY(state.SupportedDeflection[2][3] <= kDeflectionLimit);
    // One span fewer would sag too much.
    QVERIFY(spanDeflection(5e12 / (spans - 1), 98.1, model.InertiaNormal, model.MassPerMetre) >
            kDeflectionLimit);
}

void TestCalculation::earlierSupportCountIsKept()
{
    // The first rating needs supports at stroke 5000. The second, at 1000, does not.
    SelectionState state = loadCase("mass=10 stroke=5000");
    Berechnung(state);
    state.Stroke = 1000;
    Berechnung(state);
    // The supported deflection is reset to 0, but the support count from the longer stroke
    // remains.
    QCOMPARE(state.SupportedDeflection[2][3].value(), 0.0);
    QCOMPARE(state.CentreSupportCount[2][3].value(), 2.0);
}

void TestCalculation::overflowStopsTheCalculation()
{
    SelectionState state = loadCase("mass=10");
    Berechnung(state);
    // The speed from the sound case, to show that the failing rating does not touch it.
    const double speedBefore = state.MaxSpeed[2][3];
    // S3 and Fy of 1e30 each make a moment of 1e60 about x, beyond what StoredReal keeps.
    state.S3 = 1e30;
    state.Fy = 1e30;
    QVERIFY_THROWS_EXCEPTION(FloatingPointError, Berechnung(state));
    // The moment about x could not be stored: the later steps never ran.
    QCOMPARE(state.MaxSpeed[2][3].value(), speedBefore);
    // The moment is not stored: MomentX still holds a value below the limit.
    QVERIFY(std::fabs(state.MomentX) < StoredReal::kUpperLimit);

    // A deflection that cannot be kept throws as well, even with no mass.
    SelectionState deflected = loadCase("stroke=1e38");
    QVERIFY_THROWS_EXCEPTION(FloatingPointError, Berechnung(deflected));
}

void TestCalculation::unkeptValueLeavesTheStepByStepState_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("error");
    // Rows that overflow expect kOverflowText. The last two rows expect no error, since values too
    // small to keep do not raise one.
    const QString overflow = kOverflowText;
    QTest::newRow("moment about x") << "s3=1e30 fy=1e30" << overflow;
    QTest::newRow("braking moment") << "mass=1e30 l1=1e20" << overflow;
    QTest::newRow("beam load") << "fz=1e38 mass=1e37" << overflow;
    QTest::newRow("deflection") << "stroke=1e38" << overflow;
    QTest::newRow("load term too small to keep") << "fz=1e-37 stroke=5000" << QString();
    QTest::newRow("moment too small to keep") << "s1=1e-20 fx=1e-20" << QString();
}

void TestCalculation::unkeptValueLeavesTheStepByStepState()
{
    QFETCH(QString, line);
    QFETCH(QString, error);
    // Results of an earlier case stay in the state, as in the window: an error
    // leaves some of them and overwrites others.
    SelectionState earlier = loadCase("mass=20 l1=40 l3=10 stroke=6000");
    Berechnung(earlier);
    SelectionState state = loadCase(line);
    // Assigning through the RatingResults base copies the earlier case's results into the new
    // state while keeping its new inputs.
    static_cast<RatingResults &>(state) = earlier;
    // TrialSpeed and BeamLoad are carried over by hand too, so both paths start from the same
    // leftovers.
    state.TrialSpeed = earlier.TrialSpeed;
    state.BeamLoad = earlier.BeamLoad;

    // The copy is taken before any rating, so both paths see the same starting state.
    SelectionState stepByStep = state;
    QCOMPARE(errorOf(Berechnung, state), error);
    QCOMPARE(errorOf([](SelectionState &s) { rateStepByStep(s, builtInCatalogue()); }, stepByStep),
             error);
    // Both the error text and every bit left behind must match, whether the case fails or not.
    compareBits(state, stepByStep);
}

// Registers CaseFamily as a metatype, which QTest needs for a data column of that type.
Q_DECLARE_METATYPE(randomloadcases::CaseFamily)

void TestCalculation::onePassLeavesWhatTheStepsLeave_data()
{
    using namespace randomloadcases;
    QTest::addColumn<CaseFamily>("cases");
    // Each family gives a name for messages, a function that changes the state into the next case,
    // and the number of cases.
    QTest::newRow("ordinary") << CaseFamily{"ordinary", ordinaryCase, 20000};
    QTest::newRow("wild magnitudes") << CaseFamily{"wild", wildCase, 20000};
    QTest::newRow("trial speed edges") << CaseFamily{"speed", trialSpeedEdgeCase, 20000};
    QTest::newRow("span count edges") << CaseFamily{"spans", spanCountEdgeCase, 20000};
}

// The load cases of the calculation's digest, each rated once in one pass and
// once step by step on equal states, which keep what the case before left as
// the window's does. Where the one pass rates a case it leaves every bit the
// steps leave, and the steps end without an error; where it declines, the state
// is untouched.
void TestCalculation::onePassLeavesWhatTheStepsLeave()
{
    using namespace randomloadcases;
    QFETCH(CaseFamily, cases);
    // A fixed seed, so each family's cases repeat and a failing index can be found again.
    Random random(20261217);
    // One state is carried through all cases, so each case starts with what the one before left.
    SelectionState state = loadCase("");
    int declined = 0;
    for (int i = 0; i < cases.count; ++i) {
        // make changes the carried state into the next case. Values it does not set keep what the
        // previous rating left.
        cases.make(random, state);
        SelectionState onePass = state;
        SelectionState stepByStep = state;
        const QString error = errorOf(
            [](SelectionState &steps) { rateStepByStep(steps, builtInCatalogue()); }, stepByStep);
        // rateInOnePass returns false when it declines a case. The state must then be untouched,
        // so the expected state is the unrated one.
        const bool rated = rateInOnePass(onePass);
        const SelectionState &expected = rated ? stepByStep : state;
        // At the first mismatch, or an error on a case the one pass rated, the test logs the case
        // index and names the first differing value, then stops.
        if (!sameBits(onePass, expected) || (rated && !error.isEmpty())) {
            qInfo("%s case %d, %s", cases.name, i, rated ? "rated in one pass" : "declined");
            QCOMPARE(error, QString());
            compareBits(onePass, expected);
            return;
        }
        declined += !rated;
        // The next case carries on from what the steps left, as the step-by-step path is the
        // reference.
        state = stepByStep;
    }
    qInfo("%s: %d cases, %d declined", cases.name, cases.count, declined);
    // At least one case in each family must actually be rated in one pass, so a path that declines
    // everything cannot pass.
    QVERIFY(declined < cases.count);
}

void TestCalculation::givenCatalogueIsRated()
{
    // One model without a rating along z and with twice the rating about y:
    // that model is rated by them, every other one as in the built-in catalogue.
    ModelCatalogue catalogue = builtInCatalogue();
    // Only this one record of the copy differs from the built-in catalogue.
    catalogue[2][3].RatedFz = 0;
    catalogue[2][3].RatedMy *= 2;
    SelectionState builtIn = loadCase("mass=10 l2=50 stroke=5000");
    SelectionState given = builtIn;
    Berechnung(builtIn);
    rateStepByStep(given, catalogue);
    // The changed model gets its own factor, which is checked within tolerance.
    compareWithin(given.LoadFactor[2][3], 4905 / 38000.0, "load factor");
    // After overwriting the one value that may differ, every other bit must match the built-in
    // rating, the deflection tables included.
    given.LoadFactor[2][3] = builtIn.LoadFactor[2][3];
    compareBits(given, builtIn);
}

void TestCalculation::loadFactorIsNeverNegative()
{
    QRandomGenerator random(20261217);
    // Each draw is uniform over (-range, range), so signs vary too.
    auto any = [&](double range) { return (random.generateDouble() * 2 - 1) * range; };
    for (int round = 0; round < 300; ++round) {
        SelectionState state = loadCase("");
        state.Mass = any(200);
        state.L1 = any(300);
        state.L2 = any(300);
        state.L3 = any(300);
        state.Fx = any(2000);
        state.Fy = any(2000);
        state.Fz = any(2000);
        state.S1 = any(100);
        state.S6 = any(100);
        state.Stroke = any(9000);
        // The casts step through carriage positions 1 to 3 and mounting positions 1 to 2, round by
        // round.
        state.CarriagePosition = static_cast<CarriagePosition>(1 + round % 3);
        state.MountingPosition = static_cast<MountingPosition>(1 + round % 2);
        state.MassGuidedExternally = round % 5 == 0;
        Berechnung(state);
        for (int family = 1; family <= kFamilyCount; ++family) {
            for (int slot = 1; slot <= kSlotCount; ++slot) {
                QVERIFY(state.LoadFactor[family][slot] >= 0);
                QVERIFY(state.MaxSpeed[family][slot] >= 0 && state.MaxSpeed[family][slot] <= 2.0);
                // Whatever the inputs, the supported deflection must hold the limit for every
                // model.
                QVERIFY(state.SupportedDeflection[family][slot] <= kDeflectionLimit);
            }
        }
    }
}

void TestCalculation::cushioningSpeedIsRoundedAsWritten()
{
    // For this mass the bore-25 curve rounds differently once the product and
    // the difference are fused into one multiply-add, as compilers do on
    // processors that have it unless told not to.
    const double mass = 12;
    const double written = (2.0475 - 0.4343 * std::log(mass)) / 0.7218;
    const double fused = std::fma(-0.4343, std::log(mass), 2.0475) / 0.7218;
    // This guards the test itself: at mass 12 the two roundings really differ, so the comparison
    // below can tell them apart.
    QVERIFY(written != fused);
    SelectionState state = loadCase("mass=12");
    Berechnung(state);
    // An exact comparison, so the curve must be computed with a separate multiply and subtract,
    // without contraction into a fused multiply-add.
    QCOMPARE(state.MaxSpeed[2][3].value(), written);
}

// QTEST_APPLESS_MAIN supplies a main that runs the tests without creating an application object.
// The .moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_APPLESS_MAIN(TestCalculation)
#include "tst_calculation.moc"
