// The pictures of a model's rating as they are painted: bar lengths read back
// from the rendered image against the percentages they stand for.
#include "model/loadcasefixture.h"
#include "qpaintercanvas.h"
#include "ratingpictures.h"

#include <QImage>
#include <QPainter>
#include <QTest>

using namespace korvix;

namespace {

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
    bool inBar = false;
    for (int y = 0; y < image.height(); ++y) {
        int left = -1;
        int right = -1;
        bool error = false;
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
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

} // namespace

class TestRatingPictures : public QObject
{
    Q_OBJECT

private slots:
    void barLengths_data();
    void barLengths();
    void curveShowsTheLoadCase();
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
    const std::vector<UtilisationBar> bars = utilisationBars(*breakdown.find("TQ-A-25"));
    const QImage image = painted(QSize(480, 240), [&](ReportCanvas &canvas, const QRect &area) {
        drawUtilisation(canvas, area, bars);
    });
    std::vector<UtilisationBar> shown;
    for (const UtilisationBar &bar : bars)
        if (bar.percent >= 1)
            shown.push_back(bar);
    const std::vector<PaintedBar> painted = barsIn(image);
    QCOMPARE(painted.size(), shown.size());
    const int limit = limitLine(image);
    double largest = 100;
    for (size_t i = 0; i < shown.size(); ++i) {
        const PaintedBar &bar = painted[i];
        QCOMPARE(bar.left, painted.front().left); // one common scale
        const double hundred = limit - bar.left;
        const double percent = (bar.right + 1 - bar.left) / hundred * 100;
        const double expected = std::min(shown[i].percent, 300.0);
        QVERIFY2(std::fabs(percent - expected) <= 100 / hundred + 0.5,
                 qPrintable(QStringLiteral("%1: painted %2 %, computed %3 %")
                                .arg(QString::fromStdString(shown[i].name))
                                .arg(percent)
                                .arg(expected)));
        QCOMPARE(bar.error, shown[i].overLimit);
        largest = std::max(largest, expected);
    }
    QVERIFY(limit > painted.front().left);
}

void TestRatingPictures::curveShowsTheLoadCase()
{
    // Too fast for what the curve admits: the point in the error colour.
    const auto pointColourOf = [](const QString &inputs) {
        const SelectionBreakdown breakdown = explainSelection(loadCase(inputs));
        const std::optional<CurvePicture> picture = curvePicture(*breakdown.find("TQ-A-25"));
        if (!picture)
            return QColor();
        const QImage image = painted(QSize(300, 200), [&](ReportCanvas &canvas, const QRect &area) {
            drawCushioningCurve(canvas, area, *picture);
        });
        for (const QColor &colour : {kErrorColour, kFitColour})
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (image.pixel(x, y) == colour.rgb())
                        return colour;
        return QColor();
    };
    QCOMPARE(pointColourOf("mass=10 speed=1500"), kErrorColour);
    QCOMPARE(pointColourOf("mass=10 speed=1400"), kFitColour);
    QVERIFY(!curvePicture(*explainSelection(loadCase("")).find("TQ-F-25-D00")));
}

QTEST_MAIN(TestRatingPictures)
#include "tst_ratingpictures.moc"
