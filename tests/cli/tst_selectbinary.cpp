/*
 * Runs the built programs as child processes and checks exit status, standard output, standard
 * error and what is left on disk. Every test goes through run(). It removes the display and
 * runtime variables, starts the program in the fresh temporary folder made by init() and feeds it
 * standard input. It can also send standard output to a file and cap the child's file size. The
 * expected statuses are: 0 for success, 2 for bad arguments or input, 3 for a failed calculation,
 * 4 for a file target that cannot be written, and 5 for standard output that cannot be written.
 * Most failure rows also require exactly one line on standard error.
 */
#include "fullfolder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

#include <sys/resource.h>
#include <sys/stat.h>

// korvix-select as the shell runs it: the built program with its own main,
// standard streams and exit status.
class TestSelectBinary : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void answers_data();
    void answers();
    void fileLimitLeavesWholeRowsAndNoPartialReport();
    void optionsOfBothPrograms_data();
    void optionsOfBothPrograms();
    void everyWriterOnAFullDisk_data();
    void everyWriterOnAFullDisk();
    void readOnlyAndSpecialTargets_data();
    void readOnlyAndSpecialTargets();

private:
    // status stays -1 when the child did not exit normally, so a crash never matches an expected
    // status.
    struct Run
    {
        int status = -1;
        QByteArray out;
        QByteArray err;
    };
    // outFile: where standard output goes, empty to read it.
    Run run(const QStringList &arguments, const QByteArray &input, const QString &outFile = {},
            long long fileSizeLimit = 0,
            const QString &program = QStringLiteral(KORVIX_SELECT_BINARY));

    // Replaced before every test function and data row, which deletes the previous folder, so each
    // run starts in an empty folder.
    std::unique_ptr<QTemporaryDir> m_folder;
};

void TestSelectBinary::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
}

TestSelectBinary::Run TestSelectBinary::run(const QStringList &arguments, const QByteArray &input,
                                            const QString &outFile, long long fileSizeLimit,
                                            const QString &program)
{
    QProcess process;
    // As from a shell without a desktop session: no platform chosen, no
    // runtime folder. The program must manage without a word on stderr.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    environment.remove(QStringLiteral("DISPLAY"));
    process.setProcessEnvironment(environment);
    // Relative paths the program writes land in the temporary folder that the tests inspect
    // afterwards.
    process.setWorkingDirectory(m_folder->path());
    if (!outFile.isEmpty())
        process.setStandardOutputFile(outFile, QIODevice::Truncate);
    if (fileSizeLimit > 0) {
        // Stands in for a disk that fills up: writes beyond the limit fail with EFBIG.
        process.setChildProcessModifier([fileSizeLimit] {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{static_cast<rlim_t>(fileSizeLimit),
                               static_cast<rlim_t>(fileSizeLimit)};
            setrlimit(RLIMIT_FSIZE, &limit);
        });
    }
    QStringList expanded;
    // %DIR% is replaced in a copy of each argument, so the data rows can stay independent of the
    // folder's path.
    for (const QString &argument : arguments)
        expanded.append(QString(argument).replace(QStringLiteral("%DIR%"), m_folder->path()));
    process.start(program, expanded);
    // qFatal ends the whole run: a program that does not start or does not finish would make every
    // later result meaningless.
    if (!process.waitForStarted())
        qFatal("%s does not start: %s", qPrintable(program), qPrintable(process.errorString()));
    process.write(input);
    // Closing the channel gives the program end of input; a program reading standard input would
    // otherwise wait until the timeout.
    process.closeWriteChannel();
    if (!process.waitForFinished(120000))
        qFatal("%s does not finish", qPrintable(program));
    Run result;
    // A crashed child is mapped to -1 rather than using its exit code.
    result.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

void TestSelectBinary::answers_data()
{
    QTest::addColumn<QStringList>("arguments"); // %DIR% stands for a fresh working folder
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("outFile");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("outStart");
    QTest::addColumn<QByteArray>("message"); // the start of the one line on stderr

    // The message for failed standard output, shared by the three full-disk output rows.
    const QByteArray full = "korvix-select: cannot write the results: No space left on device\n";
    QTest::newRow("grids") << QStringList{"mass=10"} << QByteArray() << QString() << 0
                           << QByteArray("KORVIX LITE\nType | v max") << QByteArray();
    // The JSON output carries the typed input as the string "10"; an input not given appears as an
    // empty string.
    QTest::newRow("json") << QStringList{"mass=10", "--json"} << QByteArray() << QString() << 0
                          << QByteArray("{\"case\":1,\"inputs\":{\"mass\":\"10\",\"l1\":\"\",")
                          << QByteArray();
    // "-" makes batch read standard input: a header line naming the column, then one case per
    // line.
    QTest::newRow("batch") << QStringList{"--batch", "-"} << QByteArray("mass\n10\n") << QString()
                           << 0 << QByteArray("case,family,slot,designation,") << QByteArray();
    QTest::newRow("report") << QStringList{"mass=10", "--report", "%DIR%/case.pdf"} << QByteArray()
                            << QString() << 0 << QByteArray() << QByteArray();
    // --record takes a model and a file; combined with --report, both pages go into the one PDF.
    QTest::newRow("record") << QStringList{"mass=10", "--record", "TQ-A-25", "%DIR%/case.pdf"}
                            << QByteArray() << QString() << 0 << QByteArray() << QByteArray();
    QTest::newRow("report with its record")
        << QStringList{"mass=10", "--report", "%DIR%/case.pdf", "--record", "TQ-A-25"}
        << QByteArray() << QString() << 0 << QByteArray() << QByteArray();
    // An unknown model is a usage error, status 2, and nothing is written.
    QTest::newRow("record of an unknown model")
        << QStringList{"--record", "TQ-A-99", "%DIR%/case.pdf"} << QByteArray() << QString() << 2
        << QByteArray()
        << QByteArray("korvix-select: --record: \"TQ-A-99\" is no model of the catalogue");
    QTest::newRow("record onto a full disk")
        << QStringList{"mass=10", "--record", "TQ-A-25", "/dev/full"} << QByteArray() << QString()
        << 4 << QByteArray()
        << QByteArray("korvix-select: Cannot write \"/dev/full\": No space left on device\n");
    QTest::newRow("bad input") << QStringList{"mass=ten"} << QByteArray() << QString() << 2
                               << QByteArray()
                               << QByteArray("korvix-select: mass: \"ten\" is no number\n");
    // Only the start of the calculation message is fixed; the rest is not compared.
    QTest::newRow("overflow") << QStringList{"s3=1e30", "fy=1e30"} << QByteArray() << QString() << 3
                              << QByteArray() << QByteArray("korvix-select: calculation: ");
    QTest::newRow("report onto a full disk")
        << QStringList{"mass=10", "--report", "/dev/full"} << QByteArray() << QString() << 4
        << QByteArray()
        << QByteArray("korvix-select: Cannot write \"/dev/full\": No space left on device\n");
    // Only the start is compared, since the reason for a missing folder comes from the system.
    QTest::newRow("report into a missing folder")
        << QStringList{"--report", "%DIR%/none/case.pdf"} << QByteArray() << QString() << 4
        << QByteArray() << QByteArray("korvix-select: Cannot write \"");
    // Here standard output itself goes to /dev/full, so the failure shows when the results are
    // written and the status is 5.
    QTest::newRow("grids onto a full disk")
        << QStringList{"mass=10"} << QByteArray() << "/dev/full" << 5 << QByteArray() << full;
    QTest::newRow("json onto a full disk")
        << QStringList{"--json"} << QByteArray() << "/dev/full" << 5 << QByteArray() << full;
    QTest::newRow("batch onto a full disk")
        << QStringList{"--batch", "-"} << QByteArray("mass\n10\n") << "/dev/full" << 5
        << QByteArray() << full;
}

void TestSelectBinary::answers()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(QString, outFile);
    QFETCH(int, status);
    QFETCH(QByteArray, outStart);
    QFETCH(QByteArray, message);

    const Run result = run(arguments, input, outFile);
    QCOMPARE(result.status, status);
    // Only the first 200 bytes of output are shown when the check fails.
    QVERIFY2(result.out.startsWith(outStart), result.out.left(200).constData());
    QVERIFY2(result.err.startsWith(message), result.err.constData());
    // There must be no line on standard error without a message, and exactly one line with one.
    QCOMPARE(result.err.count('\n'), message.isEmpty() ? 0 : 1);
    const bool report = arguments.contains(QStringLiteral("--report"));
    const bool record = arguments.contains(QStringLiteral("--record"));
    if ((report || record) && status == 0) {
        QFile pdf(m_folder->filePath(QStringLiteral("case.pdf")));
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        const QByteArray document = pdf.readAll();
        QVERIFY(document.startsWith("%PDF-"));
        QVERIFY(document.trimmed().endsWith("%%EOF"));
        // The report page and the record, each where asked for.
        const QRegularExpression page(QStringLiteral("/Type\\s*/Page[^s]"));
        // fromLatin1 maps each byte of the binary file to one character, so the pattern sees the
        // raw bytes.
        QCOMPARE(QString::fromLatin1(document).count(page), int(report) + int(record));
    }
    if (status == 4) // nothing half-written, not even a temporary file
        QCOMPARE(QDir(m_folder->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList());
}

void TestSelectBinary::fileLimitLeavesWholeRowsAndNoPartialReport()
{
    // A header and 300 cases with mass 1 to 300.
    QByteArray batch = "mass\n";
    for (int i = 1; i <= 300; ++i)
        batch += QByteArray::number(i) + '\n';
    const QString results = m_folder->filePath(QStringLiteral("results.csv"));
    // Room for a few of the chunks the batch writes at a time, not for all 300 rows.
    constexpr long long kLimit = 400000;
    Run result = run({"--batch", "-"}, batch, results, kLimit);
    // The limit turns into EFBIG, which must be reported as "File too large" with status 5.
    QCOMPARE(result.status, 5);
    QCOMPARE(result.err, QByteArray("korvix-select: cannot write the results: File too large\n"));
    QFile file(results);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    QVERIFY(!written.isEmpty());
    // Below the limit and ending in a newline: only whole rows were written, and the chunk that
    // did not fit left nothing behind.
    QVERIFY(written.size() < kLimit);
    QVERIFY2(written.endsWith('\n'), "a row was cut");
    // Each row has 9 commas, that is 10 columns. trimmed() drops the final newline, so no empty
    // row is counted.
    for (const QByteArray &row : written.trimmed().split('\n'))
        QCOMPARE(row.count(','), 9);

    // A 4096-byte cap makes the PDF fail. Neither case.pdf nor any file starting with that name
    // may remain.
    result = run({"mass=10", "--report", "%DIR%/case.pdf"}, {}, {}, 4096);
    QCOMPARE(result.status, 4);
    QVERIFY2(result.err.endsWith(": File too large\n"), result.err.constData());
    QCOMPARE(QDir(m_folder->path()).entryList({QStringLiteral("case.pdf*")}, QDir::Files),
             QStringList());
}

void TestSelectBinary::optionsOfBothPrograms_data()
{
    // Run without a display: none of these answers may need one.
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("out");     // what standard output starts with
    QTest::addColumn<QByteArray>("message"); // the one line on stderr, empty for none
    // Both program paths and the version string come from build definitions.
    const QString window = QStringLiteral(KORVIX_BINARY);
    const QString select = QStringLiteral(KORVIX_SELECT_BINARY);
    const QByteArray version = QByteArray(KORVIX_VERSION) + "\n";
    QTest::newRow("korvix --help") << window << QStringList{"--help"} << 0
                                   << QByteArray("Usage: korvix [FILE.korvix]\n") << QByteArray();
    QTest::newRow("korvix --version")
        << window << QStringList{"--version"} << 0 << "korvix " + version << QByteArray();
    QTest::newRow("korvix-select --version")
        << select << QStringList{"--version"} << 0 << "korvix-select " + version << QByteArray();
    QTest::newRow("korvix-select --help names --version")
        << select << QStringList{"--help"} << 0 << QByteArray("Usage: korvix-select")
        << QByteArray();
    // An unknown option is status 2, and the message points to --help.
    QTest::newRow("korvix with an unknown option")
        << window << QStringList{"--anything-unknown"} << 2 << QByteArray()
        << QByteArray("korvix: unknown option \"--anything-unknown\" (see korvix --help)\n");
    // Options are still checked when they follow a file argument.
    QTest::newRow("korvix, unknown option after a file")
        << window << QStringList{"case.korvix", "--frobnicate"} << 2 << QByteArray()
        << QByteArray("korvix: unknown option \"--frobnicate\" (see korvix --help)\n");
}

void TestSelectBinary::optionsOfBothPrograms()
{
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, message);
    // No input, standard output read back, and no file size limit.
    const Run result = run(arguments, {}, {}, 0, program);
    QCOMPARE(result.status, status);
    QVERIFY2(result.out.startsWith(out), result.out.left(200).constData());
    // Standard error is compared whole, so an empty message means nothing at all may appear there.
    QCOMPARE(result.err, message);
    // The help text must mention --version.
    if (arguments == QStringList{"--help"})
        QVERIFY(result.out.contains("--version"));
}

void TestSelectBinary::everyWriterOnAFullDisk_data()
{
    QTest::addColumn<QStringList>("arguments"); // %FILE% stands for the file on the full disk
    QTest::addColumn<bool>("toStandardOutput");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("message"); // before the file's name

    QTest::newRow("--save-case") << QStringList{"mass=10", "--save-case", "%FILE%"} << false << 4
                                 << QByteArray("korvix-select: --save-case: ");
    QTest::newRow("--report") << QStringList{"mass=10", "--report", "%FILE%"} << false << 4
                              << QByteArray("korvix-select: Cannot write \"");
    // For --batch the write that fails is to standard output, opened on the full folder, so the
    // status is 5.
    QTest::newRow("--batch into a file") << QStringList{"--batch", "-"} << true << 5
                                         << QByteArray("korvix-select: cannot write the results: ");
}

void TestSelectBinary::everyWriterOnAFullDisk()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, toStandardOutput);
    QFETCH(int, status);
    QFETCH(QByteArray, message);
    // A valid existing file, which must stay byte for byte unchanged through the failed write.
    const QByteArray old = "{\"format\": \"korvix-load-case\", \"version\": 1, \"inputs\": {}}\n";
    // FullFolder supplies a folder holding the file "old" with this content; isReady must hold
    // before anything else is checked.
    const korvix::test::FullFolder folder(QStringLiteral("old"), old);
    QVERIFY(folder.isReady());
    const QString file = folder.filePath(QStringLiteral("old"));
    arguments.replaceInStrings(QStringLiteral("%FILE%"), file);

    // Standard output goes to a new file there, as the shell opens it.
    const QString results = folder.filePath(QStringLiteral("results.csv"));
    const Run result = run(arguments, "mass\n10\n", toStandardOutput ? results : QString());
    QCOMPARE(result.status, status);
    // The single line must end with the folder's own reason for the failure.
    QVERIFY2(result.err.startsWith(message) && result.err.endsWith(folder.reason() + '\n') &&
                 result.err.count('\n') == 1,
             result.err.constData());
    // Only the file writers name a file; standard output has no name to give.
    if (!toStandardOutput)
        QVERIFY2(result.err.contains(QFile::encodeName(file)), result.err.constData());
    QFile kept(file);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), old);
    // Besides "old", only results.csv may exist, created by the redirect itself, so no temporary
    // file was left behind.
    QStringList entries{QStringLiteral("old")};
    if (toStandardOutput)
        entries << QStringLiteral("results.csv");
    QCOMPARE(folder.entries(), entries);
}

void TestSelectBinary::readOnlyAndSpecialTargets_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QByteArray>("reason");
    // Two options times three targets gives six rows.
    for (const QString option : {"--save-case", "--report"}) {
        QTest::addRow("%s onto a read-only file", qPrintable(option))
            << option << "read-only" << QByteArray("the file is read-only");
        QTest::addRow("%s onto a pipe nobody reads", qPrintable(option))
            << option << "fifo" << QByteArray("no program reads from the pipe");
        QTest::addRow("%s onto a folder", qPrintable(option))
            << option << "folder" << QByteArray("it is a folder");
    }
}

// One rule for both writers; what stands under the name stays as it was.
void TestSelectBinary::readOnlyAndSpecialTargets()
{
    QFETCH(QString, option);
    QFETCH(QString, target);
    QFETCH(QByteArray, reason);
    const QString path = m_folder->filePath(target);
    if (target == "read-only") {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("kept") == 4);
        file.close();
        // The file is written first and then made read-only for its owner.
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner));
    } else if (target == "fifo") {
        // Mode 0600; nothing opens the pipe for reading during the run.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else {
        QVERIFY(QDir(m_folder->path()).mkdir(target));
    }
    // Inode, mode and size are compared after the run. A same inode shows the target was not
    // replaced, and the same size shows nothing was written into it.
    struct stat before;
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &before), 0);

    const Run result = run({"mass=10", option, path}, {});
    QCOMPARE(result.status, 4);
    QVERIFY2(result.err.endsWith(": " + reason + '\n') &&
                 result.err.contains(QFile::encodeName(path)),
             result.err.constData());
    struct stat after;
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &after), 0);
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(after.st_mode, before.st_mode);
    QCOMPARE(after.st_size, before.st_size);
    // The System filter is needed for the fifo to be listed; only the target may remain in the
    // folder.
    QCOMPARE(
        QDir(m_folder->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
        QStringList{target});
}

QTEST_GUILESS_MAIN(TestSelectBinary)
#include "tst_selectbinary.moc"
