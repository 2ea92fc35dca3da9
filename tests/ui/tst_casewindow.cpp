/*
 * Qt Test suite that drives the load-case window (TForm2) through files, menus, keys and drops,
 * and checks what opening, saving and exporting leave behind. Before each test, init makes a new
 * window wired to a scripted FileDialogs, whose fields the test sets to answer the file and
 * unsaved-changes dialogs. It also attaches an ErrorRecorder to the window's services to collect
 * messages and warnings; cleanup destroys the window. All files go into one temporary folder kept
 * for the whole run, and settings are cleared before each test so recent files do not carry over.
 * Helpers collect grid cells, rate a case apart from any window, and run the command-line batch
 * mode into memory, so window results can be compared with independent ones.
 */
#include "uitest.h"

#include "everyinput.h"
#include "fullfolder.h"

#include "calculation.h"
#include "casefile.h"
#include "catalogue.h"
#include "modeldetails.h"
#include "notebook.h"
#include "resultgrid.h"
#include "run.h"
#include "selectionwindow.h"
#include "startup.h"
#include "startwindow.h"

#include <QAction>
#include <QClipboard>
#include <QGroupBox>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPointer>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <sstream>

using namespace korvix;
using namespace korvix::test;

// Registers CaseTexts and lists of them with the meta-type system, so QTest::addColumn and QFETCH
// can carry them as data columns.
Q_DECLARE_METATYPE(korvix::CaseTexts)
Q_DECLARE_METATYPE(QList<korvix::CaseTexts>)

namespace QTest {
// Lets a failing QCOMPARE of two CaseTexts print their contents; QTest takes the returned qstrdup
// copy and deletes it.
template <> char *toString(const korvix::CaseTexts &texts)
{
    QByteArray text;
    // Each pair becomes key=value plus a space, so {{"mass","7"},{"l1","40"}} prints as "mass=7
    // l1=40 ".
    for (const auto &[key, value] : texts)
        text += QByteArray::fromStdString(key) + '=' + QByteArray::fromStdString(value) + ' ';
    return qstrdup(text.constData());
}
} // namespace QTest

namespace {

// Stands in for the user at the file dialogs.
struct ScriptedFileDialogs final : FileDialogs
{
    // Returned by the open dialog; tests set it before a step that opens a file.
    QString openName;
    QString saveName;
    // Target of the export dialog; the save and export names can be set separately, or both to one
    // path as the full-disk test does.
    QString exportName;
    // Cancel unless a test sets another answer, so an unexpected question leaves the window as it
    // was.
    UnsavedChoice answer = UnsavedChoice::Cancel;
    // Counts calls to askUnsaved; tests compare it before and after a step to know whether the
    // window asked at all.
    int questions = 0;

    QString openCaseFileName(QWidget *, const QString &) override { return openName; }
    QString saveCaseFileName(QWidget *, const QString &) override { return saveName; }
    QString exportFileName(QWidget *, const QString &) override { return exportName; }
    // Each question is counted before the scripted answer is given, so a cancelled question still
    // counts.
    UnsavedChoice askUnsaved(QWidget *, const QString &) override
    {
        ++questions;
        return answer;
    }
};

// Returns a fixed placeholder when the file cannot be opened, so comparing a missing file with
// expected bytes fails visibly instead of matching empty content.
QByteArray fileBytes(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

// True only when the file opened and every byte was written; WriteOnly truncates an existing file
// first.
bool writeBytes(const QString &fileName, const QByteArray &bytes)
{
    QFile file(fileName);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Every cell of the six grids, to tell whether anything changed.
QStringList gridTexts(const TForm2 &form)
{
    QStringList cells;
    // Families are numbered from 1 up to and including kFamilyCount; within each grid the cells
    // are taken row by row, header row included.
    for (int family = 1; family <= kFamilyCount; ++family) {
        const ResultGrid *grid = form.resultGrid(family);
        for (int row = 0; row < grid->rowCount(); ++row)
            for (int column = 0; column < grid->columnCount(); ++column)
                cells << grid->cell(column, row);
    }
    return cells;
}

// The results of a load case computed apart from any window.
SelectionState rated(const CaseTexts &texts)
{
    // Starts from the state Initialisierung sets up, the same starting point as a window that has
    // had no entries.
    SelectionState state;
    Initialisierung(state);
    // Empty texts are skipped and keep their initial value; every key in texts must be one
    // findInput finds, since its result is dereferenced.
    for (const auto &[key, text] : texts)
        if (!text.empty())
            storeText(state, *findInput(key), text);
    // Berechnung fills the result tables (LoadFactor, MaxSpeed and the rest) that the tests
    // compare with the window's state.
    Berechnung(state);
    return state;
}

QString runBatch(const std::string &csv)
{
    // Argument count 3 passed to cli::run matches these entries; the case rows come from the
    // stream in, not from a file.
    const char *argv[] = {"korvix-select", "--batch", "-"};
    char *data = nullptr;
    std::size_t size = 0;
    // open_memstream gathers the batch output in a growing buffer; data and size are only valid
    // after fclose, which is why the text is read below it.
    std::FILE *out = open_memstream(&data, &size);
    // Error output is thrown away; only the standard output is compared with exports.
    std::FILE *err = std::fopen("/dev/null", "w");
    std::istringstream in(csv);
    cli::run(3, argv, in, out, err, {});
    std::fclose(out);
    std::fclose(err);
    const QString text = QString::fromUtf8(data, qsizetype(size));
    // The memstream buffer is allocated by the C library and must be released with free once
    // copied into the QString.
    std::free(data);
    return text;
}

} // namespace

class TestCaseWindow : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before all tests.
    void initTestCase();
    // Runs before every test row.
    void init();
    void cleanup();

    void roundTripThroughFiles_data();
    void roundTripThroughFiles();
    void badFilesChangeNothing_data();
    void badFilesChangeNothing();
    void unknownKeysAreWarnedAboutAndTheRestIsRead();
    void openingMovesNoFocus();
    void failedSavesKeepTheOldFile();
    void copiesGridCells();
    void exportHasTheColumnsOfBatch();
    void askedOnExitOnlyAfterAFileWasUsed();
    void newStartsOverUntitled();
    void newAndOpenAskBeforeLosingAnUntitledCase();
    void recentFilesNewestFirst();
    void droppedFileOpens_data();
    void droppedFileOpens();
    void programStartsWithTheNamedCase();
    void everyWriterOnAFullDiskKeepsTheOldFile_data();
    void everyWriterOnAFullDiskKeepsTheOldFile();
    void exportIsTheDocumentOfItsCase_data();
    void exportIsTheDocumentOfItsCase();
    void exportAfterEntriesEqualsAFreshStart();
    void refusedEntrySavesTheCaseTheGridsShow();
    void typedEntryThatCannotBeRatedRefusesTheFile_data();
    void typedEntryThatCannotBeRatedRefusesTheFile();
    void shortcutsWorkFromEveryControl_data();
    void shortcutsWorkFromEveryControl();

private:
    // Every window a test makes, including extra ones for comparison, shares the current scripted
    // dialogs, so answers set on m_dialogs apply to all of them.
    std::unique_ptr<TForm2> newWindow();

    // Shared by all tests of the run; tests reuse file names like "case.korvix", and a later write
    // replaces the earlier file.
    QTemporaryDir m_dir;
    std::unique_ptr<TForm2> m_form;
    // Shared with the window through setFileDialogs, so fields changed after the window exists
    // still steer its dialogs.
    std::shared_ptr<ScriptedFileDialogs> m_dialogs;
    // Replaced in every init, bound to that test's new window.
    std::unique_ptr<ErrorRecorder> m_errors;
};

void TestCaseWindow::initTestCase()
{
    // Test mode sends standard paths, and with them the settings, to test locations instead of the
    // user's own.
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setApplicationName(QStringLiteral("korvix-casewindow-test"));
    QVERIFY(m_dir.isValid());
}

std::unique_ptr<TForm2> TestCaseWindow::newWindow()
{
    auto form = std::make_unique<TForm2>();
    form->setFileDialogs(m_dialogs);
    return form;
}

void TestCaseWindow::init()
{
    // Drops whatever an earlier test stored, such as the recent-file list that
    // recentFilesNewestFirst counts.
    QSettings().clear();
    m_dialogs = std::make_shared<ScriptedFileDialogs>();
    m_form = newWindow();
    // Made after the window because it listens on that window's services.
    m_errors = std::make_unique<ErrorRecorder>(m_form->services());
    // Focus and keyboard tests need the window shown; the test stops here when showActive reports
    // failure.
    QVERIFY(showActive(m_form.get()));
}

void TestCaseWindow::cleanup()
{
    // Destroys the window so the next init starts from a new one and nothing carries over.
    m_form.reset();
}

void TestCaseWindow::roundTripThroughFiles_data()
{
    QTest::addColumn<CaseTexts>("texts");
    // One row per entry of roundTripCases, named by the entry.
    for (const NamedCase &row : roundTripCases())
        QTest::newRow(row.name.c_str()) << row.texts;
}

void TestCaseWindow::roundTripThroughFiles()
{
    QFETCH(CaseTexts, texts);
    const QString first = m_dir.filePath("first.korvix");
    // writeCaseFile returns an empty string on success, any other string is its error.
    QCOMPARE(writeCaseFile(first, texts), QString());
    QVERIFY(m_form->openCaseFile(first));
    // The window reports every input, so it is compared with completeCase of the file's texts
    // rather than with the texts alone.
    QCOMPARE(m_form->caseTexts(), completeCase(texts));
    // A file just opened counts as unmodified.
    QVERIFY(!m_form->isWindowModified());

    m_dialogs->saveName = m_dir.filePath("second.korvix");
    QVERIFY(m_form->saveCaseAs());
    QCOMPARE(m_form->caseFileName(), m_dialogs->saveName);

    // A second window with its own recorder opens the copy written by Save As, so the comparison
    // does not lean on m_form's own state.
    const auto fresh = newWindow();
    ErrorRecorder freshErrors(fresh->services());
    QVERIFY(fresh->openCaseFile(m_dialogs->saveName));
    QCOMPARE(freshErrors.messages(), QStringList());
    QCOMPARE(fresh->caseTexts(), completeCase(texts));
    QCOMPARE(gridTexts(*fresh), gridTexts(*m_form));
    // GroupBox2 is shown exactly when the opened case is mounted horizontally.
    QCOMPARE(!fresh->findChild<QGroupBox *>("GroupBox2")->isHidden(),
             fresh->state().MountingPosition == MountingPosition::Horizontal);

    // Results must match a case rated apart from any window, cell by cell in each result table.
    const SelectionState expected = rated(texts);
    for (int family = 1; family <= kFamilyCount; ++family)
        for (int slot = 1; slot <= kSlotCount; ++slot) {
            QCOMPARE(double(entryAt(fresh->state().LoadFactor, family, slot)),
                     double(entryAt(expected.LoadFactor, family, slot)));
            QCOMPARE(double(entryAt(fresh->state().MaxSpeed, family, slot)),
                     double(entryAt(expected.MaxSpeed, family, slot)));
            QCOMPARE(double(entryAt(fresh->state().Deflection, family, slot)),
                     double(entryAt(expected.Deflection, family, slot)));
        }
}

void TestCaseWindow::badFilesChangeNothing_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    // Opens the object and the "inputs" value; each row below supplies the rest, or leaves it
    // unfinished.
    const QByteArray head = R"({"format": "korvix-load-case", "version": 1, "inputs": )";
    // The outer object is never closed, so the bytes do not parse as JSON.
    QTest::newRow("truncated") << head + R"({"mass": "7")"
                               << "is no JSON";
    QTest::newRow("wrong version")
        << QByteArray(R"({"format": "korvix-load-case", "version": 9, "inputs": {}})")
        << "version:";
    // Good values come before the bad one, so a file that is applied partly would show up as a
    // changed case.
    QTest::newRow("no number after good values")
        << head + R"({"mass": "7", "notes": "x", "stroke": "6,5"}})"
        << "stroke: \"6,5\" is no number";
    QTest::newRow("too large to store") << head + R"({"l1": "9e99"}})"
                                        << "l1: \"9e99\" is too large";
    // Speed is given as a JSON number here; the message quotes it as the text "150".
    QTest::newRow("speed off its steps") << head + R"({"speed": 150}})"
                                         << "speed: \"150\"";
    // 40000 characters exceeds the 32767 the message names as the field limit.
    QTest::newRow("a note longer than the field after a good mass")
        << head + R"({"mass": "7", "notes": ")" + QByteArray(40000, 'x') + R"("}})"
        << "is 40000 characters long; a field holds at most 32767";
}

void TestCaseWindow::badFilesChangeNothing()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    const QString good = m_dir.filePath("good.korvix");
    // A non-default case is opened first, so "nothing changed" is checked against real values
    // rather than defaults.
    QCOMPARE(writeCaseFile(good, {{"mass", "10"}, {"speed", "500"}, {"carriage", "side"}}),
             QString());
    QVERIFY(m_form->openCaseFile(good));
    const CaseTexts before = m_form->caseTexts();
    const QStringList grids = gridTexts(*m_form);
    const QString title = m_form->windowTitle();

    const QString bad = m_dir.filePath("bad.korvix");
    QVERIFY(writeBytes(bad, bytes));
    // Open reports failure, and exactly one message follows, beginning with the bad file's path.
    QVERIFY(!m_form->openCaseFile(bad));
    QCOMPARE(m_errors->messages().size(), 1);
    QVERIFY2(m_errors->messages()[0].contains(message), qPrintable(m_errors->messages()[0]));
    QVERIFY(m_errors->messages()[0].startsWith(bad));
    // Texts, grids, file name and title must all be as before the failed open.
    QCOMPARE(m_form->caseTexts(), before);
    QCOMPARE(gridTexts(*m_form), grids);
    QCOMPARE(m_form->caseFileName(), good);
    QCOMPARE(m_form->windowTitle(), title);
}

void TestCaseWindow::unknownKeysAreWarnedAboutAndTheRestIsRead()
{
    const QString file = m_dir.filePath("newer.korvix");
    // "saved by" is an unknown top-level key and "colour" an unknown input; both are only warned
    // about.
    QVERIFY(writeBytes(file, R"({"format": "korvix-load-case", "version": 1, "saved by": "x", )"
                             R"("inputs": {"colour": "red", "mass": "7"}})"));
    QVERIFY(m_form->openCaseFile(file));
    QCOMPARE(m_errors->messages(), QStringList());
    // Both warnings arrive as one entry, joined by a line break, the top-level key first.
    QCOMPARE(m_errors->warnings(), QStringList{file + ": saved by is not read\n" + file +
                                               ": colour is no input; it is not read"});
    // The known input is read despite the unknown ones.
    QCOMPARE(m_form->caseTexts(), completeCase({{"mass", "7"}}));
    QCOMPARE(m_form->caseFileName(), file);
}

void TestCaseWindow::openingMovesNoFocus()
{
    // emasse is the mass field.
    auto *mass = m_form->findChild<QLineEdit *>("emasse");
    m_form->inputNotebook()->setCurrentPage(0);
    typeInto(mass, QStringLiteral("77"));
    // QTRY because focus is delivered through the event loop.
    QTRY_COMPARE(QApplication::focusWidget(), mass);

    const QString file = m_dir.filePath("case.korvix");
    // "1e3" in exponent form must be read as 1000.
    QCOMPARE(writeCaseFile(file, {{"mass", "5"}, {"stroke", "1e3"}}), QString());
    QVERIFY(m_form->openCaseFile(file));
    QCOMPARE(mass->text(), QStringLiteral("5"));
    QCOMPARE(double(m_form->state().Mass), 5.0);
    QCOMPARE(double(m_form->state().Stroke), 1000.0);
    // Opening a file keeps both the focused field and the notebook page.
    QCOMPARE(QApplication::focusWidget(), mass);
    QCOMPARE(m_form->inputNotebook()->currentPage(), 0);
    QCOMPARE(m_errors->messages(), QStringList());
}

void TestCaseWindow::failedSavesKeepTheOldFile()
{
    const QString file = m_dir.filePath("readonly.korvix");
    QCOMPARE(writeCaseFile(file, {{"mass", "1"}}), QString());
    const QByteArray before = fileBytes(file);
    QVERIFY(m_form->openCaseFile(file));
    // Leaves the file readable but not writable, so a save to it has to fail.
    QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadUser));
    // setText alone marks the window modified.
    m_form->findChild<QLineEdit *>("ebemerkung")->setText(QStringLiteral("changed"));
    QVERIFY(m_form->isWindowModified());

    // The failed save leaves an error mentioning read-only, the file's bytes unchanged and the
    // window still modified.
    QVERIFY(!m_form->saveCase());
    QVERIFY2(m_errors->messages().value(0).contains("read-only"),
             qPrintable(m_errors->messages().value(0)));
    QCOMPARE(fileBytes(file), before);
    QVERIFY(m_form->isWindowModified());

    // A folder that does not exist makes Save As fail; the window stays named after the old file.
    m_dialogs->saveName = m_dir.filePath("no such folder/case.korvix");
    QVERIFY(!m_form->saveCaseAs());
    QVERIFY2(m_errors->messages().value(1).contains("there is no folder"),
             qPrintable(m_errors->messages().value(1)));
    QCOMPARE(m_form->caseFileName(), file);
}

void TestCaseWindow::copiesGridCells()
{
    // Family 2 lives on result page 1: families count from 1, notebook pages from 0.
    ResultGrid *grid = m_form->resultGrid(2);
    m_form->resultNotebook()->setCurrentPage(1);
    grid->setFocus();

    // With a single current cell, copiedText gives the whole grid, one line per row, its first
    // line the trimmed headers joined by tabs.
    grid->setCurrentCell(2, 1);
    const QStringList whole = grid->copiedText().split('\n', Qt::SkipEmptyParts);
    QCOMPARE(whole.size(), grid->rowCount());
    QStringList header;
    for (int column = 0; column < grid->columnCount(); ++column)
        header << grid->cell(column, 0).trimmed();
    QCOMPARE(whole[0], header.join('\t'));

    // A range of rows 1 to 2 and columns 1 to 2: only these four cells are copied, trimmed,
    // tab-separated, each row ending in a line break.
    grid->setRangeSelected(QTableWidgetSelectionRange(1, 1, 2, 2), true);
    const QString chosen = grid->cell(1, 1).trimmed() + '\t' + grid->cell(2, 1).trimmed() + '\n' +
                           grid->cell(1, 2).trimmed() + '\t' + grid->cell(2, 2).trimmed() + '\n';
    QCOMPARE(grid->copiedText(), chosen);

    // Ctrl+C must put the same text on the clipboard; QTRY since the clipboard may change only
    // after events run.
    QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
    QTRY_COMPARE(QGuiApplication::clipboard()->text(), chosen);
}

void TestCaseWindow::exportHasTheColumnsOfBatch()
{
    // The order here is the order of the batch header and row built below, and of the keys in the
    // export's first line.
    const CaseTexts texts{{"mass", "12"},       {"l1", "40"},       {"fz", "30"},
                          {"s6", "15"},         {"stroke", "2500"}, {"speed", "700"},
                          {"carriage", "side"}, {"guided", "yes"},  {"notes", "line 4"}};
    const QString file = m_dir.filePath("case.korvix");
    QCOMPARE(writeCaseFile(file, texts), QString());
    QVERIFY(m_form->openCaseFile(file));
    m_dialogs->exportName = m_dir.filePath("results.csv");
    m_form->exportResults();
    QCOMPARE(m_errors->messages(), QStringList());

    const QString exported = QString::fromUtf8(fileBytes(m_dialogs->exportName));
    // The first line is the "# load case:" comment; everything after it must equal what batch mode
    // prints.
    const qsizetype firstLineEnd = exported.indexOf('\n');
    QVERIFY(exported.startsWith("# load case: {\"mass\":\"12\","));
    std::string header, row;
    for (const auto &[key, text] : texts) {
        // Keys and values joined by commas give, for example, "mass,l1,fz,..." and "12,40,30,...".
        header += (header.empty() ? "" : ",") + key;
        row += (row.empty() ? "" : ",") + text;
    }
    QCOMPARE(exported.mid(firstLineEnd + 1), runBatch(header + "\n" + row + "\n"));
}

void TestCaseWindow::askedOnExitOnlyAfterAFileWasUsed()
{
    // The start window owns the exit path: closing it ends the program, and with it the selection
    // window is asked about unsaved work.
    TForm1 start;
    start.setSelectionWindow(m_form.get());
    auto *mass = m_form->findChild<QLineEdit *>("emasse");
    mass->setText(QStringLiteral("3"));
    // No file has been used yet, so leaving asks nothing even after an entry; the window hides and
    // the title carries no file name.
    m_form->Exit1Click();
    QCOMPARE(m_dialogs->questions, 0);
    QTRY_VERIFY(!m_form->isVisible());
    QCOMPARE(m_form->windowTitle(), QStringLiteral("Korvix Calculation Program"));

    QVERIFY(showActive(m_form.get()));
    const QString file = m_dir.filePath("used.korvix");
    m_dialogs->saveName = file;
    QVERIFY(m_form->saveCaseAs());
    // "[*]" is Qt's placeholder where the modified mark is shown.
    QCOMPARE(m_form->windowTitle(), QStringLiteral("used.korvix[*] - Korvix Calculation Program"));
    QVERIFY(!m_form->isWindowModified());
    mass->setText(QStringLiteral("4"));
    QVERIFY(m_form->isWindowModified());

    // Cancel keeps the window open with the change.
    m_dialogs->answer = UnsavedChoice::Cancel;
    m_form->Exit1Click();
    QCOMPARE(m_dialogs->questions, 1);
    QVERIFY(m_form->isVisible());

    // Discard hides the window; the change is not asked about again below.
    m_dialogs->answer = UnsavedChoice::Discard;
    m_form->Exit1Click();
    QCOMPARE(m_dialogs->questions, 2);
    QTRY_VERIFY(!m_form->isVisible());
    // Discarded once is not asked again when the program then ends.
    QVERIFY(start.close());
    QCOMPARE(m_dialogs->questions, 2);

    mass->setText(QStringLiteral("5"));
    // A new change and the answer Save: ending the program asks a third time and writes the case
    // into the used file.
    m_dialogs->answer = UnsavedChoice::Save;
    QVERIFY(start.close());
    QCOMPARE(m_dialogs->questions, 3);
    // The first entry the file holds is carriage, with value top, and the new mass is in the
    // bytes.
    QCOMPARE(readCaseFile(file).texts.front(),
             (std::pair<std::string, std::string>("carriage", "top")));
    QVERIFY(fileBytes(file).contains("\"mass\": \"5\""));
    QVERIFY(!m_form->isWindowModified());
}

void TestCaseWindow::newStartsOverUntitled()
{
    // Made before any change, as the reference for what New must restore.
    const auto fresh = newWindow();
    const QString file = m_dir.filePath("job1.korvix");
    QCOMPARE(writeCaseFile(file, {{"mass", "20"},
                                  {"stroke", "1200"},
                                  {"mounting", "vertical"},
                                  {"speed", "500"},
                                  {"guided", "yes"},
                                  {"notes", "job 1"}}),
             QString());
    const QByteArray saved = fileBytes(file);
    QVERIFY(m_form->openCaseFile(file));
    // Page 5 holds the notes field.
    m_form->inputNotebook()->setCurrentPage(5);
    auto *notes = m_form->findChild<QLineEdit *>("ebemerkung");
    typeInto(notes, QStringLiteral("job 2"));

    const QList<QAction *> entries = m_form->findChild<QMenu *>("File1")->actions();
    QAction *newEntry = m_form->findChild<QAction *>("New1");
    QVERIFY(newEntry);
    // New must sit directly before the entry for opening a load case in the File menu.
    QCOMPARE(entries.indexOf(newEntry) + 1,
             entries.indexOf(m_form->findChild<QAction *>("OpenLoadCase1")));
    QCOMPARE(newEntry->text(), QStringLiteral("&New"));

    m_dialogs->answer = UnsavedChoice::Cancel;
    // Ctrl+N from the notes field with Cancel: the typed note and the file name stay.
    QTest::keyClick(notes, Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(m_dialogs->questions, 1);
    QCOMPARE(notes->text(), QStringLiteral("job 2"));
    QCOMPARE(m_form->caseFileName(), file);

    m_dialogs->answer = UnsavedChoice::Discard;
    // With Discard, everything must match a new window: texts, grids, no file name, plain title,
    // unmodified, first page, focus on mass.
    QTest::keyClick(notes, Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(m_dialogs->questions, 2);
    QCOMPARE(m_form->caseTexts(), fresh->caseTexts());
    QCOMPARE(gridTexts(*m_form), gridTexts(*fresh));
    QCOMPARE(m_form->caseFileName(), QString());
    QCOMPARE(m_form->windowTitle(), QStringLiteral("Korvix Calculation Program"));
    QVERIFY(!m_form->isWindowModified());
    QVERIFY(!m_form->findChild<QGroupBox *>("GroupBox2")->isHidden());
    QCOMPARE(m_form->inputNotebook()->currentPage(), 0);
    QCOMPARE(QApplication::focusWidget(), m_form->findChild<QWidget *>("emasse"));
    const SelectionState &now = m_form->state();
    const SelectionState &start = fresh->state();
    QCOMPARE(double(now.Mass), double(start.Mass));
    QCOMPARE(double(now.Stroke), double(start.Stroke));
    QCOMPARE(double(now.Speed), double(start.Speed));
    QVERIFY(now.MountingPosition == start.MountingPosition);
    QCOMPARE(now.MassGuidedExternally, start.MassGuidedExternally);
    // Member pointers walk each result table, CentreSupportCount included, so no value of the
    // earlier case may remain.
    for (int family = 1; family <= kFamilyCount; ++family)
        for (int slot = 1; slot <= kSlotCount; ++slot)
            for (auto table : {&SelectionState::LoadFactor, &SelectionState::MaxSpeed,
                               &SelectionState::Deflection, &SelectionState::SupportedDeflection,
                               &SelectionState::CentreSupportCount})
                QCOMPARE(double(entryAt(now.*table, family, slot)),
                         double(entryAt(start.*table, family, slot)));

    // Saving now names a new file; the first job's file stays as it was.
    QTest::keyClick(m_form->findChild<QWidget *>("emasse"), Qt::Key_S, Qt::ControlModifier);
    // Ctrl+S on an untitled case does not touch the earlier job's file, and the case stays
    // untitled.
    QCOMPARE(fileBytes(file), saved);
    QCOMPARE(m_form->caseFileName(), QString());
}

void TestCaseWindow::newAndOpenAskBeforeLosingAnUntitledCase()
{
    auto *mass = m_form->findChild<QLineEdit *>("emasse");
    // Sends Ctrl plus the key to the mass field, as a user with focus there would.
    const auto press = [&](Qt::Key key) { QTest::keyClick(mass, key, Qt::ControlModifier); };
    press(Qt::Key_N); // nothing entered: nothing to lose
    QCOMPARE(m_dialogs->questions, 0);

    m_form->inputNotebook()->setCurrentPage(0);
    typeInto(mass, QStringLiteral("12"));
    const QString file = m_dir.filePath("other.korvix");
    QCOMPARE(writeCaseFile(file, {{"mass", "5"}}), QString());
    m_dialogs->openName = file;
    m_dialogs->answer = UnsavedChoice::Cancel;
    // Both New and Open ask, and Cancel keeps the typed 12 and the untitled state: two questions
    // in all.
    press(Qt::Key_N);
    press(Qt::Key_O);
    QCOMPARE(m_dialogs->questions, 2);
    QCOMPARE(mass->text(), QStringLiteral("12"));
    QCOMPARE(m_form->caseFileName(), QString());

    m_dialogs->answer = UnsavedChoice::Discard;
    // Discard returns the case to the texts of a new window.
    press(Qt::Key_N);
    QCOMPARE(m_dialogs->questions, 3);
    QCOMPARE(m_form->caseTexts(), newWindow()->caseTexts());
    // The new case is as it started: opening asks nothing.
    press(Qt::Key_O);
    QCOMPARE(m_dialogs->questions, 3);
    QCOMPARE(mass->text(), QStringLiteral("5"));
}

void TestCaseWindow::recentFilesNewestFirst()
{
    QStringList names;
    // Nine files are opened in turn; prepending keeps names newest first, as the menu should list
    // them.
    for (int i = 0; i < 9; ++i) {
        names.prepend(m_dir.filePath(QStringLiteral("case%1.korvix").arg(i)));
        QCOMPARE(writeCaseFile(names.front(), {}), QString());
        QVERIFY(m_form->openCaseFile(names.front()));
    }
    auto *menu = m_form->findChild<QMenu *>("File1");
    QVERIFY(menu);
    // The menus the window had before stay as they were, after "&File".
    QStringList menus;
    for (QAction *action : m_form->findChild<QMenuBar *>("MainMenu1")->actions())
        menus << action->text();
    // The menu bar keeps exactly these four menus in this order.
    QCOMPARE(menus, QStringList({"&File", "&Print", "&End", "&Help"}));
    // QPointer turns null if an action is deleted, so a rebuilt fixed entry would fail the
    // comparison below instead of dangling.
    QList<QPointer<QAction>> fixed;
    for (QAction *action : menu->actions())
        if (!action->isSeparator() && !action->objectName().startsWith("RecentLoadCase"))
            fixed << action;
    QCOMPARE(fixed.size(), 5);
    // Showing the menu twice checks that rebuilding the recent entries does not pile them up.
    emit menu->aboutToShow();
    emit menu->aboutToShow();
    // Only the recent entries are made again, never added twice.
    QCOMPARE(menu->actions().size(), 5 + 1 + 8);
    // The fixed entries keep their objects and positions at the top of the menu.
    for (qsizetype i = 0; i < fixed.size(); ++i)
        QCOMPARE(menu->actions().value(i), fixed[i].data());
    QStringList shown;
    for (QAction *action : menu->actions())
        if (action->objectName().startsWith("RecentLoadCase"))
            shown << action->toolTip();
    // Tooltips carry full paths, newest first; the oldest, case0, has dropped out.
    QCOMPARE(shown, names.mid(0, 8));
}

void TestCaseWindow::droppedFileOpens_data()
{
    QTest::addColumn<QString>("target");
    QTest::newRow("on the window") << QString();
    // A line edit would take the dropped path as text; the drop must open the file instead.
    QTest::newRow("on a field, which would take the name as text") << QStringLiteral("el2");
}

void TestCaseWindow::droppedFileOpens()
{
    QFETCH(QString, target);
    QWidget *widget = target.isEmpty() ? static_cast<QWidget *>(m_form.get())
                                       : m_form->findChild<QLineEdit *>(target);
    const QString file = m_dir.filePath("dropped.korvix");
    QCOMPARE(writeCaseFile(file, {{"l2", "33"}}), QString());
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(file)});
    // The drop carries both a file URL and plain text, as a file manager's drag can.
    data.setText(file);
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &enter);
    // A drag must be accepted on entering, else a real drop would not follow.
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &drop);
    // The dropped file becomes the case: its name, its l2 text and the value in the state.
    QCOMPARE(m_form->caseFileName(), file);
    QCOMPARE(m_form->findChild<QLineEdit *>("el2")->text(), QStringLiteral("33"));
    QCOMPARE(double(m_form->state().L2), 33.0);
}

void TestCaseWindow::programStartsWithTheNamedCase()
{
    const QString file = m_dir.filePath("named.korvix");
    QCOMPARE(writeCaseFile(file, {{"mass", "42"}}), QString());
    // Starting the program with a file opens that case.
    const std::unique_ptr<TForm1> start = startProgram(file);
    auto *form2 = start->findChild<TForm2 *>();
    QVERIFY(form2);
    QVERIFY(start->isVisible());
    // The start window is shown; the selection window stays hidden but already holds the named
    // case.
    QVERIFY(!form2->isVisible());
    QCOMPARE(form2->caseFileName(), file);
    QCOMPARE(double(form2->state().Mass), 42.0);
}

void TestCaseWindow::everyWriterOnAFullDiskKeepsTheOldFile_data()
{
    QTest::addColumn<QString>("writer");
    QTest::newRow("Save") << "save";
    QTest::newRow("Save As") << "save as";
    QTest::newRow("Export Results") << "export";
}

void TestCaseWindow::everyWriterOnAFullDiskKeepsTheOldFile()
{
    QFETCH(QString, writer);
    // The bytes a case file with mass 10 has, placed in the folder as "document".
    const QByteArray old = caseFileBytes({{"mass", "10"}});
    const FullFolder folder(QStringLiteral("document"), old);
    QVERIFY(folder.isReady());
    const QString document = folder.filePath(QStringLiteral("document"));
    // Only Save needs the document opened first; Save As and Export start untitled.
    if (writer == "save")
        QVERIFY(m_form->openCaseFile(document));
    m_form->findChild<QLineEdit *>("ebemerkung")->setText(QStringLiteral("changed"));
    // Every writer is pointed at the same document, so each must fail on it the same way.
    m_dialogs->saveName = m_dialogs->exportName = document;

    if (writer == "save")
        QVERIFY(!m_form->saveCase());
    else if (writer == "save as")
        QVERIFY(!m_form->saveCaseAs());
    else
        m_form->exportResults();
    QCOMPARE(m_errors->messages().size(), 1);
    const QString message = m_errors->messages()[0];
    // The message names the document and ends with the folder's reason.
    QVERIFY2(message.startsWith(document) && message.endsWith(folder.reason()),
             qPrintable(message));
    // The old bytes stay, and no other file is left beside the document.
    QCOMPARE(fileBytes(document), old);
    QCOMPARE(folder.entries(), QStringList{QStringLiteral("document")});
    // Only in the Save row is the window named after the document and still marked modified.
    QCOMPARE(m_form->caseFileName(), writer == "save" ? document : QString());
    QCOMPARE(m_form->isWindowModified(), writer == "save");
}

namespace {

// The page of the input notebook that shows the field is turned up.
void showField(TForm2 &form, QWidget *field)
{
    // Turns pages 0 to 15 until the field shows; if none shows it the field stays hidden and the
    // caller carries on.
    for (int page = 0; !field->isVisible() && page < 16; ++page)
        form.inputNotebook()->setCurrentPage(page);
}

// Types into a field and leaves it with Tab, as a user enters a value.
void enter(TForm2 &form, const char *name, const QString &text)
{
    auto *field = form.findChild<QLineEdit *>(name);
    showField(form, field);
    typeInto(field, text);
    // Leaving with Tab, as well as typing, so whatever the window does when a field is left has
    // happened before the caller goes on.
    QTest::keyClick(field, Qt::Key_Tab);
}

} // namespace

void TestCaseWindow::exportIsTheDocumentOfItsCase_data()
{
    // Each entry is written to its own file and opened in turn.
    QTest::addColumn<QList<CaseTexts>>("history"); // load case files opened in turn
    QTest::addColumn<QString>("refusal");          // empty: exported

    // Long enough to need centre supports while horizontal; the count stays in the state.
    const CaseTexts horizontal{{"mass", "20"}, {"stroke", "1200"}};
    // The same case mounted vertically; the centre-support count from the horizontal case must not
    // leak into its export.
    CaseTexts vertical = horizontal;
    vertical.emplace_back("mounting", "vertical");
    QTest::newRow("vertical after horizontal")
        << QList<CaseTexts>{horizontal, vertical} << QString();
    QTest::newRow("short stroke after a long one")
        << QList<CaseTexts>{{{"stroke", "6000"}, {"mass", "40"}}, {{"stroke", "100"}}} << QString();
    QTest::newRow("a case that cannot be rated after one that can")
        << QList<CaseTexts>{horizontal, {{"fy", "9e20"}, {"s3", "9e20"}}}
        << "the results cannot be written: the load case could not be rated: ";
}

// An export is the --batch document of the case it names, whatever the
// window went through before; or none at all.
void TestCaseWindow::exportIsTheDocumentOfItsCase()
{
    QFETCH(QList<CaseTexts>, history);
    QFETCH(QString, refusal);
    for (qsizetype i = 0; i < history.size(); ++i) {
        const QString file = m_dir.filePath(QStringLiteral("step%1.korvix").arg(i));
        QCOMPARE(writeCaseFile(file, history[i]), QString());
        // The result of each open is not checked; only the export after the last one counts.
        m_form->openCaseFile(file);
    }
    m_dialogs->exportName = m_dir.filePath("after history.csv");
    // Removed first, so an existing file afterwards can only come from this export.
    QFile::remove(m_dialogs->exportName);
    m_form->exportResults();

    // In a refusal row no export may exist, and Save As must refuse the case for the same reason.
    if (!refusal.isEmpty()) {
        QVERIFY2(m_errors->messages().constLast().contains(refusal),
                 qPrintable(m_errors->messages().constLast()));
        QVERIFY(!QFile::exists(m_dialogs->exportName));
        // Nor is a file saved that would open to other results than the grids show.
        m_dialogs->saveName = m_dir.filePath("unrated.korvix");
        QVERIFY(!m_form->saveCaseAs());
        QVERIFY2(m_errors->messages().constLast().contains("the load case could not be rated: "),
                 qPrintable(m_errors->messages().constLast()));
        QVERIFY(!QFile::exists(m_dialogs->saveName));
        return;
    }
    QCOMPARE(m_errors->messages(), QStringList());
    // A new window that opens only the last file must export the same bytes as the window that
    // went through the history.
    const auto fresh = newWindow();
    ErrorRecorder freshErrors(fresh->services());
    QVERIFY(fresh->openCaseFile(
        m_dir.filePath(QStringLiteral("step%1.korvix").arg(history.size() - 1))));
    m_dialogs->exportName = m_dir.filePath("fresh.csv");
    fresh->exportResults();
    QCOMPARE(freshErrors.messages(), QStringList());
    QCOMPARE(fileBytes(m_dir.filePath("after history.csv")), fileBytes(m_dialogs->exportName));
}

void TestCaseWindow::exportAfterEntriesEqualsAFreshStart()
{
    // Enters mass 20 and stroke 1200 and clicks vertical before or after them; each call exports
    // to its own file.
    const auto exported = [this](TForm2 &form, bool verticalFirst) {
        auto *vertical = form.findChild<QRadioButton *>("RadioButton2");
        if (verticalFirst) {
            showField(form, vertical);
            vertical->click();
        }
        enter(form, "emasse", QStringLiteral("20"));
        enter(form, "ehub", QStringLiteral("1200"));
        if (!verticalFirst) {
            showField(form, vertical);
            vertical->click();
        }
        m_dialogs->exportName = m_dir.filePath(verticalFirst ? "fresh.csv" : "history.csv");
        form.exportResults();
        return fileBytes(m_dialogs->exportName);
    };
    // Horizontal first: some models need centre supports, and the state keeps their count.
    const QByteArray afterHistory = exported(*m_form, false);
    // Confirms at least one model got a centre-support count while horizontal, so the comparison
    // does test stale counts.
    bool countKept = false;
    for (int family = 1; family <= kFamilyCount; ++family)
        for (int slot = 1; slot <= kSlotCount; ++slot)
            countKept |= entryAt(m_form->state().CentreSupportCount, family, slot) > 0;
    QVERIFY(countKept);
    const auto fresh = newWindow();
    ErrorRecorder freshErrors(fresh->services());
    QVERIFY(showActive(fresh.get()));
    // Vertical after entries must export the same bytes as vertical from the start.
    QCOMPARE(afterHistory, exported(*fresh, true));
    QCOMPARE(m_errors->messages() + freshErrors.messages(), QStringList());
}

void TestCaseWindow::refusedEntrySavesTheCaseTheGridsShow()
{
    enter(*m_form, "emasse", QStringLiteral("10"));
    // -20 is accepted; the grids are taken with it.
    enter(*m_form, "el2", QStringLiteral("-20"));
    const QStringList grids = gridTexts(*m_form);
    // 3e38 is refused as too large to store: one message, the field keeps the text, the grids do
    // not change.
    enter(*m_form, "el2", QStringLiteral("3e38"));
    QCOMPARE(m_errors->messages().size(), 1); // too large to store: the field keeps the text
    QCOMPARE(m_form->findChild<QLineEdit *>("el2")->text(), QStringLiteral("3e38"));
    QCOMPARE(gridTexts(*m_form), grids);

    m_dialogs->saveName = m_dir.filePath("refused.korvix");
    // Save As and Export still succeed and add no message; they use the last accepted value.
    QVERIFY(m_form->saveCaseAs());
    m_dialogs->exportName = m_dir.filePath("refused.csv");
    m_form->exportResults();
    QCOMPARE(m_errors->messages().size(), 1);

    const auto reopened = newWindow();
    ErrorRecorder reopenedErrors(reopened->services());
    QVERIFY(reopened->openCaseFile(m_dialogs->saveName));
    // Reopening shows -20, the value the grids were rated with, not the refused text.
    QCOMPARE(reopened->findChild<QLineEdit *>("el2")->text(), QStringLiteral("-20"));
    QCOMPARE(gridTexts(*reopened), grids);
    const QString exported = QString::fromUtf8(fileBytes(m_dialogs->exportName));
    // The export equals batch output for mass 10 and l2 -20.
    QCOMPARE(exported.mid(exported.indexOf('\n') + 1), runBatch("mass,l2\n10,-20\n"));
}

void TestCaseWindow::typedEntryThatCannotBeRatedRefusesTheFile_data()
{
    // Qt::Key values go in an int column and are cast back for the key press.
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("refusal"); // %1: the file refused
    // %1 is replaced with the refused file in native separators.
    QTest::newRow("save") << int(Qt::Key_S)
                          << "%1: cannot be saved: the load case could not be rated: ";
    QTest::newRow("export") << int(Qt::Key_E)
                            << "%1: the results cannot be written: the load case could not be "
                               "rated: ";
}

// A value still being typed that the load case cannot be rated with: the
// first attempt says what the second says, and the file stays as it was.
void TestCaseWindow::typedEntryThatCannotBeRatedRefusesTheFile()
{
    QFETCH(int, key);
    QFETCH(QString, refusal);
    const QString file = m_dir.filePath("overflow.korvix");
    // The file already holds fy 9e20; typing 9e20 into s3 gives the combination that cannot be
    // rated.
    QCOMPARE(writeCaseFile(file, {{"mass", "10"}, {"fy", "9e20"}}), QString());
    const QByteArray before = fileBytes(file);
    QVERIFY(m_form->openCaseFile(file));
    m_dialogs->exportName = m_dir.filePath("overflow.csv");
    QFile::remove(m_dialogs->exportName);
    auto *s3 = m_form->findChild<QLineEdit *>("es3");
    showField(*m_form, s3);
    typeInto(s3, QStringLiteral("9e20"));
    QVERIFY(m_form->isWindowModified());

    // The second press goes to whatever widget then has focus, since the first refusal may move
    // it.
    QTest::keyClick(s3, Qt::Key(key), Qt::ControlModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::ControlModifier);
    const QStringList messages = m_errors->messages();
    // Both attempts give one message each, word for word the same.
    QCOMPARE(messages.size(), 2);
    const QString target =
        QDir::toNativeSeparators(key == Qt::Key_S ? file : m_dialogs->exportName);
    QVERIFY2(messages[0].startsWith(refusal.arg(target)), qPrintable(messages[0]));
    QCOMPARE(messages[0], messages[1]);
    // The saved file keeps its bytes, no export appears, and the window stays modified.
    QCOMPARE(fileBytes(file), before);
    QVERIFY(!QFile::exists(m_dialogs->exportName));
    QVERIFY(m_form->isWindowModified());
}

void TestCaseWindow::shortcutsWorkFromEveryControl_data()
{
    QTest::addColumn<QString>("control");
    QTest::newRow("number field") << "emasse";
    QTest::newRow("notes field") << "ebemerkung";
    QTest::newRow("speed field") << "ev";
    QTest::newRow("check box") << "eged";
}

namespace {

// Keeps every Ctrl+letter for the control, as a line edit under X11 keeps
// Ctrl+E for the end of the line (the offscreen platform has other key bindings).
struct KeepsControlKeys final : QObject
{
    // Accepting a ShortcutOverride tells Qt the widget takes the key itself; only exactly Control
    // counts, so Ctrl+Shift keys pass through.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::ShortcutOverride &&
            static_cast<QKeyEvent *>(event)->modifiers() == Qt::ControlModifier) {
            event->accept();
            return true;
        }
        return false;
    }
};

} // namespace

void TestCaseWindow::shortcutsWorkFromEveryControl()
{
    QFETCH(QString, control);
    auto *widget = m_form->findChild<QWidget *>(control);
    QVERIFY(widget);
    showField(*m_form, widget);
    // The focus reason a click would give.
    widget->setFocus(Qt::MouseFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), widget);
    KeepsControlKeys keeper;
    // Installed after focus is set; every Ctrl+letter on this control is then claimed by the
    // control, and the window must still act on it.
    widget->installEventFilter(&keeper);

    m_dialogs->exportName = m_dir.filePath(control + ".csv");
    // Ctrl+E exports to the name set above; QTRY since the file may appear only after events run.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_E, Qt::ControlModifier);
    QTRY_VERIFY(QFile::exists(m_dialogs->exportName));
    m_dialogs->saveName = m_dir.filePath(control + ".korvix");
    // Ctrl+S on the untitled case saves to the scripted name, which becomes the case file name.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
    QTRY_COMPARE(m_form->caseFileName(), m_dialogs->saveName);
    QCOMPARE(m_errors->messages(), QStringList());

    // The window's own keys as well: a field keeps Ctrl+D for deleting a character.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_D, Qt::ControlModifier);
    // Ctrl+D must open the details window even though a field would use it to delete a character.
    QTRY_VERIFY(m_form->detailsWindow() && m_form->detailsWindow()->isVisible());
}

// Creates the application object and runs every private slot in turn, each data row separately.
QTEST_MAIN(TestCaseWindow)

#include "tst_casewindow.moc"
