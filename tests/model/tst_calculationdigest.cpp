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
#include "randomloadcases.h"

#include <QTest>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <random>

using namespace korvix;
using namespace randomloadcases;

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
