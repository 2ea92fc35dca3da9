/*
 * Tests the selection window TForm2 with the QtTest framework by driving it with simulated keys,
 * mouse clicks and focus changes, then comparing its state(), grid cells, focus and accessibility
 * data with what the placement and input tables say. Two tables built once at start-up,
 * kNumberFields and kFieldVariables, link each number field's name to its placement and to the
 * SelectionState member it writes, and many data-driven tests take their rows from them. Every
 * test gets a new window from init(), shown and active, and cleanup() destroys it, so no entry
 * carries over. Errors and help requests are caught by recorders attached to the window's
 * services() for the length of one test.
 */
#include "uitest.h"

#include "arrowbuttons.h"
#include "catalogue.h"
#include "help.h"
#include "loadcaseinputs.h"
#include "modeldetails.h"
#include "notebook.h"
#include "numbertext.h"
#include "resultgrid.h"
#include "resulttexts.h"
#include "selectionlayout.h"
#include "selectionwindow.h"
#include "startwindow.h"
#include "windowfonts.h"

#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QtTest>

#include <map>

using namespace korvix;
using namespace korvix::test;

namespace {

// The number fields by their names, by the window's table and the table of inputs.
const std::map<QString, const Placement *> kNumberFields = [] {
    // Keyed by placement name; only Edit placements whose input is a Number qualify, so text
    // fields, check boxes, step edits and the arrow placements of stepped numbers are left out.
    std::map<QString, const Placement *> fields;
    for (const Placement &p : inputPlacements()) {
        // Labels, pictures and group boxes have no input, and findInput can give null, so both
        // cases are skipped before the kind is read.
        const LoadCaseInput *input = p.input ? findInput(p.input) : nullptr;
        if (input && input->kind == InputKind::Number && p.kind == ControlKind::Edit)
            fields[QLatin1String(p.name)] = &p;
    }
    return fields;
}();

// Dereferences without a check: callers pass only placements whose input is already known to
// exist, as in kNumberFields or after a QVERIFY on arrows->input.
const LoadCaseInput &inputOf(const Placement &p)
{
    return *findInput(p.input);
}

// Which variable each number field writes.
const std::map<QString, StoredReal SelectionState::*> kFieldVariables = [] {
    // Pointers to members of SelectionState, read as state().*variable. This table is built from
    // kNumberFields, which is defined above it in the same file, so it is already filled when this
    // runs.
    std::map<QString, StoredReal SelectionState::*> variables;
    for (const auto &[name, p] : kNumberFields)
        variables[name] = inputOf(*p).number;
    return variables;
}();

// The control kinds the tab order is expected to visit; labels, pictures, group boxes and the
// arrow buttons are never counted as stops.
bool takesFocus(const Placement &p)
{
    return p.kind == ControlKind::Edit || p.kind == ControlKind::CheckBox ||
           p.kind == ControlKind::RadioButton || p.kind == ControlKind::StepEdit;
}

// The widget that Tab would give the focus to after the given one.
QWidget *nextTabStop(QWidget *from)
{
    // Walks the focus chain, which is circular, and stops on coming back to the start, so nullptr
    // means no other widget takes Tab. The mask test accepts any policy that includes TabFocus,
    // such as StrongFocus; widgets with a focus proxy are passed over because the proxy takes the
    // focus in their place.
    for (QWidget *w = from->nextInFocusChain(); w != from; w = w->nextInFocusChain()) {
        if ((w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && w->isVisible() && w->isEnabled() &&
            !w->focusProxy())
            return w;
    }
    return nullptr;
}

} // namespace

// QtTest runs each private slot as a test; an _data slot fills the rows for the slot of the same
// name, and init() and cleanup() wrap every single test run.
class TestSelectionWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void controlsStandOnTheirPages_data();
    void controlsStandOnTheirPages();
    void tabOrderFollowsTheTable_data();
    void tabOrderFollowsTheTable();
    void windowOpensAsCreated();
    void everyInputHasItsControls();

    void entryRule_data();
    void entryRule();
    void eachFieldWritesItsVariableAndRefusesOverflow_data();
    void eachFieldWritesItsVariableAndRefusesOverflow();
    void errorLeavesTheWindowUsable();
    void errorBoxGivesTheKeyboardBack();
    void printDialogsGiveTheKeyboardBack_data();
    void printDialogsGiveTheKeyboardBack();
    void clickIntoInactiveWindowTakesTheEntry_data();
    void clickIntoInactiveWindowTakesTheEntry();
    void gridsFollowTheEntries();
    void speedStepsStoreTheSpeed();
    void steppersKeepToTheirInputs_data();
    void steppersKeepToTheirInputs();
    void numbersShowCLocaleDigits_data();
    void numbersShowCLocaleDigits();
    void checkBoxesStoreTheirFlags();
    void verticalHidesCarriageGroupAndKeepsChoice();
    void reopeningKeepsEverything();
    void leavingRecalculatesOnlyWhereAHandlerSays_data();
    void leavingRecalculatesOnlyWhereAHandlerSays();

    void helpByNearestContext_data();
    void helpByNearestContext();
    void menuEntries();
    void accessibleNames_data();
    void accessibleNames();
    void picturesDescribedAndWindowsAreFrames();

private:
    // Looks the control up by object name under the current window, cast to T; the window must
    // exist, which init() makes sure of.
    template <typename T = QWidget> T *find(const char *name) const
    {
        return findControl<T>(m_form.get(), name);
    }

    // Shows the page of either notebook that holds the control.
    void showPageOf(const QWidget *control)
    {
        // Checks the pages of both notebooks and makes current any page that contains the control;
        // a control outside both changes nothing.
        for (Notebook *book : {m_form->inputNotebook(), m_form->resultNotebook()})
            for (int i = 0; i < book->count(); ++i)
                if (book->page(i)->isAncestorOf(control))
                    book->setCurrentPage(i);
    }

    // Shows the field's page and types over what the field holds.
    void enter(QLineEdit *field, const QString &text)
    {
        // A failed QVERIFY2 returns from this helper only, so the calling test goes on after the
        // failure is recorded.
        QVERIFY2(field, "no field to enter into");
        Notebook *book = m_form->inputNotebook();
        // Relies on the field's direct parent being a page of the input notebook, so the page is
        // made current before the keys are typed.
        book->setCurrentPage(book->indexOf(field->parentWidget()));
        typeInto(field, text);
    }

    // Owns the window under test; cleanup() resets it so each test starts from the state the
    // window is created with.
    std::unique_ptr<TForm2> m_form;
};

void TestSelectionWindow::initTestCase()
{
    // Runs once before any window is made, so every window in the run measures its captions with
    // the same substituted fonts that the width checks below depend on.
    installFontSubstitutions();
}

void TestSelectionWindow::init()
{
    m_form = std::make_unique<TForm2>();
    // If init() fails, QtTest skips the test function that would follow it.
    QVERIFY(showActive(m_form.get()));
}

void TestSelectionWindow::cleanup()
{
    m_form.reset();
}

void TestSelectionWindow::controlsStandOnTheirPages_data()
{
    // Passes the placement's index rather than a pointer; the row tag is the control's name, and
    // nameless placements and animations get no row.
    QTest::addColumn<int>("index");
    const auto placements = inputPlacements();
    for (int i = 0; i < int(placements.size()); ++i) {
        if (placements[i].name && placements[i].kind != ControlKind::Animation)
            QTest::newRow(placements[i].name) << i;
    }
}

void TestSelectionWindow::controlsStandOnTheirPages()
{
    QFETCH(int, index);
    const Placement &p = inputPlacements()[size_t(index)];
    QWidget *w = find(p.name);
    QVERIFY(w);
    // p.page indexes the input notebook's pages; the control must sit somewhere under that page,
    // not merely in the window.
    QVERIFY2(m_form->inputNotebook()->page(p.page)->isAncestorOf(w), "on another page");
    // Only placements with a group name are checked against their direct parent's object name.
    if (p.group)
        QCOMPARE(w->parentWidget()->objectName(), QLatin1String(p.group));
    // pos() is relative to the parent, so the table's rect must be given in the parent's
    // coordinates, including for controls inside a group box.
    QCOMPARE(w->pos(), p.rect.topLeft());

    // Pictures may reach past their page's edge; everything else lies inside.
    if (p.kind != ControlKind::Picture)
        QVERIFY2(w->parentWidget()->rect().contains(w->geometry()), "reaches past its parent");

    // No control covers another, except the caption laid on the stroke picture.
    for (QWidget *sibling :
         w->parentWidget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        // Only direct siblings are compared, so a group box's children are checked against each
        // other and not against controls outside the box.
        if (sibling == w || !sibling->geometry().intersects(w->geometry()))
            continue;
        // The single exception is a pair of labels where one of them is Label39.
        const bool labelOnPicture =
            qobject_cast<QLabel *>(w) && qobject_cast<QLabel *>(sibling) &&
            (w->objectName() == "Label39" || sibling->objectName() == "Label39");
        QVERIFY2(labelOnPicture, qPrintable("overlaps " + sibling->objectName()));
    }

    // The caption fits the size the form gives it.
    if (p.rect.width() > 0 && (p.kind == ControlKind::Label || p.kind == ControlKind::CheckBox ||
                               p.kind == ControlKind::RadioButton)) {
        QVERIFY2(w->sizeHint().width() <= p.rect.width(),
                 qPrintable(QString("needs %1 pixels").arg(w->sizeHint().width())));
    }
    // The group box title is measured with the box's own font and must be strictly narrower than
    // the placed width.
    if (auto *box = qobject_cast<QGroupBox *>(w))
        QVERIFY(box->fontMetrics().horizontalAdvance(box->title()) < p.rect.width());
}

void TestSelectionWindow::tabOrderFollowsTheTable_data()
{
    QTest::addColumn<int>("page");
    // Six rows, one per input page, each tagged with that page's caption from kInputPageCaptions.
    for (int page = 0; page < 6; ++page)
        QTest::newRow(kInputPageCaptions[page]) << page;
}

void TestSelectionWindow::tabOrderFollowsTheTable()
{
    QFETCH(int, page);
    // The page must be current, because nextTabStop skips widgets that are not visible.
    m_form->inputNotebook()->setCurrentPage(page);
    std::vector<QWidget *> expected;
    for (const Placement &p : inputPlacements()) {
        // The expected stops keep the order of the placement table, so moving a row in the table
        // changes the required tab order.
        QWidget *w = p.page == page && takesFocus(p) ? find(p.name) : nullptr;
        // Of a group of radio buttons only the checked one is a tab stop.
        if (w && (!qobject_cast<QRadioButton *>(w) || static_cast<QRadioButton *>(w)->isChecked()))
            expected.push_back(w);
    }
    // Compares object names rather than pointers, so a failure prints which control came next.
    for (size_t i = 1; i < expected.size(); ++i)
        QCOMPARE(nextTabStop(expected[i - 1])->objectName(), expected[i]->objectName());
    // The last stop of a page leads to the result grid shown.
    QCOMPARE(nextTabStop(expected.back()), m_form->resultGrid(1));
}

void TestSelectionWindow::windowOpensAsCreated()
{
    QCOMPARE(m_form->inputNotebook()->currentPage(), 0);
    QCOMPARE(m_form->resultNotebook()->currentPage(), 0);
    // The field named emasse holds the keyboard focus as soon as the window opens.
    QCOMPARE(QApplication::focusWidget(), find("emasse"));
    QCOMPARE(find<QLineEdit>("edtBetriebsdruck")->text(), QString("6.0"));
    QCOMPARE(find<QSpinBox>("ev")->value(), 0);
    QVERIFY(find<QRadioButton>("ewaagrecht")->isChecked());
    QVERIFY(find<QRadioButton>("escho")->isChecked());
    QVERIFY(!find<QCheckBox>("eged")->isChecked());
    QVERIFY(!find<QCheckBox>("egef")->isChecked());
    // The starting text "6.0" of edtBetriebsdruck and the stored Pressure agree before anything is
    // typed.
    QCOMPARE(m_form->state().Pressure, 6.0);
    QCOMPARE(m_form->client()->size(), TForm2::kClientSize);
    // Equal minimum and maximum sizes keep the window from being resized.
    QCOMPARE(m_form->minimumSize(), m_form->maximumSize());
}

void TestSelectionWindow::everyInputHasItsControls()
{
    // Per input: the kinds of the controls that enter it, and the words they stand for.
    std::map<std::string_view, std::vector<std::pair<ControlKind, int>>> bound;
    for (const Placement &p : inputPlacements()) {
        if (!p.input)
            continue;
        // A placement naming an input key that the input table lacks fails here, with the key as
        // the message.
        QVERIFY2(findInput(p.input), p.input);
        bound[p.input].emplace_back(p.kind, p.word);
    }
    for (const LoadCaseInput &input : kLoadCaseInputs) {
        // operator[] adds an empty list for an input that no placement names, so such an input
        // fails the size comparison instead of throwing.
        const std::vector<std::pair<ControlKind, int>> &controls = bound[input.key];
        // The string_view key is not null-terminated, so it is copied into a QByteArray to serve
        // as the message.
        const QByteArray key(input.key.data(), qsizetype(input.key.size()));
        if (input.kind == InputKind::Choice) {
            // One radio button per word, in the order of the words.
            QCOMPARE(controls.size(), input.words.size());
            // The i-th control of a choice must be a radio button with word i, so the radio
            // buttons must appear in the table in the order of their words.
            for (std::size_t word = 0; word < controls.size(); ++word)
                QVERIFY2(controls[word] == std::pair(ControlKind::RadioButton, int(word)), key);
            continue;
        }
        // Speed maps to StepEdit, Flag to CheckBox, and every other kind, Number and Text, maps to
        // Edit.
        const ControlKind kind = input.kind == InputKind::Speed  ? ControlKind::StepEdit
                                 : input.kind == InputKind::Flag ? ControlKind::CheckBox
                                                                 : ControlKind::Edit;
        std::vector<ControlKind> expected = {kind};
        // A number with steps has arrows beside its field.
        if (input.kind == InputKind::Number && input.steps.step > 0)
            expected.push_back(ControlKind::Stepper);
        std::vector<ControlKind> kinds;
        for (const auto &[controlKind, word] : controls)
            kinds.push_back(controlKind);
        QVERIFY2(kinds == expected, key);
    }
}

void TestSelectionWindow::entryRule_data()
{
    // Columns: the field, the text typed, whether the field is left by clicking a grid or by Tab,
    // the value then stored, and the text the field then shows.
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("leaveByMouse");
    QTest::addColumn<double>("stored");
    QTest::addColumn<QString>("shown");

    QTest::newRow("comma refused") << "emasse"
                                   << "6,5" << false << 0.0 << "";
    QTest::newRow("leading blank accepted") << "emasse"
                                            << " 12" << true << 12.0 << " 12";
    QTest::newRow("trailing blank refused") << "emasse"
                                            << "12 " << false << 0.0 << "";
    QTest::newRow("exponent kept as typed") << "el1"
                                            << "1e3" << true << 1000.0 << "1e3";
    QTest::newRow("exponent without digits") << "el1"
                                             << "1e" << false << 0.0 << "";
    QTest::newRow("lone minus refused") << "efz"
                                        << "-" << false << 0.0 << "";
    QTest::newRow("lone point is zero") << "efz"
                                        << "." << true << 0.0 << ".";
    QTest::newRow("negative accepted") << "es3"
                                       << "-5" << false << -5.0 << "-5";
    QTest::newRow("empty stays empty") << "ehub"
                                       << "" << false << 0.0 << "";
    // The rows for edtBetriebsdruck expect 6.0 and the text "6.0" where other fields expect 0 and
    // an empty field, and they expect no range check on values such as 99 or -1.
    QTest::newRow("pressure comma gives 6.0") << "edtBetriebsdruck"
                                              << "6,5" << false << 6.0 << "6.0";
    QTest::newRow("pressure empty gives 6.0") << "edtBetriebsdruck"
                                              << "" << true << 6.0 << "6.0";
    QTest::newRow("pressure not range checked") << "edtBetriebsdruck"
                                                << "99" << false << 99.0 << "99";
    QTest::newRow("pressure negative kept") << "edtBetriebsdruck"
                                            << "-1" << true << -1.0 << "-1";
}

void TestSelectionWindow::entryRule()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(bool, leaveByMouse);
    QFETCH(double, stored);
    QFETCH(QString, shown);

    ErrorRecorder errors(m_form->services());
    auto *edit = m_form->findChild<QLineEdit *>(field);
    QVERIFY(edit);
    // A value stored before shows that a refused text really stores 0 (or 6.0).
    enter(edit, "7");
    QTest::keyClick(edit, Qt::Key_Tab);
    QCOMPARE(m_form->state().*kFieldVariables.at(field), 7.0);

    enter(edit, typed);
    if (leaveByMouse)
        QTest::mouseClick(m_form->resultGrid(1)->viewport(), Qt::LeftButton, {}, QPoint(10, 20));
    else
        QTest::keyClick(edit, Qt::Key_Tab);
    // The field must have lost the focus before the stored value is compared, since the entry is
    // taken on leaving.
    QVERIFY(!edit->hasFocus());
    QCOMPARE(m_form->state().*kFieldVariables.at(field), stored);
    QCOMPARE(edit->text(), shown);
    // None of these rows may report an error: every refused text turns quietly into 0, or 6.0 for
    // the pressure field.
    QVERIFY(errors.messages().isEmpty());
}

void TestSelectionWindow::eachFieldWritesItsVariableAndRefusesOverflow_data()
{
    QTest::addColumn<QString>("field");
    // One row per number field, in the map's order, which sorts by name.
    for (const auto &[name, variable] : kFieldVariables)
        QTest::newRow(qPrintable(name)) << name;
}

void TestSelectionWindow::eachFieldWritesItsVariableAndRefusesOverflow()
{
    QFETCH(QString, field);
    ErrorRecorder errors(m_form->services());
    auto *edit = find<QLineEdit>(qPrintable(field));
    const Placement &placement = *kNumberFields.at(field);
    // A copy of the whole state, so the test can show that no other variable changed.
    const SelectionState before = m_form->state();

    // As much of 12 as the field lets the user type.
    const QString typed = QStringLiteral("12").left(placement.maxLength);
    enter(edit, typed);
    QTest::keyClick(edit, Qt::Key_Tab);
    for (const auto &[name, variable] : kFieldVariables) {
        const double expected = name == field ? typed.toDouble() : double(before.*variable);
        QVERIFY2(m_form->state().*variable == expected, qPrintable(name));
    }
    QVERIFY(errors.messages().isEmpty());

    // A field too short for it cannot be given a number out of range.
    const QString overflow = QStringLiteral("9e99");
    // "9e99" has four characters, so fields shorter than that end the test after the first part.
    if (placement.maxLength < overflow.size())
        return;
    enter(edit, overflow);
    QTest::keyClick(edit, Qt::Key_Tab);
    // Exactly one overflow message, the value from the first part stays stored, and the refused
    // text stays in the field.
    QCOMPARE(errors.messages(), QStringList{kOverflowText});
    QCOMPARE(m_form->state().*kFieldVariables.at(field), typed.toDouble());
    QCOMPARE(edit->text(), overflow);
}

void TestSelectionWindow::errorLeavesTheWindowUsable()
{
    ErrorRecorder errors(m_form->services());
    auto *emasse = find<QLineEdit>("emasse");
    auto *el1 = find<QLineEdit>("el1");
    // The text is typed without leaving, so the click on el1 is what makes the window take it.
    typeInto(emasse, "1e99");
    QTest::mouseClick(el1, Qt::LeftButton);
    QCOMPARE(errors.messages().size(), 1);
    // The overflowing entry stores nothing, so Mass keeps its starting 0, yet the focus still
    // moves on to el1.
    QCOMPARE(m_form->state().Mass, 0.0);
    QCOMPARE(QApplication::focusWidget(), el1);

    typeInto(el1, "40");
    QTest::keyClick(el1, Qt::Key_Tab);
    QCOMPARE(m_form->state().L1, 40.0);
    // Still one message: leaving el1 does not report emasse's refused text a second time.
    QCOMPARE(errors.messages().size(), 1);

    // The refused text is taken again at the next leave.
    typeInto(emasse, "25");
    QTest::keyClick(emasse, Qt::Key_Tab);
    QCOMPARE(m_form->state().Mass, 25.0);
}

void TestSelectionWindow::errorBoxGivesTheKeyboardBack()
{
    // The real message box, answered as soon as it shows. Once it has gone the
    // window must take the keys again, or the next Tab would move the focus
    // without taking the field's entry.
    BoxAnswerer answer(50);
    auto *emasse = find<QLineEdit>("emasse");
    auto *el1 = find<QLineEdit>("el1");
    typeInto(emasse, "9e99");
    QTest::keyClick(emasse, Qt::Key_Tab);
    // QTRY_COMPARE polls while processing events, up to its default timeout, because the box is
    // shown and answered inside event handling.
    QTRY_COMPARE(QApplication::activeWindow(), m_form.get());
    QCOMPARE(QApplication::focusWidget(), el1);

    // keyClicks goes straight to el1 without first setting the focus, so the keys prove the window
    // takes input again.
    QTest::keyClicks(el1, "40");
    QTest::keyClick(el1, Qt::Key_Tab);
    QCOMPARE(m_form->state().L1, 40.0);
}

void TestSelectionWindow::printDialogsGiveTheKeyboardBack_data()
{
    // How the command is given: a toolbar button's name, or keys in the mass field.
    QTest::addColumn<QString>("button");
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<QString>("dialog");
    // Rows that name a toolbar button pass an empty key sequence; the ctrl+p row passes no button,
    // so its keys go to emasse.
    QTest::newRow("print dialog cancelled") << "Print" << QKeySequence() << "QPrintDialog";
    QTest::newRow("printer setup closed") << "PrinterSetup" << QKeySequence() << "QPageSetupDialog";
    QTest::newRow("ctrl+p prints")
        << QString() << QKeySequence(Qt::CTRL | Qt::Key_P) << "QPrintDialog";
}

void TestSelectionWindow::printDialogsGiveTheKeyboardBack()
{
    QFETCH(QString, button);
    QFETCH(QKeySequence, keys);
    QFETCH(QString, dialog);
    QStringList cancelled;
    // The timer is declared after the list it fills, so it is destroyed first and its lambda never
    // writes to a list that is gone.
    QTimer cancel;
    // Modal dialogs run their own event loop, so this timer still fires while one is open; it
    // rejects any modal dialog other than the window itself and records its class name.
    connect(&cancel, &QTimer::timeout, this, [this, &cancelled] {
        if (auto *shown = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            shown && shown != m_form.get()) {
            cancelled << QLatin1String(shown->metaObject()->className());
            shown->reject();
        }
    });
    cancel.start(50);
    if (button.isEmpty())
        QTest::keySequence(find("emasse"), keys);
    else
        QTest::mouseClick(m_form->findChild<QWidget *>(button), Qt::LeftButton);
    // Exactly one dialog, of the expected class, must have opened and been cancelled.
    QTRY_COMPARE(cancelled, QStringList{dialog});
    QTRY_COMPARE(QApplication::activeWindow(), m_form.get());
    // The focus returns to emasse, which held it from the moment the window opened.
    QCOMPARE(QApplication::focusWidget(), find("emasse"));
}

void TestSelectionWindow::clickIntoInactiveWindowTakesTheEntry_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("clicked");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("focus");
    // Columns: the field typed into, what is clicked, the input page current afterwards, and the
    // object name of the widget holding the focus. "speed tab" stands for tab 3 of the input
    // notebook.
    QTest::newRow("another field") << "emasse"
                                   << "el1" << 0 << "el1";
    QTest::newRow("an input tab") << "es6"
                                  << "speed tab" << 3 << "TabbedNotebook1";
    QTest::newRow("a result grid") << "es6"
                                   << "StringGrid1" << 2 << "StringGrid1";
}

void TestSelectionWindow::clickIntoInactiveWindowTakesTheEntry()
{
    // Typing, then F1: the help window takes the keyboard. The click that
    // brings the user back must leave the field as any other click does.
    QFETCH(QString, field);
    QFETCH(QString, clicked);
    QFETCH(int, page);
    QFETCH(QString, focus);
    auto *edit = find<QLineEdit>(qPrintable(field));
    // The typed "25" is not taken yet, because the field is not left before another window becomes
    // active.
    enter(edit, "25");
    QWidget helpWindow;
    QVERIFY(showActive(&helpWindow));
    QVERIFY(!m_form->isActiveWindow());

    // Through the window, as the display delivers a click.
    QWidget *target = nullptr;
    QPoint point;
    if (clicked == "speed tab") {
        target = m_form->inputNotebook();
        point = m_form->inputNotebook()->tabRect(3).center();
    } else if (auto *grid = m_form->findChild<ResultGrid *>(clicked)) {
        target = grid->viewport();
        point = QPoint(10, 20);
    } else {
        target = find(qPrintable(clicked));
        point = target->rect().center();
    }
    // The click goes to the window handle at a point mapped into the window's coordinates, so it
    // arrives at the inactive window as a whole rather than at one widget.
    QTest::mouseClick(m_form->windowHandle(), Qt::LeftButton, {},
                      target->mapTo(m_form.get(), point));
    // The field's entry was taken by that first click, the one that brings the window back.
    QCOMPARE(m_form->state().*kFieldVariables.at(field), 25.0);
    QCOMPARE(m_form->inputNotebook()->currentPage(), page);
    QCOMPARE(QApplication::focusWidget()->objectName(), focus);
}

void TestSelectionWindow::gridsFollowTheEntries()
{
    // Heavy enough to rule out light models: dashes must appear and every cell
    // must be what the core says for the state reached.
    const std::pair<const char *, const char *> entries[] = {
        {"emasse", "80"}, {"el1", "150"}, {"el2", "60"}, {"el3", "40"}};
    for (const auto &[name, value] : entries) {
        auto *edit = find<QLineEdit>(name);
        typeInto(edit, value);
        QTest::keyClick(edit, Qt::Key_Tab);
    }
    QCOMPARE(m_form->state().L3, 40.0);

    int dashedRows = 0;
    for (int family = 1; family <= kFamilyCount; ++family) {
        // Only the slots that a family occupies are compared, and each slot's expected texts come
        // from gridRowTexts for the state reached.
        const SlotRange occupied = occupiedSlots(family);
        for (int slot = occupied.first; slot <= occupied.last; ++slot) {
            const RowTexts texts = gridRowTexts(m_form->state(), family, slot);
            // The grid row is the slot minus the family's row offset; slot 5 with an offset of 3
            // is row 2.
            const int row = slot - gridLayout(family).rowOffset;
            for (int column = 0; column < 4; ++column) {
                QCOMPARE(m_form->resultGrid(family)->cell(column, row),
                         QString::fromStdString(texts[size_t(column)]));
            }
            // A row counts as dashed when its second column shows "-".
            dashedRows += texts[1] == "-";
        }
    }
    QVERIFY(dashedRows > 0);
    QVERIFY(dashedRows < 36);
}

void TestSelectionWindow::speedStepsStoreTheSpeed()
{
    auto *ev = find<QSpinBox>("ev");
    m_form->inputNotebook()->setCurrentPage(3);
    ev->setFocus(Qt::MouseFocusReason);
    // Two presses take the value from 0 to 200, so each press is a step of 100; Speed stores the
    // value divided by 1000, so 200 gives 0.2.
    QTest::keyClick(ev, Qt::Key_Up);
    QTest::keyClick(ev, Qt::Key_Up);
    QCOMPARE(ev->value(), 200);
    QCOMPARE(m_form->state().Speed, 0.2);
    // Nothing can be typed into the field.
    QTest::keyClicks(ev, "5");
    QCOMPARE(ev->value(), 200);
    // An Up press at 2000 leaves 2000 unchanged, so 2000 is the top of the range, and Speed is
    // 2.0.
    ev->setValue(2000);
    QTest::keyClick(ev, Qt::Key_Up);
    QCOMPARE(ev->value(), 2000);
    QCOMPARE(m_form->state().Speed, 2.0);
}

void TestSelectionWindow::steppersKeepToTheirInputs_data()
{
    QTest::addColumn<QString>("stepper");
    // One row for each Stepper placement, tagged with its name.
    for (const Placement &p : inputPlacements())
        if (p.kind == ControlKind::Stepper)
            QTest::newRow(p.name) << QString(p.name);
}

void TestSelectionWindow::steppersKeepToTheirInputs()
{
    // The arrows beside a number field step it within its input's range, by its step.
    QFETCH(QString, stepper);
    const auto placements = inputPlacements();
    // Returns a pointer to the first placement that matches, or nullptr; the pointers lead into
    // the local copy placements, which lives until the test ends.
    const auto placed = [&](auto matches) {
        const auto found = std::ranges::find_if(placements, matches);
        return found == placements.end() ? nullptr : &*found;
    };
    const Placement *arrows = placed([&](const Placement &p) { return p.name == stepper; });
    QVERIFY(arrows && arrows->input);
    const LoadCaseInput &input = inputOf(*arrows);
    const InputSteps &steps = input.steps;
    QVERIFY2(input.kind == InputKind::Number && steps.step > 0, arrows->input);
    // The field is the Edit placement bound to the same input key as the arrows.
    const Placement *fieldPlacement = placed([&](const Placement &p) {
        return p.kind == ControlKind::Edit && p.input && inputOf(p).key == input.key;
    });
    QVERIFY2(fieldPlacement, "no field beside the arrows");
    auto *field = find<QLineEdit>(fieldPlacement->name);
    auto *buttons = find<SpinButton>(arrows->name);
    showPageOf(field);

    // The text the field is expected to show for a value, using the input's number of decimals.
    const auto shown = [&](double value) {
        return QString::fromStdString(FormatFixed(value, 0, steps.decimals));
    };
    const auto unit = QString::fromUtf8(input.unit);
    const auto step = QString::fromStdString(shortestText(steps.step));
    // The expected names read "<arrows text> up <step> <unit>": a step of 0.1 and a unit of bar
    // give, for instance, "... up 0.1 bar".
    QCOMPARE(buttons->upButton()->accessibleName(),
             QStringLiteral("%1 up %2 %3").arg(arrows->text, step, unit));
    QCOMPARE(buttons->downButton()->accessibleName(),
             QStringLiteral("%1 down %2 %3").arg(arrows->text, step, unit));

    struct Click
    {
        double from;
        bool up;
        double to;
    };
    // Down at the minimum stays at the minimum, and up at the maximum stays at the maximum; from
    // either edge, one click inward goes to the next value from steps.valueOf.
    const Click clicks[] = {
        {steps.minimum, false, steps.minimum},
        {steps.minimum, true, steps.valueOf(1)},
        {steps.maximum, true, steps.maximum},
        {steps.maximum, false, steps.valueOf(steps.count() - 1)},
    };
    for (const Click &click : clicks) {
        field->setText(shown(click.from));
        QTest::mouseClick(click.up ? buttons->upButton() : buttons->downButton(), Qt::LeftButton);
        const QString where = shown(click.from) + (click.up ? " up" : " down");
        QVERIFY2(field->text() == shown(click.to), qPrintable(where + ": " + field->text()));
        // A tolerance of a billionth of a step absorbs rounding: a step of 0.1 allows a difference
        // of 1e-10.
        QVERIFY2(qAbs(m_form->state().*input.number - click.to) <= steps.step * 1e-9,
                 qPrintable(where));
    }
}

void TestSelectionWindow::numbersShowCLocaleDigits_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::newRow("Arabic digits") << QLocale(QLocale::Arabic, QLocale::Egypt);
    QTest::newRow("decimal comma, point between thousands") << QLocale(QLocale::German);
}

void TestSelectionWindow::numbersShowCLocaleDigits()
{
    QFETCH(QLocale, locale);
    // The window reads the default locale when it is made.
    m_form.reset();
    // A default-constructed QLocale is the current default, saved so the guard can restore it when
    // the test leaves early or ends.
    const QLocale before;
    QLocale::setDefault(locale);
    const auto restore = qScopeGuard([&] { QLocale::setDefault(before); });
    m_form = std::make_unique<TForm2>();
    QVERIFY(showActive(m_form.get()));

    auto *ev = find<QSpinBox>("ev");
    m_form->inputNotebook()->setCurrentPage(3);
    ev->setFocus(Qt::MouseFocusReason);
    for (int i = 0; i < 12; ++i)
        QTest::keyClick(ev, Qt::Key_Up);
    // Twelve steps of 100 give 1200, shown with ASCII digits whatever the locale, and Speed is
    // 1.2.
    QCOMPARE(ev->text(), QStringLiteral("1200"));
    QCOMPARE(m_form->state().Speed, 1.2);

    // Called directly, the handler moves edtBetriebsdruck from 6.0 to "6.10", with a point and not
    // the locale's comma.
    m_form->SpinButton1UpClick();
    QCOMPARE(find<QLineEdit>("edtBetriebsdruck")->text(), QStringLiteral("6.10"));
    for (int family = 1; family <= kFamilyCount; ++family) {
        const ResultGrid *grid = m_form->resultGrid(family);
        for (int row = 0; row < grid->rowCount(); ++row) {
            for (int column = 0; column < grid->columnCount(); ++column) {
                const QString cell = grid->cell(column, row);
                // Every digit in every cell of every grid must be an ASCII digit; other characters
                // are not checked.
                for (const QChar c : cell)
                    QVERIFY2(!c.isDigit() || c.unicode() < 128, qPrintable(cell));
            }
        }
    }
}

void TestSelectionWindow::checkBoxesStoreTheirFlags()
{
    auto *eged = find<QCheckBox>("eged");
    auto *egef = find<QCheckBox>("egef");
    // A mouse click and the space bar each toggle a box, and each box writes only its own flag.
    QTest::mouseClick(eged, Qt::LeftButton);
    QVERIFY(m_form->state().MassCushionedExternally);
    egef->setFocus(Qt::TabFocusReason);
    QTest::keyClick(egef, Qt::Key_Space);
    QVERIFY(m_form->state().MassGuidedExternally);
    QTest::keyClick(egef, Qt::Key_Space);
    // The second Space clears MassGuidedExternally alone; MassCushionedExternally stays set.
    QVERIFY(!m_form->state().MassGuidedExternally);
    QVERIFY(m_form->state().MassCushionedExternally);
}

void TestSelectionWindow::verticalHidesCarriageGroupAndKeepsChoice()
{
    m_form->inputNotebook()->setCurrentPage(4);
    auto *groupBox2 = find("GroupBox2");
    // Bottom is chosen first so the test can show that the choice survives while the group is
    // hidden.
    find<QRadioButton>("eschu")->click();
    QCOMPARE(m_form->state().CarriagePosition, CarriagePosition::Bottom);

    find<QRadioButton>("RadioButton2")->click();
    QVERIFY(groupBox2->isHidden());
    QCOMPARE(m_form->state().MountingPosition, MountingPosition::Vertical);
    QCOMPARE(m_form->state().CarriagePosition, CarriagePosition::Bottom);

    // Going back to horizontal shows the group again with eschu still checked and the stored
    // choice still Bottom.
    find<QRadioButton>("ewaagrecht")->click();
    QVERIFY(groupBox2->isVisible());
    QCOMPARE(m_form->state().MountingPosition, MountingPosition::Horizontal);
    QVERIFY(find<QRadioButton>("eschu")->isChecked());
    QVERIFY(!find<QRadioButton>("escho")->isChecked());
    QCOMPARE(m_form->state().CarriagePosition, CarriagePosition::Bottom);
}

void TestSelectionWindow::reopeningKeepsEverything()
{
    auto *emasse = find<QLineEdit>("emasse");
    typeInto(emasse, "15");
    QTest::keyClick(emasse, Qt::Key_Tab);
    QTest::mouseClick(find("eged"), Qt::LeftButton);
    auto *notes = find<QLineEdit>("ebemerkung");
    m_form->inputNotebook()->setCurrentPage(5);
    // The notes are typed without leaving the field; they must still be there after the window is
    // shown again.
    typeInto(notes, "line 3");
    const QString gridText = m_form->resultGrid(1)->cell(3, 3);

    // Exit1 hides the window without destroying it, so the pointers fetched before it stay valid
    // after showActive.
    find<QAction>("Exit1")->trigger();
    QVERIFY(m_form->isHidden());
    QVERIFY(showActive(m_form.get()));

    QCOMPARE(emasse->text(), QString("15"));
    QCOMPARE(notes->text(), QString("line 3"));
    QVERIFY(find<QCheckBox>("eged")->isChecked());
    // The input page, grid text and focused control, as well as the entries, are kept across
    // hiding and showing.
    QCOMPARE(m_form->inputNotebook()->currentPage(), 5);
    QCOMPARE(m_form->state().Mass, 15.0);
    QVERIFY(m_form->state().MassCushionedExternally);
    QCOMPARE(m_form->resultGrid(1)->cell(3, 3), gridText);
    QCOMPARE(QApplication::focusWidget(), notes);
}

void TestSelectionWindow::leavingRecalculatesOnlyWhereAHandlerSays_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("recalculations");
    // The fields of numbers and the speed and the flags' boxes recalculate when
    // left. The carriage group's handler only turns the page; the notes field,
    // the radio buttons, the grids and the tab strips have none.
    QSet<QString> recalculating;
    // Expects one recalculation for every placement whose input is neither Text nor Choice, and
    // none for all other controls.
    for (const Placement &p : inputPlacements()) {
        const LoadCaseInput *input = p.input ? findInput(p.input) : nullptr;
        if (input && input->kind != InputKind::Text && input->kind != InputKind::Choice)
            recalculating << QLatin1String(p.name);
    }
    QStringList controls;
    for (const Placement &p : inputPlacements())
        if (takesFocus(p))
            controls << QLatin1String(p.name);
    for (int family = 1; family <= kFamilyCount; ++family)
        controls << QStringLiteral("StringGrid%1").arg(family);
    controls << "TabbedNotebook1"
             << "TabbedNotebook2";
    for (const QString &control : controls)
        QTest::newRow(qPrintable(control)) << control << int(recalculating.contains(control));
}

void TestSelectionWindow::leavingRecalculatesOnlyWhereAHandlerSays()
{
    // A load case that overflows: every recalculation reports the error once.
    QFETCH(QString, control);
    QFETCH(int, recalculations);
    ErrorRecorder errors(m_form->services());
    // Whichever tab strip is not the control under test, so the focus always has somewhere to go
    // that is not the control itself.
    QWidget *away = find(control == "TabbedNotebook2" ? "TabbedNotebook1" : "TabbedNotebook2");
    enter(find<QLineEdit>("efy"), "9e20");
    enter(find<QLineEdit>("es3"), "9e20");
    away->setFocus(Qt::MouseFocusReason);
    // From here the stored load case overflows, so each further recalculation adds exactly one
    // message.
    QCOMPARE(errors.messages().size(), 1); // from taking s3, which made the load case overflow

    QWidget *left = find(qPrintable(control));
    showPageOf(left);
    left->setFocus(Qt::MouseFocusReason);
    QCOMPARE(QApplication::focusWidget(), left);
    away->setFocus(Qt::MouseFocusReason);
    QCOMPARE(QApplication::focusWidget(), away);
    // The first message is subtracted; leaving emasse, for example, must bring the total to 2.
    QCOMPARE(errors.messages().size() - 1, recalculations);
}

void TestSelectionWindow::helpByNearestContext_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("context");
    // Controls on the input side expect context 5 and those on the result side 15, each taken from
    // the nearest context above the focused control.
    QTest::newRow("field of the input notebook") << "emasse" << 5;
    QTest::newRow("radio button in a group box") << "ewaagrecht" << 5;
    QTest::newRow("input tab strip") << "TabbedNotebook1" << 5;
    QTest::newRow("result grid") << "StringGrid1" << 15;
    QTest::newRow("result tab strip") << "TabbedNotebook2" << 15;
}

void TestSelectionWindow::helpByNearestContext()
{
    QFETCH(QString, focus);
    QFETCH(int, context);
    HelpRecorder help(m_form->services());
    auto *w = m_form->findChild<QWidget *>(focus);
    // Shows the page holding the widget before giving it the focus, since a widget on a hidden
    // page cannot take it.
    m_form->inputNotebook()->setCurrentPage(m_form->inputNotebook()->indexOf(w->parentWidget()));
    w->setFocus(Qt::OtherFocusReason);
    QCOMPARE(QApplication::focusWidget(), w);
    QTest::keyClick(w, Qt::Key_F1);
    // One F1 press must make exactly one request, a Context request with the expected number.
    QCOMPARE(help.requests().size(), size_t(1));
    QCOMPARE(help.requests()[0].first, HelpCommand::Context);
    QCOMPARE(help.requests()[0].second, context);
}

void TestSelectionWindow::menuEntries()
{
    HelpRecorder help(m_form->services());
    find<QAction>("Inhalt1")->trigger();
    find<QAction>("Hilfebenutzen1")->trigger();
    find<QAction>("Info1")->trigger();
    const std::vector<std::pair<HelpCommand, int>> expected = {
        {HelpCommand::Contents, 0}, {HelpCommand::HelpOnHelp, 0}, {HelpCommand::Context, 2}};
    // The three menu actions each make one request, in the order they were triggered.
    QVERIFY(help.requests() == expected);
    // Neither the menu nor the toolbar moves the focus.
    QCOMPARE(QApplication::focusWidget(), find("emasse"));
    // The print buttons take no focus, so clicking them leaves the focus in the field.
    QCOMPARE(find("Print")->focusPolicy(), Qt::NoFocus);
    QCOMPARE(find("PrinterSetup")->focusPolicy(), Qt::NoFocus);
}

void TestSelectionWindow::accessibleNames_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    // Each row pairs a control's object name with the exact accessible name it must carry.
    QTest::newRow("mass") << "emasse"
                          << "mass m in kg";
    QTest::newRow("centre of gravity") << "el1"
                                       << "centre of gravity l1 in mm";
    QTest::newRow("force") << "efx"
                           << "force Fx in N";
    QTest::newRow("lever arm") << "es1"
                               << "lever arm s1 in mm";
    QTest::newRow("stroke") << "ehub"
                            << "stroke in mm";
    QTest::newRow("pressure") << "edtBetriebsdruck"
                              << "operating pressure in bar";
    QTest::newRow("speed") << "ev"
                           << "speed in mm/s";
    QTest::newRow("notes") << "ebemerkung"
                           << "Notes";
    QTest::newRow("first grid") << "StringGrid1"
                                << "KORVIX LITE";
    QTest::newRow("last grid") << "StringGrid6"
                               << "heavy duty precision";
}

void TestSelectionWindow::accessibleNames()
{
    QFETCH(QString, control);
    QFETCH(QString, name);
    QCOMPARE(find(qPrintable(control))->accessibleName(), name);
    // Every field names its quantity and the unit of its input, not only its symbol.
    for (const auto &[field, p] : kNumberFields) {
        const QString fieldName = find(qPrintable(field))->accessibleName();
        const QString unit = QString::fromUtf8(inputOf(*p).unit);
        // " in " has four characters, so the name must hold something before it; "mass m in kg"
        // has 12 characters, more than 2 + 4.
        QVERIFY2(fieldName.size() > unit.size() + 4 && fieldName.endsWith(" in " + unit),
                 qPrintable(field + ": " + fieldName));
    }
}

void TestSelectionWindow::picturesDescribedAndWindowsAreFrames()
{
    QStringList pictures;
    // Collects every label in the window whose pixmap is set.
    for (const QLabel *label : m_form->findChildren<QLabel *>())
        if (!label->pixmap().isNull())
            pictures << label->objectName();
    QCOMPARE(pictures.size(), 14); // eight on the input pages, six of the families
    // SpeedAnimation is checked for a name and description too but is not part of the count.
    pictures << "SpeedAnimation";
    for (const QString &picture : pictures) {
        const QWidget *w = find(qPrintable(picture));
        // Each picture needs a name and a description longer than 20 characters.
        QVERIFY2(!w->accessibleName().isEmpty() && w->accessibleDescription().size() > 20,
                 qPrintable(picture));
    }

    // A screen reader calls a plain top-level widget a filler.
    TForm1 start;
    // Opens the details window so detailsWindow() has a window to check.
    m_form->openDetails(2, 3);
    HelpViewer help;
    // The selection window must report the Dialog role and the start, details and help windows the
    // Window role.
    const std::pair<QWidget *, QAccessible::Role> windows[] = {
        {&start, QAccessible::Window},
        {m_form.get(), QAccessible::Dialog},
        {m_form->detailsWindow(), QAccessible::Window},
        {&help, QAccessible::Window},
    };
    for (const auto &[window, role] : windows)
        QVERIFY2(QAccessible::queryAccessibleInterface(window)->role() == role,
                 qPrintable(window->objectName()));
}

// QTEST_MAIN creates the application object and runs every slot; the class is defined in this
// .cpp, so its moc output is included here.
QTEST_MAIN(TestSelectionWindow)
#include "tst_selectionwindow.moc"
