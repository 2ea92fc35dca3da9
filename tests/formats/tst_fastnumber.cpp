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

std::string general17(double value)
{
    char buffer[kNumber17Size];
    const auto result =
        std::to_chars(buffer, buffer + kNumber17Size, value, std::chars_format::general, 17);
    return {buffer, result.ptr};
}

std::string fast17(double value)
{
    char buffer[kNumber17Size];
    return {buffer, writeNumber17(buffer, value)};
}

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
    void agreesOnEveryBinaryExponent();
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
    for (int i = 0; i < 1'000'000; ++i) {
        const double anyBits = std::bit_cast<double>(random());
        const double whole = std::ldexp(static_cast<double>(random() >> 11), -int(random() % 64)) *
                             (random() % 2 ? -1 : 1);
        const double tenth = static_cast<double>(random() % 25) / 10.0;
        const double nearTenth = std::nextafter(tenth, i % 2 ? HUGE_VAL : -HUGE_VAL);
        // Every binary exponent the integer way covers, its edges around, and
        // values whose exact decimal ends in a 5 one place after the 17th
        // digit, where only halving to even decides.
        const double ranged =
            std::ldexp(static_cast<double>(random() >> 11) + 0x1p53, int(random() % 74) - 73);
        const double powerOfTen =
            std::nextafter(std::pow(10.0, int(random() % 24) - 6), i % 2 ? HUGE_VAL : -HUGE_VAL);
        const double tie =
            static_cast<double>(1'000'000'000'000'000 + random() % 1'250'000'000'000'000) +
            0.25 * double(1 + random() % 3);
        const double decimal = static_cast<double>(random() % 100'000'000) / 1000.0;
        for (const double value : {anyBits, std::trunc(whole), whole, tenth, nearTenth, ranged,
                                   -ranged, powerOfTen, tie, decimal}) {
            if (fast17(value) != general17(value))
                QFAIL(describe(value).constData());
        }
    }
}

void TestFastNumber::agreesOnEveryBinaryExponent()
{
    // Every binade of either sign, subnormals to the largest, at its ends and
    // between; every power of ten and its neighbours, where the decimal
    // exponent changes within a binade; and in the binades where the digits
    // come from integers, the values whose 17 digits end in zeros (few digits
    // in the text) and those that round up to the next power of ten.
    std::mt19937_64 random(52);
    auto check = [](double value) {
        for (const double signed_ : {value, -value}) {
            if (fast17(signed_) != general17(signed_))
                QFAIL(describe(signed_).constData());
        }
    };
    for (std::uint64_t biased = 0; biased < 0x7ff; ++biased) {
        const std::uint64_t exponentBits = biased << 52;
        constexpr std::uint64_t kMantissa = (std::uint64_t(1) << 52) - 1;
        check(std::bit_cast<double>(exponentBits));
        check(std::bit_cast<double>(exponentBits | kMantissa));
        for (int i = 0; i < 2000; ++i)
            check(std::bit_cast<double>(exponentBits | (random() & kMantissa)));
    }
    for (int power = -325; power <= 308; ++power) {
        const double ten = std::pow(10.0, power);
        double up = ten;
        double down = ten;
        for (int step = 0; step < 4; ++step) {
            check(up);
            check(down);
            up = std::nextafter(up, HUGE_VAL);
            down = std::nextafter(down, 0.0);
        }
    }
    for (int i = 0; i < 200'000; ++i) {
        // A few significant digits, then scaled: 1.25, 0.0034, 12345.5 ...
        const double digits = static_cast<double>(random() % 100'000);
        const double shortText = digits / std::pow(10.0, int(random() % 20));
        // Seventeen nines and what lies just below and above them.
        const double nines =
            std::nextafter(0.99999999999999999 * std::pow(10.0, int(random() % 21) - 5),
                           i % 2 ? HUGE_VAL : -HUGE_VAL);
        check(shortText);
        check(nines);
    }
}

QTEST_APPLESS_MAIN(TestFastNumber)
#include "tst_fastnumber.moc"
