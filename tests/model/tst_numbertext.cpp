/*
 * Tests how numbers are read and written and how StoredReal keeps its range, with the data tables
 * run under a locale whose decimal point is a comma, so any dependence on the C library's locale
 * would show up. initTestCase sets that locale, or builds it with localedef in a temporary
 * directory, and records the reason when it cannot. commaLocaleInEffect then reports that reason
 * as a skip rather than a failure. ParseNumber and FormatFixed are checked against fixed tables,
 * and FormatFixed also against to_chars rounding of random values. writeTrimmedFixed3 is checked
 * against a to_chars reference, and StoredReal stores are checked for overflow errors, tiny values
 * becoming zero, and keeping the old value after a refused store.
 */
#include "numbertext.h"
#include "storedreal.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <bit>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

using namespace korvix;

namespace {

// What the trimmed text stands for: to_chars at three decimals, the trailing
// zeros and a bare point dropped, and no sign on a zero.
std::string trimmedByToChars(double value)
{
    // The buffer uses the library's own size constant, so the reference writes into the same room
    // that writeTrimmedFixed3 gets.
    char buffer[kTrimmedFixed3Size];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 3);
    std::string text(buffer, result.ptr);
    // At three decimals to_chars always writes a point, so trimming zeros stops at the point or at
    // a nonzero digit. For example, 1.500 becomes 1.5, and 10.000 becomes "10." and then 10 once
    // the bare point is dropped.
    while (text.back() == '0')
        text.pop_back();
    if (text.back() == '.')
        text.pop_back();
    // A small negative value such as -0.0004 is written -0.000 and trims to -0. It is shown as 0,
    // so the reference never puts a sign on zero.
    return text == "-0" ? "0" : text;
}

// writeTrimmedFixed3 returns the end of what it wrote, and the string is built from the buffer
// start up to that end.
std::string trimmedFixed3(double value)
{
    char buffer[kTrimmedFixed3Size];
    return {buffer, writeTrimmedFixed3(buffer, value)};
}

// Failure message showing the library's text first and the reference text second.
QByteArray describeTrimmed(double value)
{
    return QByteArray::fromStdString("wrote " + trimmedFixed3(value) + " for " +
                                     trimmedByToChars(value));
}

} // namespace

class TestNumberText : public QObject
{
    Q_OBJECT

private slots:
    // A comma locale must not change how numbers are read or written: the
    // tables below run under one where one is installed or can be made.
    void initTestCase();
    // Qt runs slots in the order they are declared, so this reports on the locale just after
    // initTestCase and before any table runs.
    void commaLocaleInEffect();
    // Puts the C locale back once all tests have run.
    void cleanupTestCase() { std::setlocale(LC_ALL, "C"); }

    void parsesEntries_data();
    void parsesEntries();
    void formatsFixed_data();
    void formatsFixed();
    void fixedRoundsTheExactValueOfManyNumbers();
    void trimmedFixed3Edges_data();
    void trimmedFixed3Edges();
    void trimmedFixed3AgreesOnMillionsOfValues();
    void storesWithinRange_data();
    void storesWithinRange();
    void failedStoreKeepsOldValue();

private:
    // Holds the locale built by localedef, if one is built. The directory is removed when the test
    // object is destroyed.
    QTemporaryDir m_locales;
    QString m_noCommaLocale; // why none is in effect
};

void TestNumberText::initTestCase()
{
    // setlocale returns null when the locale is not available, and then the C locale from program
    // start stays in effect.
    constexpr const char *kName = "de_DE.UTF-8";
    if (std::setlocale(LC_ALL, kName))
        return;
    // Not installed: made from the locale sources, where the system has them.
    QProcess localedef;
    // Compiles the locale into the temporary directory, under the same name that setlocale is
    // later asked for.
    localedef.start(QStringLiteral("localedef"),
                    {QStringLiteral("-i"), QStringLiteral("de_DE"), QStringLiteral("-f"),
                     QStringLiteral("UTF-8"), m_locales.filePath(QLatin1String(kName))});
    // The directory check comes after start, so an unusable directory still fails here. Any
    // failure keeps the tables running under C and records localedef's error output and QProcess's
    // error text.
    if (!m_locales.isValid() || !localedef.waitForFinished(60000) ||
        localedef.exitStatus() != QProcess::NormalExit || localedef.exitCode() != 0) {
        m_noCommaLocale = QStringLiteral("%1 is not installed and localedef could not make it: %2")
                              .arg(QLatin1String(kName),
                                   QString::fromLocal8Bit(localedef.readAllStandardError()) +
                                       localedef.errorString());
        return;
    }
    // LOCPATH sends setlocale to the temporary directory for the freshly built locale.
    qputenv("LOCPATH", QFile::encodeName(m_locales.path()));
    if (!std::setlocale(LC_ALL, kName))
        m_noCommaLocale = QStringLiteral("%1 was made but cannot be set").arg(QLatin1String(kName));
}

void TestNumberText::commaLocaleInEffect()
{
    // A missing comma locale is reported as a skip, not a failure.
    if (!m_noCommaLocale.isEmpty())
        QSKIP(qPrintable(m_noCommaLocale + QStringLiteral("; the tables ran under C")));
    // QCOMPARE compares the two C strings by content, not by pointer.
    QCOMPARE(std::localeconv()->decimal_point, ",");
}

void TestNumberText::parsesEntries_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<double>("value");

    // The table shows the accepted form: leading blanks yes, trailing blanks and tabs no. A lone
    // point and e5 read as zero. Overflow reads as infinity and underflow as zero rather than
    // being rejected, and a comma is rejected even under the comma locale.
    QTest::newRow("whole number") << "12" << true << 12.0;
    QTest::newRow("leading blanks") << "  12" << true << 12.0;
    QTest::newRow("trailing blank") << "12 " << false << 0.0;
    QTest::newRow("exponent") << "1e3" << true << 1000.0;
    QTest::newRow("capital exponent with sign") << "5E-2" << true << 0.05;
    QTest::newRow("exponent without digits") << "1e" << false << 0.0;
    QTest::newRow("exponent sign without digits") << "1e+" << false << 0.0;
    QTest::newRow("negative") << "-5" << true << -5.0;
    QTest::newRow("plus sign") << "+7.5" << true << 7.5;
    QTest::newRow("lone minus") << "-" << false << 0.0;
    QTest::newRow("lone plus") << "+" << false << 0.0;
    QTest::newRow("empty") << "" << false << 0.0;
    QTest::newRow("blanks only") << "   " << false << 0.0;
    QTest::newRow("lone point") << "." << true << 0.0;
    QTest::newRow("no digits before point") << ".5" << true << 0.5;
    QTest::newRow("no digits after point") << "5." << true << 5.0;
    QTest::newRow("comma") << "6,5" << false << 0.0;
    QTest::newRow("second point") << "1.2.3" << false << 0.0;
    QTest::newRow("letter") << "12a" << false << 0.0;
    QTest::newRow("blank after sign") << "- 5" << false << 0.0;
    QTest::newRow("tab is no blank") << "\t5" << false << 0.0;
    QTest::newRow("exponent alone reads as zero") << "e5" << true << 0.0;
    QTest::newRow("beyond double reads as infinity")
        << "1e999" << true << std::numeric_limits<double>::infinity();
    QTest::newRow("below double reads as zero") << "1e-999" << true << 0.0;
    QTest::newRow("huge exponent digits")
        << "1e99999999999999999999" << true << std::numeric_limits<double>::infinity();
    QTest::newRow("nearest double") << "0.1" << true << 0.1;
}

void TestNumberText::parsesEntries()
{
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    QFETCH(double, value);
    // Rejected text gives an empty optional, and the value is compared only when the text was
    // accepted.
    const std::optional<double> parsed = ParseNumber(text.toStdString());
    QCOMPARE(parsed.has_value(), accepted);
    if (accepted)
        QCOMPARE(*parsed, value);
}

void TestNumberText::formatsFixed_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("text");

    // Width is a minimum: shorter text is padded on the left with blanks, and longer text is never
    // cut. Exact halves round away from zero (0.25 gives 0.3), while the double for 0.15 lies just
    // below 0.15 and so gives 0.1.
    QTest::newRow("speed ceiling") << 2.0 << 4 << 1 << " 2.0";
    QTest::newRow("leading zero below one") << 0.5 << 4 << 1 << " 0.5";
    QTest::newRow("exact half rounds away from zero") << 0.25 << 4 << 1 << " 0.3";
    QTest::newRow("just below a half rounds down") << 0.15 << 4 << 1 << " 0.1";
    QTest::newRow("negative half away from zero") << -0.25 << 4 << 1 << "-0.3";
    QTest::newRow("percent half") << 0.5 << 3 << 0 << "  1";
    QTest::newRow("percent two and a half") << 2.5 << 3 << 0 << "  3";
    QTest::newRow("no point without decimals") << 100.0 << 3 << 0 << "100";
    QTest::newRow("wider than the width is not cut") << 123.4 << 4 << 1 << "123.4";
    QTest::newRow("pressure with two decimals") << 6.1 << 4 << 2 << "6.10";
    QTest::newRow("pressure ceiling") << 10.0 << 4 << 2 << "10.00";
    QTest::newRow("small negative keeps its sign") << -0.04 << 4 << 1 << "-0.0";
    QTest::newRow("support count") << 2.0 << 4 << 0 << "   2";
    QTest::newRow("large value") << 1.5e20 << 4 << 1 << "150000000000000000000.0";
    // 2^52 - 0.5 is exactly representable, so this is a true half and rounds away from zero to
    // 2^52.
    QTest::newRow("half of a large odd number")
        << 4503599627370495.5 << 3 << 0 << "4503599627370496";
    QTest::newRow("half at one decimal beyond 2^48")
        << 548552842009811.25 << 4 << 1 << "548552842009811.3";
    QTest::newRow("beyond 2^53 times ten") << 1709331131296449.2 << 4 << 1 << "1709331131296449.3";
    QTest::newRow("half carries into a new digit") << 999.5 << 3 << 0 << "1000";
    QTest::newRow("half at two decimals") << 0.125 << 4 << 2 << "0.13";
    // The largest double below 2^127, which is the largest value StoredReal accepts.
    QTest::newRow("largest storable")
        << 0x1.fffffffffffffp126 << 4 << 1 << "170141183460469212842221372237303250944.0";
}

void TestNumberText::formatsFixed()
{
    QFETCH(double, value);
    QFETCH(int, width);
    QFETCH(int, decimals);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(FormatFixed(value, width, decimals)), text);
}

void TestNumberText::fixedRoundsTheExactValueOfManyNumbers()
{
    // Away from an exact half, rounding to nearest is all there is, which
    // to_chars does; the halves are in the table above. Magnitudes from far
    // below the last decimal to far beyond 2^53, where the digits end in zeros.
    std::mt19937_64 random(29);
    for (int i = 0; i < 2'000'000; ++i) {
        // Zero to three decimals.
        const int decimals = int(random() % 4);
        // A 53-bit integer times 2 to a power from -120 to 9, with a random sign.
        const double value =
            std::ldexp(double(random() >> 11), int(random() % 130) - 120) * (random() % 2 ? -1 : 1);
        // With at most 120 binary fraction digits, 130 decimals write the value exactly. 400
        // characters hold those decimals plus the integer digits.
        char exact[400];
        const char *exactEnd = std::to_chars(exact, exact + sizeof exact, std::fabs(value),
                                             std::chars_format::fixed, 130)
                                   .ptr;
        // The exact digits past the kept decimals.
        const std::string after(
            std::string_view(exact, exactEnd)
                .substr(std::string_view(exact, exactEnd).find('.') + 1 + decimals));
        // Skips exact halves: a dropped 5 followed only by zeros. For example, 0.25 at one decimal
        // leaves 5000…, and that case belongs to the half-away-from-zero table.
        if (after.find_first_not_of('0', 1) == std::string::npos && after[0] == '5')
            continue;
        // to_chars rounds the exact value to nearest at the kept decimals.
        char nearest[400];
        const char *nearestEnd = std::to_chars(nearest, nearest + sizeof nearest, std::fabs(value),
                                               std::chars_format::fixed, decimals)
                                     .ptr;
        // The sign comes from signbit, so a negative value that rounds to zero still gets its
        // minus sign, as -0.04 giving -0.0 does in the table.
        const std::string wanted =
            (std::signbit(value) ? "-" : "") +
            std::string(nearest, static_cast<std::size_t>(nearestEnd - nearest));
        // Width 0 so no padding takes part in the comparison.
        const std::string written = FormatFixed(value, 0, decimals);
        if (written != wanted)
            QFAIL(qPrintable(QString::fromStdString(written + " for " + wanted)));
    }
}

void TestNumberText::trimmedFixed3Edges_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    // Halves of the last decimal that the binary value holds exactly go to the even neighbour.
    QTest::newRow("tie down to even") << 0.0625 << "0.062";
    QTest::newRow("tie up to even") << 0.1875 << "0.188";
    // The nearest double to 0.0005 lies above it, so it rounds up. The next double below, in the
    // row after, rounds to 0.
    QTest::newRow("nearest double to a half lies above it") << 0.0005 << "0.001";
    QTest::newRow("negative rounding to zero") << -0.0004 << "0";
    QTest::newRow("negative zero") << -0.0 << "0";
    QTest::newRow("just below it") << std::nextafter(0.0005, 0.0) << "0";
    QTest::newRow("trailing zeros") << 1.5 << "1.5";
    QTest::newRow("carry into the whole") << 9.9996 << "10";
    QTest::newRow("negative") << -12.3456 << "-12.346";
    // The smallest subnormal rounds to 0 with no sign.
    QTest::newRow("smallest subnormal") << 5e-324 << "0";
    QTest::newRow("largest below 2^53") << 0x1p53 - 1 << "9007199254740991";
    QTest::newRow("2^53") << 0x1p53 << "9007199254740992";
    // The expected text for the largest finite double has hundreds of digits, so it is taken from
    // the reference.
    QTest::newRow("largest finite")
        << -std::numeric_limits<double>::max()
        << QString::fromStdString(trimmedByToChars(-std::numeric_limits<double>::max()));
}

void TestNumberText::trimmedFixed3Edges()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(trimmedFixed3(value)), text);
    // Besides the literal expected text, each edge must also match the reference.
    QVERIFY2(trimmedFixed3(value) == trimmedByToChars(value), describeTrimmed(value));
}

void TestNumberText::trimmedFixed3AgreesOnMillionsOfValues()
{
    // Any finite bits, every binary exponent the integer arithmetic covers,
    // thousandths and their halves with neighbours a few roundings away, and
    // the sixteenths and thirty-seconds whose halves are exact.
    std::mt19937_64 random(3);
    for (int i = 0; i < 1'000'000; ++i) {
        // Any 64-bit pattern. Non-finite ones are replaced with zero, which the reference cannot
        // format as a number.
        double anyBits = std::bit_cast<double>(random());
        if (!std::isfinite(anyBits))
            anyBits = 0.0;
        // Adding 2^53 gives an integer in [2^53, 2^54), and scaling by 2^-64 to 2^1 spreads the
        // magnitudes over [2^-11, 2^55).
        const double ranged =
            std::ldexp(static_cast<double>(random() >> 11) + 0x1p53, int(random() % 66) - 64);
        // A thousandth and a half, for example 1234 gives 1.2345. As a double it lies near, but
        // usually not on, the three-decimal tie.
        const double half = (static_cast<double>(random() % 100'000'000) + 0.5) / 1000.0;
        double nearHalf = half;
        // Steps zero to three doubles away from the tie, upward on odd passes and downward on even
        // ones.
        for (int step = int(random() % 4); step > 0; --step)
            nearHalf = std::nextafter(nearHalf, i % 2 ? HUGE_VAL : -HUGE_VAL);
        // Multiples of 1/32 put exact ties at the fourth decimal. For example, 3/32 = 0.09375 goes
        // to the even neighbour 0.094.
        const double dyadic = static_cast<double>(random() % 1'000'000) / 32.0;
        for (const double value : {anyBits, ranged, -ranged, half, nearHalf, -nearHalf, dyadic}) {
            if (trimmedFixed3(value) != trimmedByToChars(value))
                QFAIL(describeTrimmed(value).constData());
        }
    }
}

void TestNumberText::storesWithinRange_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("overflows");
    QTest::addColumn<double>("stored");

    // Values of 2^127 or more in magnitude overflow. Values below 2^-128 in magnitude are stored
    // as zero.
    const double limit = std::ldexp(1.0, 127);
    const double tiny = std::ldexp(1.0, -128);
    QTest::newRow("just below the limit")
        << std::nextafter(limit, 0.0) << false << std::nextafter(limit, 0.0);
    QTest::newRow("at the limit") << limit << true << 0.0;
    QTest::newRow("negative at the limit") << -limit << true << 0.0;
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << true << 0.0;
    QTest::newRow("9e99") << 9e99 << true << 0.0;
    QTest::newRow("smallest kept") << tiny << false << tiny;
    QTest::newRow("below smallest is zero") << std::nextafter(tiny, 0.0) << false << 0.0;
    QTest::newRow("negative below smallest is zero") << -std::nextafter(tiny, 0.0) << false << 0.0;
}

void TestNumberText::storesWithinRange()
{
    QFETCH(double, value);
    QFETCH(bool, overflows);
    QFETCH(double, stored);
    // The field starts at 42, so a refused store can be seen to leave it unchanged.
    StoredReal field = 42.0;
    if (overflows) {
        QVERIFY_THROWS_EXCEPTION(FloatingPointError, field = value);
        QCOMPARE(field.value(), 42.0);
    } else {
        field = value;
        QCOMPARE(field.value(), stored);
        // A negative value that becomes zero must be stored as +0, not -0.
        QVERIFY(!std::signbit(field.value()) || stored < 0);
    }
}

void TestNumberText::failedStoreKeepsOldValue()
{
    StoredReal field = 3.0;
    try {
        field = 1e300;
        QFAIL("an overflow was stored");
    } catch (const FloatingPointError &error) {
        // The error text is compared exactly.
        QCOMPARE(QString(error.what()), QString("Floating point overflow"));
    }
    QCOMPARE(field.value(), 3.0);
    // Not a number is refused with the same error type.
    QVERIFY_THROWS_EXCEPTION(FloatingPointError, field = std::nan(""));
}

QTEST_APPLESS_MAIN(TestNumberText)
#include "tst_numbertext.moc"
