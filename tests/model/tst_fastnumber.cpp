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
                            20.0,
                            -0.1,
                            1e16,
                            1e17,
                            -1e17,
                            0x1p53,
                            0x1p53 + 2,
                            0x1p63,
                            1e300,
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
        for (const double value : {anyBits, std::trunc(whole), whole, tenth, nearTenth}) {
            if (fast17(value) != general17(value))
                QFAIL(describe(value).constData());
        }
    }
}

QTEST_APPLESS_MAIN(TestFastNumber)
#include "tst_fastnumber.moc"
