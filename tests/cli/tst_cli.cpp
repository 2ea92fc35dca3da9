/*
 * Tests the korvix-select command line end to end through runCommand and runWithBytes, and the CSV
 * reader directly through readRecords. Single cases check exit statuses (0 success, 2 refused
 * input, 3 overflow, 4 report or save failure, 5 failed write), one-line messages, the grid text
 * and the JSON output. Batch tests feed CSV on stdin. The seeded generator variedBatch produces
 * thousands of rows, and batchOneRowAtATime recomputes each row from a fresh state so that the
 * batch and its --jobs variants can be compared line by line. Report and record tests inject a
 * ReportWriter closure that records what it is given instead of writing a PDF.
 */
#include "calculation.h"
#include "catalogue.h"
#include "commandrun.h"
#include "csvreader.h"
#include "loadcase.h"
#include "loadcaseinputs.h"
#include "output.h"
#include "resulttexts.h"
#include "run.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <charconv>
#include <cstdio>
#include <optional>
#include <random>
#include <sstream>

#include <unistd.h>

using namespace korvix;
using korvix::test::Answer;
using korvix::test::runCommand;
using korvix::test::runWithBytes;

namespace {

// What the reader makes of a CSV text: each record as "line:cell|cell|...".
QByteArrayList readRecords(const QByteArray &csv, QString *error)
{
    // Reads records until next() returns false or throws. A runtime_error ends the loop, keeping
    // the records read before it, and leaves its text in *error; otherwise *error is untouched.
    std::istringstream in(csv.toStdString());
    cli::CsvReader reader(in);
    cli::CsvRecord record;
    QByteArrayList records;
    try {
        while (reader.next(record)) {
            QByteArray text = QByteArray::number(reader.recordLine()) + ':';
            for (std::size_t i = 0; i < record.size(); ++i) {
                if (i > 0)
                    text += '|';
                // The explicit size keeps NUL bytes inside a cell.
                text += QByteArray(record[i].data(), static_cast<qsizetype>(record[i].size()));
            }
            records.append(text);
        }
    } catch (const std::runtime_error &e) {
        *error = QString::fromUtf8(e.what());
    }
    return records;
}

// A batch file of many varied rows, the same on every machine: every input,
// whole numbers, tenths, long fractions, exponents, negative values and empty
// cells, so that a row inherits nothing from the rows before it.
std::string variedBatch(int rows)
{
    // The header has 21 columns: these 14 numbers followed by the 7 others. notes comes last, so
    // its cell ends each line.
    const std::vector<std::string> numberNames = {"mass", "l1", "l2", "l3", "fx", "fy", "fz",
                                                  "s1",   "s2", "s3", "s4", "s5", "s6", "pressure"};
    // The empty string appears twice, giving empty cells two chances in fourteen, so a row often
    // has to fall back on the starting state.
    const std::vector<std::string> numbers = {"",    "",     "0",       "1",        "12",
                                              "250", "-40",  "0.5",     "2.7",      "33.3",
                                              "1e3", "7e-4", "123.456", "0.1234567"};
    const std::vector<std::pair<std::string, std::vector<std::string>>> others = {
        {"stroke", {"", "100", "1500", "5000", "9000", "12345.6"}},
        {"speed", {"", "0", "100", "300", "800", "1500", "2500", "123.4"}},
        {"mounting", {"", "horizontal", "vertical"}},
        {"carriage", {"", "top", "side", "bottom"}},
        {"guided", {"", "yes", "no"}},
        {"cushioned", {"", "yes", "no"}},
        {"notes", {"", "a note", "\"one, two\""}}};
    // mt19937 with a fixed seed yields the same outputs on every conforming library, so the batch
    // is identical on every machine.
    std::mt19937 random(13); // its sequence is fixed by the standard
    const auto pick = [&](const std::vector<std::string> &values) {
        return values[random() % values.size()];
    };
    std::string csv;
    for (const std::string &name : numberNames)
        csv += name + ',';
    for (const auto &[name, values] : others)
        csv += name + (name == "notes" ? "\n" : ",");
    // Each cell is drawn independently; only the order of the draws is fixed.
    for (int row = 0; row < rows; ++row) {
        for (std::size_t i = 0; i < numberNames.size(); ++i)
            csv += pick(numbers) + ',';
        for (const auto &[name, values] : others)
            csv += pick(values) + (name == "notes" ? "\n" : ",");
    }
    return csv;
}

// The batch's answer worked out row by row the plain way: each row from a copy
// of the fresh state, its numbers written by std::to_chars.
std::string batchOneRowAtATime(const std::string &csv, bool json)
{
    // Recomputes a batch without the batch code path. The header is read first, and each record's
    // non-empty cells become inputs under the header name at the same position. Each row starts
    // from freshState(), so nothing carries over between rows.
    std::istringstream in(csv);
    cli::CsvReader reader(in);
    cli::CsvRecord header;
    cli::CsvRecord record;
    reader.next(header);
    // In JSON mode there is no header line; appendJson writes one document per case.
    std::string out = json ? "" : kCsvHeader;
    // Cases are numbered from 1 and count records, not lines.
    for (long long caseNumber = 1; reader.next(record); ++caseNumber) {
        CaseTexts inputs;
        for (std::size_t i = 0; i < record.size(); ++i)
            if (!record[i].empty())
                inputs.emplace_back(std::string(header[i]), std::string(record[i]));
        SelectionState state = freshState();
        applyInputs(state, inputs);
        Berechnung(state);
        if (json) {
            appendJson(out, state, caseNumber, inputs);
            continue;
        }
        // One line per catalogue entry, in catalogue order: case, family, slot, designation, five
        // numbers and the suitability flag.
        for (const CatalogueEntry &entry : catalogueEntries()) {
            const auto [family, slot] = entry.slot;
            out += std::to_string(caseNumber) + ',' + std::to_string(family) + ',' +
                   std::to_string(slot) + ',' + entry.record.Designation;
            for (const ResultTable *table :
                 {&state.LoadFactor, &state.MaxSpeed, &state.Deflection, &state.SupportedDeflection,
                  &state.CentreSupportCount}) {
                char number[32];
                out += ',';
                // to_chars in general format with 17 significant digits writes a double so that it
                // reads back exactly, e.g. 0.2802857142857143. The returned ptr ends the text
                // inside the 32-byte buffer.
                out.append(number,
                           std::to_chars(number, number + sizeof number, (*table)[family][slot],
                                         std::chars_format::general, 17)
                               .ptr);
            }
            out += isSuitableOnScreen(state, family, slot) ? ",1\n" : ",0\n";
        }
    }
    return out;
}

} // namespace

class TestCli : public QObject
{
    Q_OBJECT

private slots:
    void answersInput_data();
    void answersInput();
    void refusalsSayWhatIsAccepted_data();
    void refusalsSayWhatIsAccepted();
    void helpNamesEveryInput();
    void printsTheSixGrids();
    void jsonReadsBackExactly();
    void ratesBatch();
    void batchStopsAtBadRow_data();
    void batchStopsAtBadRow();
    void batchWritesJsonLines();
    void batchMatchesOneRowAtATime_data();
    void batchMatchesOneRowAtATime();
    void jobsWriteWhatOneThreadWrites_data();
    void jobsWriteWhatOneThreadWrites();
    void jobsRefusals_data();
    void jobsRefusals();
    void csvRecords_data();
    void csvRecords();
    void repeatedColumnLastFilledCellStands();
    void messagesAreOneSafeLine_data();
    void messagesAreOneSafeLine();
    void batchPathProblemsAreNamed_data();
    void batchPathProblemsAreNamed();
    void failedWriteHasItsOwnStatus_data();
    void failedWriteHasItsOwnStatus();
    void reportGetsTheInputsAsWritten();
    void recordOptionsAreRead_data();
    void recordOptionsAreRead();
    void explainedBatchAddsTwoColumns();
    void explainedJsonAddsBreakdowns_data();
    void explainedJsonAddsBreakdowns();
    void explainsOneModelAfterTheGrids();
};

// Statuses: 0 answered, 2 refused input or options, 3 the calculation overflowed. On failure,
// message is a fragment the single stderr line must contain.
void TestCli::answersInput_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");

    QTest::newRow("usage") << QStringList{"--help"} << 0 << "";
    QTest::newRow("typical case") << QStringList{"mass=10", "stroke=1000", "speed=300"} << 0 << "";
    QTest::newRow("every input") << QStringList{"mass=5",
                                                "l1=1",
                                                "l2=2",
                                                "l3=3",
                                                "fx=4",
                                                "fy=5",
                                                "fz=6",
                                                "s1=1",
                                                "s2=2",
                                                "s3=3",
                                                "s4=4",
                                                "s5=5",
                                                "s6=6",
                                                "stroke=700",
                                                "pressure=5.5",
                                                "speed=1500",
                                                "mounting=vertical",
                                                "carriage=side",
                                                "guided=yes",
                                                "cushioned=no",
                                                "notes=text"}
                                 << 0 << "";
    // The later mass=10 replaces mass=abc, so the invalid text is never judged.
    QTest::newRow("last one stands") << QStringList{"mass=abc", "mass=10"} << 0 << "";
    QTest::newRow("long stroke answered") << QStringList{"mass=10", "stroke=5e12"} << 0 << "";
    QTest::newRow("deflection wider than 2^53") << QStringList{"stroke=1.2e7"} << 0 << "";
    QTest::newRow("speed stored in m/s") << QStringList{"speed=2e38"} << 0 << "";
    QTest::newRow("no number") << QStringList{"mass=6,5"} << 2 << "mass";
    QTest::newRow("empty value") << QStringList{"l1="} << 2 << "l1";
    QTest::newRow("too large to store") << QStringList{"fz=9e99"} << 2 << "fz";
    QTest::newRow("speed too large to store") << QStringList{"speed=1e200"} << 2 << "speed";
    QTest::newRow("unknown name") << QStringList{"weight=10"} << 2 << "weight";
    QTest::newRow("unknown word") << QStringList{"carriage=left"} << 2 << "carriage";
    QTest::newRow("yes or no") << QStringList{"guided=true"} << 2 << "guided";
    QTest::newRow("unknown option") << QStringList{"--fast"} << 2 << "--fast";
    QTest::newRow("not NAME=VALUE") << QStringList{"mass"} << 2 << "mass";
    // --landscape without --report is refused with a message that names --report.
    QTest::newRow("report option without report") << QStringList{"--landscape"} << 2 << "--report";
    // Each value alone is accepted; only their combination overflows in the calculation, giving 3
    // rather than 2.
    QTest::newRow("calculation overflows") << QStringList{"s3=1e30", "fy=1e30"} << 3 << "overflow";
    QTest::newRow("explained, any case") << QStringList{"--explain=tq-a-25"} << 0 << "";
    QTest::newRow("explain an unknown model")
        << QStringList{"--explain=TQ-A-26"} << 2 << R"("TQ-A-26" is no model of the catalogue)";
    // A single model to explain cannot go with --batch.
    QTest::newRow("explain one model in batch")
        << QStringList{"--batch", "-", "--explain=TQ-A-25"} << 2 << "--explain";
    QTest::newRow("explain a report")
        << QStringList{"--explain", "--report", "x.pdf"} << 2 << "--report";
    QTest::newRow("explained overflow")
        << QStringList{"s3=1e30", "fy=1e30", "--explain"} << 3 << "overflow";
}

// Success needs output on stdout and nothing on stderr. Failure needs empty stdout and exactly one
// stderr line starting with the program name.
void TestCli::answersInput()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, message);
    const Answer answer = runCommand(arguments);
    QCOMPARE(answer.status, status);
    if (status == 0) {
        QVERIFY(!answer.out.isEmpty());
        QVERIFY(answer.err.isEmpty());
    } else {
        QVERIFY2(answer.out.isEmpty(), qPrintable(answer.out));
        QVERIFY2(answer.err.contains(message), qPrintable(answer.err));
        QVERIFY(answer.err.startsWith("korvix-select: "));
        QCOMPARE(answer.err.count('\n'), 1);
    }
}

// Each refusal names the input, quotes the value and states what the input accepts.
void TestCli::refusalsSayWhatIsAccepted_data()
{
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("message");

    QTest::newRow("no number") << "mass=6,5"
                               << R"(mass: "6,5" is no number)";
    QTest::newRow("too large") << "fz=9e99"
                               << R"(fz: "9e99" is too large to store (magnitude 2^127 or more))";
    QTest::newRow("two words") << "mounting=up"
                               << R"(mounting: "up" is neither horizontal nor vertical)";
    QTest::newRow("three words") << "carriage=left"
                                 << R"(carriage: "left" is none of top, side, bottom)";
    QTest::newRow("flag") << "cushioned=1"
                          << R"(cushioned: "1" is neither yes nor no)";
    QTest::newRow("unknown name") << "weight=10"
                                  << R"("weight" is no input name)";
}

void TestCli::refusalsSayWhatIsAccepted()
{
    QFETCH(QString, argument);
    QFETCH(QString, message);
    const Answer answer = runCommand({argument});
    QCOMPARE(answer.status, 2);
    // The whole stderr must be the prefix, the message and one newline.
    QCOMPARE(answer.err, "korvix-select: " + message + "\n");
}

void TestCli::helpNamesEveryInput()
{
    // Either every input key appears in the usage as " key=", or the key falls inside a run
    // written as its first and last key. The run is read from the usage itself.
    const QString usage = runCommand({"--help"}).out;
    // Named one by one, or as the first and last of a run ("s1=MM ... s6=MM").
    const QRegularExpression run(R"((\w+)=\S+ \.\.\. (\w+)=)");
    const QRegularExpressionMatch match = run.match(usage);
    bool inRun = false;
    // Walks the keys in kLoadCaseInputs order; keys from the captured first key through the
    // captured last key count as covered. If the usage has no run, both captures are empty, no key
    // matches, and every key must be named alone.
    for (const LoadCaseInput &input : kLoadCaseInputs) {
        const QString key = QString::fromUtf8(input.key);
        if (key == match.captured(1))
            inRun = true;
        QVERIFY2(inRun || usage.contains(QRegularExpression("\\s" + key + "=")), qPrintable(key));
        if (key == match.captured(2))
            inRun = false;
    }
    // Still being inside the run here would mean its closing key was never reached in this order.
    QVERIFY(!inRun);
    // The pressure line is checked in full, including its padding and its default of 6.0.
    QVERIFY(usage.contains("pressure=BAR           stroke; operating pressure (default 6.0)\n"));
}

void TestCli::printsTheSixGrids()
{
    // The lines checked are the title, the heading, two rows of empty cells, a row of dashes, the
    // two family headings, one typical row and the final row.
    const Answer answer = runCommand({"mass=10"});
    const QStringList lines = answer.out.split('\n');
    QCOMPARE(lines.value(0), QString("KORVIX LITE"));
    QCOMPARE(lines.value(1), QString("Type | v max (m/s) | deflection (mm) | load capacity (%)"));
    QCOMPARE(lines.value(2), QString(" |  |  | "));
    QCOMPARE(lines.value(3), QString(" |  |  | "));
    QCOMPARE(lines.value(4), QString("TQ-F-25-N00 | - | - | -"));
    QVERIFY(answer.out.contains(
        "\ninternally guided\nmodel | v max (m/s) | deflection (mm) | load capacity (%)\n"));
    QVERIFY(answer.out.contains("\nTQ-A-25 |  1.5 |  0.0 |  28\n"));
    QVERIFY(answer.out.contains(
        "\nroller guided\nmodel | v max (m/s) | deflection (mm) | load capacity(%)\nTQ-C-25 | "));
    QVERIFY(answer.out.endsWith("TQ-E-63/SZ |  2.0 |  0.0 |   1\n"));
}

void TestCli::jsonReadsBackExactly()
{
    const Answer answer = runCommand({"mass=10", "l1=50", "stroke=5000", "speed=800", "--json"});
    QCOMPARE(answer.status, 0);
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(answer.out.toUtf8(), &error);
    QVERIFY2(document.isObject(), qPrintable(error.errorString()));
    // A single case is numbered 1, like the first row of a batch.
    QCOMPARE(document["case"].toInt(), 1);
    const QJsonArray models = document["models"].toArray();
    // Every one of the 36 catalogue models is listed.
    QCOMPARE(models.size(), 36);

    // The same inputs are rated directly, so each JSON number must equal the computed double
    // exactly, not only to a few digits.
    SelectionState state = freshState();
    applyInputs(state, {{"mass", "10"}, {"l1", "50"}, {"stroke", "5000"}, {"speed", "800"}});
    Berechnung(state);
    int previous = 0;
    for (const QJsonValue &value : models) {
        const QJsonObject model = value.toObject();
        const int family = model["family"].toInt();
        const int slot = model["slot"].toInt();
        // family * 10 + slot must strictly grow, so the models are sorted by family and then slot
        // with no repeats; this key assumes slots below 10.
        QVERIFY(family * 10 + slot > previous);
        previous = family * 10 + slot;
        QCOMPARE(model["load_factor"].toDouble(), state.LoadFactor[family][slot].value());
        QCOMPARE(model["max_speed"].toDouble(), state.MaxSpeed[family][slot].value());
        QCOMPARE(model["deflection"].toDouble(), state.Deflection[family][slot].value());
        QCOMPARE(model["supported_deflection"].toDouble(),
                 state.SupportedDeflection[family][slot].value());
        QCOMPARE(model["grid"].toArray().size(), 4);
        QCOMPARE(model["printed"].toArray().size(), 4);
    }
    // The ninth model in that order is TQ-A-25, family 2 slot 3 as in the batch lines.
    const QJsonObject a25 = models[8].toObject();
    QCOMPARE(a25["designation"].toString(), QString("TQ-A-25"));
    QCOMPARE(a25["suitable"].toBool(), true);
    QCOMPARE(a25["centre_support_count"].toDouble(), 2.0);
    // grid and printed hold the same cell with different spacing: 47.7 with five spaces and with
    // four.
    QCOMPARE(a25["grid"].toArray()[2].toString(), QString("47.7     2/ 1.3*"));
    QCOMPARE(a25["printed"].toArray()[2].toString(), QString("47.7    2/ 1.3*"));
}

void TestCli::ratesBatch()
{
    // Exercises a byte order mark, CR LF endings, a blank line that is not a case, a quoted comma
    // and a quoted line break within one batch.
    const std::string csv = "\xEF\xBB\xBFmass,stroke,carriage,notes\r\n"
                            "10,5000,top,\"plain, quoted\"\r\n"
                            "\n"
                            ",,bottom,\"two\nlines\"\n";
    const Answer answer = runCommand({"--batch", "-"}, csv);
    QCOMPARE(answer.status, 0);
    QVERIFY2(answer.err.isEmpty(), qPrintable(answer.err));
    const QStringList lines = answer.out.split('\n', Qt::SkipEmptyParts);
    // One header line and 36 lines for each of the two cases.
    QCOMPARE(lines.size(), 1 + 2 * 36);
    QCOMPARE(lines[0], QString("case,family,slot,designation,load_factor,max_speed,deflection,"
                               "supported_deflection,centre_support_count,suitable"));
    QVERIFY(lines.contains("1,2,3,TQ-A-25,0.2802857142857143,1.4512154254816925,47.692674213691916,"
                           "1.3137576897409742,2,1"));
    // An empty cell leaves the input as the program starts: no mass on the second row.
    QVERIFY(lines.contains("2,2,3,TQ-A-25,0,2,0,0,0,1"));
    // A model can be unsuitable with no input given, like TQ-F-25-N00 here with flag 0.
    QVERIFY(lines.contains("2,1,3,TQ-F-25-N00,1.1000000000000001,2,0,0,0,0"));
}

void TestCli::batchStopsAtBadRow_data()
{
    QTest::addColumn<QString>("csv");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("rowsWritten");
    QTest::addColumn<QString>("message");
    // rowsWritten counts model lines, not cases: 36 means the first case was written in full
    // before the bad row stopped the batch.
    QTest::newRow("no number in row 2") << "mass,l1\n10,5\nten,5\n1,1\n"
                                        << 2 << 36 << "row 2 (line 3): mass";
    QTest::newRow("missing field") << "mass,l1\n10,5\n10\n" << 2 << 36 << "row 2";
    QTest::newRow("unknown header name") << "mass,colour\n10,red\n" << 2 << 0 << "colour";
    QTest::newRow("overflow in row 1") << "s3,fy\n1e30,1e30\n" << 3 << 0 << "row 1";
    QTest::newRow("quote never ends") << "mass,notes\n1,\"open\n" << 2 << 0 << "never ends";
    // A quote inside an unquoted cell is kept as a character, so inch marks in notes do not break
    // the row.
    QTest::newRow("inch marks in notes are rated") << "notes,mass\n3\" pipe,10\n4\" pipe,20\n"
                                                   << 0 << 72 << "";
    QTest::newRow("CR LF inside a quoted note") << "mass,notes\n10,\"a\r\nb\"\r\n20,c\r\n"
                                                << 0 << 72 << "";
    // The message quotes the cell with its quotes escaped: 1"0" appears as "1\"0\"".
    QTest::newRow("quote inside a number")
        << "mass\n1\"0\"\n"
        << 2 << 0 << R"(row 1 (line 2): mass: "1\"0\"" is no number)";
    QTest::newRow("text after the closing quote")
        << "mass,notes\n1,x\n2,\"a\"b\n"
        << 2 << 36 << "line 3: text after the closing quote of cell 2";
    QTest::newRow("header cell without name") << "mass,,l1\n1,2,3\n"
                                              << 2 << 0 << "header: cell 2 names no input";
    // The empty row has 4 cells against a header of 1 and is refused rather than padded or cut.
    QTest::newRow("row longer than the header")
        << "mass\n,,,\n"
        << 2 << 0 << "row 1 (line 2): 4 cells where the header has 1";
}

void TestCli::batchStopsAtBadRow()
{
    QFETCH(QString, csv);
    QFETCH(int, status);
    QFETCH(int, rowsWritten);
    QFETCH(QString, message);
    const Answer answer = runCommand({"--batch", "-"}, csv.toStdString());
    QCOMPARE(answer.status, status);
    QVERIFY2(answer.err.contains(message), qPrintable(answer.err));
    QVERIFY(answer.err.isEmpty() || answer.err.count('\n') == 1);
    const QStringList lines = answer.out.split('\n', Qt::SkipEmptyParts);
    // The header line is subtracted. std::max keeps an empty stdout at 0 instead of -1.
    QCOMPARE(std::max<qsizetype>(lines.size() - 1, 0), rowsWritten);
}

void TestCli::batchWritesJsonLines()
{
    // JSON mode writes one document per line, numbered 1 and 2, each with all 36 models.
    const Answer answer = runCommand({"--batch", "-", "--json"}, "speed\n100\n2000\n");
    QCOMPARE(answer.status, 0);
    const QStringList lines = answer.out.split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2);
    for (int i = 0; i < lines.size(); ++i) {
        const QJsonDocument document = QJsonDocument::fromJson(lines[i].toUtf8());
        QCOMPARE(document["case"].toInt(), i + 1);
        QCOMPARE(document["models"].toArray().size(), 36);
    }
}

void TestCli::batchMatchesOneRowAtATime_data()
{
    QTest::addColumn<bool>("json");
    QTest::newRow("csv") << false;
    QTest::newRow("json") << true;
}

void TestCli::batchMatchesOneRowAtATime()
{
    QFETCH(bool, json);
    // Fewer rows for JSON because each case's output is much larger.
    const std::string csv = variedBatch(json ? 300 : 3000);
    std::vector<std::string> arguments = {"--batch", "-"};
    if (json)
        arguments.push_back("--json");
    const Answer answer = runWithBytes(arguments, csv);
    QCOMPARE(answer.status, 0);
    QVERIFY2(answer.err.isEmpty(), qPrintable(answer.err));
    // The outputs are split without skipping empty parts, so a trailing newline must also match.
    const QStringList lines = answer.out.split('\n');
    const QStringList expected = QString::fromStdString(batchOneRowAtATime(csv, json)).split('\n');
    QCOMPARE(lines.size(), expected.size());
    for (qsizetype i = 0; i < lines.size(); ++i)
        QVERIFY2(
            lines[i] == expected[i],
            qPrintable(QString("line %1: %2\nwanted: %3").arg(i + 1).arg(lines[i], expected[i])));
}

void TestCli::jobsWriteWhatOneThreadWrites_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QByteArray>("csv");

    // Long enough that the rows go out in several blocks on each thread.
    const std::string rows = variedBatch(700);
    const std::string fewerRows = variedBatch(300); // explained JSON is large
    // Inserts a row after data line `after`, where 0 is the header. after = 600 makes the new row
    // case 601. Each find moves past one more newline.
    const auto withRow = [](std::string csv, std::size_t after, const std::string &row) {
        std::size_t at = 0;
        for (std::size_t line = 0; line <= after; ++line)
            at = csv.find('\n', at) + 1;
        return csv.insert(at, row);
    };
    // With the first cell, 20 commas make 21 cells, matching the header.
    const std::string emptyCells(20, ','); // after the first of the 21
    const QByteArray badNumber =
        QByteArray::fromStdString(withRow(rows, 600, "ten" + emptyCells + "\n"));
    // fy far off on a long lever arm s3.
    const QByteArray overflow = QByteArray::fromStdString(
        withRow(rows, 400, ",,,,,1e30,,,,1e30" + std::string(11, ',') + "\n"));
    // Two cells where the header has 21.
    const QByteArray shortRow = QByteArray::fromStdString(withRow(rows, 513, "1,2\n"));
    // The last row's notes cell opens a quote that never closes before the end of the input.
    const QByteArray openQuote = QByteArray::fromStdString(rows + emptyCells + "\"open\n");

    for (const QStringList &format :
         {QStringList{}, QStringList{"--json"}, QStringList{"--explain"},
          QStringList{"--json", "--explain"}}) {
        const QByteArray name = format.join(' ').toUtf8();
        // Only the JSON-and-explain format has two options; it uses the shorter batch.
        const bool large = format.size() == 2;
        QTest::addRow("%s all rows", name.constData())
            << format << QByteArray::fromStdString(large ? fewerRows : rows);
        QTest::addRow("%s stops at a bad number", name.constData()) << format << badNumber;
        QTest::addRow("%s stops at an overflow", name.constData()) << format << overflow;
        QTest::addRow("%s stops at a short row", name.constData()) << format << shortRow;
        QTest::addRow("%s stops where a quote never ends", name.constData()) << format << openQuote;
    }
}

// The run without --jobs is the reference. With 1, 2 or 3 threads the status, stderr and stdout
// must be the same, so a bad row must stop the output at the same place however the rows are
// shared out.
void TestCli::jobsWriteWhatOneThreadWrites()
{
    QFETCH(QStringList, options);
    QFETCH(QByteArray, csv);
    std::vector<std::string> arguments = {"--batch", "-"};
    for (const QString &option : options)
        arguments.push_back(option.toStdString());
    const Answer oneThread = runWithBytes(arguments, csv.toStdString());
    // More than 100000 bytes of output guarantees that the rows span several blocks.
    QVERIFY(oneThread.out.size() > 100'000);
    for (const char *jobs : {"1", "2", "3"}) {
        std::vector<std::string> withJobs = arguments;
        withJobs.insert(withJobs.end(), {"--jobs", jobs});
        const Answer answer = runWithBytes(withJobs, csv.toStdString());
        QCOMPARE(answer.status, oneThread.status);
        QCOMPARE(answer.err, oneThread.err);
        QVERIFY2(answer.out == oneThread.out, jobs);
    }
}

void TestCli::jobsRefusals_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");

    // Accepted values are whole numbers from 1 to 64; zero, negatives, words, fractions, 65, a
    // number too large to store and an empty text are refused alike.
    const QString range = R"(--jobs: "%1" is no whole number of threads from 1 to 64)";
    for (const char *jobs : {"0", "-2", "two", "2.5", "65", "99999999999999999999", ""})
        QTest::addRow("--jobs %s", jobs)
            << QStringList{"--batch", "-", "--jobs", jobs} << range.arg(jobs);
    QTest::newRow("without a number")
        << QStringList{"--batch", "-", "--jobs"} << "--jobs needs a value";
    QTest::newRow("without --batch") << QStringList{"mass=1", "--jobs", "2"}
                                     << "--jobs shares out the rows of --batch; it goes with "
                                        "--batch only";
}

void TestCli::jobsRefusals()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    // The batch input is valid, so any refusal comes from --jobs alone.
    const Answer answer = runCommand(arguments, "mass\n1\n");
    QCOMPARE(answer.status, 2);
    QCOMPARE(answer.out, QString());
    // Refusals of options end with a pointer to --help.
    QCOMPARE(answer.err, "korvix-select: " + message + " (see korvix-select --help)\n");
}

void TestCli::csvRecords_data()
{
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QByteArrayList>("records");
    QTest::addColumn<QString>("error");

    // A doubled quote inside a quoted cell becomes one quote, and a comma inside quotes stays in
    // the cell.
    QTest::newRow("quoted quotes and commas")
        << QByteArray("a,\"b \"\"q\"\", c\"\n") << QByteArrayList{"1:a|b \"q\", c"} << "";
    QTest::newRow("CR LF inside quotes kept")
        << QByteArray("\"x\r\ny\",z\r\nw,v\r\n") << QByteArrayList{"1:x\r\ny|z", "3:w|v"} << "";
    QTest::newRow("quote inside an unquoted cell")
        << QByteArray("3\" pipe,1\"0\"\n") << QByteArrayList{"1:3\" pipe|1\"0\""} << "";
    QTest::newRow("byte order mark and empty lines")
        << QByteArray("\xEF\xBB\xBF\"a\"\n\n\r\nb\n") << QByteArrayList{"1:a", "4:b"} << "";
    // Only the full three-byte mark is skipped; two of its bytes followed by x stay in the cell.
    QTest::newRow("no byte order mark, similar bytes")
        << QByteArray("\xEF\xBBx\n") << QByteArrayList{"1:\xEF\xBBx"} << "";
    QTest::newRow("last line without line break")
        << QByteArray("a\nb,c") << QByteArrayList{"1:a", "2:b|c"} << "";
    // A CR at the very end of the input ends the record like a line break.
    QTest::newRow("CR LF, then a CR that ends the input")
        << QByteArray("a\r\nb\r") << QByteArrayList{"1:a", "2:b"} << "";
    // A CR not followed by LF stays inside the cell.
    QTest::newRow("CR alone is a character")
        << QByteArray("a\rb\n") << QByteArrayList{"1:a\rb"} << "";
    // ",," gives three empty cells, and a quoted empty cell gives one record with one empty cell.
    QTest::newRow("empty cells") << QByteArray(",,\n\"\"\n") << QByteArrayList{"1:||", "2:"} << "";
    QTest::newRow("NUL is a character")
        << QByteArray("a\0b\n", 4) << QByteArrayList{QByteArray("1:a\0b", 5)} << "";
    // The record read before the unclosed quote is still returned, and the message names the line
    // where the quote opens.
    QTest::newRow("quote never ends") << QByteArray("a\n\"open\nmore\n") << QByteArrayList{"1:a"}
                                      << "a quoted cell that begins on line 2 never ends";
    QTest::newRow("text after the closing quote")
        << QByteArray("a,\"b\nc\"d\n") << QByteArrayList{}
        << "line 2: text after the closing quote of cell 2 (a quote inside a quoted cell is "
           "written twice)";
}

void TestCli::csvRecords()
{
    QFETCH(QByteArray, csv);
    QFETCH(QByteArrayList, records);
    QFETCH(QString, error);
    QString thrown;
    QCOMPARE(readRecords(csv, &thrown), records);
    QCOMPARE(thrown, error);
}

void TestCli::repeatedColumnLastFilledCellStands()
{
    // An empty cell in a repeated column does not erase an earlier filled one.
    QCOMPARE(runCommand({"--batch", "-"}, "mass,mass\n5,\n").out,
             runCommand({"--batch", "-"}, "mass\n5\n").out);
    // For a repeated name, the rightmost filled cell wins: mass,l1,mass with 5,1,7 rates as mass
    // 7.
    QCOMPARE(runCommand({"--batch", "-"}, "mass,l1,mass\n5,1,7\n").out,
             runCommand({"--batch", "-"}, "l1,mass\n1,7\n").out);
    // Many columns of one name: answered at once, not after one comparison per pair.
    std::string header = "mass";
    std::string row = "1";
    // 200001 columns named mass. Comparing every pair would take about 2·10^10 comparisons, so the
    // test only completes in reasonable time if repeats are resolved in one pass.
    for (int i = 0; i < 200000; ++i) {
        header += ",mass";
        row += ",2";
    }
    const Answer answer = runCommand({"--batch", "-"}, header + "\n" + row + "\n");
    QCOMPARE(answer.status, 0);
    QCOMPARE(answer.out, runCommand({"--batch", "-"}, "mass\n2\n").out);
}

void TestCli::messagesAreOneSafeLine_data()
{
    QTest::addColumn<QByteArray>("argument"); // one NAME=VALUE, or empty for the batch
    QTest::addColumn<QByteArray>("batch");
    QTest::addColumn<QString>("message");

    // Control characters are escaped inside the quoted value, so the message stays one line: a
    // line feed appears as \n.
    QTest::newRow("line feed") << QByteArray("mass=1\n2") << QByteArray()
                               << R"(mass: "1\n2" is no number)";
    QTest::newRow("terminal controls") << QByteArray("mass=\x1b[31m\x7f\r\t") << QByteArray()
                                       << R"(mass: "\x1b[31m\x7f\r\t" is no number)";
    // The explicit length of 16 keeps the NUL and the x after it; the NUL is shown as \0.
    QTest::newRow("NUL in a cell") << QByteArray() << QByteArray("fz\n2281499244\0x\n", 16)
                                   << R"(row 1 (line 2): fz: "2281499244\0x" is no number)";
    // Bytes that are not UTF-8, and a well-formed C1 control, are both shown as \x escapes.
    QTest::newRow("bytes that are no UTF-8, C1 control")
        << QByteArray("mass=\xff\xc3\xc2\x9b") << QByteArray()
        << R"(mass: "\xff\xc3\xc2\x9b" is no number)";
    // Valid UTF-8 printable text is passed through unescaped.
    QTest::newRow("UTF-8 kept") << QByteArray("mass=5\xc2\xb5m") << QByteArray()
                                << "mass: \"5\xc2\xb5m\" is no number";
    QTest::newRow("quote and backslash")
        << QByteArray("mass=a\"b\\") << QByteArray() << R"(mass: "a\"b\\" is no number)";
    // Long values are cut to 60 characters followed by "..." and the full byte count: 100001 here,
    // the 100000 sevens plus the x.
    QTest::newRow("long value") << QByteArray("mass=") + QByteArray(100000, '7') + "x"
                                << QByteArray()
                                << "mass: \"" + QString(60, '7') +
                                       "...\" (100001 bytes) is no number";
    QTest::newRow("long header name")
        << QByteArray() << QByteArray("mass,") + QByteArray(70, 'q') + "\n"
        << "header: \"" + QString(60, 'q') + "...\" (70 bytes) is no input name";
    // 59 ones then a line feed: the escape \n is kept whole past the 60th character rather than
    // split. The count 61 covers the ones, the line feed and the 2.
    QTest::newRow("escape cut whole")
        << QByteArray("mass=") + QByteArray(59, '1') + "\n2" << QByteArray()
        << "mass: \"" + QString(59, '1') + "\\n...\" (61 bytes) is no number";
}

void TestCli::messagesAreOneSafeLine()
{
    QFETCH(QByteArray, argument);
    QFETCH(QByteArray, batch);
    QFETCH(QString, message);
    const Answer answer = argument.isEmpty() ? runWithBytes({"--batch", "-"}, batch.toStdString())
                                             : runWithBytes({argument.toStdString()});
    QCOMPARE(answer.status, 2);
    QCOMPARE(answer.err, "korvix-select: " + message + "\n");
}

void TestCli::batchPathProblemsAreNamed_data()
{
    QTest::addColumn<QString>("path"); // inside a fresh folder
    QTest::addColumn<QString>("message");

    QTest::newRow("missing") << "none.csv"
                             << "--batch: there is no file \"%1/none.csv\"";
    QTest::newRow("folder") << "sub"
                            << "--batch: \"%1/sub\" is a folder, not a file";
    QTest::newRow("unreadable") << "locked.csv"
                                << "--batch: cannot read \"%1/locked.csv\": Permission denied";
}

void TestCli::batchPathProblemsAreNamed()
{
    QFETCH(QString, path);
    QFETCH(QString, message);
    QTemporaryDir folder;
    QVERIFY(QDir(folder.path()).mkdir("sub"));
    QFile locked(folder.filePath("locked.csv"));
    QVERIFY(locked.open(QIODevice::WriteOnly));
    // Write permission only, so the later open for reading fails with Permission denied.
    QVERIFY(locked.setPermissions(QFileDevice::WriteOwner));
    locked.close();
    // A process running as root can read the file anyway, so the unreadable row cannot be tested.
    if (path == "locked.csv" && geteuid() == 0)
        QSKIP("root reads any file");

    const Answer answer = runCommand({"--batch", folder.filePath(path)});
    QCOMPARE(answer.status, 2);
    // %1 in the expected message stands for the fresh folder's path.
    QCOMPARE(answer.err, "korvix-select: " + message.arg(folder.path()) + "\n");
}

void TestCli::failedWriteHasItsOwnStatus_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("input");

    QTest::newRow("grids") << QStringList{"mass=10"} << "";
    QTest::newRow("json") << QStringList{"mass=10", "--json"} << "";
    QTest::newRow("batch") << QStringList{"--batch", "-"} << "mass\n10\n20\n";
    // The bad row would normally give status 2; the failed write must still report status 5.
    QTest::newRow("batch stopped by a bad row") << QStringList{"--batch", "-"} << "mass\n10\nx\n";
    QTest::newRow("batch on two threads")
        << QStringList{"--batch", "-", "--jobs", "2"} << "mass\n10\n20\nx\n";
    // The first write fails with blocks still being rated: every thread stops.
    QTest::newRow("long batch on three threads")
        << QStringList{"--batch", "-", "--jobs", "3"} << QString::fromStdString(variedBatch(700));
    QTest::newRow("usage") << QStringList{"--help"} << "";
}

void TestCli::failedWriteHasItsOwnStatus()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, input);
    std::vector<std::string> storage;
    for (const QString &argument : arguments)
        storage.push_back(argument.toStdString());
    std::FILE *full = std::fopen("/dev/full", "w");
    QVERIFY(full);
    // Stdout goes to /dev/full, where every write fails with no space left.
    const Answer answer = runWithBytes(storage, input.toStdString(), {}, full);
    std::fclose(full);
    // A failed write has status 5 and one fixed message whatever was being written, including
    // --help.
    QCOMPARE(answer.status, 5);
    QCOMPARE(answer.err,
             QString("korvix-select: cannot write the results: No space left on device\n"));
}

void TestCli::reportGetsTheInputsAsWritten()
{
    cli::ReportRequest request;
    CaseTexts inputs;
    double massSeen = 0;
    bool succeed = true;
    // Instead of writing a PDF, the closure records the request, the input texts and one computed
    // value. It fails with a set message when succeed is false.
    const cli::ReportWriter writer = [&](const SelectionState &state, const CaseTexts &given,
                                         const cli::ReportRequest &asked, std::string *error) {
        request = asked;
        inputs = given;
        // LoadFactor[2][3] is TQ-A-25. A value above zero shows the case was rated before the
        // writer ran.
        massSeen = state.LoadFactor[2][3];
        if (!succeed)
            *error = "cannot read force.bmp";
        return succeed;
    };
    Answer answer = runCommand({"mass=12.50", "notes=Line 4", "--report", "case.pdf", "--paper",
                                "Letter", "--landscape", "--resolution", "300"},
                               {}, writer);
    QCOMPARE(answer.status, 0);
    QVERIFY(answer.out.isEmpty());
    QCOMPARE(request.fileName, std::string("case.pdf"));
    QCOMPARE(request.paper, std::string("Letter"));
    QCOMPARE(request.resolution, 300);
    QVERIFY(request.landscape);
    // The mass reaches the writer as typed, "12.50", not as a reformatted number.
    QCOMPARE(inputs.front().second, std::string("12.50"));
    QVERIFY(massSeen > 0.35); // rated before the report is written

    succeed = false;
    answer = runCommand({"--report", "case.pdf"}, {}, writer);
    // A failing writer gives status 4 and passes its error text on to stderr.
    QCOMPARE(answer.status, 4);
    QVERIFY(answer.err.contains("force.bmp"));

    // Resolution 0 and paper A3 are refused as arguments with status 2.
    QCOMPARE(runCommand({"--report", "case.pdf", "--resolution", "0"}, {}, writer).status, 2);
    QCOMPARE(runCommand({"--report", "case.pdf", "--paper", "A3"}, {}, writer).status, 2);
}

void TestCli::recordOptionsAreRead_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("file"); // status 0: where the PDF goes; else: what the message names
    QTest::addColumn<bool>("reportPage");

    // The model is accepted in lower case and handed to the writer as TQ-A-25.
    QTest::newRow("record alone, model in any case")
        << QStringList{"mass=10", "--record", "tq-a-25", "rec.pdf"} << 0 << "rec.pdf" << false;
    QTest::newRow("record after the report page")
        << QStringList{"--report", "r.pdf", "--record", "TQ-A-25"} << 0 << "r.pdf" << true;
    QTest::newRow("record first, an input after it")
        << QStringList{"--record", "TQ-A-25", "mass=3", "--report", "r.pdf"} << 0 << "r.pdf"
        << true;
    // The word after the model is the file name even when it holds '=', so a=b.pdf is not read as
    // an input.
    QTest::newRow("file with an equals sign")
        << QStringList{"--record", "TQ-A-25", "a=b.pdf"} << 0 << "a=b.pdf" << false;
    QTest::newRow("no file") << QStringList{"--record", "TQ-A-25", "mass=3"} << 2
                             << "--record needs a model and a file name" << false;
    QTest::newRow("unknown model")
        << QStringList{"--record", "TQ-A-26", "x.pdf"} << 2
        << R"(--record: "TQ-A-26" is no model of the catalogue)" << false;
    // With --report, the record goes into the report's file, so a file of its own is refused.
    QTest::newRow("a file of its own beside the report")
        << QStringList{"--report", "r.pdf", "--record", "TQ-A-25", "s.pdf"} << 2
        << "give --record only the model" << false;
    QTest::newRow("given twice") << QStringList{"--record", "TQ-A-25", "x.pdf",
                                                "--record", "TQ-B-25", "y.pdf"}
                                 << 2 << "--record is given twice" << false;
    QTest::newRow("in a batch") << QStringList{"--batch", "-", "--record", "TQ-A-25", "x.pdf"} << 2
                                << "--record writes one load case" << false;
    QTest::newRow("explained") << QStringList{"--explain", "--record", "TQ-A-25", "x.pdf"} << 2
                               << "--explain does not go with --record" << false;
}

void TestCli::recordOptionsAreRead()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, file);
    QFETCH(bool, reportPage);

    std::optional<cli::ReportRequest> asked;
    const cli::ReportWriter writer = [&](const SelectionState &, const CaseTexts &,
                                         const cli::ReportRequest &request, std::string *) {
        asked = request;
        return true;
    };
    const Answer answer = runCommand(arguments, {}, writer);
    QCOMPARE(answer.status, status);
    // A refused row must not reach the writer at all.
    if (status != 0) {
        QVERIFY2(answer.err.contains(file), qPrintable(answer.err));
        QVERIFY(!asked);
        return;
    }
    QVERIFY(answer.out.isEmpty());
    QVERIFY(asked);
    QCOMPARE(QString::fromStdString(asked->fileName), file);
    // reportPage is set only when --report was given; --record alone writes the record into its
    // own file.
    QCOMPARE(asked->reportPage, reportPage);
    QCOMPARE(asked->recordModel, std::optional<std::string>("TQ-A-25"));
}

void TestCli::explainedBatchAddsTwoColumns()
{
    const std::string csv = "fx,mass,speed,l2\n200,10,300,0\n0,10,1500,0\n0,10,100,200\n";
    const Answer plain = runCommand({"--batch", "-"}, csv);
    const Answer explained = runCommand({"--batch", "-", "--explain"}, csv);
    QCOMPARE(explained.status, 0);
    const QStringList plainLines = plain.out.split('\n');
    const QStringList lines = explained.out.split('\n');
    QCOMPARE(lines.size(), plainLines.size());
    // --explain appends two columns, limit and largest_term, to the plain header.
    QCOMPARE(lines[0], plainLines[0] + ",limit,largest_term");
    // Every row is the plain one with the two cells added, nothing else changed.
    for (int i = 1; i < lines.size() - 1; ++i) {
        // section(',', 0, -3) drops the last two fields, so what remains must be the plain line.
        // Twelve fields means 11 commas.
        QCOMPARE(lines[i].section(',', 0, -3), plainLines[i]);
        QCOMPARE(lines[i].count(','), 11);
    }
    QVERIFY(lines.contains("1,2,1,TQ-A-16,1.1000000000000001,0.10000000000000001,0,0,0,0,thrust,"
                           "normal_force"));
    QVERIFY(lines.contains("1,1,3,TQ-F-25-N00,1.1000000000000001,2,0,0,0,0,no_cushioning,"
                           "normal_force"));
    QVERIFY(lines.contains("2,2,3,TQ-A-25,0.2802857142857143,1.4512154254816925,0,0,0,0,"
                           "cushioning_curve,normal_force"));
    // A suitable model has an empty limit cell, hence the two adjacent commas.
    QVERIFY(lines.contains("2,2,4,TQ-A-32,0.21326086956521742,1.7348702803480103,0,0,0,1,,"
                           "normal_force"));
    QVERIFY(lines.contains("3,2,3,TQ-A-25,1.3129172932330826,0.10000000000000001,0,0,0,0,load,"
                           "moment_y"));
}

void TestCli::explainedJsonAddsBreakdowns_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("explained");
    // Bare --explain adds a breakdown to all 36 models; --explain=MODEL adds it to that one only.
    QTest::newRow("every model") << QStringList{"mass=10", "l1=50", "--json", "--explain"} << 36;
    QTest::newRow("one model") << QStringList{"mass=10", "l1=50", "--json", "--explain=TQ-A-25"}
                               << 1;
}

void TestCli::explainedJsonAddsBreakdowns()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, explained);
    const Answer answer = runCommand(arguments);
    QCOMPARE(answer.status, 0);
    QJsonObject object = QJsonDocument::fromJson(answer.out.toUtf8()).object();
    // "recommended" is added by --explain and lists 6 designations, TQ-A-16 second.
    QCOMPARE(object["recommended"].toArray().size(), 6);
    QCOMPARE(object["recommended"][1].toString(), "TQ-A-16");
    QJsonArray models = object["models"].toArray();
    int withBreakdown = 0;
    for (qsizetype i = 0; i < models.size(); ++i) {
        QJsonObject model = models[i].toObject();
        if (model.contains("explain")) {
            ++withBreakdown;
            const QJsonObject breakdown = model["explain"].toObject();
            for (const char *key :
                 {"terms", "signed_sum", "thrust", "speed", "deflection", "suitable", "limit",
                  "reasons", "utilisation_percent", "fits_if", "reserves"})
                QVERIFY2(breakdown.contains(key), key);
            QCOMPARE(breakdown["suitable"].toBool(), model["suitable"].toBool());
            // fits_if is null exactly when the model is suitable, and reasons is empty exactly
            // when it is suitable.
            QCOMPARE(breakdown["fits_if"].isNull(), breakdown["suitable"].toBool());
            const QJsonArray reasons = breakdown["reasons"].toArray();
            QCOMPARE(reasons.isEmpty(), breakdown["suitable"].toBool());
            if (!reasons.isEmpty())
                QCOMPARE(reasons[0]["rule"].toString(), breakdown["limit"].toString());
            for (const char *key :
                 {"thrust_used_percent", "kinetic_energy_J", "energy_limit_J", "air_per_cycle_NL"})
                QVERIFY2(breakdown["reserves"].toObject().contains(key), key);
            if (model["designation"] == "TQ-F-25-N00") {
                // Ruled out for want of cushioning: only cushioning it helps.
                const QJsonObject fits = breakdown["fits_if"].toObject();
                QCOMPARE(reasons[0]["rule"].toString(), "no_cushioning");
                QVERIFY(fits["speed_mm_s"].isNull() && fits["pressure_bar"].isNull() &&
                        fits["mass_kg"].isNull());
                QCOMPARE(fits["cushioned_externally"].toBool(), true);
                QCOMPARE(fits["guided_externally"].toBool(), false);
            }
            if (model["designation"] == "TQ-A-25") {
                QCOMPARE(breakdown["reserves"]["kinetic_energy_J"].toDouble(), 0.0);
                QCOMPARE(breakdown["speed"]["search"]["stopped_at_m_s"].toDouble(), 0.8);
                QCOMPARE(breakdown["terms"]["moment_y"]["load_N_mm"].toDouble(), 0.0);
                // The weight part of the normal force is mass times 9.81, 98.1 for 10 kg.
                QCOMPARE(breakdown["terms"]["normal_force"]["weight_part_N"].toDouble(), 10 * 9.81);
            }
        }
        // Once the breakdowns and "recommended" are removed, the object must equal the plain
        // --json answer, so explaining changes nothing else.
        model.remove("explain");
        models[i] = model;
    }
    QCOMPARE(withBreakdown, explained);
    // Without the additions it is the plain object.
    object["models"] = models;
    object.remove("recommended");
    QCOMPARE(
        object,
        QJsonDocument::fromJson(runCommand({"mass=10", "l1=50", "--json"}).out.toUtf8()).object());
}

void TestCli::explainsOneModelAfterTheGrids()
{
    const Answer plain = runCommand({"mass=10", "l1=50", "speed=1200"});
    const Answer answer = runCommand({"mass=10", "l1=50", "speed=1200", "--explain=tq-a-25"});
    QCOMPARE(answer.status, 0);
    // The explanation follows the unchanged grid text after a blank line and starts with the model
    // name and its verdict; the lower-case model name is accepted.
    QVERIFY(answer.out.startsWith(plain.out + "\nTQ-A-25: unsuitable\n"));
    // The lines checked give the reason with both speeds, what would make the model fit, the
    // reserves, one factor and the first suitable model of the family.
    for (const char *line :
         {"  reason = v max 0.8 m/s below the entered 1.2 m/s: braking "
          "moments at the end positions",
          "Would fit: up to 800 mm/s; up to 4.01 kg; with the mass cushioned externally",
          "Reserves: thrust 0 % used; 7.2 J at the end position, the cushioning admits 10.5 J; "
          "0.0 NL of air per cycle",
          "  dynamic load factor there = 1.131", "first suitable model of the family: TQ-A-40"})
        QVERIFY2(answer.out.contains(QString(line) + "\n"), line);
}

QTEST_APPLESS_MAIN(TestCli)
#include "tst_cli.moc"
