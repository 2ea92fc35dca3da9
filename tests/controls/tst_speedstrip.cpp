#include "animate1.h"
#include "speedstrip.h"

#include <QTest>

using korvix::TAnimated;

namespace {

constexpr QRgb kSilver = 0xffc0c0c0;
// Everything drawn above this row is the carriage: the profile and the end caps lie lower.
constexpr int kAboveCylinder = 20;

QImage frameOf(const QImage &strip, int frame)
{
    return strip
        .copy(frame * korvix::kSpeedFrameWidth, 0, korvix::kSpeedFrameWidth,
              korvix::kSpeedFrameHeight)
        .convertToFormat(QImage::Format_RGB32);
}

// Leftmost and rightmost column of the carriage within a frame.
QPair<int, int> carriageSpan(const QImage &frame)
{
    int left = frame.width();
    int right = -1;
    for (int y = 0; y < kAboveCylinder; ++y) {
        for (int x = 0; x < frame.width(); ++x) {
            if (frame.pixel(x, y) != kSilver) {
                left = qMin(left, x);
                right = qMax(right, x);
            }
        }
    }
    return {left, right};
}

} // namespace

class TestSpeedStrip : public QObject
{
    Q_OBJECT

private slots:
    void pictureGeometry();
    void carriageTravelsOutAndBack();
    void controlShowsEachFrame();
};

void TestSpeedStrip::pictureGeometry()
{
    const QImage strip = korvix::speedStripImage();
    QCOMPARE(strip.size(), QSize(1202, 56));
    QCOMPARE(strip.format(), QImage::Format_Indexed8);
    QVERIFY(strip.colorCount() <= 256);

    for (int y = 0; y < strip.height(); ++y) {
        QCOMPARE(strip.pixel(1200, y), kSilver);
        QCOMPARE(strip.pixel(1201, y), kSilver);
    }
    // Each frame stands on silver: its corners are background.
    for (int frame = 0; frame < korvix::kSpeedFrameCount; ++frame) {
        const QImage image = frameOf(strip, frame);
        for (const QPoint corner : {QPoint(0, 0), QPoint(149, 0), QPoint(0, 55), QPoint(149, 55)})
            QVERIFY2(image.pixel(corner) == kSilver, qPrintable(QString::number(frame)));
    }
}

void TestSpeedStrip::carriageTravelsOutAndBack()
{
    const QImage strip = korvix::speedStripImage();
    QList<QImage> frames;
    for (int frame = 0; frame < korvix::kSpeedFrameCount; ++frame)
        frames << frameOf(strip, frame);

    // Out: the carriage moves right at every frame, from one end to the other.
    int previousLeft = -1;
    for (int frame = 0; frame <= 4; ++frame) {
        const auto [left, right] = carriageSpan(frames.at(frame));
        QVERIFY2(left > previousLeft, qPrintable(QString::number(frame)));
        QVERIFY2(right - left >= 30, qPrintable(QString::number(frame)));
        previousLeft = left;
    }
    QVERIFY(carriageSpan(frames.at(0)).first < 25);
    QVERIFY(carriageSpan(frames.at(4)).second > 125);

    // Back: the same positions in the opposite order, so the loop runs smoothly.
    QCOMPARE(frames.at(5), frames.at(3));
    QCOMPARE(frames.at(6), frames.at(2));
    QCOMPARE(frames.at(7), frames.at(1));
}

void TestSpeedStrip::controlShowsEachFrame()
{
    const QImage strip = korvix::speedStripImage();
    TAnimated control;
    control.resize(korvix::kSpeedFrameWidth, 30);
    control.setFrameCount(korvix::kSpeedFrameCount);
    control.setBitMap(strip);
    QCOMPARE(control.size(), QSize(150, 56));

    for (int frame = 0; frame < korvix::kSpeedFrameCount; ++frame) {
        control.setFrame(frame);
        const QImage shown = control.grab().toImage().convertToFormat(QImage::Format_RGB32);
        QVERIFY2(shown == frameOf(strip, frame), qPrintable(QString::number(frame)));
    }
}

QTEST_MAIN(TestSpeedStrip)
#include "tst_speedstrip.moc"
