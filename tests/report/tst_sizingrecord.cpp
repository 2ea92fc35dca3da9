/*
 * Builds sizing records, writes them to PDF with writePdfRecord or draws them on a recording
 * canvas with drawSizingRecord, and checks the result. The PDF text is read back with pdftotext,
 * word boxes and canvas operations are checked against the page, and the cross-reference table is
 * checked against the file's bytes. recordOf makes each record from NAME=VALUE inputs applied to a
 * freshly initialised SelectionState, plus a catalogue slot and a fixed moment. explainSelection
 * re-rates the same state, so the printed verdict, reasons and suggested limits are compared with
 * the rating itself. init gives each test function a new temporary folder with the report
 * pictures, and write always puts its PDF at record.pdf in that folder.
 */
#include "breakdown.h"
#include "catalogue.h"
#include "fitsif.h"
#include "loadcaseinputs.h"
#include "pdfprobe.h"
#include "pdfreport.h"
#include "picturefixture.h"
#include "qpaintercanvas.h"
#include "recordingcanvas.h"
#include "reportlayout.h"
#include "reserves.h"
#include "version.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <algorithm>
#include <map>

using namespace korvix;

namespace {

// The longest texts a record can be asked to hold: every number as long as
// the entry fields take them, the notes as long as their field allows, and
// notes far longer, as a file or the command line may give them.
const QStringList kLargestNumbers = {
    "mass=99999.999", "l1=99999.999",     "l2=-99999.999", "l3=99999.999",
    "fx=99999.999",   "fy=-99999.999",    "fz=99999.999",  "s1=99999.999",
    "s2=99999.999",   "s3=-99999.999",    "s4=99999.999",  "s5=99999.999",
    "s6=99999.999",   "stroke=99999.999", "pressure=10",   "speed=99999.999"};
// 38 letters, the most the notes field takes; W is among the widest letters in most fonts, so this
// line is as wide as full notes can get.
const QString kFullNotes = QString(38, QLatin1Char('W'));
// Five copies of the sentence and then one 120-letter word that no line can hold, so the record
// must break it; the notes checks below join the drawn pieces back together.
const QString kLongNotes =
    QStringLiteral("Lift of the north hall, station 4, second floor, checked against the "
                   "drawing of the frame and the list of loads of the customer. ")
        .repeated(5) +
    QString(120, QLatin1Char('M')); // one word wider than any line

// Walks catalogueEntries in order and returns the slot of the first entry with this designation.
// An unknown name ends the run through qFatal, which does not return, so no value follows it.
CatalogueSlot slotOf(const QString &designation)
{
    for (const CatalogueEntry &entry : catalogueEntries())
        if (QString::fromStdString(entry.record.Designation) == designation)
            return entry.slot;
    qFatal("no model %s", qPrintable(designation));
}

// A state as the program starts, with the inputs given as NAME=VALUE.
SelectionState loadCase(const QStringList &inputs)
{
    SelectionState state;
    // Start values come first, so any input not listed keeps the value the program starts with;
    // the table of expected lines in statesTheLoadCaseAndTheModel relies on those values.
    Initialisierung(state);
    for (const QString &input : inputs) {
        const QStringList parts = input.split(QLatin1Char('='));
        // Each item is split at '=' into a key looked up by findInput and a text stored as if
        // typed. An unknown key or any result other than InputProblem::None aborts, so a row can
        // only test the state it names.
        const LoadCaseInput *found = findInput(parts[0].toStdString());
        if (!found || storeText(state, *found, parts[1].toStdString()) != InputProblem::None)
            qFatal("bad input %s", qPrintable(input));
    }
    return state;
}

SizingRecord recordOf(const QStringList &inputs, const QString &model, const QString &notes = {})
{
    SizingRecord record;
    record.state = loadCase(inputs);
    record.model = slotOf(model);
    record.notes = notes;
    // QTimeZone(3600) is a fixed offset of one hour east of UTC, so the head's date line is the
    // same on every run; headNamesTheFileAndTheMoment reads it back as UTC+01:00.
    record.madeAt = QDateTime(QDate(2026, 3, 4), QTime(5, 6), QTimeZone(3600));
    return record;
}

bool suitableWith(const SizingRecord &record, const QString &input)
{
    // Works on a copy, so the record's own state is untouched. One input is replaced as text,
    // explainSelection rates the changed state, and the record's model is looked up in the new
    // rating.
    SelectionState state = record.state;
    const QStringList parts = input.split(QLatin1Char('='));
    storeText(state, *findInput(parts[0].toStdString()), parts[1].toStdString());
    return explainSelection(state).find(record.model)->suitable;
}

QString plain(const std::string &text)
{
    // simplified turns runs of blanks and line breaks into single spaces, as is done to the
    // pdftotext output, so a reason wrapped over two lines in the PDF still matches.
    return QString::fromStdString(text).simplified();
}

// One word from pdftotext's bounding-box output, with its box in points.
struct Word
{
    QString text;
    QRectF box;
};

// Every word of a PDF page with its box, in points from the page's top-left.
std::vector<Word> wordsOf(const QString &pdf, int page, QSizeF *pageSize)
{
    // With -bbox, pdftotext writes an HTML page holding the page size and one element per word
    // with xMin, yMin, xMax and yMax. -f and -l limit it to the one page, and '-' sends it to
    // standard output.
    const QString boxes =
        runPoppler(QStringLiteral("pdftotext"),
                   {"-bbox", "-f", QString::number(page), "-l", QString::number(page), pdf, "-"});
    // Only the first page element is matched; it is the one page asked for.
    const QRegularExpression size(QStringLiteral("<page width=\"([\\d.]+)\" height=\"([\\d.]+)\""));
    const QRegularExpressionMatch sized = size.match(boxes);
    *pageSize = QSizeF(sized.captured(1).toDouble(), sized.captured(2).toDouble());
    const QRegularExpression word(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" "
                       "xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">(.*)</word>"));
    std::vector<Word> words;
    // Captures 1 to 4 are the corners and capture 5 is the word's text as pdftotext wrote it
    // inside the element.
    for (auto it = word.globalMatch(boxes); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        words.push_back(
            {m.captured(5), QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                   QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))});
    }
    return words;
}

// The PDF's bytes without the moment it was made.
QByteArray withoutDate(QByteArray pdf)
{
    static const QRegularExpression date(QStringLiteral("/CreationDate \\(D:[0-9Z+'-]*\\)"));
    // Latin-1 maps each byte to one character and back unchanged, so only the date entry is
    // removed. Two PDFs made at different moments can then be compared byte for byte.
    return QString::fromLatin1(pdf).replace(date, QString()).toLatin1();
}

} // namespace

// The sizing record of one model: what it states, read back from the PDF and
// re-rated, and that it keeps to one page whatever it has to hold.
class TestSizingRecord : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void statesTheLoadCaseAndTheModel_data();
    void statesTheLoadCaseAndTheModel();
    void keepsToItsPageInThePdf_data();
    void keepsToItsPageInThePdf();
    void keepsToItsPageOnAnyCanvas_data();
    void keepsToItsPageOnAnyCanvas();
    void headNamesTheFileAndTheMoment();
    void reportStaysAsItWasAndComesFirst();
    void failedWriteKeepsTheFileThatStood();
    void authorLeavesEveryObjectWhereTheTableSays();
    void stoppedCalculationIsStatedInsteadOfTheModel();

private:
    // Writes the record to record.pdf in the test folder, with the report as an extra page when
    // one is given, and returns the path. Any failure ends the run with the writer's error.
    QString write(const SizingRecord &record, const PdfReportOptions &options,
                  const ReportInput *report = nullptr);

    // Replaced in init before each test function, so each test gets a new folder and new pictures,
    // and the previous folder goes away with the old object.
    std::unique_ptr<QTemporaryDir> m_folder;
    // Reset in init; tests change paper, orientation and resolution here, and those changes do not
    // carry over to the next test.
    PdfReportOptions m_options;
};

void TestSizingRecord::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    // Every picture the report may ask for is written to the folder;
    // failedWriteKeepsTheFileThatStood removes one of them to make a write fail.
    writePictures(m_folder->path(), allPictureNames());
    m_options = PdfReportOptions();
    m_options.pictureFolders = {m_folder->path()};
}

QString TestSizingRecord::write(const SizingRecord &record, const PdfReportOptions &options,
                                const ReportInput *report)
{
    // The same name on every call, so a second write within one test replaces the first file.
    const QString pdf = m_folder->filePath(QStringLiteral("record.pdf"));
    QString error;
    if (!writePdfRecord(record, report, options, pdf, &error))
        qFatal("record not written: %s", qPrintable(error));
    return pdf;
}

void TestSizingRecord::statesTheLoadCaseAndTheModel_data()
{
    QTest::addColumn<QStringList>("inputs");
    QTest::addColumn<QString>("model");

    // The rows mix unsuitable cases (thrust, static load, speed against cushioning) with one
    // suitable case that uses decimals, so both verdicts and the presence or absence of the Would
    // fit line are exercised.
    QTest::newRow("vertical lift short of thrust")
        << QStringList{"mass=25",    "stroke=600",        "speed=500",
                       "pressure=5", "mounting=vertical", "guided=yes"}
        << "TQ-A-25";
    QTest::newRow("static overload with a speed")
        << QStringList{"mass=200", "l1=100", "speed=300", "stroke=800"} << "TQ-A-25";
    QTest::newRow("light model without cushioning")
        << QStringList{"mass=5", "speed=300", "carriage=side"} << "TQ-F-25-N00";
    QTest::newRow("suitable, decimals, cushioned")
        << QStringList{"mass=12.5",    "fy=20",        "s2=35.25",        "stroke=1500",
                       "pressure=6.3", "speed=1234.5", "carriage=bottom", "cushioned=yes"}
        << "TQ-B-32";
    QTest::newRow("too fast for the cushioning")
        << QStringList{"mass=40", "speed=1500", "stroke=400"} << "TQ-C-32";
}

void TestSizingRecord::statesTheLoadCaseAndTheModel()
{
    QFETCH(QStringList, inputs);
    QFETCH(QString, model);
    const SizingRecord record = recordOf(inputs, model);
    const QString pdf = write(record, m_options);
    // -layout keeps each label and its value on one line. simplified then makes the whole page a
    // single line with single spaces, so the checks below can look for whole phrases.
    const QString text =
        runPoppler(QStringLiteral("pdftotext"), {"-layout", pdf, "-"}).simplified();

    QCOMPARE(pdfInfo(pdf, QStringLiteral("Title")), "Sizing record " + model);
    QCOMPARE(pdfInfo(pdf, QStringLiteral("Pages")), QStringLiteral("1"));
    QVERIFY2(!pdfInfo(pdf, QStringLiteral("Creator")).isEmpty(), "no creator");
    QCOMPARE(pdfInfo(pdf, QStringLiteral("Author")), QString::fromLatin1(kProgramName));
    // pdffonts prints yes/no columns for each font (embedded, subset, unicode); a ' yes ' anywhere
    // means at least one of these is set for some font.
    QVERIFY(runPoppler(QStringLiteral("pdffonts"), {pdf}).contains(QStringLiteral(" yes ")));

    // Every input with its value and unit, those not given as the program starts them.
    std::map<QString, QString> given = {{"pressure", "6"},
                                        {"mounting", "horizontal"},
                                        {"carriage", "top"},
                                        {"guided", "no"},
                                        {"cushioned", "no"}};
    // Given inputs override the start values. section splits at the first '=' only, so the key is
    // everything before it and the value everything after.
    for (const QString &input : inputs)
        given[input.section('=', 0, 0)] = input.section('=', 1);
    for (const LoadCaseInput &input : kLoadCaseInputs) {
        // Text inputs are skipped; only inputs of the other kinds are expected as key, value and
        // unit.
        if (input.kind == InputKind::Text)
            continue;
        const QString key = QString::fromUtf8(input.key.data(), qsizetype(input.key.size()));
        // An input neither given nor in the start table is expected to print as 0.
        const QString value = given.contains(key) ? given[key] : QStringLiteral("0");
        // trimmed drops the trailing space left when an input's unit is empty, so "key value " is
        // looked for as "key value".
        const QString line = (key + ' ' + value + ' ' +
                              QString::fromUtf8(input.unit.data(), qsizetype(input.unit.size())))
                                 .trimmed();
        QVERIFY2(text.contains(line), qPrintable(line + " missing in: " + text.left(1500)));
    }

    // The rating is done again on the record's state, so the printed verdict, reasons and reserves
    // are checked against what explainSelection says rather than against fixed strings.
    const SelectionBreakdown breakdown = explainSelection(record.state);
    const ModelBreakdown &rated = *breakdown.find(record.model);
    QVERIFY(text.contains("Chosen model: " + model));
    QVERIFY(text.contains(rated.suitable ? QStringLiteral("Verdict: suitable")
                                         : QStringLiteral("Verdict: unsuitable")));
    for (const Reason &reason : reasonsFor(rated))
        QVERIFY2(text.contains(plain(reason.text)), qPrintable(plain(reason.text)));
    QVERIFY(text.contains(plain(reservesText(reservesOf(rated)))));

    // What the record says would make the model fit holds when re-rated: it
    // fits there, and one step of the input's grid beyond it does not.
    QCOMPARE(text.contains(QStringLiteral("Would fit:")), !rated.suitable);
    // Speed is checked in steps of 100 mm/s: with "up to 700 mm/s" the model must be suitable at
    // 700 and unsuitable at 800. At 2000 or more, no value above is tried.
    const QRegularExpressionMatch speed =
        QRegularExpression(QStringLiteral("Would fit:[^.]*up to (\\d+) mm/s")).match(text);
    if (speed.hasMatch()) {
        const int mmS = speed.captured(1).toInt();
        QVERIFY(suitableWith(record, QStringLiteral("speed=%1").arg(mmS)));
        if (mmS < 2000)
            QVERIFY(!suitableWith(record, QStringLiteral("speed=%1").arg(mmS + 100)));
    }
    // Pressure is checked in steps of 0.1 bar: with "from 5.4 bar" the model must pass at 5.4 and
    // fail at 5.3. At 0.0 there is no lower value to try. The captured text is stored exactly as
    // printed.
    const QRegularExpressionMatch pressure =
        QRegularExpression(QStringLiteral("Would fit:[^.]*from (\\d+\\.\\d) bar")).match(text);
    if (pressure.hasMatch()) {
        const double bar = pressure.captured(1).toDouble();
        QVERIFY(suitableWith(record, "pressure=" + pressure.captured(1)));
        if (bar > 0)
            QVERIFY(!suitableWith(record, "pressure=" + QString::number(bar - 0.1, 'f', 1)));
    }

    // The first suitable model of each family, as the grids rate them.
    const QString firstSuitable =
        text.section(QStringLiteral("First suitable model of each family"), 1);
    // recommended is indexed by family number, from 1 to kFamilyCount. An empty entry means no
    // model of that family is suitable; the record must then say "none suitable", and the count
    // after the loop checks it says so once per such family.
    const SelectionBreakdown all = explainSelection(record.state);
    int noneSuitable = 0;
    for (int family = 1; family <= kFamilyCount; ++family) {
        const auto first = all.recommended[std::size_t(family)];
        if (!first) {
            ++noneSuitable;
            continue;
        }
        QVERIFY(all.find(*first)->suitable);
        const QString name = QString::fromStdString(all.find(*first)->designation);
        QVERIFY2(firstSuitable.contains(name), qPrintable(name));
    }
    QCOMPARE(firstSuitable.count(QStringLiteral("none suitable")), noneSuitable);
}

void TestSizingRecord::keepsToItsPageInThePdf_data()
{
    QTest::addColumn<QStringList>("inputs");
    QTest::addColumn<QString>("notes");
    QTest::addColumn<QString>("paper");
    QTest::addColumn<bool>("landscape");
    QTest::addColumn<int>("resolution");

    // A vertical, guided lift with ordinary numbers, so the turned A4 row tests long notes without
    // the widest values.
    const QStringList lift = {"mass=25",    "stroke=600",        "speed=500",
                              "pressure=5", "mounting=vertical", "guided=yes"};
    // Each row pairs a paper and orientation with a device resolution from 72 to 1200 dpi, so the
    // layout is checked far from a single device size.
    QTest::newRow("A4, largest numbers, full notes, 300 dpi")
        << kLargestNumbers << kFullNotes << "A4" << false << 300;
    QTest::newRow("Letter, largest numbers, long notes, 1200 dpi")
        << kLargestNumbers << kLongNotes << "Letter" << false << 1200;
    QTest::newRow("A4 turned, long notes, 72 dpi") << lift << kLongNotes << "A4" << true << 72;
    QTest::newRow("Letter turned, largest numbers, 600 dpi")
        << kLargestNumbers << kFullNotes << "Letter" << true << 600;
}

void TestSizingRecord::keepsToItsPageInThePdf()
{
    QFETCH(QStringList, inputs);
    QFETCH(QString, notes);
    QFETCH(QString, paper);
    QFETCH(bool, landscape);
    QFETCH(int, resolution);
    m_options.paper = paper;
    m_options.landscape = landscape;
    m_options.resolution = resolution;
    // The model is the same in every row, so only paper, notes and numbers change the layout.
    const QString pdf = write(recordOf(inputs, QStringLiteral("TQ-E-40/SZ"), notes), m_options);
    QCOMPARE(pdfInfo(pdf, QStringLiteral("Pages")), QStringLiteral("1"));

    QSizeF page;
    const std::vector<Word> words = wordsOf(pdf, 1, &page);
    // More than 200 words shows pdftotext read the whole page, so an empty or truncated word list
    // cannot pass the loop below.
    QVERIFY(words.size() > 200);
    const QRectF sheet(QPointF(0, 0), page);
    // Every pair of words is compared, so the cost grows with the square of the word count. Each
    // box must lie inside the sheet, measured in page points.
    for (std::size_t i = 0; i < words.size(); ++i) {
        QVERIFY2(sheet.contains(words[i].box), qPrintable(words[i].text + " leaves the page"));
        for (std::size_t j = i + 1; j < words.size(); ++j) {
            // Boxes may touch where a font's line is taller than its letters.
            const QRectF common = words[i].box.intersected(words[j].box);
            // Either side under half a point passes, so boxes that share an edge or only a thin
            // strip are not counted as overlapping.
            QVERIFY2(common.width() < 0.5 || common.height() < 0.5,
                     qPrintable(words[i].text + " overlaps " + words[j].text));
        }
    }
    // Wrapped, never cut: every word of the notes is there, the long one in pieces.
    QString notesDrawn;
    // The words after the "Notes:" label up to the first "Load" word are taken as the notes.
    // pdftotext gives words without spaces, so the notes' own spaces are removed before the
    // comparison, and the 120-letter word, broken over lines, joins back whole.
    auto word = std::find_if(words.begin(), words.end(),
                             [](const Word &w) { return w.text == QStringLiteral("Notes:"); });
    QVERIFY(word != words.end());
    for (++word; word != words.end() && word->text != QStringLiteral("Load"); ++word)
        notesDrawn += word->text;
    QCOMPARE(notesDrawn, QString(notes).remove(QLatin1Char(' ')));
}

void TestSizingRecord::keepsToItsPageOnAnyCanvas_data()
{
    QTest::addColumn<QSize>("page");
    QTest::addColumn<QString>("notes");

    // Printable areas in device pixels; the recording canvas measures a
    // character as wide as its font's size, twice as wide as real letters at
    // 72 dpi, so these pages are harder to fill than real ones.
    QTest::newRow("A4 at 72 dpi") << QSize(575, 822) << kLongNotes;
    QTest::newRow("Letter at 72 dpi") << QSize(592, 772) << kFullNotes;
    QTest::newRow("A4 turned at 72 dpi") << QSize(822, 575) << kLongNotes;
    // 9583 is about 16.7 times 575, so the same layout is also checked at a page many times larger
    // in pixels.
    QTest::newRow("A4 at 1200 dpi") << QSize(9583, 13699) << kLongNotes;
}

void TestSizingRecord::keepsToItsPageOnAnyCanvas()
{
    QFETCH(QSize, page);
    QFETCH(QString, notes);
    RecordingCanvas canvas;
    // drawSizingRecord gets only a canvas and the page size in device pixels. The recording canvas
    // keeps every operation, so positions can be checked without making a PDF.
    drawSizingRecord(canvas, page, recordOf(kLargestNumbers, QStringLiteral("TQ-A-25"), notes));

    const QRect sheet(QPoint(0, 0), page);
    std::vector<std::pair<QString, QRect>> texts;
    for (const CanvasOp &op : canvas.ops()) {
        switch (op.kind) {
        case CanvasOp::Kind::Text:
            // A text's box takes its point as the top-left corner, the measured width as its width
            // and the font size as its height.
            texts.emplace_back(op.text, QRect(op.point, QSize(op.width, op.fontSize)));
            QVERIFY2(sheet.contains(texts.back().second), qPrintable(op.text + " leaves the page"));
            // Text may be made smaller to fit, but never below a font size of 2.
            QVERIFY(op.fontSize >= 2);
            break;
        case CanvasOp::Kind::FillRect:
            QVERIFY(sheet.contains(op.rect));
            break;
        case CanvasOp::Kind::Polyline:
            QVERIFY(sheet.contains(op.points.boundingRect()));
            break;
        case CanvasOp::Kind::MoveTo:
        case CanvasOp::Kind::LineTo:
            QVERIFY2(
                sheet.contains(op.point),
                qPrintable(QStringLiteral("line to %1, %2").arg(op.point.x()).arg(op.point.y())));
            break;
        default:
            break;
        }
    }
    // These integer rectangles must not intersect at all; unlike the PDF check there is no
    // tolerance. Rectangles that only sit side by side do not intersect, because QRect's right and
    // bottom edges are inclusive.
    for (std::size_t i = 0; i < texts.size(); ++i)
        for (std::size_t j = i + 1; j < texts.size(); ++j)
            QVERIFY2(!texts[i].second.intersects(texts[j].second),
                     qPrintable(texts[i].first + " overlaps " + texts[j].first));
    // The lines of the notes stand between their label and the next heading.
    const auto label = std::find_if(texts.begin(), texts.end(), [](const auto &t) {
        return t.first == QStringLiteral("Notes:");
    });
    QVERIFY(label != texts.end());
    // The label and up to five texts after it are logged to help read a failure; nothing is
    // checked here.
    for (auto t = label; t != texts.end() && t - label < 6; ++t)
        qDebug() << t->first << t->second;
    QString notesDrawn;
    // Here each text is a whole wrapped line, and the lines end at the "Load case" heading. Spaces
    // dropped at line breaks are why both sides lose their spaces before the comparison.
    for (auto line = std::next(label); line != texts.end() && line->first != "Load case"; ++line)
        notesDrawn += line->first;
    QCOMPARE(notesDrawn.remove(QLatin1Char(' ')), QString(notes).remove(QLatin1Char(' ')));
}

void TestSizingRecord::headNamesTheFileAndTheMoment()
{
    // The record is written twice: first with no case file, then with one, to see how the head
    // names the file.
    SizingRecord record = recordOf({"mass=10"}, QStringLiteral("TQ-A-25"), "north hall");
    const QString untitled =
        runPoppler(QStringLiteral("pdftotext"), {"-layout", write(record, m_options), "-"})
            .simplified();
    // The fixed moment from recordOf, printed with its offset.
    QVERIFY2(untitled.contains(QStringLiteral("Date: 2026-03-04 05:06 UTC+01:00")),
             qPrintable(untitled.left(300)));
    QVERIFY(untitled.contains(QStringLiteral("Load case file: untitled")));
    QVERIFY(untitled.contains(QStringLiteral("Notes: north hall")));
    // The build it came from, so a record read later says whose rules rated it.
    const QString program =
        QStringLiteral("Program: %1 (korvix %2)")
            .arg(QString::fromLatin1(kProgramName),
                 QString::fromLatin1(programVersion().data(), qsizetype(programVersion().size())));
    QVERIFY2(untitled.contains(program), qPrintable(untitled.left(300)));

    // The head must show only the file name, without its folder, and the space in the name must
    // survive.
    record.caseFile = QStringLiteral("/home/engineer/jobs/lift 4.korvix");
    const QString named =
        runPoppler(QStringLiteral("pdftotext"), {"-layout", write(record, m_options), "-"})
            .simplified();
    QVERIFY2(named.contains(QStringLiteral("Load case file: lift 4.korvix")),
             qPrintable(named.left(300)));
}

void TestSizingRecord::reportStaysAsItWasAndComesFirst()
{
    ReportInput input;
    Initialisierung(input.state);
    // The report input starts from the same start values, and its inputs are set as text; the mass
    // keeps its trailing zero as typed.
    input.text(inputIndex("mass")) = QStringLiteral("12.50");
    input.text(inputIndex("notes")) = QStringLiteral("north hall");
    const QString alone = m_folder->filePath(QStringLiteral("report.pdf"));
    QString error;
    // writePdfReport makes the report on its own; its bytes are then compared with a page drawn by
    // hand in the block below.
    QVERIFY2(writePdfReport(input, m_options, alone, &error), qPrintable(error));

    // The report as it has always been made: the page drawn on a PDF writer
    // of its own, with the job's title and the command's name.
    QByteArray bytes;
    {
        // The inner block destroys the canvas and the painter before the writer, which ends the
        // page and finishes the PDF into the buffer before the bytes are read.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(m_options.resolution);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageOrientation(QPageLayout::Portrait);
        writer.setTitle(QString::fromLatin1(kReportJobTitle));
        writer.setCreator(QStringLiteral("korvix-select"));
        QPainter painter(&writer);
        QPainterCanvas canvas(painter);
        // The page is drawn in the writer's printable area, in device pixels at the option's
        // resolution, with pictures loaded from the test folder.
        drawReport(canvas, writer.pageLayout().paintRectPixels(writer.resolution()).size(), input,
                   loadReportPictures({m_folder->path()}));
    }
    QFile written(alone);
    QVERIFY(written.open(QIODevice::ReadOnly));
    // The two files were made at different moments, so their creation dates are stripped before
    // the byte comparison.
    QCOMPARE(withoutDate(written.readAll()), withoutDate(bytes));

    // With a record, the report is its first page, word for word where it stood.
    const SizingRecord record = recordOf({"mass=12.50"}, QStringLiteral("TQ-A-25"));
    // Passing the report input makes writePdfRecord put the report page before the record page.
    const QString both = write(record, m_options, &input);
    QCOMPARE(pdfInfo(both, QStringLiteral("Pages")), QStringLiteral("2"));
    QCOMPARE(pdfInfo(both, QStringLiteral("Title")), QStringLiteral("Sizing record TQ-A-25"));
    QSizeF page;
    const std::vector<Word> reportWords = wordsOf(alone, 1, &page);
    // The same count, the same texts and the same boxes mean the first page's words are placed
    // exactly as in the report alone. page is overwritten by each call and is not used afterwards.
    const std::vector<Word> firstPage = wordsOf(both, 1, &page);
    QCOMPARE(firstPage.size(), reportWords.size());
    for (std::size_t i = 0; i < reportWords.size(); ++i) {
        QCOMPARE(firstPage[i].text, reportWords[i].text);
        QCOMPARE(firstPage[i].box, reportWords[i].box);
    }
    // Page 2, read on its own, begins with the record's title line.
    QVERIFY(runPoppler(QStringLiteral("pdftotext"), {"-f", "2", both, "-"})
                .startsWith(QStringLiteral("Sizing record TQ-A-25")));
}

void TestSizingRecord::failedWriteKeepsTheFileThatStood()
{
    // A file of known content stands at the path before either failing write.
    const QString pdf = m_folder->filePath(QStringLiteral("record.pdf"));
    QFile old(pdf);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("the record before");
    old.close();
    const SizingRecord record = recordOf({"mass=10"}, QStringLiteral("TQ-A-25"));

    QString error;
    // /dev/full opens, but every write to it fails with no space left on the device, so the error
    // carries that system message after the quoted path.
    QVERIFY(!writePdfRecord(record, nullptr, m_options, QStringLiteral("/dev/full"), &error));
    QCOMPARE(error, QStringLiteral("Cannot write \"/dev/full\": No space left on device"));

    // A report page needs its pictures; without one nothing is written.
    QVERIFY(QFile::remove(m_folder->filePath(QStringLiteral("force.bmp"))));
    ReportInput input;
    Initialisierung(input.state);
    // This write targets the real path. It must fail on the missing picture and name it, and the
    // old file's bytes must still be there afterwards.
    QVERIFY(!writePdfRecord(record, &input, m_options, pdf, &error));
    QVERIFY2(error.contains(QStringLiteral("force.bmp")), qPrintable(error));
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("the record before"));
}

void TestSizingRecord::authorLeavesEveryObjectWhereTheTableSays()
{
    QFile file(write(recordOf({"mass=10"}, QStringLiteral("TQ-A-25")), m_options));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray pdf = file.readAll();
    // The number after startxref, near the end of the file, is the byte offset of the
    // cross-reference table.
    const QRegularExpressionMatch start =
        QRegularExpression(QStringLiteral("startxref\\s*(\\d+)")).match(QString::fromLatin1(pdf));
    const qsizetype xref = start.captured(1).toLongLong();
    // The table must start with a subsection that begins at object 0.
    QVERIFY(pdf.mid(xref).startsWith("xref\n0 "));
    // entries is the first byte after the subsection header, and the count sits between "xref\n0 "
    // (7 bytes) and that header's newline. With "xref\n0 12\n" at offset 1000, the newline is at
    // 1009, entries is 1010, and mid(1007, 2) gives 12.
    const qsizetype entries = pdf.indexOf('\n', xref + 5) + 1;
    const int count = pdf.mid(xref + 7, entries - xref - 8).trimmed().toInt();
    QVERIFY(count > 5);
    // The PDF format makes each entry 20 bytes long, starting with a 10-digit offset. Entry 0
    // heads the free list, so objects start at 1, and each offset must land on "i 0 obj".
    for (int i = 1; i < count; ++i) {
        const qsizetype offset = pdf.mid(entries + qsizetype(i) * 20, 10).toLongLong();
        QVERIFY2(pdf.mid(offset).startsWith(QByteArray::number(i) + " 0 obj"),
                 qPrintable(QStringLiteral("object %1").arg(i)));
    }
}

void TestSizingRecord::stoppedCalculationIsStatedInsteadOfTheModel()
{
    RecordingCanvas canvas;
    // Inputs of 1e30 are far beyond what the entry fields take. The record is expected to say the
    // calculation stopped instead of showing the model and its breakdown.
    drawSizingRecord(canvas, QSize(4792, 6851),
                     recordOf({"s3=1e30", "fy=1e30"}, QStringLiteral("TQ-A-25")));
    QStringList texts;
    for (const CanvasOp &op : canvas.ops())
        if (op.kind == CanvasOp::Kind::Text)
            texts << op.text;
    const QString all = texts.join(' ');
    QVERIFY2(all.contains(QStringLiteral("The calculation stopped: ")), qPrintable(all));
    // The value may be drawn together with its key and unit, or as a text of its own, so either
    // form is accepted.
    QVERIFY(all.contains(QStringLiteral("fy 1e+30 N")) || texts.contains(QStringLiteral("1e+30")));
    QVERIFY(!all.contains(QStringLiteral("Breakdown")));
}

QTEST_MAIN(TestSizingRecord)
#include "tst_sizingrecord.moc"
