/*
 * Drives the selection window's model details window the way a user would. It opens from a result
 * grid row with Enter, a double click, F6 or Ctrl+D, follows the current row and new entries, and
 * hands the keyboard over and back. The tests also check tooltips and verdicts, which models get
 * explained, keyboard reach and what a screen reader is told. init builds and activates a fresh
 * TForm2 before each test and cleanup destroys it, so no test sees another test's entries or
 * details window. Some tests build a ModelDetailsWindow straight from a load case and its
 * explainSelection breakdown, and KeyboardDetails wraps that setup.
 */
#include "uitest.h"

#include "model/loadcasefixture.h"
#include "modeldetails.h"
#include "notebook.h"
#include "ratingpictureview.h"
#include "resultgrid.h"
#include "selectionwindow.h"
#include "windowfonts.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

using namespace korvix;
using namespace korvix::test;

// The details window driven from the result grids with the keyboard and the mouse.
class TestModelDetails : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { installFontSubstitutions(); }
    void init();
    void cleanup() { m_form.reset(); }

    void opensFromTheChosenRow_data();
    void opensFromTheChosenRow();
    void followsTheRowAndEveryCalculation();
    void escClosesAndF1AsksForItsHelp();
    void keysHandTheKeyboardOverAndBack_data();
    void keysHandTheKeyboardOverAndBack();
    void rowsCarryTheirVerdict();
    void anEntryExplainsOnlyWhatIsShown();
    void everyPartIsNamed();
    void saysWhatWouldMakeItFit();
    void keysReachEveryControl_data();
    void keysReachEveryControl();
    void linksAndButtonsAnswerTheKeyboard();
    void aScreenReaderHearsTheModel();

private:
    // Families count from 1 and notebook pages from 0, so family 2 is page 1. The grid is returned
    // after its page is made current.
    ResultGrid *showFamily(int family)
    {
        m_form->resultNotebook()->setCurrentPage(family - 1);
        return m_form->resultGrid(family);
    }
    // The centre of the row's first cell, in viewport coordinates, which is where the mouse events
    // below are sent.
    QPoint rowCentre(ResultGrid *grid, int row) const
    {
        return grid->visualRect(grid->model()->index(row, 0)).center();
    }
    // The top-left cell of the details table holds the shown model's designation, as the window
    // titles checked below confirm.
    QString shownFirstRow() const { return m_form->detailsWindow()->table()->item(0, 0)->text(); }

    // Held by pointer so init can build a new window for each test and cleanup can destroy it
    // before the next one.
    std::unique_ptr<TForm2> m_form;
};

void TestModelDetails::init()
{
    m_form = std::make_unique<TForm2>();
    QVERIFY(showActive(m_form.get()));
}

void TestModelDetails::opensFromTheChosenRow_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Enter") << "Enter";
    QTest::newRow("double click") << "double click";
}

void TestModelDetails::opensFromTheChosenRow()
{
    QFETCH(QString, how);
    ResultGrid *grid = showFamily(2);
    // The click gives the grid the keyboard and makes row 3 current, while no details window
    // exists yet.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, rowCentre(grid, 3));
    QCOMPARE(QApplication::focusWidget(), grid);
    QVERIFY(!m_form->detailsWindow());
    if (how == "Enter")
        QTest::keyClick(grid, Qt::Key_Return);
    else
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, rowCentre(grid, 3));
    ModelDetailsWindow *details = m_form->detailsWindow();
    QVERIFY(details);
    QVERIFY(QTest::qWaitForWindowExposed(details));
    // Row 3 of family 2's grid is catalogue slot {2, 3}.
    QCOMPARE(details->model(), (CatalogueSlot{2, 3}));
    QCOMPARE(shownFirstRow(), QString("TQ-A-25"));
    // On the screen, and the keyboard stays where it was.
    QVERIFY(m_form->screen()->availableGeometry().contains(details->frameGeometry()));
    // Opening the window must leave the focus in the grid and keep the selection window active.
    QCOMPARE(QApplication::focusWidget(), grid);
    QVERIFY(m_form->isActiveWindow());
}

void TestModelDetails::followsTheRowAndEveryCalculation()
{
    ResultGrid *grid = showFamily(2);
    grid->setFocus(Qt::MouseFocusReason);
    // With the window open, Down moves the grid to row 4, and the window must follow to slot {2,
    // 4} without being reopened.
    grid->setCurrentCell(3, 0);
    QTest::keyClick(grid, Qt::Key_Return);
    ModelDetailsWindow *details = m_form->detailsWindow();
    QVERIFY(QTest::qWaitForWindowExposed(details));
    QTest::keyClick(grid, Qt::Key_Down);
    QCOMPARE(details->model(), (CatalogueSlot{2, 4}));
    QCOMPARE(shownFirstRow(), QString("TQ-A-32"));
    QCOMPARE(details->verdict()->text(), QString("suitable: load capacity 0 %, v max 2 m/s"));

    // An entry refills it, and the focus goes where the entry sends it, not there.
    auto *mass = m_form->findChild<QLineEdit *>("emasse");
    // The mass field lives on input page 0, which must be current before it can take the focus.
    m_form->inputNotebook()->setCurrentPage(0);
    mass->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(mass, "500");
    // Tab takes the 500 kg entry and moves the focus on to the next field, el1, not into the
    // details window. The verdict and both pictures are refilled for the same model.
    QTest::keyClick(mass, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QString("el1"));
    QVERIFY(m_form->isActiveWindow());
    QVERIFY2(details->verdict()->text().startsWith("unsuitable: load capacity"),
             qPrintable(details->verdict()->text()));
    // The pictures follow it too.
    QVERIFY2(details->utilisationView()->accessibleDescription().startsWith(
                 "force along z 1066 %, the deciding limit"),
             qPrintable(details->utilisationView()->accessibleDescription()));
    QVERIFY(details->curveView()->accessibleDescription().contains("at 500 kg"));
}

void TestModelDetails::escClosesAndF1AsksForItsHelp()
{
    // Collects the help requests made through the form's services, so the F1 request can be
    // checked below.
    HelpRecorder help(m_form->services());
    m_form->openDetails(3, 1);
    ModelDetailsWindow *details = m_form->detailsWindow();
    QVERIFY(QTest::qWaitForWindowExposed(details));
    details->takeKeyboard();
    // Activation arrives asynchronously, so the test waits for it before sending keys to the
    // table.
    QVERIFY(QTest::qWaitForWindowActive(details));
    QTest::keyClick(details->table(), Qt::Key_F1);
    QCOMPARE(help.requests().size(), size_t(1));
    // F1 inside the details window asks for its own context topic, 16, exactly once.
    QCOMPARE(help.requests().front(), (HelpRecorder::Request{HelpCommand::Context, 16}));
    QTest::keyClick(details->table(), Qt::Key_Escape);
    QVERIFY(!details->isVisible());
}

void TestModelDetails::keysHandTheKeyboardOverAndBack_data()
{
    QTest::addColumn<QKeySequence>("there");
    QTest::addColumn<QKeySequence>("back");
    QTest::addColumn<int>("family");
    QTest::addColumn<int>("chosenRow"); // -1: no row chosen
    QTest::addColumn<bool>("openBefore");
    // shownSlot is the slot the window must show. When openBefore is set, the window is first
    // opened on that slot, so the key must keep it instead of jumping to the chosen row.
    QTest::addColumn<int>("shownSlot");
    const QKeySequence f6(Qt::Key_F6);
    const QKeySequence ctrlD(Qt::CTRL | Qt::Key_D);
    const QKeySequence esc(Qt::Key_Escape);
    QTest::newRow("F6 opens on the chosen row, F6 back") << f6 << f6 << 2 << 4 << false << 4;
    QTest::newRow("Ctrl+D opens, Esc back") << ctrlD << esc << 4 << 2 << false << 4;
    QTest::newRow("nothing chosen: the page's first model") << f6 << esc << 1 << -1 << false << 3;
    QTest::newRow("already open: keeps its model") << ctrlD << f6 << 2 << 4 << true << 6;
}

void TestModelDetails::keysHandTheKeyboardOverAndBack()
{
    QFETCH(QKeySequence, there);
    QFETCH(QKeySequence, back);
    QFETCH(int, family);
    QFETCH(int, chosenRow);
    QFETCH(bool, openBefore);
    QFETCH(int, shownSlot);
    ResultGrid *grid = showFamily(family);
    if (chosenRow >= 0)
        grid->setCurrentCell(chosenRow, 1);
    if (openBefore)
        m_form->openDetails(family, shownSlot);
    // A number typed and not yet taken: the visit must neither take nor lose it.
    auto *mass = m_form->findChild<QLineEdit *>("emasse");
    m_form->inputNotebook()->setCurrentPage(0);
    mass->setFocus(Qt::MouseFocusReason);
    // "12" is typed but not taken with Tab, so state().Mass stays 0 during the visit.
    QTest::keyClicks(mass, "12");

    QTest::keySequence(mass, there);
    ModelDetailsWindow *details = m_form->detailsWindow();
    QVERIFY(details);
    // Activation reaches the window from the platform's queue.
    QTRY_COMPARE(QApplication::focusWidget(), details->table());
    QCOMPARE(details->model(), (CatalogueSlot{family, shownSlot}));
    QCOMPARE(double(m_form->state().Mass), 0.0);

    QTest::keySequence(details->table(), back);
    QTRY_COMPARE(QApplication::focusWidget(), mass);
    QCOMPARE(mass->text(), QString("12"));
    // Esc hides the window, while F6 hands the keyboard back and leaves the window open.
    QCOMPARE(details->isVisible(), back != QKeySequence(Qt::Key_Escape));
    QTest::keyClick(mass, Qt::Key_Tab);
    // Only this Tab takes the pending "12", which shows the visit neither took nor cleared it.
    QCOMPARE(double(m_form->state().Mass), 12.0);
}

void TestModelDetails::rowsCarryTheirVerdict()
{
    // The light models without cushioning are ruled out once anything is entered.
    auto *mass = m_form->findChild<QLineEdit *>("emasse");
    mass->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(mass, "10");
    QTest::keyClick(mass, Qt::Key_Tab);
    const ResultGrid *lite = m_form->resultGrid(1);
    // With 10 kg entered, this family 1 model is ruled out for lack of its own cushioning, while
    // the family 2 model in row 3 is suitable at 28 % load capacity.
    QCOMPARE(lite->item(3, 2)->toolTip(),
             QString("unsuitable: no cushioning of its own: it needs the mass cushioned "
                     "externally"));
    QVERIFY(
        m_form->resultGrid(2)->item(3, 0)->toolTip().startsWith("suitable: load capacity 28 %"));
    // Cells that hold no model carry no verdict.
    QVERIFY(lite->item(1, 0)->toolTip().isEmpty()); // an empty slot
    QVERIFY(lite->item(0, 0)->toolTip().isEmpty()); // the header
}

void TestModelDetails::anEntryExplainsOnlyWhatIsShown()
{
    // The models explained since it was last asked.
    std::uint64_t counted = modelsExplainedOnThisThread();
    const auto explainedSince = [&counted] {
        const int count = int(modelsExplainedOnThisThread() - counted);
        counted = modelsExplainedOnThisThread();
        return count;
    };
    // An entry into the field that has the keyboard, taken by Tab.
    const auto enter = [](const QString &text) {
        auto *field = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(field);
        typeInto(field, text);
        QTest::keyClick(field, Qt::Key_Tab);
    };
    // The verdict as the breakdown of every model gives it; not counted.
    const auto wholeVerdict = [this, &counted](CatalogueSlot at) {
        // explainSelection explains every model, so the baseline is reset afterwards to keep those
        // models out of the counts under test.
        const SelectionBreakdown whole = explainSelection(m_form->state());
        counted = modelsExplainedOnThisThread();
        return QString::fromStdString(verdictLine(*whole.find(at)));
    };

    enter("30"); // the mass
    // With no window open and no tooltip asked for, an entry explains no model at all.
    QCOMPARE(explainedSince(), 0);
    // A tooltip asked for explains its own model, and says what the whole breakdown says.
    const ResultGrid *grid = m_form->resultGrid(2);
    for (int row : {3, 5}) {
        // Reading a tooltip explains only that cell's model, and its text must equal the verdict
        // from the full breakdown.
        const QString tip = grid->item(row, 1)->toolTip();
        QCOMPARE(explainedSince(), 1);
        QCOMPARE(tip, wholeVerdict({2, row}));
    }

    m_form->openDetails(2, 3);
    ModelDetailsWindow *details = m_form->detailsWindow();
    QVERIFY(details);
    // Opening the window explains exactly its one model.
    QCOMPARE(explainedSince(), 1);
    const QString before = details->verdict()->text();
    enter("400"); // l1
    // With the window open, a new entry explains only the shown model again, and the verdict
    // changes with it.
    QCOMPARE(explainedSince(), 1);
    QCOMPARE(details->verdict()->text(), wholeVerdict({2, 3}));
    QVERIFY(details->verdict()->text() != before);
    // The first suitable models still link to their own breakdowns.
    const SelectionBreakdown whole = explainSelection(m_form->state());
    // recommended is indexed by family and gives the first suitable slot of family 2, if there is
    // one.
    const std::optional<CatalogueSlot> first = whole.recommended[2];
    QVERIFY(first);
    // Emits linkActivated with "family/slot" text, as a click on the link would, and the window
    // must switch to that model.
    QVERIFY(QMetaObject::invokeMethod(
        details->firstSuitable(), "linkActivated",
        Q_ARG(QString, QString("%1/%2").arg(first->family).arg(first->slot))));
    QCOMPARE(details->model(), first);
    QCOMPARE(details->verdict()->text(), QString::fromStdString(verdictLine(*whole.find(*first))));
}

void TestModelDetails::everyPartIsNamed()
{
    m_form->openDetails(6, 2);
    ModelDetailsWindow *details = m_form->detailsWindow();
    QCOMPARE(details->windowTitle(), QString("Model details: TQ-E-25/SZ"));
    // Only the direct children are checked, and a failure reports the part's object name.
    for (QWidget *part : details->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        QVERIFY2(!part->accessibleName().isEmpty(), qPrintable(part->objectName()));
    QVERIFY(!details->accessibleName().isEmpty());
    QCOMPARE(details->table()->columnCount(), 3);
}

void TestModelDetails::saysWhatWouldMakeItFit()
{
    const SelectionState lift =
        loadCase("mass=25 stroke=600 speed=500 pressure=5 mounting=vertical guided=yes");
    const SelectionBreakdown breakdown = explainSelection(lift);
    // Built straight from the load case with the form as parent, bypassing openDetails, and given
    // the state, the breakdown and the slot to show.
    ModelDetailsWindow details(m_form->services(), m_form.get());
    details.showModel(lift, breakdown, {2, 3});
    QCOMPARE(details.verdict()->text(),
             QString("unsuitable: thrust 208.333 N at 5 bar is less than 245.25 N"));
    QCOMPARE(details.wouldFit()->text(), QString("Would fit: from 5.9 bar; up to 21.2 kg"));
    QCOMPARE(details.reserves()->text(),
             QString("Reserves: thrust 118 % used; 3.1 J at the end position, the cushioning "
                     "admits 10.1 J; 3.5 NL of air per cycle"));
    // A screen reader gets every section's name and what it says.
    const auto spoken = [](QWidget *part, QAccessible::Text text) {
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(part);
        return accessible ? accessible->text(text) : QString();
    };
    QCOMPARE(spoken(details.wouldFit(), QAccessible::Name), QString("Would fit"));
    QCOMPARE(spoken(details.wouldFit(), QAccessible::Description), details.wouldFit()->text());
    QCOMPARE(spoken(details.utilisationView(), QAccessible::Name), QString("Utilisation"));
    QVERIFY2(spoken(details.utilisationView(), QAccessible::Description)
                 .contains("thrust 118 %, the deciding limit; speed 500 %"),
             qPrintable(spoken(details.utilisationView(), QAccessible::Description)));
    QVERIFY(spoken(details.curveView(), QAccessible::Description).contains("25 mm bore"));

    // The first model of the family that fits opens from its link.
    const ModelBreakdown *first = breakdown.find(*breakdown.recommended[2]);
    // The link label must contain the designation of family 2's first suitable model, as the text
    // between '>' and '<'.
    QVERIFY(details.firstSuitable()->text().contains(
        QString::fromStdString(">" + first->designation + "<")));
    QVERIFY(QMetaObject::invokeMethod(
        details.firstSuitable(), "linkActivated",
        Q_ARG(QString, QString("%1/%2").arg(first->at.family).arg(first->at.slot))));
    QCOMPARE(details.model(), first->at);
    QVERIFY(details.verdict()->text().startsWith("suitable"));
    // Once the shown model is suitable, the would-fit line is hidden.
    QVERIFY(details.wouldFit()->isHidden());
}

namespace {

// A details window of its own, not wired to a selection window, with the
// keyboard in it as F6 leaves it.
struct KeyboardDetails
{
    explicit KeyboardDetails(TForm2 &form)
        : lift(loadCase("mass=25 stroke=600 speed=500 pressure=5 mounting=vertical guided=yes")),
          window(form.services(), &form)
    {
        // The window is filled, shown and then given the keyboard, as F6 would, so the focus
        // starts in the table.
        window.showModel(lift, explainSelection(lift), {2, 3});
        window.show();
        window.takeKeyboard();
    }
    QPushButton *button(const char *name) const
    {
        // Looks the button up by object name and returns null when there is none.
        return window.findChild<QPushButton *>(QLatin1String(name));
    }

    SelectionState lift;
    ModelDetailsWindow window;
};

} // namespace

void TestModelDetails::keysReachEveryControl_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::newRow("Tab") << Qt::Key_Tab << Qt::KeyboardModifiers();
    // Qt delivers Shift+Tab as Key_Backtab with Shift held, so that row sends it that way.
    QTest::newRow("Shift+Tab") << Qt::Key_Backtab << Qt::KeyboardModifiers(Qt::ShiftModifier);
    QTest::newRow("Ctrl+Tab") << Qt::Key_Tab << Qt::KeyboardModifiers(Qt::ControlModifier);
    QTest::newRow("Ctrl+Shift+Tab")
        << Qt::Key_Backtab << Qt::KeyboardModifiers(Qt::ControlModifier | Qt::ShiftModifier);
}

void TestModelDetails::keysReachEveryControl()
{
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    KeyboardDetails details(*m_form);
    QVERIFY(QTest::qWaitForWindowActive(&details.window));
    QTRY_COMPARE(QApplication::focusWidget(), details.window.table());

    // Each press goes to whichever widget holds the focus at that moment.
    const auto press = [&] { QTest::keyClick(QApplication::focusWidget(), key, modifiers); };
    press();
    // The first press must leave the table instead of being used to move between cells.
    QVERIFY2(QApplication::focusWidget() != details.window.table(),
             "the key stays in the breakdown's cells");
    // Round the window and back into the table.
    QSet<QWidget *> visited;
    // The search stops once the focus is back in the table. The cap of 40 presses ends a focus
    // cycle that never returns, and the comparison below then fails.
    for (int press_ = 0; press_ < 40 && QApplication::focusWidget() != details.window.table();
         ++press_) {
        visited.insert(QApplication::focusWidget());
        press();
    }
    QCOMPARE(QApplication::focusWidget(), details.window.table());
    // The link label and both record buttons must each have been passed on the way round.
    for (QWidget *control : {static_cast<QWidget *>(details.window.firstSuitable()),
                             static_cast<QWidget *>(details.button("DetailsPrintRecord")),
                             static_cast<QWidget *>(details.button("DetailsSaveRecord"))})
        QVERIFY2(visited.contains(control), qPrintable(control->objectName()));
}

void TestModelDetails::linksAndButtonsAnswerTheKeyboard()
{
    KeyboardDetails details(*m_form);
    QVERIFY(QTest::qWaitForWindowActive(&details.window));
    QTRY_COMPARE(QApplication::focusWidget(), details.window.table());
    QLabel *links = details.window.firstSuitable();
    // Tab stops at the label as a whole, then at each link in turn; Enter opens it.
    for (int press = 0; press < 40 && QApplication::focusWidget() != links; ++press)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), links);
    QSignalSpy opened(links, &QLabel::linkActivated);
    // Inside the label, Tab moves from link to link while the label keeps the focus, and Return
    // activates the current link. The loop ends when Tab leaves the label, or after 10 links.
    for (int press = 0; press < 10; ++press) {
        QTest::keyClick(links, Qt::Key_Tab);
        if (QApplication::focusWidget() != links)
            break;
        QTest::keyClick(links, Qt::Key_Return);
    }
    QStringList expected;
    // One "family/slot" text for each family that has a first suitable model, in the order of
    // recommended.
    for (const std::optional<CatalogueSlot> &first : explainSelection(details.lift).recommended)
        if (first)
            expected << QString("%1/%2").arg(first->family).arg(first->slot);
    QStringList activated;
    for (const QList<QVariant> &signal : opened)
        activated << signal.at(0).toString();
    QCOMPARE(activated, expected);

    // Each record button answers its own Alt key, and the two keys differ.
    QSignalSpy print(&details.window, &ModelDetailsWindow::printRecordRequested);
    QSignalSpy save(&details.window, &ModelDetailsWindow::saveRecordRequested);
    for (const char *name : {"DetailsPrintRecord", "DetailsSaveRecord"}) {
        // The mnemonic comes from the '&' in the button's text, and pressing it on the window must
        // emit that button's request signal.
        const QKeySequence mnemonic = QKeySequence::mnemonic(details.button(name)->text());
        QVERIFY2(!mnemonic.isEmpty(), name);
        QTest::keySequence(&details.window, mnemonic);
    }
    // A mnemonic clicks its button as a visible press, a moment later.
    QTRY_COMPARE(print.size(), 1);
    QTRY_COMPARE(save.size(), 1);
    QCOMPARE(details.button("DetailsPrintRecord")->text().remove('&'), QString("Print..."));
    QCOMPARE(details.button("DetailsSaveRecord")->text().remove('&'), QString("Save as PDF..."));
}

void TestModelDetails::aScreenReaderHearsTheModel()
{
    const auto accessible = [](QWidget *part) {
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(part);
        // qFatal ends the whole run, because the callers use the interface without checking it.
        if (!face)
            qFatal("no accessible interface for %s", qPrintable(part->objectName()));
        return face;
    };
    m_form->openDetails(6, 2);
    ModelDetailsWindow *details = m_form->detailsWindow();
    QCOMPARE(accessible(details)->text(QAccessible::Name), QString("Model details: TQ-E-25/SZ"));
    // Opening another model reuses the same window, so details still points to it and its
    // accessible name must follow the new model.
    m_form->openDetails(2, 4);
    QCOMPARE(accessible(details)->text(QAccessible::Name), QString("Model details: TQ-A-32"));

    for (RatingPictureView *picture : {details->utilisationView(), details->curveView()}) {
        // Each picture must present itself as a graphic with a non-empty name.
        QCOMPARE(accessible(picture)->role(), QAccessible::Graphic);
        QVERIFY(!accessible(picture)->text(QAccessible::Name).isEmpty());
    }
}

QTEST_MAIN(TestModelDetails)
#include "tst_modeldetails.moc"
