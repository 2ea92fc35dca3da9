/*
 * Drives PrintCommands with scripted dialogs that answer for the user and turn a confirmed print
 * into a PDF file, which is then read back with poppler. init builds a fresh folder with every
 * picture and hands the dialogs to the commands. It keeps a raw pointer to the dialogs so each
 * test can change their answers, and starts each test on A4 paper. Tests cover a cancelled dialog,
 * a plain print, and paper or orientation chosen in a dialog carrying over to the next print. They
 * also cover a missing picture thrown as PictureLoadError, after which printing works again.
 */
#include "catalogue.h"
#include "pdfprobe.h"
#include "picturefixture.h"
#include "printcommands.h"
#include "scripteddialogs.h"

#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

using namespace korvix;
using namespace korvix::test;

class TestPrintCommands : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cancelledPrintsNothing();
    void confirmedPrintsOnePage();
    void dialogChoicesLast_data();
    void dialogChoicesLast();
    void missingPictureIsReportedAndNextPrintWorks();

private:
    std::unique_ptr<QTemporaryDir> m_folder;
    ScriptedDialogs *m_dialogs = nullptr; // owned by m_commands
    std::unique_ptr<PrintCommands> m_commands;
    ReportInput m_input;
    QString m_pdf;
};

void TestPrintCommands::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    const QString pictures = m_folder->filePath(QStringLiteral("pictures"));
    QDir().mkpath(pictures);
    writePictures(pictures, allPictureNames());

    auto dialogs = std::make_unique<ScriptedDialogs>();
    // The pointer is taken before the move, because after it dialogs no longer holds the object.
    m_dialogs = dialogs.get();
    m_commands = std::make_unique<PrintCommands>(std::move(dialogs));
    m_commands->setPictureFolders({pictures});
    // A4 is set here so the page sizes and positions checked later do not depend on the system's
    // default paper.
    m_commands->printer().setPageSize(QPageSize(QPageSize::A4));

    m_pdf = m_folder->filePath(QStringLiteral("report.pdf"));
    m_dialogs->outputFile = m_pdf;
    m_input = ReportInput();
    Initialisierung(m_input.state);
}

void TestPrintCommands::cancelledPrintsNothing()
{
    m_dialogs->confirm = false;
    QVERIFY(!m_commands->print(nullptr, m_input));
    QCOMPARE(m_dialogs->printDialogsShown, 1);
    QVERIFY(!QFile::exists(m_pdf));
    // A cancelled dialog leaves the printer idle, with no job begun.
    QCOMPARE(m_commands->printer().printerState(), QPrinter::Idle);
}

void TestPrintCommands::confirmedPrintsOnePage()
{
    QVERIFY(m_commands->print(nullptr, m_input));
    QCOMPARE(pdfInfo(m_pdf, QStringLiteral("Pages")), QStringLiteral("1"));
    QCOMPARE(pdfInfo(m_pdf, QStringLiteral("Title")), QStringLiteral("VESTORIM"));
    // A print opens only the print dialog, never the setup dialog.
    QCOMPARE(m_dialogs->setupDialogsShown, 0);
}

void TestPrintCommands::dialogChoicesLast_data()
{
    QTest::addColumn<bool>("turnInSetup");
    QTest::addColumn<bool>("letterInPrintDialog");
    QTest::addColumn<QString>("pageSize");
    QTest::addColumn<double>("titleX"); // points: 200 units, plus a margin of 167 pixels

    // At 1200 dpi the printable width is 13699 pixels turned and 9866 on
    // Letter, against 9583 on A4 upright (the title at 50.04 pt).
    QTest::newRow("landscape chosen in the setup dialog")
        << true << false << "842 x 595 pts (A4)" << (954 + 167) * 0.06;
    // Letter upright puts the title at (687 + 167) * 0.06 = 51.24 pt. A4 turned, in the row above,
    // puts it at (954 + 167) * 0.06 = 67.26 pt, with 0.06 pt being one pixel at 1200 dpi.
    QTest::newRow("paper chosen in the print dialog")
        << false << true << "612 x 792 pts (letter)" << (687 + 167) * 0.06;
}

void TestPrintCommands::dialogChoicesLast()
{
    QFETCH(bool, turnInSetup);
    QFETCH(bool, letterInPrintDialog);
    QFETCH(QString, pageSize);
    QFETCH(double, titleX);

    if (turnInSetup) {
        m_dialogs->orientationInSetup = QPageLayout::Landscape;
        // The setup dialog only changes the shared printer, and the check after it shows that it
        // writes no file.
        m_commands->printerSetup(nullptr);
        QCOMPARE(m_dialogs->setupDialogsShown, 1);
        QVERIFY2(!QFile::exists(m_pdf), "the setup dialog printed");
    }
    if (letterInPrintDialog)
        m_dialogs->paperInPrintDialog = QPageSize(QPageSize::Letter);
    QVERIFY(m_commands->print(nullptr, m_input));
    QCOMPARE(pdfInfo(m_pdf, QStringLiteral("Page size")), pageSize);
    QCOMPARE(wordBox(m_pdf, QStringLiteral("Selection")).xMin, titleX);

    // The next print, with nothing chosen anew, keeps the page.
    m_dialogs->orientationInSetup.reset();
    // With both choices cleared, the scripted dialogs change nothing, so the second print shows
    // whether the printer kept the page from the first.
    m_dialogs->paperInPrintDialog.reset();
    // The PDF is removed so that the next check reads a new file rather than the one left before.
    QVERIFY(QFile::remove(m_pdf));
    QVERIFY(m_commands->print(nullptr, m_input));
    QCOMPARE(pdfInfo(m_pdf, QStringLiteral("Page size")), pageSize);
}

void TestPrintCommands::missingPictureIsReportedAndNextPrintWorks()
{
    const QString pictures = m_folder->filePath(QStringLiteral("pictures"));
    QVERIFY(QFile::remove(QDir(pictures).filePath(QStringLiteral("force.bmp"))));

    // The error goes to the window's error report, which shows its text.
    QString message;
    // print throws PictureLoadError here instead of returning false. If nothing is thrown, message
    // stays empty and the check below fails.
    try {
        m_commands->print(nullptr, m_input);
    } catch (const PictureLoadError &error) {
        message = error.message();
    }
    QVERIFY2(message.contains(QStringLiteral("\"force.bmp\"")), qPrintable(message));
    QVERIFY2(!QFile::exists(m_pdf), "a partial report was left");

    // Rewriting only the missing picture shows that a failed print leaves the commands usable.
    writePictures(pictures, {QStringLiteral("force.bmp")});
    QVERIFY(m_commands->print(nullptr, m_input));
    QCOMPARE(pdfInfo(m_pdf, QStringLiteral("Pages")), QStringLiteral("1"));
}

QTEST_MAIN(TestPrintCommands)
#include "tst_printcommands.moc"
