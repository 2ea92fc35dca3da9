/*
 * Tests the command's report path in-process. HeadlessEnvironment must give a display-less run a
 * private runtime folder and, on destruction, put the environment back exactly as it found it.
 * writeReport must put the inputs into the PDF as typed, and a failed write must return false with
 * a message naming the file. The environment test saves QT_QPA_PLATFORM and XDG_RUNTIME_DIR first
 * and restores them at the end, so later tests in the process see the session's values.
 */
#include "../report/pdfprobe.h"
#include "calculation.h"
#include "headless.h"
#include "report.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace korvix;

// The report of korvix-select: the environment it needs without a display,
// and the PDF it writes from the inputs as they were typed.
class TestCliReport : public QObject
{
    Q_OBJECT

private slots:
    void environmentIsTakenBackWhole();
    void reportShowsTheInputsAsWritten();
    void failedReportSaysWhy();
};

void TestCliReport::environmentIsTakenBackWhole()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    // Unsetting the variable makes HeadlessEnvironment create its own folder; the saved value lets
    // the test restore it afterwards.
    qunsetenv("XDG_RUNTIME_DIR");
    QString folder;
    {
        // Scoped so the destructor has run before the checks that follow the block.
        cli::HeadlessEnvironment environment;
        folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
        QVERIFY(QFileInfo(folder).isDir());
        // The mask 0x0077 holds the group and other permission bits; none may be set, so the
        // folder is private to its owner.
        QCOMPARE(QFileInfo(folder).permissions() & 0x0077, QFileDevice::Permissions());
        QCOMPARE(qgetenv("QT_QPA_PLATFORM"), platform); // chosen already: kept
    }
    // The folder it made is removed, and the variable is unset again because it was unset before.
    QVERIFY(!QFileInfo::exists(folder));
    QVERIFY(!qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"));
    QCOMPARE(qgetenv("QT_QPA_PLATFORM"), platform);

    // A runtime folder the session has is used as it is.
    qputenv("XDG_RUNTIME_DIR", QDir::tempPath().toLocal8Bit());
    {
        cli::HeadlessEnvironment environment;
        QCOMPARE(qEnvironmentVariable("XDG_RUNTIME_DIR"), QDir::tempPath());
    }
    QCOMPARE(qEnvironmentVariable("XDG_RUNTIME_DIR"), QDir::tempPath());
    // An empty saved value is treated as unset.
    if (runtime.isEmpty())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", runtime);
}

void TestCliReport::reportShowsTheInputsAsWritten()
{
    QTemporaryDir folder;
    cli::ReportRequest request;
    request.fileName = folder.filePath(QStringLiteral("case.pdf")).toStdString();
    request.resolution = 150;
    // The trailing zero in "12.50" would not survive if the report printed a parsed number instead
    // of the typed text.
    const CaseTexts inputs{{"mass", "12.50"}, {"notes", "north hall"}};
    SelectionState state = freshState();
    applyInputs(state, inputs);
    Berechnung(state);

    std::string error;
    // On failure the error text becomes the test's message.
    QVERIFY2(cli::writeReport(state, inputs, request, &error), error.c_str());
    const QString text =
        runPoppler(QStringLiteral("pdftotext"), {QString::fromStdString(request.fileName), "-"});
    QVERIFY2(text.contains(QStringLiteral("12.50")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("north hall")), qPrintable(text));
}

void TestCliReport::failedReportSaysWhy()
{
    cli::ReportRequest request;
    // On Linux every write to /dev/full fails with ENOSPC, so the failure path is reached without
    // filling a disk.
    request.fileName = "/dev/full";
    std::string error;
    QVERIFY(!cli::writeReport(freshState(), {}, request, &error));
    // The message has the form: quoted file name, a colon, then the system's reason.
    QCOMPARE(error, std::string("Cannot write \"/dev/full\": No space left on device"));
}

QTEST_MAIN(TestCliReport)
#include "tst_clireport.moc"
