#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

#include <sys/resource.h>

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

private:
    struct Run
    {
        int status = -1;
        QByteArray out;
        QByteArray err;
    };
    // outFile: where standard output goes, empty to read it.
    Run run(const QStringList &arguments, const QByteArray &input, const QString &outFile = {},
            long long fileSizeLimit = 0);

    std::unique_ptr<QTemporaryDir> m_folder;
};

void TestSelectBinary::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
}

TestSelectBinary::Run TestSelectBinary::run(const QStringList &arguments, const QByteArray &input,
                                            const QString &outFile, long long fileSizeLimit)
{
    QProcess process;
    // As from a shell without a desktop session: no platform chosen, no
    // runtime folder. The program must manage without a word on stderr.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    environment.remove(QStringLiteral("DISPLAY"));
    process.setProcessEnvironment(environment);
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
    for (const QString &argument : arguments)
        expanded.append(QString(argument).replace(QStringLiteral("%DIR%"), m_folder->path()));
    process.start(QStringLiteral(KORVIX_SELECT_BINARY), expanded);
    if (!process.waitForStarted())
        qFatal("korvix-select does not start: %s", qPrintable(process.errorString()));
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(120000))
        qFatal("korvix-select does not finish");
    Run result;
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

    const QByteArray full = "korvix-select: cannot write the results: No space left on device\n";
    QTest::newRow("grids") << QStringList{"mass=10"} << QByteArray() << QString() << 0
                           << QByteArray("KORVIX LITE\nType | v max") << QByteArray();
    QTest::newRow("json") << QStringList{"mass=10", "--json"} << QByteArray() << QString() << 0
                          << QByteArray("{\"case\":1,\"inputs\":{\"mass\":\"10\",\"l1\":\"\",")
                          << QByteArray();
    QTest::newRow("batch") << QStringList{"--batch", "-"} << QByteArray("mass\n10\n") << QString()
                           << 0 << QByteArray("case,family,slot,designation,") << QByteArray();
    QTest::newRow("report") << QStringList{"mass=10", "--report", "%DIR%/case.pdf"} << QByteArray()
                            << QString() << 0 << QByteArray() << QByteArray();
    QTest::newRow("record") << QStringList{"mass=10", "--record", "TQ-A-25", "%DIR%/case.pdf"}
                            << QByteArray() << QString() << 0 << QByteArray() << QByteArray();
    QTest::newRow("report with its record")
        << QStringList{"mass=10", "--report", "%DIR%/case.pdf", "--record", "TQ-A-25"}
        << QByteArray() << QString() << 0 << QByteArray() << QByteArray();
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
    QTest::newRow("overflow") << QStringList{"s3=1e30", "fy=1e30"} << QByteArray() << QString() << 3
                              << QByteArray() << QByteArray("korvix-select: calculation: ");
    QTest::newRow("report onto a full disk")
        << QStringList{"mass=10", "--report", "/dev/full"} << QByteArray() << QString() << 4
        << QByteArray()
        << QByteArray("korvix-select: Cannot write \"/dev/full\": No space left on device\n");
    QTest::newRow("report into a missing folder")
        << QStringList{"--report", "%DIR%/none/case.pdf"} << QByteArray() << QString() << 4
        << QByteArray() << QByteArray("korvix-select: Cannot write \"");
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
    QVERIFY2(result.out.startsWith(outStart), result.out.left(200).constData());
    QVERIFY2(result.err.startsWith(message), result.err.constData());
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
        QCOMPARE(QString::fromLatin1(document).count(page), int(report) + int(record));
    }
    if (status == 4) // nothing half-written, not even a temporary file
        QCOMPARE(QDir(m_folder->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList());
}

void TestSelectBinary::fileLimitLeavesWholeRowsAndNoPartialReport()
{
    QByteArray batch = "mass\n";
    for (int i = 1; i <= 300; ++i)
        batch += QByteArray::number(i) + '\n';
    const QString results = m_folder->filePath(QStringLiteral("results.csv"));
    constexpr long long kLimit = 150000;
    Run result = run({"--batch", "-"}, batch, results, kLimit);
    QCOMPARE(result.status, 5);
    QCOMPARE(result.err, QByteArray("korvix-select: cannot write the results: File too large\n"));
    QFile file(results);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    QVERIFY(!written.isEmpty());
    QVERIFY(written.size() < kLimit);
    QVERIFY2(written.endsWith('\n'), "a row was cut");
    for (const QByteArray &row : written.trimmed().split('\n'))
        QCOMPARE(row.count(','), 9);

    result = run({"mass=10", "--report", "%DIR%/case.pdf"}, {}, {}, 4096);
    QCOMPARE(result.status, 4);
    QVERIFY2(result.err.endsWith(": File too large\n"), result.err.constData());
    QCOMPARE(QDir(m_folder->path()).entryList({QStringLiteral("case.pdf*")}, QDir::Files),
             QStringList());
}

QTEST_GUILESS_MAIN(TestSelectBinary)
#include "tst_selectbinary.moc"
