#include "picturefixture.h"
#include "reportpictures.h"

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
    QTest::addColumn<QString>("notBitmap"); // written into the working folder
    QTest::addColumn<QList<int>>("widths"); // from the working folder: i+1, installed: i+11
    QTest::addColumn<QString>("error");     // the file the error names; empty: none

    const QStringList all = allPictureNames();
    const QStringList four = {"logo88.bmp", "isologo1.bmp", "tavon.bmp", "masse2.bmp"};
    QTest::newRow("all beside the program")
        << all << QStringList() << QString() << QList<int>{1, 2, 3, 4, 5} << QString();
    QTest::newRow("started from another folder")
        << QStringList() << all << QString() << QList<int>{11, 12, 13, 14, 15} << QString();
    QTest::newRow("the working folder wins, file by file")
        << QStringList{"tavon.bmp"} << all << QString() << QList<int>{11, 12, 3, 14, 15}
        << QString();
    QTest::newRow("force.bmp missing after four found")
        << four << QStringList() << QString() << QList<int>() << "force.bmp";
    QTest::newRow("a file that is no bitmap is not passed over")
        << QStringList() << all << "masse2.bmp" << QList<int>() << "masse2.bmp";
}

void TestReportPictures::lookup()
{
    QFETCH(QStringList, inWorkingFolder);
    QFETCH(QStringList, installed);
    QFETCH(QString, notBitmap);
    QFETCH(QList<int>, widths);
    QFETCH(QString, error);

    QTemporaryDir working;
    QTemporaryDir installFolder;
    writePictures(working.path(), inWorkingFolder);
    writePictures(installFolder.path(), installed, 10);
    if (!notBitmap.isEmpty()) {
        QImage picture(4, 4, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QVERIFY(picture.save(QDir(working.path()).filePath(notBitmap), "PNG"));
    }

    try {
        const ReportPictures pictures = loadReportPictures({working.path(), installFolder.path()});
        QVERIFY2(error.isEmpty(), "loaded although a picture should fail");
        QList<int> loaded;
        for (const QImage &picture : pictures)
            loaded << picture.width();
        QCOMPARE(loaded, widths);
    } catch (const PictureLoadError &e) {
        QVERIFY2(!error.isEmpty(), qPrintable(e.message()));
        QVERIFY2(e.message().contains(error), qPrintable(e.message()));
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
    QDir::setCurrent(before);
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

QTEST_GUILESS_MAIN(TestReportPictures)
#include "tst_reportpictures.moc"
