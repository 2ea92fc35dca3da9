/*
 * Tests TAnimated, a control that plays frames from a strip, through its setters, step(), the
 * OnChangeFrame signal, its painting and its timer. The helpers in the anonymous namespace watch
 * it from outside. PaintCounter counts paint events, FrameLog records each announced frame,
 * codedStrip makes a picture where a wrong pixel cannot match, and shown() grabs what the control
 * paints. The tests expect three states: stopped when Play is off, halted when Play is on but
 * Interval is at or below 0, and running with a timer only when both hold. step() moves one frame
 * by Reverse and Loop; without Loop it turns Play off at the end.
 */
#include "animate1.h"
#include "timerprobe.h"

#include <QMetaProperty>
#include <QTest>

#include <climits>
#include <functional>
#include <memory>

using korvix::TAnimated;
using korvix::test::hasTimers;
using korvix::test::nextTickIn;

using Write = std::function<void(TAnimated &)>;
// Registering the std::function type lets a data column carry the write that each row tests.
Q_DECLARE_METATYPE(Write)

namespace {

// Counts the paint events a widget receives.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget *widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject * /*watched*/, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        // Returning false lets the paint reach the widget, so counting does not change what is
        // drawn.
        return false;
    }
};

// A strip whose every pixel is told apart by frame, column and row, so a shifted,
// scaled or wrong frame cannot pass for the right one.
QImage codedStrip(int width, int height, int frameWidth)
{
    // With frameWidth 10, the pixel at x 23, y 2 is in frame 2, column 3. That gives red 140,
    // green 70 and blue 70; every channel stays below 256 for the sizes used here.
    QImage strip(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            strip.setPixel(
                x, y, qRgb(40 + 50 * (x / frameWidth), 10 + 20 * (x % frameWidth), 10 + 30 * y));
    }
    return strip;
}

QImage shown(TAnimated &control)
{
    // Converting to RGB32 lets the grabbed pixels compare directly with qRgb values.
    return control.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The frames OnChangeFrame announced, each read when it was announced.
struct FrameLog
{
    explicit FrameLog(TAnimated *control)
    {
        // The frame is read inside the slot, so each entry is the value at that emission.
        // fromControl turns false for good if any emission carries another sender.
        QObject::connect(control, &TAnimated::OnChangeFrame, control,
                         [this, control](TAnimated *sender) {
                             fromControl = fromControl && sender == control;
                             frames << sender->frame();
                         });
    }

    QList<int> frames;
    bool fromControl = true;
};

} // namespace

class TestAnimated : public QObject
{
    Q_OBJECT

private slots:
    void constructionDefaults();
    void frameRule_data();
    void frameRule();
    void frameCountBelowOneBecomesOne_data();
    void frameCountBelowOneBecomesOne();
    void repaintOnlyWhereTheRulesSay_data();
    void repaintOnlyWhereTheRulesSay();
    void stepping_data();
    void stepping();
    void timerExistsOnlyWhileRunning_data();
    void timerExistsOnlyWhileRunning();
    void haltsAndResumesOnTheFrameShown();
    void intervalWriteAndThePeriod_data();
    void intervalWriteAndThePeriod();
    void endTestStopsInsideItsTick();
    void paintsTheFrameRectangle_data();
    void paintsTheFrameRectangle();
    void transparentColor_data();
    void transparentColor();
    void pictureSetsTheHeight_data();
    void pictureSetsTheHeight();
};

void TestAnimated::constructionDefaults()
{
    TAnimated control;
    QCOMPARE(control.size(), QSize(30, 30));
    QVERIFY(control.testAttribute(Qt::WA_OpaquePaintEvent));
    QVERIFY(control.bitMap().isNull());
    QCOMPARE(control.frameCount(), 1);
    QCOMPARE(control.frame(), 0);
    QCOMPARE(control.interval(), 0);
    QCOMPARE(control.loop(), true);
    QCOMPARE(control.reverse(), false);
    QCOMPARE(control.play(), false);
    // -1 stands for no transparent colour.
    QCOMPARE(control.transparentColor(), -1);
    QVERIFY(!control.isRunning());

    // A form applies the properties in declaration order; FrameCount has to
    // come before Frame, which is reduced by it.
    const QMetaObject *meta = &TAnimated::staticMetaObject;
    QStringList own;
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i)
        own << QString::fromLatin1(meta->property(i).name());
    QCOMPARE(own, QStringList({"Interval", "FrameCount", "Frame", "BitMap", "Play", "Reverse",
                               "Loop", "TransparentColor"}));

    // newInstance needs an invokable constructor taking a QWidget* parent, which is how a form
    // builds the control.
    std::unique_ptr<QObject> built(meta->newInstance(Q_ARG(QWidget *, nullptr)));
    QVERIFY(qobject_cast<TAnimated *>(built.get()));
}

void TestAnimated::frameRule_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("expected");

    // With 8 frames, every negative value gives frame 7, even where C++ would give a remainder:
    // -20 % 8 is -4. Values of 8 and up wrap: 10 gives 2, and INT_MAX gives 7. Rows whose result
    // equals the start expect no signal.
    QTest::newRow("-1 shows the last frame") << 0 << -1 << 7;
    QTest::newRow("-20 shows the last frame, not a remainder") << 0 << -20 << 7;
    QTest::newRow("most negative shows the last frame") << 0 << INT_MIN << 7;
    QTest::newRow("8 wraps to 0") << 3 << 8 << 0;
    QTest::newRow("10 wraps to 2") << 0 << 10 << 2;
    QTest::newRow("largest value wraps") << 0 << INT_MAX << INT_MAX % 8;
    QTest::newRow("in range") << 0 << 5 << 5;
    QTest::newRow("same frame: no callback") << 3 << 3 << 3;
    QTest::newRow("11 is the frame shown: no callback") << 3 << 11 << 3;
    QTest::newRow("-1 on the last frame: no callback") << 7 << -1 << 7;
}

void TestAnimated::frameRule()
{
    QFETCH(int, start);
    QFETCH(int, value);
    QFETCH(int, expected);

    TAnimated control;
    control.setFrameCount(8);
    control.setFrame(start);
    FrameLog log(&control);

    control.setFrame(value);
    QCOMPARE(control.frame(), expected);
    // The signal comes only when the frame actually changes, and then exactly once.
    QCOMPARE(log.frames, expected == start ? QList<int>() : QList<int>{expected});
    QVERIFY(log.fromControl);
}

void TestAnimated::frameCountBelowOneBecomesOne_data()
{
    QTest::addColumn<int>("count");
    // Every count below one, INT_MIN included, is kept as 1.
    QTest::newRow("0") << 0;
    QTest::newRow("-3") << -3;
    QTest::newRow("most negative") << INT_MIN;
}

void TestAnimated::frameCountBelowOneBecomesOne()
{
    QFETCH(int, count);
    TAnimated control;
    control.setFrameCount(8);
    control.setFrameCount(count);
    QCOMPARE(control.frameCount(), 1);

    // The rule and the step divide by the count; with 1 every frame is 0.
    control.setFrame(5);
    QCOMPARE(control.frame(), 0);
    control.step();
    QCOMPARE(control.frame(), 0);
}

void TestAnimated::repaintOnlyWhereTheRulesSay_data()
{
    QTest::addColumn<Write>("write");
    QTest::addColumn<bool>("repaints");
    QTest::addColumn<int>("frameAfter");

    // The control starts on frame 5 of 8, TransparentColor -1, Interval 100.
    QTest::newRow("same frame") << Write([](TAnimated &c) { c.setFrame(5); }) << false << 5;
    // Frame 5 stays as it is when the count drops to 2; it is only brought back into range by a
    // later step.
    QTest::newRow("frame count below the frame shown")
        << Write([](TAnimated &c) { c.setFrameCount(2); }) << false << 5;
    QTest::newRow("reverse") << Write([](TAnimated &c) { c.setReverse(true); }) << false << 5;
    QTest::newRow("loop") << Write([](TAnimated &c) { c.setLoop(false); }) << false << 5;
    QTest::newRow("same transparent colour")
        << Write([](TAnimated &c) { c.setTransparentColor(-1); }) << false << 5;
    // -2 also means no colour, but it is a different value, so the control repaints.
    QTest::newRow("another negative colour")
        << Write([](TAnimated &c) { c.setTransparentColor(-2); }) << true << 5;
    QTest::newRow("new interval while stopped")
        << Write([](TAnimated &c) { c.setInterval(50); }) << false << 5;
    QTest::newRow("new frame") << Write([](TAnimated &c) { c.setFrame(6); }) << true << 6;
}

void TestAnimated::repaintOnlyWhereTheRulesSay()
{
    QFETCH(Write, write);
    QFETCH(bool, repaints);
    QFETCH(int, frameAfter);

    TAnimated control;
    control.setFrameCount(8);
    control.setFrame(5);
    control.setInterval(100);
    control.show();
    QVERIFY(QTest::qWaitForWindowExposed(&control));
    // Whatever the showing still asks for is painted before the count starts.
    control.repaint();
    QCoreApplication::processEvents();
    PaintCounter paints(&control);

    write(control);
    // A repaint is a posted request: once the posted events are delivered,
    // every paint the write asked for has come.
    QCoreApplication::processEvents();
    // Only whether any paint came matters, not how many.
    QCOMPARE(paints.count > 0, repaints);
    QCOMPARE(control.frame(), frameAfter);
}

void TestAnimated::stepping_data()
{
    QTest::addColumn<int>("frameCount");
    QTest::addColumn<int>("start");
    QTest::addColumn<bool>("reverse");
    QTest::addColumn<bool>("loop");
    QTest::addColumn<QList<int>>("expected");
    QTest::addColumn<bool>("playsAfter");

    // After each step but the last, Play must still be on.
    QTest::newRow("forwards looping wraps to 0")
        << 8 << 6 << false << true << QList<int>{7, 0, 1, 2} << true;
    QTest::newRow("backwards looping wraps to the last frame")
        << 8 << 1 << true << true << QList<int>{0, 7, 6} << true;
    QTest::newRow("forwards once, stops on the last frame")
        << 8 << 0 << false << false << QList<int>{1, 2, 3, 4, 5, 6, 7} << false;
    QTest::newRow("backwards once, stops on frame 0")
        << 8 << 0 << true << false << QList<int>{7, 6, 5, 4, 3, 2, 1, 0} << false;
    // Playing once from the last frame starts again at 0.
    QTest::newRow("played again from the last frame: 0 up to the last")
        << 8 << 7 << false << false << QList<int>{0, 1, 2, 3, 4, 5, 6, 7} << false;
    // Frame 6 set under a count of 8 stays when the count drops to 3. The first step gives (6 + 1)
    // % 3 = 1.
    QTest::newRow("frame beyond a reduced count comes back")
        << 3 << 6 << false << true << QList<int>{1, 2, 0} << true;
    // With one looping frame, the frame stays 0 and no signal is sent.
    QTest::newRow("one frame looping stays") << 1 << 0 << false << true << QList<int>{0, 0} << true;
    QTest::newRow("one frame once stops at the first step")
        << 1 << 0 << false << false << QList<int>{0} << false;
    QTest::newRow("one frame backwards once stops at the first step")
        << 1 << 0 << true << false << QList<int>{0} << false;
}

void TestAnimated::stepping()
{
    QFETCH(int, frameCount);
    QFETCH(int, start);
    QFETCH(bool, reverse);
    QFETCH(bool, loop);
    QFETCH(QList<int>, expected);
    QFETCH(bool, playsAfter);

    TAnimated control;
    // The count is 8 first so that the start frame is kept even when the count then drops below
    // it.
    control.setFrameCount(8);
    control.setFrame(start);
    control.setFrameCount(frameCount);
    control.setReverse(reverse);
    control.setLoop(loop);
    control.setPlay(true); // Halted: the steps below are the only ones
    FrameLog log(&control);

    QList<int> seen;
    QList<int> changes;
    for (int i = 0; i < expected.size(); ++i) {
        const int before = control.frame();
        control.step();
        seen << control.frame();
        // Only steps that changed the frame go into changes, which the signal log must match
        // exactly.
        if (control.frame() != before)
            changes << control.frame();
        const bool last = i == expected.size() - 1;
        QVERIFY2(control.play() == (last ? playsAfter : true),
                 qPrintable(QStringLiteral("Play after step %1").arg(i + 1)));
    }
    QCOMPARE(seen, expected);
    QCOMPARE(log.frames, changes);
}

void TestAnimated::timerExistsOnlyWhileRunning_data()
{
    QTest::addColumn<bool>("play");
    QTest::addColumn<int>("interval");
    QTest::addColumn<bool>("running");

    QTest::newRow("stopped") << false << 200 << false;
    QTest::newRow("halted at 0") << true << 0 << false;
    QTest::newRow("halted below 0") << true << -5 << false;
    QTest::newRow("running") << true << 200 << true;
}

void TestAnimated::timerExistsOnlyWhileRunning()
{
    QFETCH(bool, play);
    QFETCH(int, interval);
    QFETCH(bool, running);

    // Either order of writing reaches the same state.
    TAnimated playFirst;
    playFirst.setPlay(play);
    playFirst.setInterval(interval);
    QCOMPARE(playFirst.isRunning(), running);

    TAnimated intervalFirst;
    intervalFirst.setInterval(interval);
    intervalFirst.setPlay(play);
    QCOMPARE(intervalFirst.isRunning(), running);

    // Play off always leaves for Stopped.
    intervalFirst.setPlay(false);
    QVERIFY(!intervalFirst.isRunning());
}

void TestAnimated::haltsAndResumesOnTheFrameShown()
{
    TAnimated control;
    control.setFrameCount(8);
    control.setFrame(3);
    control.setPlay(true);
    FrameLog log(&control);

    // Halted: no timer, so no frame can come.
    QVERIFY(!hasTimers(&control));
    QCOMPARE(log.frames, QList<int>());

    control.setInterval(20);
    QVERIFY(control.isRunning());
    // Waits for two ticks at 20 ms each.
    QTRY_VERIFY(log.frames.size() >= 2);
    QCOMPARE(log.frames.mid(0, 2), QList<int>({4, 5})); // on from the frame shown

    // Interval 0 halts: Play stays on, the timer goes away, and the frame stays on the last one
    // announced.
    control.setInterval(0);
    QVERIFY(!control.isRunning());
    QVERIFY(control.play());
    QVERIFY(!hasTimers(&control));
    const QList<int> halted = log.frames;
    QCoreApplication::processEvents();
    QCOMPARE(log.frames, halted);
    QCOMPARE(control.frame(), halted.last());
}

void TestAnimated::intervalWriteAndThePeriod_data()
{
    QTest::addColumn<int>("rewritten");
    QTest::addColumn<bool>("restarts");

    // Rewritten a while into a 600 ms period: the tick stays as near when the
    // rhythm is kept, and is a whole period away when it restarts.
    QTest::newRow("same value keeps the rhythm") << 600 << false;
    QTest::newRow("new value restarts the period") << 601 << true;
}

void TestAnimated::intervalWriteAndThePeriod()
{
    QFETCH(int, rewritten);
    QFETCH(bool, restarts);

    TAnimated control;
    control.setFrameCount(8);
    control.setPlay(true);
    FrameLog log(&control);
    control.setInterval(600);
    // The time to the tick is read from the event loop's own timer, so a
    // loaded machine only makes the test wait longer.
    const auto wellIntoThePeriod = [&control] {
        const int tickIn = nextTickIn(&control);
        return tickIn >= 0 && tickIn <= 200;
    };
    // Waits until at most 200 ms remain of the 600 ms period. A restart must then put the tick
    // further away than before, and keeping the value must not.
    QTRY_VERIFY_WITH_TIMEOUT(wellIntoThePeriod(), 20000);
    const int before = nextTickIn(&control);
    control.setInterval(rewritten);
    const int after = nextTickIn(&control);
    QVERIFY2((after > before) == restarts,
             qPrintable(QStringLiteral("%1 ms to the tick, %2 before").arg(after).arg(before)));
    // A frame arrives either way, so the timer is still working after the write.
    QTRY_VERIFY_WITH_TIMEOUT(!log.frames.isEmpty(), 20000);
}

void TestAnimated::endTestStopsInsideItsTick()
{
    TAnimated control;
    // With three frames and no loop, starting at 0, the ticks show 1 and 2. The tick that reaches
    // 2 turns Play off, so no third tick comes and no timer remains.
    control.setFrameCount(3);
    control.setLoop(false);
    control.setInterval(10);
    FrameLog log(&control);
    control.setPlay(true);

    QTRY_VERIFY(!control.play());
    QVERIFY(!control.isRunning());
    QVERIFY(!hasTimers(&control));
    QCoreApplication::processEvents();
    QCOMPARE(log.frames, QList<int>({1, 2}));
    QCOMPARE(control.frame(), 2);
}

void TestAnimated::paintsTheFrameRectangle_data()
{
    QTest::addColumn<int>("stripWidth");
    QTest::addColumn<QSize>("controlSize");
    QTest::addColumn<int>("frame");

    // Frames of 10 x 6 in a strip 6 high.
    QTest::newRow("first frame") << 40 << QSize(10, 6) << 0;
    QTest::newRow("inner frame") << 40 << QSize(10, 6) << 2;
    QTest::newRow("last frame") << 40 << QSize(10, 6) << 3;
    // A strip 35 wide leaves frame 3 with columns 30 to 34 inside the strip and 35 to 39 outside
    // it, which must be white.
    QTest::newRow("frame partly beyond the strip") << 35 << QSize(10, 6) << 3;
    // Frame 5 starts at x 50, wholly outside the strip, so every pixel must be white.
    QTest::newRow("frame wholly beyond the strip") << 40 << QSize(10, 6) << 5;
    // The strip is 6 high, so rows 6 to 8 of the control must be white.
    QTest::newRow("control higher than the strip") << 40 << QSize(10, 9) << 1;
    // Frames are stepped by the control's width: with width 14, frame 1 starts at x 14, not at 10.
    QTest::newRow("control wider than a frame") << 40 << QSize(14, 6) << 1;
}

void TestAnimated::paintsTheFrameRectangle()
{
    QFETCH(int, stripWidth);
    QFETCH(QSize, controlSize);
    QFETCH(int, frame);

    const QImage strip = codedStrip(stripWidth, 6, 10);
    TAnimated control;
    control.setFrameCount(8);
    control.setBitMap(strip);
    control.resize(controlSize);
    control.setFrame(frame);

    const QImage image = shown(control);
    QCOMPARE(image.size(), controlSize);
    // The frame's origin in the strip is the frame number times the control's width.
    const QPoint origin(frame * controlSize.width(), 0);
    for (int y = 0; y < controlSize.height(); ++y) {
        for (int x = 0; x < controlSize.width(); ++x) {
            const QPoint inStrip = origin + QPoint(x, y);
            const QRgb expected =
                strip.rect().contains(inStrip) ? strip.pixel(inStrip) : qRgb(255, 255, 255);
            QVERIFY2(image.pixel(x, y) == expected,
                     qPrintable(QStringLiteral("pixel %1,%2").arg(x).arg(y)));
        }
    }
}

void TestAnimated::transparentColor_data()
{
    QTest::addColumn<int>("color");
    QTest::addColumn<QList<bool>>("replaced"); // black, almost black, red, white

    QTest::newRow("-1: frame unchanged") << -1 << QList<bool>{false, false, false, false};
    // Any negative value leaves the frame unchanged.
    QTest::newRow("other negative: frame unchanged")
        << -0x7fff0000 << QList<bool>{false, false, false, false};
    // 0 is black and replaces only exact black; the almost-black pixel is kept.
    QTest::newRow("black is 0, not none") << 0 << QList<bool>{true, false, false, false};
    QTest::newRow("red, exactly") << 0xff0000 << QList<bool>{false, false, true, false};
    QTest::newRow("white") << 0xffffff << QList<bool>{false, false, false, true};
}

void TestAnimated::transparentColor()
{
    QFETCH(int, color);
    QFETCH(QList<bool>, replaced);

    const QList<QRgb> pixels{qRgb(0, 0, 0), qRgb(0, 0, 1), qRgb(255, 0, 0), qRgb(255, 255, 255)};
    // The strip is indexed, as the program's own is.
    QImage strip(8, 1, QImage::Format_Indexed8);
    strip.setColorTable(pixels);
    for (int x = 0; x < 8; ++x)
        strip.setPixel(x, 0, uint(x % 4));

    QWidget parent;
    QPalette palette = parent.palette();
    const QColor background(0x33, 0x66, 0xcc);
    palette.setColor(QPalette::Window, background);
    parent.setPalette(palette);
    TAnimated control(&parent);
    control.setFrameCount(2);
    control.setBitMap(strip);
    control.resize(4, 1);
    control.setFrame(1);
    control.setTransparentColor(color);

    const QImage image = shown(control);
    for (int x = 0; x < 4; ++x) {
        // Replaced pixels show the parent's Window colour, which none of the four pixels has.
        const QRgb expected = replaced.at(x) ? background.rgb() : pixels.at(x);
        QVERIFY2(image.pixel(x, 0) == expected, qPrintable(QStringLiteral("pixel %1").arg(x)));
    }
}

void TestAnimated::pictureSetsTheHeight_data()
{
    QTest::addColumn<QImage>("picture");
    QTest::addColumn<int>("height");

    QTest::newRow("40 high") << QImage(120, 40, QImage::Format_RGB32) << 40;
    QTest::newRow("1 high") << QImage(120, 1, QImage::Format_RGB32) << 1;
    // An empty picture sets the height to 30, the default size's height, not the 20 the control
    // had.
    QTest::newRow("empty picture") << QImage() << 30;
}

void TestAnimated::pictureSetsTheHeight()
{
    QFETCH(QImage, picture);
    QFETCH(int, height);

    TAnimated control;
    control.resize(50, 20);
    control.setBitMap(picture);
    QCOMPARE(control.size(), QSize(50, height));
}

QTEST_MAIN(TestAnimated)
#include "tst_animated.moc"
