/*
 * Checks that loadReportPictures looks for each report picture by name through the given folders
 * in order, taking each file from the first folder that has it, and throws a PictureLoadError
 * naming only the file that failed, whether it is missing or does not decode. Each lookup row
 * fills two temporary folders with writePictures, may overwrite one working-folder file with
 * damaged bytes, and compares the loaded widths. The other two tests check that
 * defaultPictureFolders puts the current folder first at call time and that the installed pictures
 * load from an empty folder.
 */
#include "picturefixture.h"
#include "reportpictures.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QTest>

using namespace korvix;

class TestReportPictures : public QObject
{
    Q_OBJECT

private slots:
    void lookup_data();
    void lookup();
    void workingFolderIsSearchedFirst();
    void installedPicturesFoundFromAnyFolder();
};

void TestReportPictures::lookup_data()
{
    QTest::addColumn<QStringList>("inWorkingFolder");
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<QString>("damaged");         // written into the working folder
    QTest::addColumn<QByteArray>("damagedBytes"); // with this content
    QTest::addColumn<QList<int>>("widths");       // from the working folder: i+1, installed: i+11
    QTest::addColumn<QString>("error");           // the file the error names; empty: none

    // Makes a 40 by 30 image encoded in memory in the given format, so rows can write real PNG or
    // bitmap bytes under a .bmp name.
    const auto encoded = [](const char *format) {
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, format);
        return bytes;
    };
    const QByteArray png = encoded("PNG");
    const QByteArray bitmap = encoded("BMP");

    const QStringList all = allPictureNames();
    const QStringList four = {"logo88.bmp", "isologo1.bmp", "tavon.bmp", "masse2.bmp"};
    QTest::newRow("all beside the program") << all << QStringList() << QString() << QByteArray()
                                            << QList<int>{1, 2, 3, 4, 5} << QString();
    QTest::newRow("started from another folder")
        << QStringList() << all << QString() << QByteArray() << QList<int>{11, 12, 13, 14, 15}
        << QString();
    QTest::newRow("the working folder wins, file by file")
        << QStringList{"tavon.bmp"} << all << QString() << QByteArray()
        << QList<int>{11, 12, 3, 14, 15} << QString();
    QTest::newRow("force.bmp missing after four found")
        << four << QStringList() << QString() << QByteArray() << QList<int>() << "force.bmp";
    // A PNG under a .bmp name in the working folder is an error, even though a good copy sits in
    // the install folder.
    QTest::newRow("a file that is no bitmap is not passed over")
        << QStringList() << all << "masse2.bmp" << png << QList<int>() << "masse2.bmp";
    QTest::newRow("a bitmap cut short in its pixels")
        << QStringList() << all << "force.bmp" << bitmap.left(bitmap.size() - 100) << QList<int>()
        << "force.bmp";
    // Trailing bytes are accepted: the damaged tavon.bmp loads at its full 40 pixel width in third
    // place.
    QTest::newRow("a bitmap with bytes after its pixels")
        << all << QStringList() << "tavon.bmp" << bitmap + QByteArray(7, '\0')
        << QList<int>{1, 2, 40, 4, 5} << QString();
}

void TestReportPictures::lookup()
{
    QFETCH(QStringList, inWorkingFolder);
    QFETCH(QStringList, installed);
    QFETCH(QString, damaged);
    QFETCH(QByteArray, damagedBytes);
    QFETCH(QList<int>, widths);
    QFETCH(QString, error);

    QTemporaryDir working;
    QTemporaryDir installFolder;
    writePictures(working.path(), inWorkingFolder);
    // The offset 10 makes installed pictures 11 to 15 wide, so each loaded width tells which
    // folder it came from.
    writePictures(installFolder.path(), installed, 10);
    if (!damaged.isEmpty()) {
        QFile file(QDir(working.path()).filePath(damaged));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(damagedBytes), damagedBytes.size());
    }

    try {
        const ReportPictures pictures = loadReportPictures({working.path(), installFolder.path()});
        // Loading without an exception while an error is expected fails the row.
        QVERIFY2(error.isEmpty(), "loaded although a picture should fail");
        QList<int> loaded;
        for (const QImage &picture : pictures)
            loaded << picture.width();
        QCOMPARE(loaded, widths);
    } catch (const PictureLoadError &e) {
        QVERIFY2(!error.isEmpty(), qPrintable(e.message()));
        QVERIFY2(e.message().contains(error), qPrintable(e.message()));
        // The message must name no other picture, so the error points at exactly one file.
        for (const QString &other : allPictureNames())
            if (other != error)
                QVERIFY2(!e.message().contains(other), qPrintable(e.message()));
    }
}

void TestReportPictures::workingFolderIsSearchedFirst()
{
    // Decided when the print runs, not when the program started.
    QTemporaryDir working;
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(working.path()));
    const QStringList folders = defaultPictureFolders();
    // The old folder is restored before comparing, so a failed check does not leave later tests
    // running in the temporary folder; canonicalPath resolves links so the same folder compares
    // equal.
    QDir::setCurrent(before);
    QCOMPARE(QDir(folders.value(0)).canonicalPath(), QDir(working.path()).canonicalPath());
}

void TestReportPictures::installedPicturesFoundFromAnyFolder()
{
    // The pictures the build draws into share/korvix/pictures beside bin/.
    QTemporaryDir elsewhere;
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(elsewhere.path()));
    QString error;
    try {
        loadReportPictures(defaultPictureFolders());
    } catch (const PictureLoadError &e) {
        error = e.message();
    }
    // Restored before the check for the same reason; the new working folder is empty, so every
    // picture has to come from the installed location.
    QDir::setCurrent(before);
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

QTEST_GUILESS_MAIN(TestReportPictures)
#include "tst_reportpictures.moc"
