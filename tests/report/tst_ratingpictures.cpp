// The pictures of a model's rating as they are painted: bar lengths read back
// from the rendered image against the percentages they stand for.
#include "model/loadcasefixture.h"
#include "qpaintercanvas.h"
#include "ratingpictures.h"
#include "recordingcanvas.h"

#include <QImage>
#include <QPainter>
#include <QTest>

using namespace korvix;

namespace {

// Paints into a white image with a black pen through QPainterCanvas. draw gets the image's
// rectangle moved in by 4 pixels at the top-left and by 5 at the bottom-right.
QImage painted(QSize size, const std::function<void(ReportCanvas &, const QRect &)> &draw)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(Qt::black);
    QPainterCanvas canvas(painter);
    draw(canvas, image.rect().adjusted(4, 4, -5, -5));
    return image;
}

// A bar found in the image: its first and last coloured columns, and whether the rightmost
// coloured pixel in its top row was the error colour.
struct PaintedBar
{
    int left;
    int right;
    bool error;
};

// Each run of rows that holds bar colour is one bar, from its leftmost to its
// rightmost coloured pixel.
std::vector<PaintedBar> barsIn(const QImage &image)
{
    std::vector<PaintedBar> bars;
    // Records whether the row above held bar colour, so consecutive coloured rows join into one
    // bar and any plain row in between starts a new one.
    bool inBar = false;
    for (int y = 0; y < image.height(); ++y) {
        int left = -1;
        int right = -1;
        bool error = false;
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            // Only exact matches with the two colours count. Every other shade, including black
            // lines and text, is skipped.
            const bool plain = pixel == kBarColour.rgb();
            const bool over = pixel == kErrorColour.rgb();
            if (!plain && !over)
                continue;
            if (left < 0)
                left = x;
            right = x;
            error = over;
        }
        if (left >= 0 && !inBar)
            bars.push_back({left, right, error});
        else if (left >= 0)
            bars.back().right = std::max(bars.back().right, right);
        inBar = left >= 0;
    }
    return bars;
}

// The column of the longest upright black line: the 100 % line runs over all bars.
int limitLine(const QImage &image)
{
    // Each column is scanned for its longest run of dark pixels, meaning grey below 64. The first
    // column to reach the longest run wins, and -1 means there was no dark pixel at all.
    int best = -1;
    int bestRun = 0;
    for (int x = 0; x < image.width(); ++x) {
        int run = 0;
        for (int y = 0; y < image.height(); ++y) {
            run = qGray(image.pixel(x, y)) < 64 ? run + 1 : 0;
            if (run > bestRun) {
                bestRun = run;
                best = x;
            }
        }
    }
    return best;
}

// Where a drawing put ink, as the recording canvas kept it: each text's cell,
// each filled rectangle, and each stroke's extent with its pen's width.
struct Ink
{
    // Each text's cell is its start point, with the recorded width and the font size as the
    // height.
    std::vector<QRect> texts;
    std::vector<QRect> fills;
    std::vector<QRect> strokes;
    // Every pen width that was set, in order, for the weight checks in staysApartAtEverySize.
    std::vector<int> penWidths;
};

Ink inkOf(const std::vector<CanvasOp> &ops)
{
    Ink ink;
    // The pen is 1 wide until a Pen op sets a width, and ResetPen returns it to 1.
    int pen = 1;
    // current is where the last MoveTo or LineTo ended, which is where the next LineTo starts.
    QPoint current;
    for (const CanvasOp &op : ops) {
        switch (op.kind) {
        case CanvasOp::Kind::Text:
            ink.texts.push_back(QRect(op.point, QSize(op.width, op.fontSize)));
            break;
        case CanvasOp::Kind::FillRect:
            ink.fills.push_back(op.rect);
            break;
        case CanvasOp::Kind::Pen:
            pen = op.width;
            ink.penWidths.push_back(pen);
            break;
        case CanvasOp::Kind::ResetPen:
            pen = 1;
            break;
        case CanvasOp::Kind::MoveTo:
            current = op.point;
            break;
        case CanvasOp::Kind::LineTo: {
            // Flat ends: a straight line is only widened across its run.
            const QRect line = QRect(current, op.point).normalized();
            // With a pen 3 wide, half is 1, so a line from 0,5 to 20,5 is kept as rows 4 to 6.
            // With a pen 1 wide, half is 0 and nothing is added.
            const int half = pen / 2;
            ink.strokes.push_back(
                line.adjusted(line.width() > 1 ? 0 : -half, line.height() > 1 ? 0 : -half,
                              line.width() > 1 ? 0 : half, line.height() > 1 ? 0 : half));
            current = op.point;
            break;
        }
        case CanvasOp::Kind::Polyline:
            // A polyline is widened on every side by half the pen.
            ink.strokes.push_back(
                op.points.boundingRect().adjusted(-pen / 2, -pen / 2, pen / 2, pen / 2));
            break;
        // Other ops leave no ink of their own.
        default:
            break;
        }
    }
    return ink;
}

QString describe(const QRect &r)
{
    // Gives x,y followed by width x height, for failure messages.
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Texts keep a clear space, a fraction of a line, from each other and from
// every bar and line, and nothing leaves the area.
void verifyApartAndInside(const Ink &ink, const QRect &area, int lineHeight)
{
    // The clearance is an eighth of a line and at least 1: 1 px for a 9 px line and 18 px for a
    // 150 px line.
    const int clearance = std::max(1, lineHeight / 8);
    std::vector<QRect> shapes = ink.fills;
    shapes.insert(shapes.end(), ink.strokes.begin(), ink.strokes.end());
    for (const QRect &shape : shapes)
        QVERIFY2(area.contains(shape), qPrintable(describe(shape) + " leaves " + describe(area)));
    for (size_t i = 0; i < ink.texts.size(); ++i) {
        const QRect text = ink.texts[i];
        QVERIFY2(area.contains(text), qPrintable(describe(text) + " leaves " + describe(area)));
        // The clear space widens a text only sideways. Vertically, its recorded cell is used as it
        // stands.
        const QRect clear = text.adjusted(-clearance, 0, clearance, 0);
        // Each pair of texts is checked once, with j starting after i.
        for (size_t j = i + 1; j < ink.texts.size(); ++j)
            QVERIFY2(!clear.intersects(ink.texts[j]),
                     qPrintable(describe(text) + " meets text " + describe(ink.texts[j])));
        for (const QRect &shape : shapes)
            QVERIFY2(!clear.intersects(shape),
                     qPrintable(describe(text) + " meets " + describe(shape)));
    }
}

} // namespace

class TestRatingPictures : public QObject
{
    Q_OBJECT

private slots:
    void barLengths_data();
    void barLengths();
    void curveShowsTheLoadCase();
    void staysApartAtEverySize_data();
    void staysApartAtEverySize();
};

void TestRatingPictures::barLengths_data()
{
    QTest::addColumn<QString>("inputs");
    QTest::newRow("all within their limits") << "mass=10 l2=50 fy=20 speed=1000 stroke=2000";
    QTest::newRow("lift: thrust short, far too fast")
        << "mass=25 stroke=600 speed=500 pressure=5 mounting=vertical guided=yes";
}

void TestRatingPictures::barLengths()
{
    QFETCH(QString, inputs);
    const SelectionBreakdown breakdown = explainSelection(loadCase(inputs));
    // The result of find is dereferenced, so TQ-A-25 must be among the models the selection
    // explained.
    const std::vector<UtilisationBar> bars = utilisationBars(*breakdown.find("TQ-A-25"));
    const QImage image = painted(QSize(480, 240), [&](ReportCanvas &canvas, const QRect &area) {
        drawUtilisation(canvas, area, bars);
    });
    std::vector<UtilisationBar> shown;
    // Bars under 1 percent are expected not to appear in the image, so only the others are
    // compared.
    for (const UtilisationBar &bar : bars)
        if (bar.percent >= 1)
            shown.push_back(bar);
    // This local painted hides the helper function of the same name for the rest of the slot.
    const std::vector<PaintedBar> painted = barsIn(image);
    QCOMPARE(painted.size(), shown.size());
    const int limit = limitLine(image);
    double largest = 100;
    for (size_t i = 0; i < shown.size(); ++i) {
        const PaintedBar &bar = painted[i];
        // Every bar starts at the first bar's left edge, which means all of them are drawn on one
        // scale.
        QCOMPARE(bar.left, painted.front().left); // one common scale
        // hundred is the pixel length of 100 %, from a bar's left edge to the limit line. For
        // example, left 60 and limit 260 give 200 px, so a bar 150 px long reads as 75 %.
        const double hundred = limit - bar.left;
        const double percent = (bar.right + 1 - bar.left) / hundred * 100;
        // Any percentage above 300 is expected to be drawn capped at 300.
        const double expected = std::min(shown[i].percent, 300.0);
        // The tolerance is one pixel's worth of percent plus half a percent. With 200 px per 100
        // %, that is 0.5 + 0.5 = 1 %.
        QVERIFY2(std::fabs(percent - expected) <= 100 / hundred + 0.5,
                 qPrintable(QStringLiteral("%1: painted %2 %, computed %3 %")
                                .arg(QString::fromStdString(shown[i].name))
                                .arg(percent)
                                .arg(expected)));
        QCOMPARE(bar.error, shown[i].overLimit);
        largest = std::max(largest, expected);
    }
    // The limit line lies to the right of the bars' common start.
    QVERIFY(limit > painted.front().left);
}

void TestRatingPictures::curveShowsTheLoadCase()
{
    // Too fast for what the curve admits: the point in the error colour.
    const auto pointColourOf = [](const QString &inputs) {
        const SelectionBreakdown breakdown = explainSelection(loadCase(inputs));
        // A model with no curve picture gives an invalid colour, which matches neither of the
        // expected colours.
        const std::optional<CurvePicture> picture = curvePicture(*breakdown.find("TQ-A-25"));
        if (!picture)
            return QColor();
        const QImage image = painted(QSize(300, 200), [&](ReportCanvas &canvas, const QRect &area) {
            drawCushioningCurve(canvas, area, *picture);
        });
        // The error colour is searched for first, so an image that holds both colours reports the
        // error colour.
        for (const QColor &colour : {kErrorColour, kFitColour})
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (image.pixel(x, y) == colour.rgb())
                        return colour;
        return QColor();
    };
    QCOMPARE(pointColourOf("mass=10 speed=1500"), kErrorColour);
    QCOMPARE(pointColourOf("mass=10 speed=1400"), kFitColour);
    // With no inputs, TQ-F-25-D00 has no curve picture.
    QVERIFY(!curvePicture(*explainSelection(loadCase("")).find("TQ-F-25-D00")));
}

void TestRatingPictures::staysApartAtEverySize_data()
{
    // The recording canvas measures a character as wide as its line is tall,
    // so a line height stands for a resolution: 9 px is a 9 pt text at 72 dpi.
    QTest::addColumn<QString>("inputs");
    QTest::addColumn<QSize>("barsSize");
    QTest::addColumn<QSize>("curveSize");
    QTest::addColumn<int>("lineHeight");
    const QString lift = "mass=25 stroke=600 speed=500 pressure=5 mounting=vertical guided=yes";
    const QString heavy = "mass=120 speed=300";
    const struct
    {
        const char *name;
        QSize bars;
        QSize curve;
        int line;
    } sizes[] = {
        {"small window", {400, 190}, {260, 150}, 10},
        {"A4 at 72 dpi", {290, 122}, {190, 122}, 9},
        {"A4 at 1200 dpi", {4833, 2025}, {3222, 2025}, 150},
    };
    // Each size is run with both load cases. Rows are named after the size and the first input,
    // for example "A4 at 72 dpi, mass=25".
    for (const auto &size : sizes)
        for (const QString &inputs : {lift, heavy})
            QTest::addRow("%s, %s", size.name, qPrintable(inputs.section(' ', 0, 0)))
                << inputs << size.bars << size.curve << size.line;
}

void TestRatingPictures::staysApartAtEverySize()
{
    QFETCH(QString, inputs);
    QFETCH(QSize, barsSize);
    QFETCH(QSize, curveSize);
    QFETCH(int, lineHeight);
    const SelectionBreakdown breakdown = explainSelection(loadCase(inputs));
    const ModelBreakdown &model = *breakdown.find("TQ-A-25");
    const std::optional<CurvePicture> curve = curvePicture(model);
    // TQ-A-25 must have a curve picture for both load cases used here.
    QVERIFY(curve);

    // The areas are placed away from the origin, so a drawing that ignores the area's position
    // shows up as leaving it.
    const QRect barsArea(QPoint(30, 40), barsSize);
    RecordingCanvas bars;
    // The font size set here is the line height the recording canvas measures text by.
    bars.setFontSize(lineHeight);
    drawUtilisation(bars, barsArea, utilisationBars(model));
    const Ink barsInk = inkOf(bars.ops());
    // At least one bar must be filled, so that the checks below have something to measure.
    QVERIFY(!barsInk.fills.empty());
    verifyApartAndInside(barsInk, barsArea, lineHeight);

    const QRect curveArea(QPoint(50, 20), curveSize);
    RecordingCanvas plot;
    plot.setFontSize(lineHeight);
    drawCushioningCurve(plot, curveArea, *curve);
    const Ink curveInk = inkOf(plot.ops());
    // The curve must show three texts and exactly one filled rectangle, which the checks below
    // treat as the load case's point.
    QCOMPARE(curveInk.texts.size(), size_t(3));
    QCOMPARE(curveInk.fills.size(), size_t(1));
    verifyApartAndInside(curveInk, curveArea, lineHeight);

    // Lines, bars and the load case's point keep their weight against the text.
    for (const Ink &ink : {barsInk, curveInk})
        for (int width : ink.penWidths)
            QVERIFY2(width * 20 >= lineHeight, qPrintable(QString::number(width)));
    // Each bar must be at least half a line tall, which is 75 px for 150 px lines.
    for (const QRect &bar : barsInk.fills)
        QVERIFY(bar.height() * 2 >= lineHeight);
    // The point must be square and at least a third of a line wide: 50 px for a 150 px line and 3
    // px for a 9 px line.
    const QRect dot = curveInk.fills.front();
    QVERIFY2(dot.width() * 3 >= lineHeight && dot.height() == dot.width(),
             qPrintable(describe(dot)));
}

QTEST_MAIN(TestRatingPictures)
#include "tst_ratingpictures.moc"
