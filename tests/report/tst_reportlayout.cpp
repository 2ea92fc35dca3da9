/*
 * Checks drawReport by drawing onto a RecordingCanvas and reading back the recorded operations:
 * texts with their device points, widths and font sizes, pictures with target rectangles, and
 * MoveTo/LineTo pairs. Each test starts from freshInput, changes a few fields or state values,
 * records on one of three page sizes and compares positions. On kUnitPage device pixels equal
 * layout units, so expectations read as the layout's own coordinates; on kExamplePage every unit
 * is scaled and rounded, which the worked-example tests trace to the pixel. The helpers match
 * texts by exact string, so labels must be written with their embedded spaces.
 */
#include "catalogue.h"
#include "recordingcanvas.h"
#include "reportlayout.h"

#include <QTest>

#include <algorithm>
#include <utility>

using namespace korvix;

namespace {

// A page as many layout units wide and high as the grid has: device pixels
// equal layout units, so positions can be read straight off the layout.
const QSize kUnitPage(2872, 3983);
// The page of the worked example: ux 1.671309, uy 1.657042, row pitch 83.
const QSize kExamplePage(4800, 6600);

// Each picture of its own size, so each shows where it went.
ReportPictures fakePictures()
{
    // ReportPictures is indexed like an array; picture i gets width i + 1, which later tests read
    // back through imageSize.width() to tell which picture landed in which rectangle.
    ReportPictures pictures;
    for (std::size_t i = 0; i < pictures.size(); ++i)
        pictures[i] = QImage(int(i) + 1, 1, QImage::Format_RGB32);
    return pictures;
}

// Every test builds its input here so that Initialisierung has set up the state before any field
// is changed; tests then write field texts or state members on the returned copy.
ReportInput freshInput()
{
    ReportInput input;
    Initialisierung(input.state);
    return input;
}

// The operations come back in drawing order, which the order checks rely on; the fake pictures
// mean no picture files are read.
std::vector<CanvasOp> record(QSize page, const ReportInput &input)
{
    RecordingCanvas canvas;
    drawReport(canvas, page, input, fakePictures());
    return canvas.ops();
}

std::vector<CanvasOp> opsOfKind(const std::vector<CanvasOp> &ops, CanvasOp::Kind kind)
{
    std::vector<CanvasOp> found;
    std::copy_if(ops.begin(), ops.end(), std::back_inserter(found),
                 [kind](const CanvasOp &op) { return op.kind == kind; });
    return found;
}

// The texts drawn with that text, in drawing order.
std::vector<CanvasOp> textOps(const std::vector<CanvasOp> &ops, const QString &text)
{
    std::vector<CanvasOp> found;
    std::copy_if(ops.begin(), ops.end(), std::back_inserter(found), [&](const CanvasOp &op) {
        return op.kind == CanvasOp::Kind::Text && op.text == text;
    });
    return found;
}

// The one text op with that text; fails the test when there is not exactly one.
CanvasOp onlyText(const std::vector<CanvasOp> &ops, const QString &text)
{
    // qFatal ends the whole test run, not only the current test, so a missing or doubled text
    // stops everything at this point.
    const std::vector<CanvasOp> found = textOps(ops, text);
    if (found.size() != 1)
        qFatal("expected one text \"%s\", found %d", qPrintable(text), int(found.size()));
    return found.front();
}

// When the text is absent this yields ops.size(), one past the last index, so an absent text sorts
// after every present one in an order check.
std::ptrdiff_t indexOfText(const std::vector<CanvasOp> &ops, const QString &text)
{
    return std::find_if(ops.begin(), ops.end(),
                        [&](const CanvasOp &op) {
                            return op.kind == CanvasOp::Kind::Text && op.text == text;
                        }) -
           ops.begin();
}

// The text drawn at that device point.
QString textAt(const std::vector<CanvasOp> &ops, QPoint point)
{
    // Returns the first text op at exactly that point; the "<nothing>" marker lets a test expect
    // that no text was drawn there, as the unknown-positions row of fixedWords does.
    for (const CanvasOp &op : ops)
        if (op.kind == CanvasOp::Kind::Text && op.point == point)
            return op.text;
    return QStringLiteral("<nothing>");
}

// Finds the field by name in the input table and returns a pointer into the input's own text
// storage, so assigning through it changes what the report prints; an unknown name aborts the run.
QString *fieldText(ReportInput &input, const QString &name)
{
    const LoadCaseInput *found = findInput(name.toStdString());
    if (!found)
        qFatal("no field %s", qPrintable(name));
    return &input.text(indexOf(*found));
}

// family and slot index the built-in catalogue directly, with no range check here.
QString designation(int family, int slot)
{
    return QString::fromStdString(builtInCatalogue()[family][slot].Designation);
}

} // namespace

class TestReportLayout : public QObject
{
    Q_OBJECT

private slots:
    void workedExample();
    void landscapeStretchesUnevenly();
    void halvesRoundToEven();
    void picturesFirstThenOneFontName();
    void fontSizeSetOnlyWhenItChanges();
    void valuesPrintedAsTyped_data();
    void valuesPrintedAsTyped();
    void emptyFieldPrintsNothingBesideItsLabel();
    void fixedWords_data();
    void fixedWords();
    void resultRowsAtTheirPitch_data();
    void resultRowsAtTheirPitch();
    void printedSuitabilityRules_data();
    void printedSuitabilityRules();
    void rulesOfTheResultSection();
};

// On kExamplePage a unit is 1.671309 pixels across and 1.657042 down. The word mark's 1031 by 187
// units become 1723 by 310 pixels, so its left edge lands at 4800 - 1723 = 3077; the quality
// mark's 186 by 151 become 311 by 250, so its top is 6600 - 250 = 6350. The mass value,
// right-aligned at 1450 units, ends at 1450 * 1.671309 = 2423.4, rounded to 2423.
void TestReportLayout::workedExample()
{
    ReportInput input = freshInput();
    input.text(inputIndex("mass")) = QStringLiteral("12.50");
    const std::vector<CanvasOp> ops = record(kExamplePage, input);

    const CanvasOp title = onlyText(ops, QStringLiteral("Selection of a KORVIX Cylinder"));
    QCOMPARE(title.point, QPoint(334, 149));
    QCOMPARE(title.fontSize, 20);

    const std::vector<CanvasOp> pictures = opsOfKind(ops, CanvasOp::Kind::Picture);
    QCOMPARE(pictures.size(), std::size_t(5));
    QCOMPARE(pictures[0].imageSize.width(), 1); // logo88.bmp
    // The two-point QRect constructor includes its bottom-right corner, hence the one pixel taken
    // off the page's far corner.
    QCOMPARE(pictures[0].rect, QRect(QPoint(3077, 0), QPoint(4800, 310) - QPoint(1, 1)));
    QCOMPARE(pictures[1].imageSize.width(), 2); // isologo1.bmp
    QCOMPARE(pictures[1].rect, QRect(QPoint(0, 6350), QPoint(311, 6600) - QPoint(1, 1)));

    const CanvasOp mass = onlyText(ops, QStringLiteral("12.50"));
    QCOMPARE(mass.point.x() + mass.width, 2423);
    QCOMPARE(mass.fontSize, 9);
}

// 6600 by 4800 gives 2.298050 pixels per unit across but 1.205122 down. The word mark's 1031 units
// wide become 2369 pixels, leaving its left at 4231, and its 187 high become 225; the quality
// mark's 186 by 151 become 427 by 182, so its top is 4800 - 182 = 4618.
void TestReportLayout::landscapeStretchesUnevenly()
{
    const std::vector<CanvasOp> ops = record(QSize(6600, 4800), freshInput());

    const CanvasOp title = onlyText(ops, QStringLiteral("Selection of a KORVIX Cylinder"));
    QCOMPARE(title.point, QPoint(460, 108));
    QCOMPARE(title.fontSize, 20);
    const std::vector<CanvasOp> pictures = opsOfKind(ops, CanvasOp::Kind::Picture);
    QCOMPARE(pictures[0].rect, QRect(4231, 0, 6600 - 4231, 225));
    QCOMPARE(pictures[1].rect, QRect(0, 4618, 427, 4800 - 4618));
}

void TestReportLayout::halvesRoundToEven()
{
    // Half a pixel per unit across: 685 and 805 units fall on 342.5 and
    // 402.5 (down to even), 1135 on 567.5 (up to even), and the word mark's
    // left edge on 1436 - 515.5 = 920.5.
    const std::vector<CanvasOp> ops = record(QSize(1436, 3983), freshInput());

    // The first MoveTo starts the rule under the units; the next three start the left column rules
    // at 685, 805 and 1135 units.
    const std::vector<CanvasOp> moves = opsOfKind(ops, CanvasOp::Kind::MoveTo);
    QCOMPARE(moves[1].point, QPoint(342, 1890));
    QCOMPARE(moves[2].point, QPoint(402, 1890));
    QCOMPARE(moves[3].point, QPoint(568, 1890));
    QCOMPARE(opsOfKind(ops, CanvasOp::Kind::Picture)[0].rect.left(), 920);
}

// The five pictures must be drawn before anything else, and the font name must be set exactly
// once, right after them.
void TestReportLayout::picturesFirstThenOneFontName()
{
    const std::vector<CanvasOp> ops = record(kUnitPage, freshInput());

    const auto firstNonPicture = std::find_if(ops.begin(), ops.end(), [](const CanvasOp &op) {
        return op.kind != CanvasOp::Kind::Picture;
    });
    QCOMPARE(firstNonPicture - ops.begin(), 5);
    QCOMPARE(int(firstNonPicture->kind), int(CanvasOp::Kind::FontName));
    QCOMPARE(firstNonPicture->text, QStringLiteral("Arial"));
    QCOMPARE(opsOfKind(ops, CanvasOp::Kind::FontName).size(), std::size_t(1));

    // The page is its own unit grid here, so the rectangles read as layout units.
    const QList<QRect> expected = {
        {2872 - 1031, 0, 1031, 187},        // word mark, top right
        {0, 3983 - 151, 186, 151},          // quality mark, bottom left
        {2872 - 1105, 3983 - 88, 1105, 88}, // footer band, bottom right
        {470, 500, 600, 240},               // mass sketch
        {470, 760, 800, 600},               // forces sketch
    };
    const std::vector<CanvasOp> pictures = opsOfKind(ops, CanvasOp::Kind::Picture);
    // Widths 1 to 5 from fakePictures confirm the pictures are drawn in array order as well as
    // placed.
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        QCOMPARE(pictures[i].rect, expected[qsizetype(i)]);
        QCOMPARE(pictures[i].imageSize.width(), int(i) + 1);
    }
}

void TestReportLayout::fontSizeSetOnlyWhenItChanges()
{
    const std::vector<CanvasOp> ops = record(kUnitPage, freshInput());

    // Starting from 0 lets the first size set pass as long as it is not zero; each later one must
    // differ from the one just before it, so a redundant FontSize op fails with its size in the
    // message.
    int before = 0;
    for (const CanvasOp &op : opsOfKind(ops, CanvasOp::Kind::FontSize)) {
        QVERIFY2(op.fontSize != before, qPrintable(QString::number(op.fontSize) + " set again"));
        before = op.fontSize;
    }
    const std::pair<QString, int> sizes[] = {
        {QStringLiteral("Selection of a KORVIX Cylinder"), 20},
        {QStringLiteral("Notes:"), 12},
        {QStringLiteral("INPUT DATA"), 20},
        {QStringLiteral("Mass:"), 16},
        {QStringLiteral("m:           kg"), 9},
        {QStringLiteral("Position of Carriage:"), 16},
        {QStringLiteral("RESULTS"), 20},
        {QStringLiteral("Cylinders can generally be with or without a magnet"), 9},
    };
    // Each of these texts must appear exactly once, since onlyText aborts otherwise.
    for (const auto &[text, size] : sizes)
        QVERIFY2(onlyText(ops, text).fontSize == size, qPrintable(text));
}

// rightEdge is point.x plus measured width, so values are checked as right-aligned at that edge in
// units of kUnitPage; labelY is where the field's label must appear at least once.
void TestReportLayout::valuesPrintedAsTyped_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("rightEdge");
    QTest::addColumn<int>("y");
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("labelY");

    // A label at 16 points stands right before the stroke and the speed
    // values: measuring them before switching to 9 points shifts them.
    QTest::newRow("trailing zero kept") << "mass"
                                        << "12.50" << 1450 << 500 << "m:           kg" << 500;
    QTest::newRow("l1 on its label's line") << "l1"
                                            << "3" << 1710 << 500 << "l1:             mm" << 500;
    // The value is placed 5 units lower than its label, unlike l1, whose value shares its label's
    // line.
    QTest::newRow("l3 five units below its label")
        << "l3"
        << "-7.5" << 1710 << 605 << "l3:             mm" << 600;
    QTest::newRow("exponent not converted") << "fz"
                                            << "1e3" << 1450 << 960 << "Fz:         N" << 960;
    QTest::newRow("leading blanks kept") << "s6"
                                         << "  40" << 1710 << 1010 << "s6:            mm" << 1010;
    QTest::newRow("stroke measured at 9 points") << "stroke"
                                                 << "1500" << 680 << 1455 << "mm" << 1455;
    QTest::newRow("speed in mm/s as typed") << "speed"
                                            << "250" << 680 << 1545 << "mm/s" << 1545;
}

void TestReportLayout::valuesPrintedAsTyped()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(int, rightEdge);
    QFETCH(int, y);
    QFETCH(QString, label);
    QFETCH(int, labelY);

    ReportInput input = freshInput();
    *fieldText(input, field) = text;
    const std::vector<CanvasOp> ops = record(kUnitPage, input);

    const CanvasOp value = onlyText(ops, text);
    QCOMPARE(value.fontSize, 9);
    QCOMPARE(value.point.x() + value.width, rightEdge);
    QCOMPARE(value.point.y(), y);
    // Labels such as "mm" and "mm/s" can appear more than once, so any occurrence on labelY is
    // accepted instead of requiring a single one.
    const std::vector<CanvasOp> labels = textOps(ops, label);
    QVERIFY2(
        std::ranges::any_of(labels, [&](const CanvasOp &op) { return op.point.y() == labelY; }),
        qPrintable(label));
}

// The mass field stays as freshInput left it; only the notes are filled, and they land at (550,
// 200).
void TestReportLayout::emptyFieldPrintsNothingBesideItsLabel()
{
    ReportInput input = freshInput();
    input.text(inputIndex("notes")) = QStringLiteral("line 4, north hall");
    const std::vector<CanvasOp> ops = record(kUnitPage, input);

    QCOMPARE(onlyText(ops, input.text(inputIndex("notes"))).point, QPoint(550, 200));
    // Nothing but the label and the value (an empty one) on the mass line
    // between the label's start and the value's right edge.
    for (const CanvasOp &op : ops) {
        // Any text op on the mass line whose x lies from 1280 up to the value's right edge at 1450
        // must be the label or an empty string, so nothing stray is drawn in place of the missing
        // value.
        if (op.kind == CanvasOp::Kind::Text && op.point.y() == 500 && op.point.x() >= 1280 &&
            op.point.x() < 1450)
            QVERIFY2(op.text == QStringLiteral("m:           kg") || op.text.isEmpty(),
                     qPrintable(op.text));
    }
}

// mounting and carriage are cast straight to the enum types, so 0 reaches the layout as a value
// outside the positions the other rows use.
void TestReportLayout::fixedWords_data()
{
    QTest::addColumn<int>("mounting");
    QTest::addColumn<int>("carriage");
    QTest::addColumn<bool>("guided");
    QTest::addColumn<bool>("cushioned");
    QTest::addColumn<QString>("mountingWord");
    QTest::addColumn<QString>("carriageWord");
    QTest::addColumn<QString>("guidance");
    QTest::addColumn<QString>("cushioning");

    QTest::newRow("defaults") << 1 << 1 << false << false << "horizontal"
                              << "Top"
                              << "Mass is NOT external guided"
                              << "Mass is NOT external cushioned";
    QTest::newRow("side prints Lateral, not the radio caption")
        << 1 << 2 << true << false << "horizontal"
        << "Lateral"
        << "Mass IS external guided"
        << "Mass is NOT external cushioned";
    QTest::newRow("vertical still prints the carriage") << 2 << 3 << false << true << "vertical"
                                                        << "Bottom"
                                                        << "Mass is NOT external guided"
                                                        << "Mass IS external cushioned";
    // With both positions 0 the mounting word is still "vertical", while no carriage word is drawn
    // at all.
    QTest::newRow("unknown positions") << 0 << 0 << true << true << "vertical"
                                       << "<nothing>"
                                       << "Mass IS external guided"
                                       << "Mass IS external cushioned";
}

void TestReportLayout::fixedWords()
{
    QFETCH(int, mounting);
    QFETCH(int, carriage);
    QFETCH(bool, guided);
    QFETCH(bool, cushioned);
    QFETCH(QString, mountingWord);
    QFETCH(QString, carriageWord);
    QFETCH(QString, guidance);
    QFETCH(QString, cushioning);

    ReportInput input = freshInput();
    input.state.MountingPosition = static_cast<MountingPosition>(mounting);
    input.state.CarriagePosition = static_cast<CarriagePosition>(carriage);
    input.state.MassGuidedExternally = guided;
    input.state.MassCushionedExternally = cushioned;
    const std::vector<CanvasOp> ops = record(kUnitPage, input);

    // These four points on kUnitPage are where the mounting word, carriage word, guidance sentence
    // and cushioning sentence begin.
    QCOMPARE(textAt(ops, {1830, 1455}), mountingWord);
    QCOMPARE(textAt(ops, {1830, 1545}), carriageWord);
    QCOMPARE(textAt(ops, {1910, 500}), guidance);
    QCOMPARE(textAt(ops, {1910, 550}), cushioning);
}

void TestReportLayout::resultRowsAtTheirPitch_data()
{
    QTest::addColumn<int>("family");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("firstRowY");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("previousFamily"); // drawn right before; 0 for the first

    // Worked-example page: pitch 83, bases 1940 -> 3215, 2540 -> 4209, 2990 -> 4955.
    QTest::newRow("internal guiding, left") << 2 << 334 << 3381 << 8 << 0;
    QTest::newRow("external guiding, right") << 3 << 2507 << 3381 << 8 << 2;
    QTest::newRow("roller guiding, slots 3 to 7") << 4 << 334 << 4375 << 5 << 3;
    QTest::newRow("heavy duty, right") << 5 << 2507 << 4375 << 5 << 4;
    QTest::newRow("lite, slots 3 to 8") << 1 << 334 << 5121 << 6 << 5;
    QTest::newRow("heavy duty precision, last") << 6 << 2507 << 5121 << 4 << 1;
}

// Each row compares text at an exact device point on kExamplePage. Every table's first row is two
// pitches below its rounded base: 1940 units give 3215, and 3215 + 2 * 83 = 3381; likewise 4209 +
// 166 = 4375 and 4955 + 166 = 5121.
void TestReportLayout::resultRowsAtTheirPitch()
{
    QFETCH(int, family);
    QFETCH(int, x);
    QFETCH(int, firstRowY);
    QFETCH(int, rows);
    QFETCH(int, previousFamily);

    const ReportInput input = freshInput();
    const std::vector<CanvasOp> ops = record(kExamplePage, input);

    // occupiedSlots gives an inclusive range, so the row count is last - first + 1, and the tables
    // cover only those slots of each family.
    const SlotRange occupied = occupiedSlots(family);
    QCOMPARE(occupied.last - occupied.first + 1, rows);
    for (int n = 0; n < rows; ++n) {
        const int slot = occupied.first + n;
        // Stepped from the rounded base; rounding each row on its own
        // would put the eighth row of the first table at 3960, not 3962.
        const int y = firstRowY + n * 83;
        const QString name = designation(family, slot);
        QVERIFY2(textAt(ops, {x, y}) == name, qPrintable(QStringLiteral("slot %1").arg(slot)));
        // Before any input every model prints its speed ceiling, no sag and no load.
        const int vmaxX = x == 334 ? 1153 : 3326;
        // 1153 and 3326 are the first value column, 690 units on the left side and 1990 on the
        // right, scaled by 1.671309 and rounded from 1153.2 and 3325.9.
        QCOMPARE(textAt(ops, {vmaxX, y}), QStringLiteral(" 2.0"));
    }

    // Tables follow each other in the order 2, 3, 4, 5, 1, 6.
    if (previousFamily != 0) {
        // Only the last designation of the previous table and the first of this one are compared;
        // indexOfText finds the first drawing of each name.
        const auto lastOfPrevious =
            indexOfText(ops, designation(previousFamily, occupiedSlots(previousFamily).last));
        QVERIFY(lastOfPrevious < indexOfText(ops, designation(family, occupied.first)));
    }
}

// Each row puts one model exactly on a boundary of its rule, a load factor of exactly 1.0 or a
// speed equal to its maximum; cells hold what the three columns beside the model then print.
void TestReportLayout::printedSuitabilityRules_data()
{
    QTest::addColumn<int>("family");
    QTest::addColumn<double>("loadFactor");
    QTest::addColumn<double>("maxSpeed");
    QTest::addColumn<double>("speed");
    QTest::addColumn<QStringList>("cells");

    const QStringList dashes = {"----", "----", "----"};
    // The screen grids would show these models as suitable.
    QTest::newRow("load factor exactly 1.0") << 2 << 1.0 << 2.0 << 0.5 << dashes;
    QTest::newRow("speed equal to the maximum, lite") << 1 << 0.5 << 1.2 << 1.2 << dashes;
    QTest::newRow("speed equal to the maximum, precision") << 6 << 0.5 << 1.2 << 1.2 << dashes;
    // For the roller family the same boundary speed still prints values, so equality with the
    // maximum is handled differently per family.
    QTest::newRow("speed equal to the maximum, roller")
        << 4 << 0.5 << 1.2 << 1.2 << QStringList{" 1.2", " 0.0", " 50"};
}

void TestReportLayout::printedSuitabilityRules()
{
    QFETCH(int, family);
    QFETCH(double, loadFactor);
    QFETCH(double, maxSpeed);
    QFETCH(double, speed);
    QFETCH(QStringList, cells);

    ReportInput input = freshInput();
    const int slot = occupiedSlots(family).first;
    // Only the first occupied slot of the family is changed; Speed is a single value shared by all
    // models.
    input.state.LoadFactor[family][slot] = loadFactor;
    input.state.MaxSpeed[family][slot] = maxSpeed;
    input.state.Speed = speed;
    const std::vector<CanvasOp> ops = record(kUnitPage, input);

    // The designation is printed whatever the rule says; the cells share its line.
    const CanvasOp model = onlyText(ops, designation(family, slot));
    // A designation at x 200 is on the left side, whose cells are at 690, 810 and 1140; otherwise
    // the right side's 1990, 2115 and 2420 are read.
    const QList<int> columns =
        model.point.x() == 200 ? QList<int>{690, 810, 1140} : QList<int>{1990, 2115, 2420};
    QStringList printed;
    for (int x : columns)
        printed << textAt(ops, {x, model.point.y()});
    QCOMPARE(printed, cells);
}

void TestReportLayout::rulesOfTheResultSection()
{
    // Pairs each MoveTo with the op right after it; a MoveTo followed by anything but LineTo makes
    // the whole list empty so the comparison fails, and a MoveTo as the very last op is ignored.
    const auto segments = [](const std::vector<CanvasOp> &ops) {
        QList<QLine> lines;
        for (std::size_t i = 0; i + 1 < ops.size(); ++i) {
            if (ops[i].kind == CanvasOp::Kind::MoveTo) {
                if (ops[i + 1].kind != CanvasOp::Kind::LineTo)
                    return QList<QLine>();
                lines << QLine(ops[i].point, ops[i + 1].point);
            }
        }
        return lines;
    };

    // The unit-page rules in drawing order; the vertical rule at 1985 units is split around a gap
    // from 2940 to 2990.
    const QList<QLine> expected = {
        {200, 1990, 2700, 1990},                            // under the units
        {685, 1890, 685, 3390},   {805, 1890, 805, 3390},   // left columns
        {1135, 1890, 1135, 3390}, {1490, 1890, 1490, 3390}, // between the sides
        {1985, 1890, 1985, 2940}, {1985, 2990, 1985, 3390}, // gap beside the last heading
        {2110, 1890, 2110, 3390}, {2415, 1890, 2415, 3390},
        {200, 2590, 2700, 2590}, // under the roller and heavy duty headings
        {200, 3040, 2700, 3040}, // under the lite and precision headings
    };
    QCOMPARE(segments(record(kUnitPage, freshInput())), expected);

    // The two lower rules are a pitch below their rounded base, like the rows:
    // 4955 + 83 on the worked-example page, where rounding 3040 units gives 5037.
    const QList<QLine> example = segments(record(kExamplePage, freshInput()));
    // The example page must draw the same number of rules, so scaling neither adds nor drops one.
    QCOMPARE(example.size(), expected.size());
    QCOMPARE(example.back().y1(), 5038);
    QCOMPARE(example.back().y2(), 5038);
}

QTEST_APPLESS_MAIN(TestReportLayout)
#include "tst_reportlayout.moc"
