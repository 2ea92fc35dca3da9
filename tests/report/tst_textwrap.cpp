/*
 * Runs wrapText over a table of texts and widths and compares the lines it returns. The measure
 * counts UTF-16 units, so each width in the rows is a character count. The rows cover blank runs,
 * kept line breaks, hyphens, units, cut words, surrogate pairs, combining accents and a zero
 * width.
 */
#include "textwrap.h"

#include <QTest>

using namespace korvix;

class TestTextWrap : public QObject
{
    Q_OBJECT

private slots:
    void wrapsWithinWidth_data();
    void wrapsWithinWidth();
};

void TestTextWrap::wrapsWithinWidth_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<QStringList>("lines");

    const QString face = QString::fromUtf8("\xf0\x9f\x98\x80"); // two UTF-16 units
    const QString accented = QStringLiteral("e\u0301");         // a letter and its accent

    // An empty text gives one empty line, not an empty list.
    QTest::newRow("empty") << QString() << 10 << QStringList{QString()};
    QTest::newRow("blank runs are one")
        << QStringLiteral("  one   two  ") << 20 << QStringList{"one two"};
    // CRLF, LF and CR each count as one break, and the empty line between two breaks is kept.
    QTest::newRow("line breaks kept")
        << QStringLiteral("one\r\n\ntwo\rthree") << 20 << QStringList{"one", "", "two", "three"};
    QTest::newRow("a word that does not fit moves on")
        << QStringLiteral("one two three") << 8 << QStringList{"one two", "three"};
    // "load-bearing" is 12 wide, more than 8, so it breaks after the hyphen. "bearing frame" is 13
    // wide, so the two words go on separate lines.
    QTest::newRow("a hyphen is a place to break")
        << QStringLiteral("load-bearing frame") << 8 << QStringList{"load-", "bearing", "frame"};
    // The whole text is 10 wide, one more than 9; the line breaks before "m/s" rather than at its
    // slash.
    QTest::newRow("a unit stays whole")
        << QStringLiteral("at 2.0 m/s") << 9 << QStringList{"at 2.0", "m/s"};
    QTest::newRow("a word wider than a line is cut")
        << QStringLiteral("abcdefghij") << 4 << QStringList{"abcd", "efgh", "ij"};
    // The face is 2 wide, so "a" plus the face makes 3, more than 2, and each goes on a line of
    // its own.
    QTest::newRow("never between surrogates")
        << QString(QLatin1Char('a') + face + QLatin1Char('b') + face) << 2
        << QStringList{"a", face, "b", face};
    QTest::newRow("never between a letter and its accent")
        << QString(QLatin1Char('a') + accented + accented) << 2
        << QStringList{"a", accented, accented};
    // Even at width 0 each line gets one character, so wrapping always moves forward.
    QTest::newRow("narrower than any character")
        << QStringLiteral("ab") << 0 << QStringList{"a", "b"};
}

// Each UTF-16 unit is one unit wide, so that the cases read as they wrap.
void TestTextWrap::wrapsWithinWidth()
{
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(QStringList, lines);
    QCOMPARE(wrapText(text, width, [](const QString &t) { return int(t.size()); }), lines);
}

QTEST_APPLESS_MAIN(TestTextWrap)
#include "tst_textwrap.moc"
