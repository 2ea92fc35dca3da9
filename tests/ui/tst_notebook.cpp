/*
 * Drives a Notebook built with six tabs per row and 23-pixel rows inside a shown window. The
 * notebook has three pages; the first two hold line edits, and one more edit sits outside the
 * notebook. A FocusLog filter on every edit writes one entry per focus change and can run a hook
 * on each focus out, so a test can turn the page in the middle of a focus change. init rebuilds
 * the window before each test and resets the log, and cleanup deletes the window with all its
 * widgets.
 */
#include "notebook.h"

#include <QAccessible>
#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QtTest>

#include <functional>
#include <memory>

using namespace korvix;

namespace {

// Records the focus events of the edits and who held the focus at each.
class FocusLog : public QObject
{
public:
    QStringList entries;
    std::function<void(QObject *)> onFocusOut;

    // Returning false lets every event reach the edit unchanged. The focus widget is read when the
    // event is delivered, so a focus out already names the receiving widget, as in "out a1 (focus:
    // a2)".
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
            const bool in = event->type() == QEvent::FocusIn;
            QWidget *focus = QApplication::focusWidget();
            entries << QString("%1 %2 (focus: %3)")
                           .arg(in ? "in" : "out", watched->objectName(),
                                focus ? focus->objectName() : QString("none"));
            // The hook runs after the entry is written, so the log shows the focus change before
            // anything the hook causes.
            if (!in && onFocusOut)
                onFocusOut(watched);
        }
        return false;
    }
};

} // namespace

class TestNotebook : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void clickOnTabTakesNoFocus();
    void pageChangeLeavesTheFieldForTheTabStrip();
    void receivingFieldIsNotEntered();
    void clickedPageWinsOverATurnInTheLeaveHandler();
    void tabFromTheStripEntersThePage();
    void keysTurnPages();
    void tabsStandInRows_data();
    void tabsStandInRows();
    void accessibleTabs();

private:
    QLineEdit *edit(const char *name, QWidget *parent);
    void clickTab(int index)
    {
        // Clicks the centre of the tab's rectangle in notebook coordinates, the same point
        // tabsStandInRows checks against tabAt.
        QTest::mouseClick(m_notebook, Qt::LeftButton, {}, m_notebook->tabRect(index).center());
    }

    std::unique_ptr<QWidget> m_window;
    Notebook *m_notebook = nullptr;
    QLineEdit *m_outside = nullptr;
    QLineEdit *m_a1 = nullptr;
    QLineEdit *m_a2 = nullptr;
    QLineEdit *m_b1 = nullptr;
    // The log lives as long as the test object, not the window, so init must clear its entries and
    // hook for each test.
    FocusLog m_log;
};

QLineEdit *TestNotebook::edit(const char *name, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    // Only edits made through this helper report to the log.
    e->installEventFilter(&m_log);
    return e;
}

void TestNotebook::init()
{
    m_window = std::make_unique<QWidget>();
    m_window->resize(400, 300);
    // The two numbers are the tabs per row and the row height, the same pair that tabsStandInRows
    // takes as perRow and rowHeight.
    m_notebook = new Notebook(6, 23, m_window.get());
    m_notebook->setObjectName("notebook");
    m_notebook->setGeometry(0, 0, 400, 200);
    QWidget *a = m_notebook->addPage("a");
    QWidget *b = m_notebook->addPage("b");
    m_notebook->addPage("c");
    // a1 and a2 sit on page a, b1 on page b, and page c holds no edit; a2 is moved down 40 pixels
    // so the two edits do not overlap.
    m_a1 = edit("a1", a);
    m_a2 = edit("a2", a);
    m_a2->move(0, 40);
    m_b1 = edit("b1", b);
    m_outside = edit("outside", m_window.get());
    m_outside->move(0, 250);
    m_log.entries.clear();
    m_log.onFocusOut = nullptr;
    m_window->show();
    m_window->activateWindow();
    // The focus checks compare against QApplication::focusWidget, which needs the window to be
    // active.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

void TestNotebook::cleanup()
{
    // Deleting the window deletes the notebook and every edit, so the raw pointers are stale until
    // the next init.
    m_window.reset();
}

void TestNotebook::clickOnTabTakesNoFocus()
{
    m_outside->setFocus();
    m_log.entries.clear();
    clickTab(1);
    QCOMPARE(m_notebook->currentPage(), 1);
    QVERIFY(m_notebook->page(1)->isVisible());
    QVERIFY(!m_notebook->page(0)->isVisible());
    QCOMPARE(QApplication::focusWidget(), m_outside);
    // The click turned the page, but no edit lost or gained the focus, so nothing was logged.
    QCOMPARE(m_log.entries, QStringList());
}

void TestNotebook::pageChangeLeavesTheFieldForTheTabStrip()
{
    m_a2->setFocus();
    m_log.entries.clear();
    QSignalSpy changed(m_notebook, &Notebook::currentPageChanged);
    clickTab(1);
    // The field is left while its page still shows, for the strip, not for a
    // widget further along the tab chain.
    QCOMPARE(m_log.entries, QStringList{"out a2 (focus: notebook)"});
    QCOMPARE(QApplication::focusWidget(), m_notebook);
    QCOMPARE(m_notebook->currentPage(), 1);
    // The spy counts one currentPageChanged for the turn from page 0 to page 1.
    QCOMPARE(changed.size(), 1);
    // Asking for the page shown changes nothing.
    clickTab(1);
    m_notebook->setCurrentPage(1);
    QCOMPARE(changed.size(), 1);
    // Neither a second click on tab 1 nor setCurrentPage(1) emitted the signal or moved the focus.
    QCOMPARE(m_log.entries.size(), 1);
}

void TestNotebook::receivingFieldIsNotEntered()
{
    // A leave handler that turns the page while the focus goes to a field of
    // the same page: that field never gets the focus.
    m_a1->setFocus();
    m_log.entries.clear();
    // Turns to page 1 as soon as a1 loses the focus, while a2 is about to receive it.
    m_log.onFocusOut = [this](QObject *left) {
        if (left == m_a1)
            m_notebook->setCurrentPage(1);
    };
    m_a2->setFocus(Qt::TabFocusReason);
    QCOMPARE(QApplication::focusWidget(), m_notebook);
    QCOMPARE(m_notebook->currentPage(), 1);
    QVERIFY(!m_log.entries.contains("in a2 (focus: a2)"));
    // The focus was already a2 when a1's focus out arrived, yet a2 never logged a focus in.
    QCOMPARE(m_log.entries.first(), QString("out a1 (focus: a2)"));
}

void TestNotebook::clickedPageWinsOverATurnInTheLeaveHandler()
{
    m_a1->setFocus();
    m_log.onFocusOut = [this](QObject *left) {
        if (left == m_a1)
            m_notebook->setCurrentPage(1);
    };
    // The hook asks for page 1 during this click; the clicked page 2 must stay current and be the
    // only visible page.
    clickTab(2);
    QCOMPARE(m_notebook->currentPage(), 2);
    QVERIFY(m_notebook->page(2)->isVisible());
    QVERIFY(!m_notebook->page(1)->isVisible());
    QVERIFY(!m_notebook->page(0)->isVisible());
    QCOMPARE(QApplication::focusWidget(), m_notebook);
}

void TestNotebook::tabFromTheStripEntersThePage()
{
    m_a1->setFocus();
    m_notebook->setCurrentPage(1);
    QCOMPARE(QApplication::focusWidget(), m_notebook);
    // From the strip, Tab enters the current page: b1 on page 1, and a1 on page 0 below.
    QTest::keyClick(m_notebook, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), m_b1);

    m_notebook->setCurrentPage(0);
    QTest::keyClick(m_notebook, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), m_a1);
    // Tab inside a page goes on in the chain as usual.
    QTest::keyClick(m_a1, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), m_a2);
}

void TestNotebook::keysTurnPages()
{
    m_a1->setFocus();
    // Ctrl+Tab from a field turns to the next page and puts the focus on the strip, where Right
    // and Left then step through the pages.
    QTest::keyClick(m_a1, Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(m_notebook->currentPage(), 1);
    QCOMPARE(QApplication::focusWidget(), m_notebook);
    QTest::keyClick(m_notebook, Qt::Key_Right);
    QCOMPARE(m_notebook->currentPage(), 2);
    QTest::keyClick(m_notebook, Qt::Key_Right);
    // Page 2 is the last page, so Right leaves it current.
    QCOMPARE(m_notebook->currentPage(), 2);
    QTest::keyClick(m_notebook, Qt::Key_Left);
    QCOMPARE(m_notebook->currentPage(), 1);
}

void TestNotebook::tabsStandInRows_data()
{
    QTest::addColumn<int>("perRow");
    QTest::addColumn<int>("rowHeight");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("pageTop");
    QTest::newRow("six in one row") << 6 << 23 << 1 << 27;
    // In both rows pageTop equals rows × rowHeight + 4: 1 × 23 + 4 = 27, and 2 × 15 + 4 = 34.
    QTest::newRow("rows of five") << 5 << 15 << 2 << 34;
}

void TestNotebook::tabsStandInRows()
{
    QFETCH(int, perRow);
    QFETCH(int, rowHeight);
    QFETCH(int, rows);
    QFETCH(int, pageTop);
    Notebook notebook(perRow, rowHeight);
    notebook.resize(632, 178);
    for (int i = 0; i < 6; ++i)
        notebook.addPage(QString("tab %1").arg(i));
    QCOMPARE(notebook.rowCount(), rows);
    QCOMPARE(notebook.pageRect().top(), pageTop);
    QCOMPARE(notebook.page(3)->geometry(), notebook.pageRect());
    QCOMPARE(notebook.tabRect(5).top(), (rows - 1) * rowHeight);
    // With one row, tab 5 starts at 5 × (632 / 6) = 5 × 105 = 525 after integer division. With
    // five per row, tab 5 opens the second row at left 0 and top 15.
    QCOMPARE(notebook.tabRect(5).left(), rows == 1 ? 5 * (632 / 6) : 0);
    for (int i = 0; i < 6; ++i) {
        QCOMPARE(notebook.tabAt(notebook.tabRect(i).center()), i);
        // Every tab's rectangle maps back to its own index and lies wholly above the page area.
        QVERIFY(notebook.tabRect(i).bottom() < notebook.pageRect().top());
    }
}

void TestNotebook::accessibleTabs()
{
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(m_notebook);
    QVERIFY(list);
    QCOMPARE(list->role(), QAccessible::PageTabList);
    QAccessibleInterface *tab = list->child(1);
    QVERIFY(tab);
    QCOMPARE(tab->role(), QAccessible::PageTab);
    QCOMPARE(tab->text(QAccessible::Name), QString("b"));
    QCOMPARE(list->indexOfChild(tab), 1);
    // With three pages, the three tabs come first among the children, so child 3 is the first
    // page.
    QCOMPARE(list->child(3)->object(), m_notebook->page(0));
    // The press action on tab "b" selects page 1, the same as a click.
    tab->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(m_notebook->currentPage(), 1);
    QVERIFY(tab->state().selected);
}

QTEST_MAIN(TestNotebook)
#include "tst_notebook.moc"
