/*
 * Checks writeNumber17 against std::to_chars in general format at 17 significant digits, which
 * serves as the reference. A table-driven test covers chosen edge values together with their
 * nearest neighbours on either side. A randomised test with a fixed seed then compares ten value
 * shapes per round over a million rounds. Each mismatch is reported with both outputs side by
 * side.
 */
#include "fastnumber.h"

#include <QTest>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

using namespace korvix;

namespace {

// Reference text: std::to_chars in general format with 17 significant digits, written into a
// buffer of kNumber17Size.
std::string general17(double value)
{
    char buffer[kNumber17Size];
    const auto result =
        std::to_chars(buffer, buffer + kNumber17Size, value, std::chars_format::general, 17);
    return {buffer, result.ptr};
}

// writeNumber17 returns the end of what it wrote, and the string is built from the buffer start up
// to that point.
std::string fast17(double value)
{
    char buffer[kNumber17Size];
    return {buffer, writeNumber17(buffer, value)};
}

// Failure message that shows the fast output next to the reference output.
QByteArray describe(double value)
{
    return QByteArray::fromStdString("wrote " + fast17(value) + " for " + general17(value));
}

} // namespace

class TestFastNumber : public QObject
{
    Q_OBJECT

private slots:
    void edges_data();
    void edges();
    void agreesOnMillionsOfValues();
};

void TestFastNumber::edges_data()
{
    QTest::addColumn<double>("value");
    const double edges[] = {0.0,
                            -0.0,
                            1.0,
                            -1.0,
                            2.0,
                            1.1,
                            0.1,
                            1.95,
                            0.3,
                            2.1,
                            0.05,
                            9.0,
                            10.0,
                            20.0,
                            99.0,
                            100.0,
                            -99.0,
                            -0.1,
                            1e16,
                            1e17,
                            -1e17,
                            0x1p53,
                            0x1p53 + 2,
                            0x1p63,
                            1e300,
                            0x1p-16,
                            0x1p52 - 0.5,
                            0x1p51 + 0.25,
                            1e15 + 0.25,
                            1e15 + 0.75,
                            1e-5,
                            1e-4,
                            9.99999999999999999e-5,
                            0.001,
                            123.456,
                            99999.999999999999,
                            0.99999999999999999,
                            5e-324,
                            std::numeric_limits<double>::infinity(),
                            std::numeric_limits<double>::quiet_NaN()};
    // Each of the 40 values adds three rows: itself and its next doubles toward plus and minus
    // infinity. That gives 120 rows, named by the value at 17 digits.
    for (const double value : edges) {
        QTest::addRow("%.17g", value) << value;
        QTest::addRow("%.17g, next up", value) << std::nextafter(value, HUGE_VAL);
        QTest::addRow("%.17g, next down", value) << std::nextafter(value, -HUGE_VAL);
    }
}

void TestFastNumber::edges()
{
    QFETCH(double, value);
    QVERIFY2(fast17(value) == general17(value), describe(value));
}

void TestFastNumber::agreesOnMillionsOfValues()
{
    // Any bits at all, whole numbers of every size and sign, and the tenths and
    // their neighbours a few roundings away: the shapes that take a short way.
    std::mt19937_64 random(17);
    // The seed is fixed at 17, so every run checks the same ten million values.
    for (int i = 0; i < 1'000'000; ++i) {
        const double anyBits = std::bit_cast<double>(random());
        // Shifting right by 11 leaves a 53-bit integer, which a double holds exactly. Scaling it
        // by 2 to the power 0 to -63 gives fractions of every size, and std::trunc below also
        // yields their whole parts.
        const double whole = std::ldexp(static_cast<double>(random() >> 11), -int(random() % 64)) *
                             (random() % 2 ? -1 : 1);
        // Tenths from 0.0 to 2.4, with one neighbour per round, alternating upward and downward by
        // the parity of i.
        const double tenth = static_cast<double>(random() % 25) / 10.0;
        const double nearTenth = std::nextafter(tenth, i % 2 ? HUGE_VAL : -HUGE_VAL);
        // Every binary exponent the integer way covers, its edges around, and
        // values whose exact decimal ends in a 5 one place after the 17th
        // digit, where only halving to even decides.
        const double ranged =
            std::ldexp(static_cast<double>(random() >> 11) + 0x1p53, int(random() % 74) - 73);
        // Neighbours of the powers of ten from 1e-6 to 1e17.
        const double powerOfTen =
            std::nextafter(std::pow(10.0, int(random() % 24) - 6), i % 2 ? HUGE_VAL : -HUGE_VAL);
        // Between 2^50 and 2^51 the doubles are spaced 0.25 apart, so adding 0.25, 0.5 or 0.75 is
        // exact. For example, 1000000000000000.25 has 16 integer digits, so its 18th digit is a 5
        // that rounds to even at 17 digits.
        const double tie =
            static_cast<double>(1'000'000'000'000'000 + random() % 1'250'000'000'000'000) +
            0.25 * double(1 + random() % 3);
        // Values up to 99999.999 with three decimal places.
        const double decimal = static_cast<double>(random() % 100'000'000) / 1000.0;
        for (const double value : {anyBits, std::trunc(whole), whole, tenth, nearTenth, ranged,
                                   -ranged, powerOfTen, tie, decimal}) {
            // The test fails on the first mismatch and reports both texts.
            if (fast17(value) != general17(value))
                QFAIL(describe(value).constData());
        }
    }
}

// Runs without an application object.
QTEST_APPLESS_MAIN(TestFastNumber)
#include "tst_fastnumber.moc"
