// Every bit the calculation leaves in the state, over thousands of load cases,
// folded into one digest per family of cases. The digests were recorded from
// the straightforward calculation the program started with; any shortcut taken
// since must leave every table, every working value and every error exactly as
// it was. A failing row names the family of cases; the cases themselves come
// from a fixed seed, so a failure repeats until it is mended.
//
// The cushioning curves take std::log, so the digests hold for the C library
// they were recorded with (glibc on x86-64).
#include "calculation.h"
#include "loadcasefixture.h"

#include <QTest>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <random>

using namespace korvix;

namespace {

class Digest
{
public:
    void add(double value) { add(std::bit_cast<std::uint64_t>(value)); }
    void add(std::uint64_t bits)
    {
        for (int i = 0; i < 8; ++i) {
            m_hash ^= (bits >> (8 * i)) & 0xff;
            m_hash *= 0x100000001b3ULL;
        }
    }
    void add(const char *text)
    {
        for (; *text; ++text)
            add(static_cast<std::uint64_t>(static_cast<unsigned char>(*text)));
    }
    std::uint64_t value() const { return m_hash; }

private:
    std::uint64_t m_hash = 0xcbf29ce484222325ULL;
};

void addState(Digest &digest, const SelectionState &s)
{
    for (const ResultTable *table :
         {&s.LoadFactor, &s.MaxSpeed, &s.Deflection, &s.SupportedDeflection, &s.CentreSupportCount})
        for (int family = 1; family <= kFamilyCount; ++family)
            for (int slot = 1; slot <= kSlotCount; ++slot)
                digest.add((*table)[family][slot].value());
    for (const StoredReal value : {s.MomentX, s.MomentY, s.MomentZ, s.TrialSpeed, s.BeamLoad})
        digest.add(value.value());
}

// Rates the load case on a state that keeps what earlier cases left in it, as
// the window does, and folds in the outcome, error text included. True when it
// ended in an error.
bool rateInto(Digest &digest, SelectionState &state)
{
    bool failed = false;
    try {
        Berechnung(state);
        digest.add("ok");
    } catch (const FloatingPointError &error) {
        digest.add(error.what());
        failed = true;
    }
    addState(digest, state);
    return failed;
}

using Random = std::mt19937_64;

double uniform(Random &random, double low, double high)
{
    return low + (high - low) * std::uniform_real_distribution<double>(0, 1)(random);
}

// A magnitude spread evenly over the decades between 10^low and 10^high, either sign.
double anyMagnitude(Random &random, double low, double high)
{
    const double sign = random() % 2 ? -1 : 1;
    return sign * std::pow(10.0, uniform(random, low, high));
}

StoredReal *numberField(SelectionState &s, int index)
{
    StoredReal *fields[] = {&s.Mass, &s.L1, &s.L2, &s.L3, &s.Fx, &s.Fy,     &s.Fz,      &s.S1,
                            &s.S2,   &s.S3, &s.S4, &s.S5, &s.S6, &s.Stroke, &s.Pressure};
    return fields[index];
}
constexpr int kNumberFieldCount = 15;

void chooseSettings(Random &random, SelectionState &s)
{
    s.MountingPosition = static_cast<MountingPosition>(1 + random() % 2);
    s.CarriagePosition = static_cast<CarriagePosition>(1 + random() % 3);
    s.MassGuidedExternally = random() % 4 == 0;
    s.MassCushionedExternally = random() % 6 == 0;
}

// Ordinary load cases: everything entered, magnitudes as engineers type them.
void ordinaryCase(Random &random, SelectionState &s)
{
    chooseSettings(random, s);
    s.Mass = random() % 8 == 0 ? -uniform(random, 0, 50) : uniform(random, 0, 400);
    for (int i = 1; i <= 13; ++i)
        *numberField(s, i) = random() % 3 == 0 ? 0.0 : uniform(random, -500, 500);
    s.Stroke = uniform(random, -1000, 12000);
    s.Pressure = uniform(random, 0, 10);
}

// Any field may take any magnitude from far below to far above the stored range
// of products: stores at 2^127 and 2^-128, overflows, tiny terms kept as 0.
void wildCase(Random &random, SelectionState &s)
{
    chooseSettings(random, s);
    for (int i = 0; i < kNumberFieldCount; ++i) {
        double value = 0;
        switch (random() % 6) {
        case 0:
            break;
        case 1:
            value = anyMagnitude(random, -45, 38);
            break;
        case 2: // powers of two about the edges of the stored range and of its square roots
            value = std::ldexp(random() % 2 ? -1.0 : 1.0, static_cast<int>(random() % 255) - 128);
            break;
        case 3:
            value = std::nextafter(StoredReal::kUpperLimit, 0) * (random() % 2 ? -1 : 1);
            break;
        default:
            value = anyMagnitude(random, -3, 4);
            break;
        }
        *numberField(s, i) = value;
    }
}

// The lever that puts the dynamic load factor of the light bore-25 model right
// on 1 at a chosen trial speed, give or take a few roundings: where a shortcut
// in the speed search would pick another speed.
void trialSpeedEdgeCase(Random &random, SelectionState &s)
{
    s.MountingPosition = MountingPosition::Horizontal;
    s.CarriagePosition = CarriagePosition::Top;
    s.MassGuidedExternally = false;
    s.MassCushionedExternally = false;
    s.Mass = (random() % 4 == 0 ? -1 : 1) * uniform(random, 1e-6, 300);
    s.Fz = uniform(random, -150, 150);
    s.L1 = 0;
    s.L3 = 0;
    Berechnung(s);
    const int family = 1 + static_cast<int>(random() % kFamilyCount);
    const int slot = 1 + static_cast<int>(random() % kSlotCount);
    const ModelRecord &model = s.ModelCatalogue[family][slot];
    if (model.CushionLength == 0)
        return;
    const double v = (1 + static_cast<int>(random() % 20)) / 10.0;
    const double force = 5.0 / 3.0 * v * model.CushionForceFactor *
                         (0.5 * s.Mass * (v * v) * 1000) / model.CushionLength;
    const double lever = (1 - s.LoadFactor[family][slot]) * model.RatedMy / force;
    s.L1 = lever * (1 + (static_cast<int>(random() % 9) - 4) * 0x1p-53);
    if (random() % 3 == 0)
        s.L3 = uniform(random, -50, 50);
}

// Strokes that need a span count right at a chosen value, give or take a few
// roundings, from two spans up to the largest count the search holds.
void spanCountEdgeCase(Random &random, SelectionState &s)
{
    chooseSettings(random, s);
    s.MountingPosition = MountingPosition::Horizontal;
    s.Mass = random() % 5 == 0 ? 0.0 : uniform(random, 0, 300);
    s.Fz = random() % 3 == 0 ? 0.0 : uniform(random, -300, 3000);
    s.Fy = random() % 3 == 0 ? 0.0 : uniform(random, -300, 3000);
    const int family = 1 + static_cast<int>(random() % 5);
    const int slot = 1 + static_cast<int>(random() % kSlotCount);
    const ModelRecord &model = s.ModelCatalogue[family][slot];
    if (model.InertiaNormal == 0)
        return;
    const double load = s.Fz + s.Mass * kGravity;
    // The span that sags exactly the limit, by bisection on the increasing sag.
    double low = 0;
    double high = 1e7;
    for (int i = 0; i < 200; ++i) {
        const double middle = (low + high) / 2;
        (spanDeflection(middle, load, model.InertiaNormal, model.MassPerMetre) > kDeflectionLimit
             ? high
             : low) = middle;
    }
    const double count = random() % 3 == 0 ? std::floor(std::ldexp(1.0, random() % 53))
                                           : 2 + static_cast<double>(random() % 40);
    s.Stroke = count * low * (1 + (static_cast<int>(random() % 9) - 4) * 0x1p-52);
}

struct CaseFamily
{
    const char *name;
    void (*make)(Random &, SelectionState &);
    int count;
};

} // namespace

class TestCalculationDigest : public QObject
{
    Q_OBJECT

private slots:
    void sameBitsAsEver_data();
    void sameBitsAsEver();
};

Q_DECLARE_METATYPE(CaseFamily)

void TestCalculationDigest::sameBitsAsEver_data()
{
    QTest::addColumn<CaseFamily>("cases");
    QTest::addColumn<quint64>("expected");
    QTest::newRow("ordinary") << CaseFamily{"ordinary", ordinaryCase, 20000}
                              << quint64(0x4a63ef1840cf3362);
    QTest::newRow("wild magnitudes")
        << CaseFamily{"wild", wildCase, 20000} << quint64(0xfa67bda84dea4e02);
    QTest::newRow("trial speed edges")
        << CaseFamily{"speed", trialSpeedEdgeCase, 20000} << quint64(0xae5e884c7bf78300);
    QTest::newRow("span count edges")
        << CaseFamily{"spans", spanCountEdgeCase, 20000} << quint64(0xe418a0a5469c32e9);
}

void TestCalculationDigest::sameBitsAsEver()
{
    QFETCH(CaseFamily, cases);
    QFETCH(quint64, expected);
    Random random(20261217);
    Digest digest;
    SelectionState state = loadCase("");
    int errors = 0;
    for (int i = 0; i < cases.count; ++i) {
        cases.make(random, state);
        errors += rateInto(digest, state);
    }
    qInfo("%s: %d cases, %d errors, digest 0x%016llx", cases.name, cases.count, errors,
          static_cast<unsigned long long>(digest.value()));
    QCOMPARE(quint64(digest.value()), expected);
}

QTEST_APPLESS_MAIN(TestCalculationDigest)
#include "tst_calculationdigest.moc"
