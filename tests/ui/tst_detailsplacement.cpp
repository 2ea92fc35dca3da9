#include "uitest.h"

#include "besideplacement.h"
#include "modeldetails.h"
#include "selectionwindow.h"
#include "windowfonts.h"

#include <QScreen>
#include <QtTest>

using namespace korvix;
using namespace korvix::test;

// Where the details window stands: on the owner's screen whatever the owner's
// position and the screen's scale factor, beside the owner when there is room.
class TestDetailsPlacement : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { installFontSubstitutions(); }
    void besideWhenThereIsRoom_data();
    void besideWhenThereIsRoom();
    void realWindowStaysOnTheScreen_data();
    void realWindowStaysOnTheScreen();
};

void TestDetailsPlacement::besideWhenThereIsRoom_data()
{
    // A screen in device pixels, its scale factor, the area a panel leaves of
    // it, and the owner's top-left corner in the screen's logical pixels.
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<double>("scale");
    QTest::addColumn<int>("panel"); // logical pixels taken at the bottom
    QTest::addColumn<QPoint>("owner");
    QTest::newRow("room on the right") << QRect(0, 0, 1920, 1080) << 1.0 << 40 << QPoint(100, 100);
    QTest::newRow("room on the left only")
        << QRect(0, 0, 1920, 1080) << 1.0 << 40 << QPoint(1250, 100);
    QTest::newRow("1600 wide, no room on either side, unit column was cut")
        << QRect(0, 0, 1600, 1000) << 1.0 << 0 << QPoint(477, 260);
    QTest::newRow("1600 wide at 1.25") << QRect(0, 0, 1600, 1000) << 1.25 << 30 << QPoint(300, 200);
    QTest::newRow("1600 wide at 2: taller than the screen")
        << QRect(0, 0, 1600, 1000) << 2.0 << 30 << QPoint(80, 0);
    QTest::newRow("owner partly off the left edge")
        << QRect(0, 0, 1920, 1080) << 1.0 << 0 << QPoint(-400, 50);
    QTest::newRow("owner partly off the bottom right")
        << QRect(0, 0, 1920, 1080) << 1.5 << 0 << QPoint(1000, 600);
    QTest::newRow("second screen right of the first")
        << QRect(1920, 0, 2560, 1440) << 1.5 << 0 << QPoint(2900, 700);
    QTest::newRow("second screen, owner at its right edge")
        << QRect(1920, 0, 1280, 1024) << 1.0 << 0 << QPoint(2550, 300);
}

void TestDetailsPlacement::besideWhenThereIsRoom()
{
    QFETCH(QRect, screen);
    QFETCH(double, scale);
    QFETCH(int, panel);
    QFETCH(QPoint, owner);
    // Qt places windows in logical pixels; a screen keeps its device origin.
    const QRect logical(screen.topLeft(), (QSizeF(screen.size()) / scale).toSize());
    const QRect available = logical.adjusted(0, 0, 0, -panel);
    const QRect ownerFrame(owner, QSize(640, 480) + QSize(8, 27));
    const QSize wanted(568, 547);

    const QRect placed = placeBeside(ownerFrame, wanted, available);
    QVERIFY2(available.contains(placed), qPrintable(QString("placed at %1,%2 %3x%4")
                                                        .arg(placed.x())
                                                        .arg(placed.y())
                                                        .arg(placed.width())
                                                        .arg(placed.height())));
    QCOMPARE(placed.size(), wanted.boundedTo(available.size()));
    const bool roomRight = available.right() - ownerFrame.right() >= wanted.width() + kBesideGap;
    const bool roomLeft = ownerFrame.left() - available.left() >= wanted.width() + kBesideGap;
    if (roomRight)
        QCOMPARE(placed.left(), ownerFrame.right() + 1 + kBesideGap);
    else if (roomLeft)
        QCOMPARE(placed.right(), ownerFrame.left() - 1 - kBesideGap);
    else
        QVERIFY(placed.left() == available.left() || placed.right() == available.right());
    if (ownerFrame.top() >= available.top() &&
        ownerFrame.top() + placed.height() - 1 <= available.bottom())
        QCOMPARE(placed.top(), ownerFrame.top());
}

void TestDetailsPlacement::realWindowStaysOnTheScreen_data()
{
    // Where the selection window stands, as a fraction of the room the screen
    // leaves it (0 left or top, 1 right or bottom; beyond: partly off it).
    QTest::addColumn<QPointF>("at");
    QTest::newRow("top left") << QPointF(0, 0);
    QTest::newRow("centre") << QPointF(0.5, 0.5);
    QTest::newRow("bottom right") << QPointF(1, 1);
    QTest::newRow("partly off the right") << QPointF(1.4, 0.2);
    QTest::newRow("partly off the left and top") << QPointF(-0.4, -0.3);
}

void TestDetailsPlacement::realWindowStaysOnTheScreen()
{
    // Run also with QT_SCALE_FACTOR set, where the screen is smaller than the
    // selection window in logical pixels.
    QFETCH(QPointF, at);
    TForm2 form;
    QVERIFY(showActive(&form));
    const QRect available = form.screen()->availableGeometry();
    const QSize room = available.size() - form.frameGeometry().size();
    form.move(available.topLeft() +
              QPoint(int(at.x() * room.width()), int(at.y() * room.height())));
    form.openDetails(2, 3);
    ModelDetailsWindow *details = form.detailsWindow();
    QVERIFY(QTest::qWaitForWindowExposed(details));
    QVERIFY2(available.contains(details->frameGeometry()),
             qPrintable(QString("details at %1,%2 %3x%4 on %5x%6")
                            .arg(details->frameGeometry().x())
                            .arg(details->frameGeometry().y())
                            .arg(details->frameGeometry().width())
                            .arg(details->frameGeometry().height())
                            .arg(available.width())
                            .arg(available.height())));
}

QTEST_MAIN(TestDetailsPlacement)
#include "tst_detailsplacement.moc"
