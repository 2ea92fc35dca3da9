/*
 * Checks that UTF-8 validation accepts only well-formed bytes and that a notes field's length is
 * counted in UTF-16 units. Each `_data` function builds named rows, and the matching test fetches
 * one row per run. `wellFormedOnly` requires `isUtf8` and `textIfUtf8` to agree, and on valid
 * input that `textIfUtf8` gives the same text as `textFromUtf8`.
 */
#include "casetexts.h"
#include "utf8text.h"

#include <QTest>

using namespace korvix;

class TestUtf8Text : public QObject
{
    Q_OBJECT

private slots:
    void wellFormedOnly_data();
    void wellFormedOnly();
    void fieldLengthCountsUtf16Units_data();
    void fieldLengthCountsUtf16Units();
};

void TestUtf8Text::wellFormedOnly_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("utf8");

    QTest::newRow("empty") << QByteArray() << true;
    QTest::newRow("two, three and four bytes")
        << QByteArray("\xc2\xb5\xe2\x82\xac\xf0\x9f\x98\x80") << true;
    QTest::newRow("a mark at the start") << QByteArray("\xef\xbb\xbfx") << true;
    // The explicit length keeps the nul and the `b`; a plain C string would end at the nul.
    QTest::newRow("a nul byte") << QByteArray("a\0b", 3) << true;
    QTest::newRow("the last code point") << QByteArray("\xf4\x8f\xbf\xbf") << true;
    // Each false row breaks one rule of well-formed UTF-8: too high a code point, an overlong
    // form, a surrogate, a truncated sequence or a stray continuation byte.
    QTest::newRow("past the last code point") << QByteArray("\xf4\x90\x80\x80") << false;
    QTest::newRow("a lead byte past F4") << QByteArray("\xf5\x80\x80\x80") << false;
    QTest::newRow("overlong two bytes") << QByteArray("\xc0\xaf") << false;
    QTest::newRow("overlong three bytes") << QByteArray("\xe0\x80\xaf") << false;
    QTest::newRow("overlong four bytes") << QByteArray("\xf0\x8f\xbf\xbf") << false;
    QTest::newRow("a surrogate") << QByteArray("\xed\xa0\x80") << false;
    QTest::newRow("the last code point before the surrogates")
        << QByteArray("\xed\x9f\xbf") << true;
    QTest::newRow("cut short at the end") << QByteArray("ab\xe2\x82") << false;
    QTest::newRow("cut short before a letter") << QByteArray("\xe2\x82x") << false;
    QTest::newRow("a lone continuation byte") << QByteArray("a\x80") << false;
    QTest::newRow("Latin-1") << QByteArray("Stra\xdf"
                                           "e")
                             << false;
}

void TestUtf8Text::wellFormedOnly()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, utf8);
    const std::string_view view(bytes.constData(), std::size_t(bytes.size()));
    QCOMPARE(isUtf8(view), utf8);
    QCOMPARE(textIfUtf8(view).has_value(), utf8);
    // The optional is dereferenced only when the row expects valid UTF-8, where it must hold a
    // value.
    if (utf8)
        QCOMPARE(*textIfUtf8(view), textFromUtf8(view));
}

// A field holds 32767 UTF-16 units: a character past U+FFFF takes two, and a
// mark at the start is a character of the text.
void TestUtf8Text::fieldLengthCountsUtf16Units_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("fits");

    const QByteArray face("\xf0\x9f\x98\x80");
    // 16383 four-byte characters take two units each, 32766, and the `x` makes 32767; with 16384
    // characters the count reaches 32768.
    QTest::newRow("at the limit") << face.repeated(16383) + "x" << true;
    QTest::newRow("one past it") << face.repeated(16384) << false;
    QTest::newRow("a mark makes one past it")
        << QByteArray("\xef\xbb\xbf") + QByteArray(kMaxTextLength, 'x') << false;
}

void TestUtf8Text::fieldLengthCountsUtf16Units()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, fits);
    // An empty problem text means the notes accept the bytes; `findInput("notes")` is dereferenced
    // unchecked, so that input must exist.
    const std::string problem = caseTextProblem(
        *findInput("notes"), std::string_view(text.constData(), std::size_t(text.size())));
    QCOMPARE(problem.empty(), fits);
}

QTEST_APPLESS_MAIN(TestUtf8Text)
#include "tst_utf8text.moc"
