/*
 * Tests reading and writing load-case files, both through the command line (runCommand with --case
 * and --save-case) and through readCaseFile and writeCaseFile directly. The helpers build files
 * from raw bytes. caseWithInputs puts a fragment of key/value members inside the format frame,
 * writeBytes stores it, and jsonInputs pulls the "inputs" object back out of a --json answer. A
 * test reads a file, checks the one-line error or the texts it yields, and compares the exit
 * status and outputs. FifoReader and fileType support the tests that write into pipes, devices,
 * folders and sockets, which check that the special file is still there afterwards.
 */
#include "casefile.h"
#include "commandrun.h"
#include "everyinput.h"
#include "run.h"
#include "wholefile.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

#include <cstdio>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

using namespace korvix;
using korvix::test::Answer;
using korvix::test::runCommand;

namespace {

// Parses the whole stdout of a --json run as one document. If parsing fails or the key is missing,
// the result is an empty object, so a later lookup yields an empty string and the comparison fails
// rather than crashing.
QJsonObject jsonInputs(const Answer &answer)
{
    return QJsonDocument::fromJson(answer.out.toUtf8())
        .object()
        .value(QLatin1String("inputs"))
        .toObject();
}

// The fragment is spliced in raw, so it must be valid JSON members unless a row breaks it on
// purpose; "\"mass\": \"10\"" gives {"format": ..., "version": 1, "inputs": {"mass": "10"}}.
QByteArray caseWithInputs(const QByteArray &inputs)
{
    return R"({"format": "korvix-load-case", "version": 1, "inputs": {)" + inputs + "}}";
}

// True only if the file opened and every byte was written; a short write counts as failure.
bool writeBytes(const QString &fileName, const QByteArray &bytes)
{
    QFile file(fileName);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Reads a FIFO to its end in a thread of its own. It holds a write end of its
// own as well, so that the FIFO ends only when finish() lets go of it, after
// the writer under test is done.
class FifoReader
{
public:
    // The read end opens non-blocking because no writer exists yet, so a blocking open would wait
    // forever. The write end can then open at once because a reader exists. Clearing the flags
    // makes the thread's reads block until data arrives or every write end is closed.
    explicit FifoReader(const QString &fifo)
    {
        const QByteArray path = QFile::encodeName(fifo);
        m_read = ::open(path.constData(), O_RDONLY | O_NONBLOCK);
        m_write = ::open(path.constData(), O_WRONLY);
        fcntl(m_read, F_SETFL, 0);
        m_thread = std::thread([this] {
            char buffer[4096];
            // Ends on 0, which means every write end is closed, or on -1 for an error; each chunk
            // is appended as it comes.
            for (ssize_t n; (n = ::read(m_read, buffer, sizeof buffer)) > 0;)
                m_bytes.append(buffer, qsizetype(n));
        });
    }
    ~FifoReader() { finish(); }

    // Closing the reader's own write end first is what lets read() return 0 once the writer under
    // test has also closed. Joining before returning keeps the thread from still appending. A
    // second call finds both handles at -1 and the thread already joined, so the destructor can
    // call it safely after the test has.
    QByteArray finish()
    {
        if (m_write >= 0)
            ::close(m_write);
        m_write = -1;
        if (m_thread.joinable())
            m_thread.join();
        if (m_read >= 0)
            ::close(m_read);
        m_read = -1;
        return m_bytes;
    }

private:
    int m_read = -1;
    int m_write = -1;
    std::thread m_thread;
    QByteArray m_bytes;
};

// Uses lstat, so a symlink is reported as itself rather than its target. Only the type bits are
// returned (S_IFIFO, S_IFCHR, S_IFSOCK, ...), or 0 when the path cannot be examined.
mode_t fileType(const QString &fileName)
{
    struct stat status;
    return ::lstat(QFile::encodeName(fileName).constData(), &status) == 0 ? status.st_mode & S_IFMT
                                                                          : 0;
}

} // namespace

class TestCaseFile : public QObject
{
    Q_OBJECT

private slots:
    void commandLineRoundTrip_data();
    void commandLineRoundTrip();
    void argumentsAfterCaseOverrideIt();
    void badFilesAreRefusedWhole_data();
    void badFilesAreRefusedWhole();
    void badTextsAreWordedAlike_data();
    void badTextsAreWordedAlike();
    void devicesAreNoFiles();
    void unknownKeysAreNamedAndLeftOut();
    void saveFailuresKeepTheOldFile();
    void saveCaseRefusesWhatNoFileHolds();
    void textsAreKeptAsWritten();
    void specialTargetsAreWrittenOrRefused_data();
    void specialTargetsAreWrittenOrRefused();
    void batchReadErrorNamesFileAndRow();
};

// One row per named round-trip case, each key/text pair turned into a NAME=VALUE argument.
void TestCaseFile::commandLineRoundTrip_data()
{
    QTest::addColumn<QStringList>("arguments");
    for (const test::NamedCase &row : test::roundTripCases()) {
        QStringList arguments;
        for (const auto &[key, text] : row.texts)
            arguments << QString::fromStdString(key + "=" + text);
        QTest::newRow(row.name.c_str()) << arguments;
    }
}

// Saves the case while also printing JSON, then reads it back with --case. Both stdout lines must
// be equal byte for byte, and each input must come back as the exact text it was given.
void TestCaseFile::commandLineRoundTrip()
{
    QFETCH(QStringList, arguments);
    QTemporaryDir dir;
    const QString file = dir.filePath("case.korvix");
    const Answer saved = runCommand(arguments + QStringList{"--save-case", file, "--json"});
    QCOMPARE(saved.status, 0);
    const Answer read = runCommand({"--case", file, "--json"});
    QCOMPARE(read.status, 0);
    QVERIFY2(read.err.isEmpty(), qPrintable(read.err));
    // Same inputs, same results: the whole line is the same.
    QCOMPARE(read.out, saved.out);
    for (const QString &argument : arguments) {
        // Splits at the first '=', so a value that itself holds '=' stays whole: "notes=a=b" gives
        // key notes and value a=b.
        const qsizetype equals = argument.indexOf('=');
        QCOMPARE(jsonInputs(read).value(argument.left(equals)).toString(),
                 argument.mid(equals + 1));
    }
}

void TestCaseFile::argumentsAfterCaseOverrideIt()
{
    QTemporaryDir dir;
    const QString file = dir.filePath("case.korvix");
    QVERIFY(writeBytes(file, caseWithInputs(R"("mass": "10", "l1": "", "stroke": "300")")));
    // The three arguments sit on both sides of --case. The file's empty l1 replaces the earlier
    // l1=7, and pressure, given nowhere, keeps its default.
    const Answer answer = runCommand({"l1=7", "stroke=100", "--case", file, "mass=20", "--json"});
    QCOMPARE(answer.status, 0);
    const QJsonObject inputs = jsonInputs(answer);
    QCOMPARE(inputs.value("mass").toString(), "20");    // after: overrides the file
    QCOMPARE(inputs.value("stroke").toString(), "300"); // before: the file overrides it
    QCOMPARE(inputs.value("l1").toString(), "");        // an empty field in the file
    QCOMPARE(inputs.value("pressure").toString(), "6.0");
}

// Each row gives the bytes of a bad file and a fragment that the one-line error must contain.
void TestCaseFile::badFilesAreRefusedWhole_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty") << QByteArray() << "is no JSON";
    // Dropping the last three bytes removes the closing quote and both braces, leaving an
    // unterminated string.
    QTest::newRow("truncated") << caseWithInputs(R"("mass": "10")").chopped(3) << "is no JSON";
    // The explicit length keeps the embedded NUL and everything after it.
    QTest::newRow("binary") << QByteArray("\x00\xff\xfe\x01korvix", 10) << "is no JSON";
    // 100000 open brackets then 100000 closing ones; this nesting must be reported as no JSON like
    // any other parse failure.
    QTest::newRow("deeply nested")
        << QByteArray(100000, '[') + QByteArray(100000, ']') << "is no JSON";
    QTest::newRow("a list") << QByteArray("[1, 2]") << "holds no JSON object";
    QTest::newRow("wrong format name")
        << QByteArray(R"({"format": "other", "version": 1, "inputs": {}})") << "format:";
    QTest::newRow("wrong version")
        << QByteArray(R"({"format": "korvix-load-case", "version": 2, "inputs": {}})")
        << "version: 2 is a version this program does not read";
    QTest::newRow("version as text")
        << QByteArray(R"({"format": "korvix-load-case", "version": "1", "inputs": {}})")
        << "version: \"1\"";
    QTest::newRow("no inputs") << QByteArray(R"({"format": "korvix-load-case", "version": 1})")
                               << "inputs:";
    QTest::newRow("no number") << caseWithInputs(R"("l2": "6,5")") << "l2: \"6,5\" is no number";
    QTest::newRow("too large to store")
        << caseWithInputs(R"("fz": "9e99")") << "fz: \"9e99\" is too large to store";
    QTest::newRow("too large as a JSON number")
        << caseWithInputs(R"("fz": 1e300)") << "fz: \"1e+300\" is too large to store";
    QTest::newRow("speed off the grid") << caseWithInputs(R"("speed": "250")") << "speed: \"250\"";
    QTest::newRow("speed above 2000") << caseWithInputs(R"("speed": 2100)") << "speed: \"2100\"";
    QTest::newRow("speed below 0") << caseWithInputs(R"("speed": "-100")") << "speed: \"-100\"";
    QTest::newRow("no word") << caseWithInputs(R"("carriage": "left")")
                             << "carriage: \"left\" is none of top, side, bottom";
    QTest::newRow("no flag word") << caseWithInputs(R"("guided": "1")")
                                  << "guided: \"1\" is neither yes nor no";
    QTest::newRow("object for a number")
        << caseWithInputs(R"("mass": {"value": 1})") << "mass: an object is no text";
    QTest::newRow("bad value after good ones")
        << caseWithInputs(R"("mass": "10", "stroke": "x")") << "stroke: \"x\" is no number";
    QTest::newRow("a version that looks like a placeholder")
        << QByteArray(R"({"format": "korvix-load-case", "version": "%2", "inputs": {}})")
        << "version: \"%2\" is a version this program does not read (it reads version 1)";
    // The over-long notes come after a valid mass, and the message still names notes and quotes
    // the start of the value.
    QTest::newRow("a text longer than a field")
        << caseWithInputs(R"("mass": "10", "notes": ")" + QByteArray(40000, 'x') + "\"")
        << "notes: \"xxxx";
    QTest::newRow("the limit of a field in the message")
        << caseWithInputs(R"("notes": ")" + QByteArray(40000, 'x') + "\"")
        << "is 40000 characters long; a field holds at most 32767";
    QTest::newRow("a number longer than a field")
        << caseWithInputs(R"("mass": "1)" + QByteArray(40005, '0') + "\"") << "mass: \"10000";
    // The literal is split so the hex escape ends at \xBF; otherwise the following "10" would be
    // read as more hex digits of the same escape. The row checks that a byte order mark inside a
    // value is not skipped.
    QTest::newRow("a mark before a number") << caseWithInputs("\"mass\": \"\xEF\xBB\xBF"
                                                              "10\"")
                                            << "is no number";
    // Notes of kMaxCaseFileSize bytes plus the surrounding frame make the file exceed the limit.
    QTest::newRow("larger than 1 MB")
        << caseWithInputs(R"("notes": ")" + QByteArray(kMaxCaseFileSize, 'x') + "\"")
        << "is larger than 1 MB";
}

// A bad file must be refused whole. The error begins with the file path, contains the row's
// fragment, stays on one line, and no texts are returned at all. The command line must then exit
// with 2 and print nothing on stdout.
void TestCaseFile::badFilesAreRefusedWhole()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString file = dir.filePath("bad.korvix");
    QVERIFY(writeBytes(file, bytes));
    const CaseReading reading = readCaseFile(file);
    QVERIFY2(reading.error.contains(message), qPrintable(reading.error));
    QVERIFY2(reading.error.startsWith(file), qPrintable(reading.error));
    QVERIFY(reading.texts.empty());
    QVERIFY(!reading.error.contains('\n'));

    const Answer answer = runCommand({"--case", file});
    QCOMPARE(answer.status, 2);
    QVERIFY(answer.out.isEmpty());
}

// Keys of each kind of input (number, two-word choice, three-word choice, flag) with a text that
// each refuses.
void TestCaseFile::badTextsAreWordedAlike_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    QTest::newRow("no number") << "mass"
                               << "6,5";
    QTest::newRow("too large") << "fz"
                               << "9e99";
    QTest::newRow("two words") << "mounting"
                               << "up";
    QTest::newRow("three words") << "carriage"
                                 << "left";
    QTest::newRow("a flag") << "cushioned"
                            << "1";
}

// The same refusal whether the text came as an argument or from a file.
void TestCaseFile::badTextsAreWordedAlike()
{
    QFETCH(QString, key);
    QFETCH(QString, text);
    QTemporaryDir dir;
    const QString file = dir.filePath("bad.korvix");
    QVERIFY(
        writeBytes(file, caseWithInputs(QStringLiteral("\"%1\": \"%2\"").arg(key, text).toUtf8())));
    const QString argument = key + '=' + text;
    // Returns the message from "key: " on, trimmed, so the different prefixes (program name, file
    // name) drop away. Any status other than 2 becomes a text that cannot match the argument's
    // refusal.
    const auto refusal = [&](const QStringList &arguments) {
        const Answer answer = runCommand(arguments);
        if (answer.status != 2)
            return QStringLiteral("(status %1)").arg(answer.status);
        return answer.err.mid(answer.err.indexOf(key + ": ")).trimmed();
    };
    const QString given = refusal({argument});
    // The refusal quotes the value: mounting=up must give a message starting mounting: "up" is.
    QVERIFY2(given.startsWith(key + ": \"" + text + "\" is "), qPrintable(given));
    QCOMPARE(refusal({"--case", file}), given);
}

void TestCaseFile::devicesAreNoFiles()
{
    // /dev/zero never reaches end of file, so it has to be refused as not being a regular file
    // rather than read.
    const CaseReading reading = readCaseFile(QStringLiteral("/dev/zero"));
    QVERIFY2(reading.error.contains("is no regular file"), qPrintable(reading.error));
}

void TestCaseFile::unknownKeysAreNamedAndLeftOut()
{
    QTemporaryDir dir;
    const QString file = dir.filePath("extra.korvix");
    // colour is no input. The run still succeeds and warns on stderr; mass is kept and colour is
    // absent from the inputs.
    QVERIFY(writeBytes(file, caseWithInputs(R"("mass": "10", "colour": "red")")));
    const Answer answer = runCommand({"--case", file, "--json"});
    QCOMPARE(answer.status, 0);
    QVERIFY2(answer.err.contains("colour is no input"), qPrintable(answer.err));
    QCOMPARE(jsonInputs(answer).value("mass").toString(), "10");
    QVERIFY(!jsonInputs(answer).contains("colour"));
}

void TestCaseFile::saveFailuresKeepTheOldFile()
{
    QTemporaryDir dir;
    // The folder "missing" is never created, so the save has nowhere to go and must leave no file
    // behind.
    const QString missingFolder = dir.filePath("missing/case.korvix");
    QString error = writeCaseFile(missingFolder, {{"mass", "10"}});
    QVERIFY2(error.contains("there is no folder"), qPrintable(error));
    QVERIFY(!QFile::exists(missingFolder));

    const QString readOnly = dir.filePath("kept.korvix");
    const QByteArray before = caseWithInputs(R"("mass": "1")");
    QVERIFY(writeBytes(readOnly, before));
    // Leaves only read permission, so opening the file for writing fails and the old contents must
    // stay intact.
    QVERIFY(QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ReadUser));
    error = writeCaseFile(readOnly, {{"mass", "10"}});
    QVERIFY2(error.contains("read-only"), qPrintable(error));
    QFile kept(readOnly);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), before);

    const Answer answer = runCommand({"mass=3", "--save-case", readOnly});
    // Status 4 marks a case that could not be saved, distinct from 2 for refused input; stdout
    // stays empty.
    QCOMPARE(answer.status, 4);
    QVERIFY2(answer.err.contains("read-only"), qPrintable(answer.err));
    QVERIFY(answer.out.isEmpty());
}

void TestCaseFile::saveCaseRefusesWhatNoFileHolds()
{
    QTemporaryDir dir;
    const QString file = dir.filePath("case.korvix");
    // speed=250 is refused before anything is written: status 2, the value quoted, and no file
    // created.
    const Answer answer = runCommand({"speed=250", "--save-case", file});
    QCOMPARE(answer.status, 2);
    QVERIFY2(answer.err.contains("speed: \"250\""), qPrintable(answer.err));
    QVERIFY(!QFile::exists(file));
}

void TestCaseFile::textsAreKeptAsWritten()
{
    QTemporaryDir dir;
    const QString file = dir.filePath("case.korvix");
    const QByteArray marked = "\xEF\xBB\xBFX";
    // QChar(0xFEFF) is the byte order mark character. At the start of the notes value it must be
    // saved as its three UTF-8 bytes and read back unchanged; the test takes the last pair of the
    // completed case as the notes.
    QCOMPARE(runCommand({"notes=" + QString(QChar(0xFEFF)) + "X", "--save-case", file}).status, 0);
    CaseReading reading = readCaseFile(file);
    QVERIFY2(reading.ok(), qPrintable(reading.error));
    QCOMPARE(QByteArray::fromStdString(completeCase(reading.texts).back().second), marked);

    // Only a mark that begins the file is skipped.
    QVERIFY(writeBytes(file, "\xEF\xBB\xBF" + caseWithInputs(R"("mass": "10")")));
    // A file that begins with a byte order mark is read as if the mark were absent.
    reading = readCaseFile(file);
    QVERIFY2(reading.ok(), qPrintable(reading.error));
    QCOMPARE(reading.texts.front().second, std::string("10"));

    const QString unsaved = dir.filePath("unsaved.korvix");
    // Calls cli::run directly with a raw argv so that the byte 0xFF reaches the program unchanged;
    // passing it through a QString would turn it into valid UTF-8. The terminating nullptr is not
    // counted in argc 4.
    const char *argv[] = {"korvix-select", "notes=a\xFF", "--save-case", nullptr};
    const QByteArray target = QFile::encodeName(unsaved);
    argv[3] = target.constData();
    std::FILE *out = std::fopen("/dev/null", "w");
    char *errData = nullptr;
    std::size_t errSize = 0;
    // Stderr is captured in memory. errData and errSize are valid only after fclose, and the
    // buffer must be released with free.
    std::FILE *err = open_memstream(&errData, &errSize);
    std::istringstream in;
    const int status = cli::run(4, argv, in, out, err, {});
    std::fclose(out);
    std::fclose(err);
    const QByteArray message(errData, qsizetype(errSize));
    std::free(errData);
    QCOMPARE(status, 2);
    // Bytes that are not UTF-8 are refused with status 2 before any file is created.
    QVERIFY2(message.contains("is no UTF-8 text"), message.constData());
    QVERIFY(!QFile::exists(unsaved));
}

// One row per kind of target. reader says whether a FifoReader is attached, and an empty reason
// means the write must succeed.
void TestCaseFile::specialTargetsAreWrittenOrRefused_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("reader");
    QTest::addColumn<QString>("reason"); // empty: written

    QTest::newRow("pipe with a reader") << "fifo" << true << QString();
    QTest::newRow("pipe without a reader") << "fifo" << false << "no program reads from the pipe";
    QTest::newRow("null device") << "null" << false << QString();
    QTest::newRow("full device") << "full" << false << "No space left on device";
    QTest::newRow("folder") << "folder" << false << "it is a folder";
    QTest::newRow("socket") << "socket" << false
                            << "it is no regular file, pipe or character device";
}

// A document meant for a pipe or a device goes into it; nothing takes the
// place of the special file, whether the write succeeds or not.
void TestCaseFile::specialTargetsAreWrittenOrRefused()
{
    QFETCH(QString, target);
    QFETCH(bool, reader);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString path = dir.filePath(target);
    const QByteArray encoded = QFile::encodeName(path);
    int made = -1;
    int socketHandle = -1;
    if (target == "fifo") {
        made = ::mkfifo(encoded.constData(), 0600);
    } else if (target == "null" || target == "full") {
        // Creates the null or the full character device according to the row; without the
        // privilege to do so the row is skipped.
        made = ::mknod(encoded.constData(), S_IFCHR | 0600, makedev(1, target == "null" ? 3 : 7));
        if (made != 0)
            QSKIP("device nodes cannot be made here (mknod needs root)");
    } else if (target == "folder") {
        // QDir::mkdir gives a bool, which is mapped to the 0/-1 convention the other branches use.
        made = QDir().mkdir(path) ? 0 : -1;
    } else {
        socketHandle = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // qstrncpy truncates and terminates, so the temporary path must fit in sun_path for bind
        // to create the socket file there.
        qstrncpy(address.sun_path, encoded.constData(), sizeof address.sun_path);
        made = ::bind(socketHandle, reinterpret_cast<sockaddr *>(&address), sizeof address);
    }
    QCOMPARE(made, 0);
    // The type is recorded so the test can check afterwards that writing did not replace the
    // special file with a regular one.
    const mode_t type = fileType(path);

    const CaseTexts texts{{"mass", "10"}};
    std::optional<FifoReader> fifoReader;
    // The reader is attached before the write. Without one, the write to the pipe must fail with
    // the no-reader reason.
    if (reader)
        fifoReader.emplace(path);
    const QString error = writeCaseFile(path, texts);
    if (reason.isEmpty()) {
        QCOMPARE(error, QString());
    } else {
        // The full refusal is the path, ": cannot be saved: ", and the reason, e.g. "/tmp/x/full:
        // cannot be saved: No space left on device".
        QCOMPARE(error, path + ": cannot be saved: " + reason);
    }
    if (fifoReader)
        QCOMPARE(fifoReader->finish(), caseFileBytes(texts));
    QCOMPARE(fileType(path), type);
    // QDir::System is needed to list fifos, sockets and devices. The folder must hold only the
    // target, with no temporary file left beside it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
             QStringList{target});
    if (socketHandle >= 0)
        ::close(socketHandle);
}

void TestCaseFile::batchReadErrorNamesFileAndRow()
{
    // Its first bytes map no memory: every read of them fails.
    const Answer answer = runCommand({"--batch", "/proc/self/mem"});
    QCOMPARE(answer.status, 2);
    QCOMPARE(answer.err, QString("korvix-select: --batch: \"/proc/self/mem\" cannot be read "
                                 "after row 0 (line 1): Input/output error\n"));
}

// Runs the test object without creating an application object.
QTEST_APPLESS_MAIN(TestCaseFile)

#include "tst_casefile.moc"
