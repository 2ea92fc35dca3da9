#include "casefile.h"
#include "run.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <sstream>

#include <unistd.h>

using namespace korvix;

namespace {

struct Answer
{
    int status = -1;
    QByteArray out;
    QByteArray err;
};

Answer runCommand(const QStringList &arguments)
{
    std::vector<std::string> storage{"korvix-select"};
    for (const QString &argument : arguments)
        storage.push_back(argument.toStdString());
    std::vector<const char *> argv;
    for (const std::string &argument : storage)
        argv.push_back(argument.c_str());
    char *outData = nullptr;
    char *errData = nullptr;
    std::size_t outSize = 0;
    std::size_t errSize = 0;
    std::FILE *out = open_memstream(&outData, &outSize);
    std::FILE *err = open_memstream(&errData, &errSize);
    std::istringstream in;
    Answer answer;
    answer.status = cli::run(int(argv.size()), argv.data(), in, out, err, {});
    std::fclose(out);
    std::fclose(err);
    answer.out = QByteArray(outData, qsizetype(outSize));
    answer.err = QByteArray(errData, qsizetype(errSize));
    std::free(outData);
    std::free(errData);
    return answer;
}

QJsonObject jsonInputs(const Answer &answer)
{
    return QJsonDocument::fromJson(answer.out).object().value(QLatin1String("inputs")).toObject();
}

QByteArray caseWithInputs(const QByteArray &inputs)
{
    return R"({"format": "korvix-load-case", "version": 1, "inputs": {)" + inputs + "}}";
}

bool writeBytes(const QString &fileName, const QByteArray &bytes)
{
    QFile file(fileName);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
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
    void devicesAreNoFiles();
    void unknownKeysAreNamedAndLeftOut();
    void saveFailuresKeepTheOldFile();
    void saveCaseRefusesWhatNoFileHolds();
};

void TestCaseFile::commandLineRoundTrip_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("as the program starts") << QStringList{};
    QTest::newRow("every number, extreme but storable") << QStringList{
        "mass=1e4", "l1=-5", "l2=.5", "l3=1e-40", "fx=12", "fy=-9e3",     "fz= 7",      "s1=1",
        "s2=2",     "s3=3",  "s4=4",  "s5=5",     "s6=6",  "stroke=8500", "pressure=99"};
    QTest::newRow("speed, positions and flags") << QStringList{
        "speed=2000", "mounting=vertical", "carriage=bottom", "guided=yes", "cushioned=yes"};
    QTest::newRow("unicode and quoted notes")
        << QStringList{"notes=Linie 4 \"Süd\" – Ø 40 \\ ok", "carriage=side"};
}

void TestCaseFile::commandLineRoundTrip()
{
    QFETCH(QStringList, arguments);
    QTemporaryDir dir;
    const QString file = dir.filePath("case.korvix");
    const Answer saved = runCommand(arguments + QStringList{"--save-case", file, "--json"});
    QCOMPARE(saved.status, 0);
    const Answer read = runCommand({"--case", file, "--json"});
    QCOMPARE(read.status, 0);
    QVERIFY2(read.err.isEmpty(), read.err.constData());
    // Same inputs, same results: the whole line is the same.
    QCOMPARE(read.out, saved.out);
    for (const QString &argument : arguments) {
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
    const Answer answer = runCommand({"l1=7", "stroke=100", "--case", file, "mass=20", "--json"});
    QCOMPARE(answer.status, 0);
    const QJsonObject inputs = jsonInputs(answer);
    QCOMPARE(inputs.value("mass").toString(), "20");    // after: overrides the file
    QCOMPARE(inputs.value("stroke").toString(), "300"); // before: the file overrides it
    QCOMPARE(inputs.value("l1").toString(), "");        // an empty field in the file
    QCOMPARE(inputs.value("pressure").toString(), "6.0");
}

void TestCaseFile::badFilesAreRefusedWhole_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty") << QByteArray() << "is no JSON";
    QTest::newRow("truncated") << caseWithInputs(R"("mass": "10")").chopped(3) << "is no JSON";
    QTest::newRow("binary") << QByteArray("\x00\xff\xfe\x01korvix", 10) << "is no JSON";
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
                             << "carriage: \"left\" is none of top|side|bottom";
    QTest::newRow("object for a number")
        << caseWithInputs(R"("mass": {"value": 1})") << "mass: an object is no text";
    QTest::newRow("bad value after good ones")
        << caseWithInputs(R"("mass": "10", "stroke": "x")") << "stroke: \"x\" is no number";
    QTest::newRow("larger than 1 MB")
        << caseWithInputs(R"("notes": ")" + QByteArray(kMaxCaseFileSize, 'x') + "\"")
        << "is larger than 1 MB";
}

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

void TestCaseFile::devicesAreNoFiles()
{
    const CaseReading reading = readCaseFile(QStringLiteral("/dev/zero"));
    QVERIFY2(reading.error.contains("is no regular file"), qPrintable(reading.error));
}

void TestCaseFile::unknownKeysAreNamedAndLeftOut()
{
    QTemporaryDir dir;
    const QString file = dir.filePath("extra.korvix");
    QVERIFY(writeBytes(file, caseWithInputs(R"("mass": "10", "colour": "red")")));
    const Answer answer = runCommand({"--case", file, "--json"});
    QCOMPARE(answer.status, 0);
    QVERIFY2(answer.err.contains("colour is no input"), answer.err.constData());
    QCOMPARE(jsonInputs(answer).value("mass").toString(), "10");
    QVERIFY(!jsonInputs(answer).contains("colour"));
}

void TestCaseFile::saveFailuresKeepTheOldFile()
{
    QTemporaryDir dir;
    const QString missingFolder = dir.filePath("missing/case.korvix");
    QString error = writeCaseFile(missingFolder, {{"mass", "10"}});
    QVERIFY2(error.contains("there is no folder"), qPrintable(error));
    QVERIFY(!QFile::exists(missingFolder));

    const QString readOnly = dir.filePath("kept.korvix");
    const QByteArray before = caseWithInputs(R"("mass": "1")");
    QVERIFY(writeBytes(readOnly, before));
    QVERIFY(QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ReadUser));
    error = writeCaseFile(readOnly, {{"mass", "10"}});
    QVERIFY2(error.contains("read-only"), qPrintable(error));
    QFile kept(readOnly);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), before);

    const Answer answer = runCommand({"mass=3", "--save-case", readOnly});
    QCOMPARE(answer.status, 4);
    QVERIFY2(answer.err.contains("read-only"), answer.err.constData());
    QVERIFY(answer.out.isEmpty());
}

void TestCaseFile::saveCaseRefusesWhatNoFileHolds()
{
    QTemporaryDir dir;
    const QString file = dir.filePath("case.korvix");
    const Answer answer = runCommand({"speed=250", "--save-case", file});
    QCOMPARE(answer.status, 2);
    QVERIFY2(answer.err.contains("speed: \"250\""), answer.err.constData());
    QVERIFY(!QFile::exists(file));
}

QTEST_APPLESS_MAIN(TestCaseFile)

#include "tst_casefile.moc"
