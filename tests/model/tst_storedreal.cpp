#include "storedreal.h"

#include <QTest>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

using namespace korvix;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// The range rule of stored reals as it reads, without any shortcut.
bool storesAs(double value, double &stored, std::string &error)
{
    if (std::isnan(value)) {
        error = kInvalidOperationText;
        return false;
    }
    if (std::fabs(value) >= 0x1p127) {
        error = kOverflowText;
        return false;
    }
    stored = std::fabs(value) < 0x1p-128 ? 0.0 : value;
    return true;
}

// The outcome of a store as one comparable text: the stored bits or the error.
QString outcome(double value)
{
    try {
        return QString::number(std::bit_cast<std::uint64_t>(StoredReal(value).value()), 16);
    } catch (const FloatingPointError &error) {
        return error.what();
    }
}

QString plainOutcome(double value)
{
    double stored = 0;
    std::string error;
    if (!storesAs(value, stored, error))
        return QString::fromStdString(error);
    return QString::number(std::bit_cast<std::uint64_t>(stored), 16);
}

} // namespace

class TestStoredReal : public QObject
{
    Q_OBJECT

private slots:
    void storesEdges_data();
    void storesEdges();
    void followsTheRuleOnAnyBits();
};

void TestStoredReal::storesEdges_data()
{
    QTest::addColumn<double>("value");
    QTest::newRow("zero") << 0.0;
    QTest::newRow("negative zero becomes zero") << -0.0;
    QTest::newRow("smallest kept") << 0x1p-128;
    QTest::newRow("smallest kept, negative") << -0x1p-128;
    QTest::newRow("just below the smallest") << std::nextafter(0x1p-128, 0.0);
    QTest::newRow("subnormal, negative") << -0x1p-1070;
    QTest::newRow("largest kept") << std::nextafter(0x1p127, 0.0);
    QTest::newRow("largest kept, negative") << -std::nextafter(0x1p127, 0.0);
    QTest::newRow("2^127") << 0x1p127;
    QTest::newRow("-2^127") << -0x1p127;
    QTest::newRow("infinity") << -kInf;
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("ordinary") << 1.1;
}

void TestStoredReal::storesEdges()
{
    QFETCH(double, value);
    QCOMPARE(outcome(value), plainOutcome(value));
    // A refused store leaves the old value.
    StoredReal kept = 2.5;
    try {
        kept = value;
    } catch (const FloatingPointError &) {
        QCOMPARE(kept.value(), 2.5);
    }
}

void TestStoredReal::followsTheRuleOnAnyBits()
{
    // Every exponent, both signs, random fractions: the fast in-range test must
    // draw the line exactly where the rule does.
    std::mt19937_64 random(127);
    for (int i = 0; i < 400000; ++i) {
        const double value = std::bit_cast<double>(random());
        QCOMPARE(outcome(value), plainOutcome(value));
    }
}

QTEST_APPLESS_MAIN(TestStoredReal)
#include "tst_storedreal.moc"
