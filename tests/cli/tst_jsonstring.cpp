/*
 * Checks appendJsonString and JsonWriter against Qt's own JSON parser. Each escape row is appended
 * after a leading bracket and compared byte for byte with the expected quoted form. It is then
 * closed into a one-element array and parsed back, which must give the original bytes. The writer
 * test checks that pieces larger than the writer's room end up in order after the string's earlier
 * content, and that the whole text is there once the writer has gone out of scope.
 */
#include "jsonstring.h"
#include "jsonwriter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include <string>

using namespace korvix;

class TestJsonString : public QObject
{
    Q_OBJECT

private slots:
    void escapes_data();
    void escapes();
    void writerGrowsPastItsRoom();
};

void TestJsonString::escapes_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("json");

    // Empty input still yields a pair of quotes.
    QTest::newRow("empty") << QByteArray() << QByteArray(R"("")");
    QTest::newRow("plain") << QByteArray("TQ-A-25") << QByteArray(R"("TQ-A-25")");
    QTest::newRow("quote and backslash at both ends")
        << QByteArray(R"("a\b")") << QByteArray(R"("\"a\\b\"")");
    QTest::newRow("controls, DEL and UTF-8")
        << QByteArray("\x00\x1f\n\x7f\xc2\xb5 x", 8)
        << QByteArray("\"\\u0000\\u001f\\u000a\x7f\xc2\xb5 x\"");
    QTest::newRow("control last among high bytes")
        << QByteArray("\xc3\xa9\xc3\xa9\xc3\xa9~\x1f"
                      "abcdefghi")
        << QByteArray("\"\xc3\xa9\xc3\xa9\xc3\xa9~\\u001fabcdefghi\"");
    QTest::newRow("escapes between long plain runs")
        << QByteArray(40, 'a') + "\t" + QByteArray(40, 'b') + "\"" + QByteArray(9, 'c') + "\\"
        << "\"" + QByteArray(40, 'a') + "\\u0009" + QByteArray(40, 'b') + "\\\"" +
               QByteArray(9, 'c') + "\\\\\"";
}

void TestJsonString::escapes()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, json);
    // The leading "[" checks that appending keeps what the string held; substr(1) drops it before
    // the comparison.
    std::string out = "[";
    appendJsonString(out, text.toStdString());
    QCOMPARE(QByteArray::fromStdString(out.substr(1)), json);
    out += ']';
    const QJsonArray back = QJsonDocument::fromJson(QByteArray::fromStdString(out)).array();
    QCOMPARE(back.size(), 1);
    // The parser's string, turned back into UTF-8, must equal the input, NUL byte included.
    QCOMPARE(back[0].toString().toUtf8(), text);
}

// Pieces far larger than the room the writer makes at a time, after what the
// string held before, all end up in order and nothing beyond them.
void TestJsonString::writerGrowsPastItsRoom()
{
    std::string out = "kept:";
    const std::string longText(100000, 'x');
    {
        // The comparison is made after this block, so the writer's destructor has run before the
        // text is checked.
        JsonWriter json(out);
        json.piece('[');
        json.string(longText);
        json.piece(',');
        // 0.1 must come out with 17 significant digits, -0.0 as -0, and infinity, which has no
        // JSON form, as null.
        json.number(0.1);
        json.piece(',');
        json.number(-0.0);
        json.piece(',');
        json.number(std::numeric_limits<double>::infinity());
        json.piece(']');
    }
    // The "kept:" prefix must stay in front, untouched.
    QCOMPARE(out, "kept:[\"" + longText + "\",0.10000000000000001,-0,null]");
}

QTEST_APPLESS_MAIN(TestJsonString)
#include "tst_jsonstring.moc"
