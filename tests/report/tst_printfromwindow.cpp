/*
 * Runs the print commands through the selection window TForm2: its toolbar buttons, its menu
 * actions and its model details window. Scripted dialogs replace the window's own, so every
 * confirmed print writes a PDF to one known file. init makes a fresh picture folder and a new
 * window and shows it active, and cleanup destroys the window after each test. Errors are caught
 * with ErrorRecorder on the window's services, and what was printed is read back from the PDF with
 * poppler. Tests cover text typed but not yet taken, which control opens which dialog, and errors
 * from a missing picture or a full device. They also cover which model a sizing record belongs to.
 */
#include "../ui/uitest.h"
#include "casefile.h"
#include "modeldetails.h"
#include "notebook.h"
#include "pdfprobe.h"
#include "picturefixture.h"
#include "resultgrid.h"
#include "scripteddialogs.h"
#include "selectionwindow.h"
#include "windowfonts.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QToolButton>
#include <QtTest>

using namespace korvix;
using namespace korvix::test;

// The print commands as the selection window runs them: what it hands to the
// report, which control opens which dialog, and where an error goes.
class TestPrintFromWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void typedValueIsPrintedBeforeItIsTaken();
    void setupEntriesOpenTheSetupDialog();
    void missingPictureGoesToTheErrorReport();
    void failedPrintToFileGoesToTheErrorReport();
    void sizingRecordIsOfTheChosenRow();
    void detailsWindowPrintsAndSavesItsModel();
    void menuRecordIsOfTheModelTheDetailsWindowShows();

private:
    // Looks a control up by object name and aborts the whole run if there is none, so a renamed
    // control fails loudly instead of yielding null.
    template <typename T = QWidget> T *find(const char *name) const
    {
        T *w = m_form->findChild<T *>(QLatin1String(name));
        if (!w)
            qFatal("no control named %s", name);
        return w;
    }
    // Shows the field's page and types over what the field holds.
    void enter(const char *name, const QString &text)
    {
        auto *field = find<QLineEdit>(name);
        Notebook *book = m_form->inputNotebook();
        book->setCurrentPage(book->indexOf(field->parentWidget()));
        typeInto(field, text);
    }
    // A print counts as done when the output file exists. This works because each test starts with
    // a fresh folder where that file is absent.
    bool printed() const { return QFile::exists(m_dialogs->outputFile); }

    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<TForm2> m_form;
    ScriptedDialogs *m_dialogs = nullptr; // owned by the window's print commands
};

void TestPrintFromWindow::initTestCase()
{
    // Font substitutions are installed once for the whole run, before any window is built.
    installFontSubstitutions();
}

void TestPrintFromWindow::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    writePictures(m_folder->path(), allPictureNames());
    m_form = std::make_unique<TForm2>();
    auto dialogs = std::make_unique<ScriptedDialogs>();
    dialogs->outputFile = m_folder->filePath(QStringLiteral("report.pdf"));
    m_dialogs = dialogs.get();
    // The scripted dialogs go into the window's own print commands, so the buttons and menus under
    // test reach them.
    m_form->printCommands().setDialogs(std::move(dialogs));
    m_form->printCommands().setPictureFolders({m_folder->path()});
    QVERIFY(showActive(m_form.get()));
}

void TestPrintFromWindow::cleanup()
{
    // The window is destroyed after each test rather than when init replaces it, so no window
    // outlives its test.
    m_form.reset();
}

void TestPrintFromWindow::typedValueIsPrintedBeforeItIsTaken()
{
    enter("ebemerkung", QStringLiteral("north hall"));
    enter("emasse", QStringLiteral("7.50"));
    find<QToolButton>("Print")->click();

    QVERIFY(printed());
    const QString text = runPoppler(QStringLiteral("pdftotext"), {m_dialogs->outputFile, "-"});
    QVERIFY2(text.contains(QStringLiteral("7.50")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("north hall")), qPrintable(text));
    // The field still has the focus, so the mass is not taken: the results
    // printed are those of the mass before.
    QCOMPARE(QApplication::focusWidget(), find("emasse"));
    // 0.0 is the mass as init left it, so the typed 7.50 reached only the printed text.
    QCOMPARE(m_form->state().Mass.value(), 0.0);
}

void TestPrintFromWindow::setupEntriesOpenTheSetupDialog()
{
    // Both the menu entry and the toolbar button open the setup dialog, which gives two setup
    // dialogs and no print.
    find<QAction>("PrinterSetup1")->trigger();
    find<QToolButton>("PrinterSetup")->click();
    QCOMPARE(m_dialogs->setupDialogsShown, 2);
    QCOMPARE(m_dialogs->printDialogsShown, 0);
    QVERIFY(!printed());

    // The menu's print entry shows one print dialog, which the script confirms, and a file is
    // written.
    find<QAction>("Print1")->trigger();
    QCOMPARE(m_dialogs->printDialogsShown, 1);
    QVERIFY(printed());
}

void TestPrintFromWindow::missingPictureGoesToTheErrorReport()
{
    QVERIFY(QFile::remove(m_folder->filePath(QStringLiteral("force.bmp"))));
    // ErrorRecorder collects the messages that reach the window's error report.
    ErrorRecorder errors(m_form->services());
    find<QToolButton>("Print")->click();

    QCOMPARE(errors.messages().size(), 1);
    QVERIFY2(errors.messages().front().contains(QStringLiteral("force.bmp")),
             qPrintable(errors.messages().front()));
    // No output file means the print stopped before writing anything.
    QVERIFY(!printed());
}

void TestPrintFromWindow::failedPrintToFileGoesToTheErrorReport()
{
    // A full disk, as a device that refuses every write.
    m_dialogs->outputFile = QStringLiteral("/dev/full");
    ErrorRecorder errors(m_form->services());
    find<QToolButton>("Print")->click();

    QCOMPARE(errors.messages().size(), 1);
    QCOMPARE(errors.messages().front(),
             QStringLiteral("Cannot write \"/dev/full\": No space left on device"));
    // The device path must not have become a regular file.
    QVERIFY2(!QFileInfo(m_dialogs->outputFile).isFile(), "the device was replaced by a file");

    // The next print to a file that can be written succeeds.
    m_dialogs->outputFile = m_folder->filePath(QStringLiteral("report.pdf"));
    find<QToolButton>("Print")->click();
    // The count stays at one, so the second print added no error.
    QCOMPARE(errors.messages().size(), 1);
    QCOMPARE(pdfInfo(m_dialogs->outputFile, QStringLiteral("Pages")), QStringLiteral("1"));
}

void TestPrintFromWindow::sizingRecordIsOfTheChosenRow()
{
    ErrorRecorder errors(m_form->services());
    // A fixed clock makes the date printed in the record known in advance, and it is checked in
    // the text below.
    m_form->setClock([] { return QDateTime(QDate(2026, 3, 4), QTime(5, 6), QTimeZone(0)); });
    QStringList entries;
    for (const QAction *action : find<QMenu>("Print2")->actions())
        entries << action->text();
    // The menu's entries in order, with & marking each accelerator.
    QCOMPARE(entries, QStringList({"Printer &Setup", "&Print", "Sizing &Record..."}));

    // With no row chosen in a result grid, the record is refused with one error and nothing is
    // printed.
    find<QAction>("SizingRecord1")->trigger();
    QCOMPARE(errors.messages().size(), 1);
    QVERIFY2(errors.messages().front().startsWith(QStringLiteral("Choose a model's row")),
             qPrintable(errors.messages().front()));
    QVERIFY(!printed());

    // A value taken, and one typed but not yet taken: the record states the
    // load case its results belong to.
    enter("emasse", QStringLiteral("12.5"));
    // Only the mass field is left with Tab. The later entries keep the focus, and the record below
    // shows mass 12.5 kg alongside the other entries' printed values.
    QTest::keyClick(find("emasse"), Qt::Key_Tab);
    enter("ebemerkung", QStringLiteral("north hall"));
    enter("ehub", QStringLiteral("900"));
    m_form->resultNotebook()->setCurrentPage(1);
    ResultGrid *grid = m_form->resultGrid(2);
    grid->setCurrentCell(3, 0);
    const QString designation = grid->item(3, 0)->text().trimmed();
    find<QAction>("SizingRecord1")->trigger();

    QCOMPARE(errors.messages().size(), 1);
    QVERIFY(printed());
    QCOMPARE(pdfInfo(m_dialogs->outputFile, QStringLiteral("Title")),
             "Sizing record " + designation);
    const QString text =
        runPoppler(QStringLiteral("pdftotext"), {"-layout", m_dialogs->outputFile, "-"})
            .simplified();
    // The -layout text is collapsed to single spaces, so these phrases match however the layout
    // spaced them.
    for (const char *expected : {"mass 12.5 kg", "stroke 0 mm", "Notes: north hall",
                                 "Date: 2026-03-04 05:06 UTC+00:00", "Load case file: untitled"})
        QVERIFY2(text.contains(QLatin1String(expected)), expected);
}

void TestPrintFromWindow::detailsWindowPrintsAndSavesItsModel()
{
    ErrorRecorder errors(m_form->services());
    m_form->openDetails(6, 2);
    ModelDetailsWindow *details = m_form->detailsWindow();
    const QString title = QStringLiteral("Sizing record TQ-E-25/SZ");
    // A print to file is offered the same name as the save: a "/" would name a folder.
    const QString fileTitle = QStringLiteral("Sizing record TQ-E-25-SZ");

    const QString saved = m_folder->filePath(QStringLiteral("saved.pdf"));
    m_dialogs->pdfFile = saved;
    details->findChild<QPushButton *>("DetailsSaveRecord")->click();
    // The suggested name is the title with the designation's / turned into -, plus .pdf.
    QCOMPARE(m_dialogs->pdfSuggested, fileTitle + QStringLiteral(".pdf"));
    // The PDF's own title keeps the /. Only the file name is changed.
    QCOMPARE(pdfInfo(saved, QStringLiteral("Title")), title);
    // The saved record is on A4, while the print later in this test takes Letter from the print
    // dialog.
    QCOMPARE(pdfInfo(saved, QStringLiteral("Page size")), QStringLiteral("595 x 842 pts (A4)"));
    QCOMPARE(pdfInfo(saved, QStringLiteral("Author")), QString::fromLatin1(kProgramName));

    // Cancelled: nothing written. Failed: the error report says why.
    QVERIFY(QFile::remove(saved));
    // An empty answer from the save dialog counts as a cancel: no file is written and no error is
    // reported.
    m_dialogs->pdfFile.clear();
    details->findChild<QPushButton *>("DetailsSaveRecord")->click();
    QVERIFY(!QFile::exists(saved));
    m_dialogs->pdfFile = QStringLiteral("/dev/full");
    details->findChild<QPushButton *>("DetailsSaveRecord")->click();
    // The cancel added no message, and the failed save added exactly one.
    QCOMPARE(errors.messages(),
             QStringList{QStringLiteral("Cannot write \"/dev/full\": No space left on device")});

    // Printed through the print dialog, on the paper chosen there.
    m_dialogs->paperInPrintDialog = QPageSize(QPageSize::Letter);
    details->findChild<QPushButton *>("DetailsPrintRecord")->click();
    QCOMPARE(m_dialogs->printDialogsShown, 1);
    // The print job's document name is the same file-safe name offered for saving.
    QCOMPARE(m_dialogs->printJobOffered, fileTitle);
    QCOMPARE(pdfInfo(m_dialogs->outputFile, QStringLiteral("Title")), title);
    QCOMPARE(pdfInfo(m_dialogs->outputFile, QStringLiteral("Page size")),
             QStringLiteral("612 x 792 pts (letter)"));
    QCOMPARE(pdfInfo(m_dialogs->outputFile, QStringLiteral("Author")),
             QString::fromLatin1(kProgramName));
    // The print added no error beyond the one from the failed save.
    QCOMPARE(errors.messages().size(), 1);
}

void TestPrintFromWindow::menuRecordIsOfTheModelTheDetailsWindowShows()
{
    ErrorRecorder errors(m_form->services());
    // A load that only the largest of the family carries.
    const QString loadCase = m_folder->filePath(QStringLiteral("heavy.korvix"));
    // writeCaseFile returns an empty string when it succeeds.
    QCOMPARE(writeCaseFile(loadCase, {{"mass", "80"}, {"stroke", "500"}, {"speed", "500"}}),
             QString());
    QVERIFY(m_form->openCaseFile(loadCase));
    const int family = 5;
    const CatalogueSlot linked{family, 5};
    // The recommendation for family 5 is slot {5, 5}, the same slot the details window's link
    // leads to below.
    QCOMPARE(explainSelection(m_form->state()).recommended[family],
             std::optional<CatalogueSlot>(linked));
    m_form->resultNotebook()->setCurrentPage(family - 1);
    ResultGrid *grid = m_form->resultGrid(family);
    // Removes the previous output first, so the title read back comes from this trigger's PDF and
    // not from an older one.
    const auto recordTitle = [this] {
        QFile::remove(m_dialogs->outputFile);
        find<QAction>("SizingRecord1")->trigger();
        return pdfInfo(m_dialogs->outputFile, QStringLiteral("Title"));
    };
    int row = 0;
    // The row is found by its designation, so the test does not depend on the grid's row order.
    while (row < grid->rowCount() && grid->item(row, 0)->text().trimmed() != "TQ-D-32/SX")
        ++row;
    QVERIFY(row < grid->rowCount());
    grid->setCurrentCell(row, 0);
    m_form->openDetails(family);
    ModelDetailsWindow *details = m_form->detailsWindow();
    QVERIFY(details && details->isVisible());

    // Followed from the first suitable models: the grid's row stays where it was.
    QVERIFY(QMetaObject::invokeMethod(details->firstSuitable(), "linkActivated",
                                      Q_ARG(QString, QStringLiteral("5/5"))));
    // The link "5/5" names slot {5, 5}, and after it is followed the details window shows that
    // model.
    QCOMPARE(details->model(), std::optional<CatalogueSlot>(linked));
    QCOMPARE(grid->currentRow(), row);
    // While the details window is open, the menu's record is of the model it shows, not of the
    // grid's row.
    QCOMPARE(recordTitle(), QStringLiteral("Sizing record TQ-D-40/SX"));

    details->close();
    // Once the window is closed, the record follows the grid's current row again.
    QCOMPARE(recordTitle(), QStringLiteral("Sizing record TQ-D-32/SX"));
    // None of the records produced an error.
    QCOMPARE(errors.messages(), QStringList());
}

QTEST_MAIN(TestPrintFromWindow)
#include "tst_printfromwindow.moc"
