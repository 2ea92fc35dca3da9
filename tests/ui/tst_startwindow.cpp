/*
 * Drives the start window as a user would: each test gets a freshly shown TForm1 with a TForm2
 * selection window attached, presses its four buttons by mouse or key, and checks the layout, the
 * help requests, the modal selection window and closing. Help requests go to a HelpRecorder, so no
 * viewer opens. A check that must run while a modal window is open is scheduled with
 * checkWhileModal before the click that opens it, because that click returns only once the window
 * closes.
 */
#include "uitest.h"

#include "selectionwindow.h"
#include "startup.h"
#include "startwindow.h"
#include "windowfonts.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

using namespace korvix;
using namespace korvix::test;

class TestStartWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { installFontSubstitutions(); }
    void init();
    void cleanup();

    void layout();
    void helpRequests();
    void startOpensSelectionWindowModally();
    void selectionWindowIsMadeAfterTheStartWindowIsDrawn();
    void endClosesTheWindow();
    void keysPressTheFocusedButton_data();
    void keysPressTheFocusedButton();

private:
    QPushButton *button(const char *name) const
    {
        return m_form1->findChild<QPushButton *>(QLatin1String(name));
    }

    std::unique_ptr<TForm1> m_form1;
    // Owned by m_form1 as its Qt child, so the reset in cleanup deletes it too; never delete it
    // here.
    TForm2 *m_form2 = nullptr;
};

void TestStartWindow::init()
{
    m_form1 = std::make_unique<TForm1>();
    m_form2 = new TForm2(m_form1.get());
    m_form1->setSelectionWindow(m_form2);
    QVERIFY(showActive(m_form1.get()));
}

void TestStartWindow::cleanup()
{
    m_form1.reset();
}

void TestStartWindow::layout()
{
    QCOMPARE(m_form1->size(), TForm1::kClientSize);
    QCOMPARE(helpFile(), QString("zvk.hlp"));
    // The picture reaches past the top left corner and lies behind the buttons.
    auto *picture = m_form1->findChild<QLabel *>("Image1");
    QCOMPARE(picture->geometry(), QRect(-185, -105, 662, 465));
    // Qt paints sibling widgets in creation order, so index 0 puts the picture beneath the
    // buttons.
    QCOMPARE(m_form1->children().indexOf(picture), 0);

    // Four buttons in a row, Info 3 pixels higher and 2 taller, Tab in table order.
    const char *names[] = {"Button1", "Button2", "Button3", "Button4"};
    const char *captions[] = {"Start", "Info", "Help", "End"};
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(button(names[i])->text(), QString(captions[i]));
        // The caption fits: a button no narrower than its size hint does not cut its text.
        QVERIFY(button(names[i])->sizeHint().width() <= button(names[i])->width());
    }
    QCOMPARE(button("Button2")->y(), button("Button1")->y() - 3);
    QCOMPARE(button("Button2")->height(), button("Button1")->height() + 2);
    button("Button1")->setFocus();
    for (int i = 1; i < 4; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QString(names[i]));
    }
}

void TestStartWindow::helpRequests()
{
    HelpRecorder help(m_form1->services());
    QTest::mouseClick(button("Button2"), Qt::LeftButton);
    QTest::mouseClick(button("Button3"), Qt::LeftButton);
    // F1 in the start window asks for nothing: none of its controls has a help context.
    QTest::keyClick(button("Button3"), Qt::Key_F1);
    // Info asks for help context 2 and Help for the contents with data 0; F1 adds nothing, so
    // exactly these two requests remain.
    const std::vector<std::pair<HelpCommand, int>> expected = {{HelpCommand::Context, 2},
                                                               {HelpCommand::Contents, 0}};
    QVERIFY(help.requests() == expected);
}

void TestStartWindow::startOpensSelectionWindowModally()
{
    bool wasModal = false;
    bool form1Blocked = false;
    checkWhileModal(m_form2, [&] {
        QTRY_COMPARE(QApplication::activeWindow(), m_form2);
        wasModal = m_form2->isVisible() && QApplication::activeModalWidget() == m_form2;
        // Either way the start window cannot take input while the selection window is modal.
        form1Blocked = !m_form1->isEnabled() || QApplication::activeModalWidget() != m_form1.get();
        auto *emasse = m_form2->findChild<QLineEdit *>("emasse");
        typeInto(emasse, "33");
        // Leaves the field before the window closes, so the typed mass is taken before Exit1 is
        // triggered.
        QTest::keyClick(emasse, Qt::Key_Tab);
        m_form2->findChild<QAction *>("Exit1")->trigger();
    });
    QTest::mouseClick(button("Button1"), Qt::LeftButton);
    // After a failed check checkWhileModal has closed the window by force, so the checks below
    // would only report on that.
    if (QTest::currentTestFailed())
        return;
    // Button1Click has returned: the window was closed.
    QVERIFY(wasModal);
    QVERIFY(form1Blocked);
    QVERIFY(m_form2->isHidden());
    QCOMPARE(m_form2->state().Mass, 33.0);
    // The start window takes the keys again, as it takes the mouse.
    QTRY_COMPARE(QApplication::activeWindow(), m_form1.get());

    // The same window opens again, with what was entered.
    QString shown;
    // Fires inside the modal loop that Button1Click starts, reads the field and closes the window
    // so the call returns.
    QTimer::singleShot(0, m_form2, [&] {
        shown = m_form2->findChild<QLineEdit *>("emasse")->text();
        m_form2->close();
    });
    m_form1->Button1Click();
    QCOMPARE(shown, QString("33"));
    // Still the TForm2 made in init.
    QCOMPARE(m_form1->findChild<TForm2 *>(), m_form2);
}

void TestStartWindow::selectionWindowIsMadeAfterTheStartWindowIsDrawn()
{
    // Drops the window from init; this test makes its own start windows.
    m_form1.reset();
    const std::unique_ptr<TForm1> start = startProgram();
    QVERIFY(!start->findChild<TForm2 *>());
    // The selection window is made only once the event loop runs after start-up, so QTRY waits for
    // it.
    QTRY_VERIFY(start->findChild<TForm2 *>());
    TForm2 *made = start->findChild<TForm2 *>();
    QVERIFY(made->isHidden());
    QCOMPARE(start->selectionWindow(), made);

    // "Start" before it is made makes it then.
    TForm1 early;
    QVERIFY(!early.findChild<TForm2 *>());
    bool opened = false;
    // The context is the start window, because no TForm2 exists yet to serve as one.
    checkWhileModal(&early, [&] {
        auto *form2 = early.findChild<TForm2 *>();
        opened = form2 && form2->isVisible();
        if (form2)
            form2->close();
    });
    early.Button1Click();
    QVERIFY(opened);
    // The Start click made exactly one selection window.
    QCOMPARE(early.findChildren<TForm2 *>().size(), 1);
}

void TestStartWindow::endClosesTheWindow()
{
    QTest::mouseClick(button("Button4"), Qt::LeftButton);
    QVERIFY(m_form1->isHidden());
}

void TestStartWindow::keysPressTheFocusedButton_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("keypad");
    QTest::newRow("Return") << int(Qt::Key_Return) << false;
    // Enter of the keypad arrives with Qt::KeypadModifier, as the row flag supplies.
    QTest::newRow("Enter of the keypad") << int(Qt::Key_Enter) << true;
    QTest::newRow("Space") << int(Qt::Key_Space) << false;
}

void TestStartWindow::keysPressTheFocusedButton()
{
    QFETCH(int, key);
    QFETCH(bool, keypad);
    HelpRecorder help(m_form1->services());
    button("Button2")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(button("Button2"), Qt::Key(key), keypad ? Qt::KeypadModifier : Qt::NoModifier);
    // QTRY waits in case the press reacts after keyClick returns; a size of 1 shows that one key
    // gives one request.
    QTRY_COMPARE(help.requests().size(), size_t(1));
    QCOMPARE(help.requests().front(), (HelpRecorder::Request{HelpCommand::Context, 2}));

    // The last button ends the program by the same key.
    button("Button4")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(button("Button4"), Qt::Key(key), keypad ? Qt::KeypadModifier : Qt::NoModifier);
    QTRY_VERIFY(m_form1->isHidden());
}

QTEST_MAIN(TestStartWindow)
#include "tst_startwindow.moc"
