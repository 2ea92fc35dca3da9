// The reserves of a model and the utilisation its bars show, against values
// worked out by hand.
#include "loadcasefixture.h"
#include "reserves.h"
#include "utilisation.h"

#include <QTest>

using namespace korvix;

namespace {

// The lift: 25 kg straight up, guided, on the bore-25 model of the
// internally guided family (250 N at 6 bar).
const QString kLift = "mass=25 stroke=600 speed=500 pressure=5 mounting=vertical guided=yes";

ModelBreakdown breakdownOf(const QString &inputs, const char *model)
{
    const SelectionBreakdown breakdown = explainSelection(loadCase(inputs));
    const ModelBreakdown *found = breakdown.find(model);
    if (!found)
        qFatal("no breakdown of %s", model);
    return *found;
}

constexpr double kNone = -1;

bool near(double actual, double expected)
{
    return std::fabs(actual - expected) <= 1e-4 * std::max(1.0, std::fabs(expected));
}

} // namespace

class TestReserves : public QObject
{
    Q_OBJECT

private slots:
    void handValues_data();
    void handValues();
    void inWords();
    void bars();
};

void TestReserves::handValues_data()
{
    QTest::addColumn<QString>("inputs");
    QTest::addColumn<double>("thrustUsed");
    QTest::addColumn<double>("kineticEnergy");
    QTest::addColumn<double>("energyLimit");
    QTest::addColumn<double>("air");

    // 245.25 N of weight against 5 * 250 / 6 = 208.33 N; the curve admits
    // (2.0475 - 0.4343 ln 25) / 0.7218 = 0.89989 m/s; 2 * pi/4 * 25^2 * 600 mm
    // at 6.01325 / 1.01325 atmospheres.
    QTest::newRow("lift") << kLift << 117.72 << 3.125 << 10.122576 << 3.4957776;
    QTest::newRow("lift at 6 bar")
        << kLift + " pressure=6" << 98.1 << 3.125 << 10.122576 << 4.0771234;
    // The curve is not run: no limit to state.
    QTest::newRow("cushioned") << kLift + " cushioned=yes" << 117.72 << 3.125 << kNone << 3.4957776;
    QTest::newRow("no pressure") << kLift + " pressure=0" << kNone << 3.125 << 10.122576
                                 << 0.58904862;
}

void TestReserves::handValues()
{
    QFETCH(QString, inputs);
    QFETCH(double, thrustUsed);
    QFETCH(double, kineticEnergy);
    QFETCH(double, energyLimit);
    QFETCH(double, air);
    const Reserves r = reservesOf(breakdownOf(inputs, "TQ-A-25"));
    QCOMPARE(r.thrustUsedPercent.has_value(), thrustUsed != kNone);
    if (r.thrustUsedPercent)
        QVERIFY2(near(*r.thrustUsedPercent, thrustUsed),
                 qPrintable(QString::number(*r.thrustUsedPercent)));
    QVERIFY(near(r.kineticEnergyJ, kineticEnergy));
    QCOMPARE(r.energyLimitJ.has_value(), energyLimit != kNone);
    if (r.energyLimitJ)
        QVERIFY2(near(*r.energyLimitJ, energyLimit), qPrintable(QString::number(*r.energyLimitJ)));
    QVERIFY2(near(r.airPerCycleNL, air), qPrintable(QString::number(r.airPerCycleNL)));
}

void TestReserves::inWords()
{
    QCOMPARE(QString::fromStdString(reservesText(reservesOf(breakdownOf(kLift, "TQ-A-25")))),
             "Reserves: thrust 118 % used; 3.1 J at the end position, the cushioning admits "
             "10.1 J; 3.5 NL of air per cycle");
    QCOMPARE(QString::fromStdString(reservesText(
                 reservesOf(breakdownOf(kLift + " pressure=0 cushioned=yes", "TQ-A-25")))),
             "Reserves: 3.1 J at the end position; 0.6 NL of air per cycle");
}

void TestReserves::bars()
{
    // The lift uses none of its load ratings, more thrust than it has, five
    // times the speed the search allows and a third of what the curve admits.
    const std::vector<UtilisationBar> bars = utilisationBars(breakdownOf(kLift, "TQ-A-25"));
    const QStringList names = {"force along z",  "force along y",  "moment about x",
                               "moment about y", "moment about z", "thrust",
                               "speed",          "deflection",     "cushioning energy"};
    const std::vector<double> percents = {0, 0, 0, 0, 0, 117.72, 500, 0, 30.87};
    QCOMPARE(int(bars.size()), names.size());
    for (int i = 0; i < names.size(); ++i) {
        const UtilisationBar &bar = bars[size_t(i)];
        QCOMPARE(QString::fromStdString(bar.name), names[i]);
        QVERIFY2(std::fabs(bar.percent - percents[size_t(i)]) < 0.01,
                 qPrintable(names[i] + ": " + QString::number(bar.percent)));
        QCOMPARE(bar.overLimit, percents[size_t(i)] > 100);
        QCOMPARE(bar.rootCause, names[i] == "thrust");
    }
    // A load failure marks its largest term; a model that fits marks none.
    const std::vector<UtilisationBar> load =
        utilisationBars(breakdownOf("mass=10 l2=200", "TQ-A-25"));
    QVERIFY(load[3].rootCause && load[3].overLimit);
    for (const UtilisationBar &bar : utilisationBars(breakdownOf("mass=10", "TQ-A-25")))
        QVERIFY(!bar.rootCause && !bar.overLimit);
}

QTEST_GUILESS_MAIN(TestReserves)
#include "tst_reserves.moc"
