#include "../ui/uitest.h"
#include "notebook.h"
#include "pdfprobe.h"
#include "picturefixture.h"
#include "scripteddialogs.h"
#include "selectionwindow.h"
#include "windowfonts.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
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

private:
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
    bool printed() const { return QFile::exists(m_dialogs->outputFile); }

    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<TForm2> m_form;
    ScriptedDialogs *m_dialogs = nullptr; // owned by the window's print commands
};

void TestPrintFromWindow::initTestCase()
{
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
    m_form->printCommands().setDialogs(std::move(dialogs));
    m_form->printCommands().setPictureFolders({m_folder->path()});
    QVERIFY(showActive(m_form.get()));
}

void TestPrintFromWindow::cleanup()
{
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
    QCOMPARE(m_form->state().Mass.value(), 0.0);
}

void TestPrintFromWindow::setupEntriesOpenTheSetupDialog()
{
    find<QAction>("PrinterSetup1")->trigger();
    find<QToolButton>("PrinterSetup")->click();
    QCOMPARE(m_dialogs->setupDialogsShown, 2);
    QCOMPARE(m_dialogs->printDialogsShown, 0);
    QVERIFY(!printed());

    find<QAction>("Print1")->trigger();
    QCOMPARE(m_dialogs->printDialogsShown, 1);
    QVERIFY(printed());
}

void TestPrintFromWindow::missingPictureGoesToTheErrorReport()
{
    QVERIFY(QFile::remove(m_folder->filePath(QStringLiteral("force.bmp"))));
    ErrorRecorder errors(m_form->services());
    find<QToolButton>("Print")->click();

    QCOMPARE(errors.messages().size(), 1);
    QVERIFY2(errors.messages().front().contains(QStringLiteral("force.bmp")),
             qPrintable(errors.messages().front()));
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
    QVERIFY2(!QFileInfo(m_dialogs->outputFile).isFile(), "the device was replaced by a file");

    // The next print to a file that can be written succeeds.
    m_dialogs->outputFile = m_folder->filePath(QStringLiteral("report.pdf"));
    find<QToolButton>("Print")->click();
    QCOMPARE(errors.messages().size(), 1);
    QCOMPARE(pdfInfo(m_dialogs->outputFile, QStringLiteral("Pages")), QStringLiteral("1"));
}

QTEST_MAIN(TestPrintFromWindow)
#include "tst_printfromwindow.moc"
