#include "uitest.h"

#include "animate1.h"
#include "arrowbuttons.h"
#include "modeldetails.h"
#include "notebook.h"
#include "resultgrid.h"
#include "selectionwindow.h"
#include "windowfonts.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QtTest>

using namespace korvix;
using namespace korvix::test;

// Automatic page turns, the pressure stepper and the speed field, driven on
// the real window with the keyboard and the mouse.
// Every case runs twice: once as the window opens, once with the "Model
// details" window open beside it, which must change nothing of the focus.
class TestPageTurning : public QObject
{
    Q_OBJECT

public:
    explicit TestPageTurning(bool withDetails) : m_withDetails(withDetails) {}

private slots:
    void initTestCase() { installFontSubstitutions(); }
    void init();
    void cleanup();

    void leavingGuidedCheckBox_data();
    void leavingGuidedCheckBox();
    void leavingS6_data();
    void leavingS6();
    void resultTabClickKeepsFocusAndPage();
    void inputTabClickTakesTheEntry_data();
    void inputTabClickTakesTheEntry();
    void inputTabClickFromGridLeavesFocusInGrid();
    void strokeAlwaysTurnsToSpeed();
    void carriageGroupTurnsToOther();
    void noTurnAfterAnError();
    void tabAfterTurnEntersNewPage();

    void pressureStepper_data();
    void pressureStepper();
    void stepperRepeatsWhileHeld();
    void heldArrowLetsGoAtAnError_data();
    void heldArrowLetsGoAtAnError();

    void speedLadder_data();
    void speedLadder();
    void speedLimitsAndArrows();
    void leavingSpeedTurnsToMounting();

private:
    template <typename T = QWidget> T *find(const char *name) const
    {
        return findControl<T>(m_form.get(), name);
    }
    Notebook *notebook() const { return m_form->inputNotebook(); }
    void focusOnPage(QWidget *w)
    {
        for (int page = 0; page < notebook()->count(); ++page) {
            if (notebook()->page(page)->isAncestorOf(w))
                notebook()->setCurrentPage(page);
        }
        w->setFocus(Qt::MouseFocusReason);
        QCOMPARE(QApplication::focusWidget(), w);
    }
    // Moves the focus as named: "Tab", or a click on the named control.
    void leaveTo(QWidget *from, const QString &target)
    {
        if (target == "Tab") {
            QTest::keyClick(from, Qt::Key_Tab);
        } else {
            auto *to = m_form->findChild<QWidget *>(target);
            QVERIFY(to);
            QWidget *clicked =
                qobject_cast<ResultGrid *>(to) ? static_cast<ResultGrid *>(to)->viewport() : to;
            QTest::mouseClick(
                clicked, Qt::LeftButton, {},
                QPoint(qMin(8, clicked->width() / 2), qMin(20, clicked->height() / 2)));
        }
    }
    void clickTab(Notebook *book, int index)
    {
        QTest::mouseClick(book, Qt::LeftButton, {}, book->tabRect(index).center());
    }

    std::unique_ptr<TForm2> m_form;
    bool m_withDetails;
};

void TestPageTurning::init()
{
    m_form = std::make_unique<TForm2>();
    QVERIFY(showActive(m_form.get()));
    if (m_withDetails) {
        QWidget *focus = QApplication::focusWidget();
        m_form->openDetails(2, 3);
        QVERIFY(QTest::qWaitForWindowExposed(m_form->detailsWindow()));
        QCOMPARE(QApplication::focusWidget(), focus);
        QVERIFY(m_form->isActiveWindow());
    }
}

void TestPageTurning::cleanup()
{
    m_form.reset();
}

void TestPageTurning::leavingGuidedCheckBox_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("focus");
    QTest::newRow("to cushioned") << "eged" << 0 << "eged";
    QTest::newRow("to mass") << "emasse" << 0 << "emasse";
    QTest::newRow("to l3") << "el3" << 0 << "el3";
    QTest::newRow("to pressure") << "edtBetriebsdruck" << 1 << "TabbedNotebook1";
    QTest::newRow("by Tab") << "Tab" << 1 << "TabbedNotebook1";
    QTest::newRow("to a result grid") << "StringGrid1" << 1 << "StringGrid1";
}

void TestPageTurning::leavingGuidedCheckBox()
{
    QFETCH(QString, target);
    QFETCH(int, page);
    QFETCH(QString, focus);
    auto *egef = find("egef");
    focusOnPage(egef);
    leaveTo(egef, target);
    QCOMPARE(notebook()->currentPage(), page);
    QCOMPARE(QApplication::focusWidget()->objectName(), focus);
    QVERIFY(notebook()->page(page)->isVisible());
}

void TestPageTurning::leavingS6_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("page");
    QTest::newRow("to s1") << "es1" << 1;
    QTest::newRow("to s5") << "es5" << 1;
    QTest::newRow("to Fx") << "efx" << 2;
    QTest::newRow("by Tab") << "Tab" << 2;
    QTest::newRow("to a result grid") << "StringGrid1" << 2;
}

void TestPageTurning::leavingS6()
{
    QFETCH(QString, target);
    QFETCH(int, page);
    auto *es6 = find<QLineEdit>("es6");
    focusOnPage(es6);
    QTest::keyClicks(es6, "25");
    leaveTo(es6, target);
    QCOMPARE(m_form->state().S6, 25.0);
    QCOMPARE(notebook()->currentPage(), page);
}

void TestPageTurning::resultTabClickKeepsFocusAndPage()
{
    auto *es6 = find<QLineEdit>("es6");
    focusOnPage(es6);
    QTest::keyClicks(es6, "30");
    clickTab(m_form->resultNotebook(), 3);
    QCOMPARE(m_form->resultNotebook()->currentPage(), 3);
    QCOMPARE(QApplication::focusWidget(), es6);
    QCOMPARE(notebook()->currentPage(), 1);
    QCOMPARE(m_form->state().S6, 0.0);
}

void TestPageTurning::inputTabClickTakesTheEntry_data()
{
    QTest::addColumn<int>("clicked");
    QTest::newRow("speed tab, past the page s6 turns to") << 3;
    QTest::newRow("stroke tab, the page s6 turns to") << 2;
    QTest::newRow("mass tab") << 0;
}

void TestPageTurning::inputTabClickTakesTheEntry()
{
    QFETCH(int, clicked);
    auto *es6 = find<QLineEdit>("es6");
    focusOnPage(es6);
    QTest::keyClicks(es6, "45");
    clickTab(notebook(), clicked);
    QCOMPARE(m_form->state().S6, 45.0);
    QCOMPARE(notebook()->currentPage(), clicked);
    for (int page = 0; page < notebook()->count(); ++page)
        QCOMPARE(notebook()->page(page)->isVisible(), page == clicked);
    QCOMPARE(QApplication::focusWidget(), notebook());
}

void TestPageTurning::inputTabClickFromGridLeavesFocusInGrid()
{
    auto *emasse = find<QLineEdit>("emasse");
    QTest::keyClicks(emasse, "12");
    ResultGrid *grid = m_form->resultGrid(1);
    grid->setFocus(Qt::MouseFocusReason);
    QCOMPARE(m_form->state().Mass, 12.0);
    // With the focus in the grid a typed text elsewhere is not taken again.
    emasse->setText("99");
    clickTab(notebook(), 4);
    QCOMPARE(notebook()->currentPage(), 4);
    QCOMPARE(QApplication::focusWidget(), grid);
    QCOMPARE(m_form->state().Mass, 12.0);
}

void TestPageTurning::strokeAlwaysTurnsToSpeed()
{
    auto *ehub = find<QLineEdit>("ehub");
    focusOnPage(ehub);
    QTest::keyClicks(ehub, "2500");
    leaveTo(ehub, "StringGrid1");
    QCOMPARE(m_form->state().Stroke, 2500.0);
    QCOMPARE(notebook()->currentPage(), 3);
    // The grids were refilled before the turn: deflections over the stroke show.
    QVERIFY(m_form->resultGrid(2)->cell(2, 1) != " 0.0");
}

void TestPageTurning::carriageGroupTurnsToOther()
{
    auto *eschs = find<QRadioButton>("eschs");
    focusOnPage(find("escho"));
    // Arrow keys move within the group (and choose): no turn.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QCOMPARE(QApplication::focusWidget(), eschs);
    QVERIFY(eschs->isChecked());
    QCOMPARE(notebook()->currentPage(), 4);
    // Leaving the group for the mounting group on the same page turns all the same.
    leaveTo(eschs, "ewaagrecht");
    QCOMPARE(notebook()->currentPage(), 5);
    QCOMPARE(QApplication::focusWidget(), notebook());
    QCOMPARE(m_form->state().CarriagePosition, CarriagePosition::Side);
}

void TestPageTurning::noTurnAfterAnError()
{
    ErrorRecorder errors(m_form->services());
    const char *fields[] = {"es6", "ehub"};
    for (const char *name : fields) {
        auto *edit = find<QLineEdit>(name);
        focusOnPage(edit);
        const int page = notebook()->currentPage();
        QTest::keyClicks(edit, "9e99");
        QTest::keyClick(edit, Qt::Key_Tab);
        QCOMPARE(notebook()->currentPage(), page);
    }
    QCOMPARE(errors.messages().size(), 2);
}

void TestPageTurning::tabAfterTurnEntersNewPage()
{
    auto *egef = find("egef");
    focusOnPage(egef);
    QTest::keyClick(egef, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), notebook());
    QTest::keyClick(notebook(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), find("efx"));

    auto *ehub = find("ehub");
    focusOnPage(ehub);
    leaveTo(ehub, "StringGrid1");
    // The turn from the stroke to a grid leaves the focus in the grid.
    QCOMPARE(QApplication::focusWidget(), m_form->resultGrid(1));
}

void TestPageTurning::pressureStepper_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("up");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<double>("pressure");
    QTest::newRow("6.0 up") << "6.0" << true << "6.10" << 6.1;
    QTest::newRow("9.90 up reaches 10") << "9.90" << true << "10.00" << 10.0;
    QTest::newRow("10.00 up stays") << "10.00" << true << "10.00" << 10.0;
    QTest::newRow("0.10 down reaches 0") << "0.10" << false << "0.00" << 0.0;
    QTest::newRow("0.00 down stays") << "0.00" << false << "0.00" << 0.0;
    QTest::newRow("typed 6,5 counts as 6.0") << "6,5" << true << "6.10" << 6.1;
    QTest::newRow("50 down, no upper clamp") << "50" << false << "49.90" << 49.9;
    QTest::newRow("50 up clamps") << "50" << true << "10.00" << 10.0;
    QTest::newRow("-5 up, no lower clamp") << "-5" << true << "-4.90" << -4.9;
    QTest::newRow("-5 down clamps") << "-5" << false << "0.00" << 0.0;
}

void TestPageTurning::pressureStepper()
{
    QFETCH(QString, text);
    QFETCH(bool, up);
    QFETCH(QString, shown);
    QFETCH(double, pressure);
    auto *field = find<QLineEdit>("edtBetriebsdruck");
    auto *stepper = find<SpinButton>("SpinButton1");
    field->setFocus(Qt::MouseFocusReason);
    field->setText(text);
    QTest::mouseClick(up ? stepper->upButton() : stepper->downButton(), Qt::LeftButton);
    QCOMPARE(field->text(), shown);
    QVERIFY(qAbs(m_form->state().Pressure - pressure) < 1e-9);
    // The arrows take no focus: the field is not left.
    QCOMPARE(QApplication::focusWidget(), field);
}

void TestPageTurning::stepperRepeatsWhileHeld()
{
    auto *field = find<QLineEdit>("edtBetriebsdruck");
    QToolButton *up = find<SpinButton>("SpinButton1")->upButton();
    const auto steps = [this] { return qRound((m_form->state().Pressure - 6.0) / 0.1); };
    QElapsedTimer held;
    held.start();
    QTest::mousePress(up, Qt::LeftButton);
    QCOMPARE(field->text(), QString("6.0"));
    QTRY_VERIFY_WITH_TIMEOUT(steps() >= 3, 20000);
    const qint64 heldFor = held.elapsed();
    const int whileHeld = steps();
    QTest::mouseRelease(up, Qt::LeftButton);
    // A loaded machine delivers repeats late, never early (a coarse timer by
    // 5% at most): the repeats seen took at least the delay and an interval
    // for each further one.
    const double soonest = 0.95 * (kArrowRepeatDelay + (whileHeld - 1) * kArrowRepeatInterval);
    QVERIFY2(heldFor >= soonest,
             qPrintable(QStringLiteral("%1 repeats after %2 ms").arg(whileHeld).arg(heldFor)));
    // The release over the arrow is one step more.
    QCOMPARE(steps(), whileHeld + 1);
    // Typing into the field stays possible after a step wrote five characters.
    field->setText("10.00");
    field->setFocus();
    field->end(false);
    QTest::keyClick(field, Qt::Key_5);
    QCOMPARE(field->text(), QString("10.00"));
    field->selectAll();
    QTest::keyClicks(field, "7.55");
    QCOMPARE(field->text(), QString("7.5"));
    field->setCursorPosition(1);
    field->insert("99"); // as a paste does
    QCOMPARE(field->text(), QString("7.5"));
}

void TestPageTurning::heldArrowLetsGoAtAnError_data()
{
    QTest::addColumn<QString>("arrow");
    QTest::newRow("pressure up") << "SpinButton1Up";
    QTest::newRow("speed up") << "ev up";
}

void TestPageTurning::heldArrowLetsGoAtAnError()
{
    // A stroke too long to calculate makes every step raise the error report.
    // The message box takes the mouse: the arrow must let go, as it would
    // under a release, instead of stepping on behind the box.
    QFETCH(QString, arrow);
    BoxAnswerer boxes(50);
    auto *ehub = find<QLineEdit>("ehub");
    focusOnPage(ehub);
    QTest::keyClicks(ehub, "1e38");
    QTest::keyClick(ehub, Qt::Key_Tab);
    QTRY_COMPARE(boxes.answered(), 1);

    QToolButton *button =
        arrow == "ev up" ? find<StepEdit>("ev")->upButton() : find<QToolButton>(qPrintable(arrow));
    notebook()->setCurrentPage(notebook()->indexOf(button->parentWidget()->parentWidget()));
    QTest::mousePress(button, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(boxes.answered(), 2, 20000);
    QTRY_VERIFY(!button->isDown());
    // An arrow without a timer cannot repeat behind the box.
    QVERIFY(!hasTimers(button));
    // Nor does the release step: a box would be answered before it returned.
    QTest::mouseRelease(button, Qt::LeftButton);
    QCOMPARE(boxes.answered(), 2);
}

void TestPageTurning::speedLadder_data()
{
    QTest::addColumn<int>("speed");
    QTest::addColumn<int>("interval");
    QTest::newRow("100") << 100 << 200;
    QTest::newRow("200") << 200 << 200;
    QTest::newRow("300") << 300 << 180;
    QTest::newRow("700") << 700 << 140;
    QTest::newRow("1000") << 1000 << 120;
    QTest::newRow("1100") << 1100 << 100;
    QTest::newRow("1500") << 1500 << 60;
    QTest::newRow("1800") << 1800 << 40;
    QTest::newRow("2000") << 2000 << 20;
    QTest::newRow("0 stops") << 0 << 0;
}

void TestPageTurning::speedLadder()
{
    QFETCH(int, speed);
    QFETCH(int, interval);
    auto *ev = find<QSpinBox>("ev");
    auto *animation = find<TAnimated>("SpeedAnimation");
    QCOMPARE(animation->frameCount(), 8);
    QVERIFY(animation->play());
    ev->setValue(speed == 0 ? 500 : 0);
    ev->setValue(speed);
    QCOMPARE(animation->interval(), interval);
    QCOMPARE(animation->isRunning(), interval > 0);
    // Exactly the double nearest to the speed in m/s: 700 * 0.001 would miss it.
    QCOMPARE(m_form->state().Speed.value(), speed / 1000.0);
}

void TestPageTurning::speedLimitsAndArrows()
{
    auto *ev = find<StepEdit>("ev");
    auto *emasse = find<QLineEdit>("emasse");
    QTest::keyClicks(emasse, "5");
    notebook()->setCurrentPage(3);
    // A press on the field's arrow takes the focus first, so mass is left and taken.
    QTest::mouseClick(ev->upButton(), Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), ev);
    QCOMPARE(m_form->state().Mass, 5.0);
    QCOMPARE(ev->value(), 100);
    QTest::mouseClick(ev->downButton(), Qt::LeftButton);
    QTest::mouseClick(ev->downButton(), Qt::LeftButton);
    QCOMPARE(ev->value(), 0);
    ev->setValue(1900);
    QTest::keyClick(ev, Qt::Key_Up);
    QTest::keyClick(ev, Qt::Key_Up);
    QCOMPARE(ev->value(), 2000);
    QCOMPARE(m_form->state().Speed, 2.0);
}

void TestPageTurning::leavingSpeedTurnsToMounting()
{
    auto *ev = find<QSpinBox>("ev");
    auto *animation = find<TAnimated>("SpeedAnimation");
    focusOnPage(ev);
    QTest::keyClick(ev, Qt::Key_Up);
    QCOMPARE(m_form->state().Speed, 0.1);
    QTest::keyClick(ev, Qt::Key_Tab);
    QCOMPARE(notebook()->currentPage(), 4);
    QCOMPARE(animation->interval(), 200);
    QCOMPARE(m_form->state().Speed, 0.1);

    // Entered again without a change: the same interval (the rhythm goes on),
    // the same turn, Speed unchanged.
    focusOnPage(ev);
    QTest::keyClick(ev, Qt::Key_Tab);
    QCOMPARE(notebook()->currentPage(), 4);
    QCOMPARE(animation->interval(), 200);
    QVERIFY(animation->isRunning());
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTEST_SET_MAIN_SOURCE_PATH
    TestPageTurning plain(false);
    TestPageTurning withDetails(true);
    return QTest::qExec(&plain, argc, argv) | QTest::qExec(&withDetails, argc, argv);
}
#include "tst_pageturning.moc"
