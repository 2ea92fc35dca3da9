/*
 * Writes the report with writePdfReport and reads it back with poppler's pdfinfo and pdftotext to
 * check page count, paper, title and where texts land. init gives each test a fresh temporary
 * folder holding every picture, a freshly initialised input state, and options whose only picture
 * folder is that folder. The failure tests check that a false return comes with a message naming
 * the cause. They also check that nothing, or only the file that stood before, is left at the
 * target.
 */
#include "catalogue.h"
#include "pdfprobe.h"
#include "pdfreport.h"
#include "picturefixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

#include <sys/resource.h>

using namespace korvix;

// QTest runs init before each private slot, so no test sees another's files or input.
class TestPdfReport : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void onePage_data();
    void onePage();
    void textsSitByTheirTopLeftCorner();
    void failuresLeaveNoFile_data();
    void failuresLeaveNoFile();
    void fullDiskKeepsTheFileThatStood();
    void devicesAreWrittenInPlace();

private:
    // Replaced in each init, which destroys the previous QTemporaryDir and removes its folder with
    // everything written there.
    std::unique_ptr<QTemporaryDir> m_folder;
    ReportInput m_input;
    PdfReportOptions m_options;
};

void TestPdfReport::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    writePictures(m_folder->path(), allPictureNames());
    m_input = ReportInput();
    Initialisierung(m_input.state);
    m_options = PdfReportOptions();
    // The picture folders are just this one folder, so a test that deletes a file here makes that
    // picture missing for the report.
    m_options.pictureFolders = {m_folder->path()};
}

void TestPdfReport::onePage_data()
{
    QTest::addColumn<QString>("paper");
    QTest::addColumn<bool>("landscape");
    QTest::addColumn<int>("resolution");
    QTest::addColumn<QString>("pageSize");

    // pdfinfo gives the page in points: A4 upright is 595 x 842, and Letter turned reports its
    // sides swapped as 792 x 612.
    QTest::newRow("A4 at 600 dpi") << "A4" << false << 600 << "595 x 842 pts (A4)";
    QTest::newRow("Letter turned, 300 dpi") << "Letter" << true << 300 << "792 x 612 pts (letter)";
}

void TestPdfReport::onePage()
{
    QFETCH(QString, paper);
    QFETCH(bool, landscape);
    QFETCH(int, resolution);
    QFETCH(QString, pageSize);

    m_options.paper = paper;
    m_options.landscape = landscape;
    m_options.resolution = resolution;
    const QString pdf = m_folder->filePath(QStringLiteral("report.pdf"));
    QString error;
    // On failure the report's error text becomes the test's message.
    QVERIFY2(writePdfReport(m_input, m_options, pdf, &error), qPrintable(error));

    QCOMPARE(pdfInfo(pdf, QStringLiteral("Pages")), QStringLiteral("1"));
    QCOMPARE(pdfInfo(pdf, QStringLiteral("Page size")), pageSize);
    QCOMPARE(pdfInfo(pdf, QStringLiteral("Title")), QStringLiteral("VESTORIM"));
}

void TestPdfReport::textsSitByTheirTopLeftCorner()
{
    m_input.text(inputIndex("mass")) = QStringLiteral("12.50");
    m_input.text(inputIndex("fx")) = QStringLiteral("100");
    const QString pdf = m_folder->filePath(QStringLiteral("report.pdf"));
    QString error;
    QVERIFY2(writePdfReport(m_input, m_options, pdf, &error), qPrintable(error));

    // A4 at 600 dpi: 4792 x 6851 pixels inside margins of 83 pixels; a
    // device pixel is 0.12 pt.
    const auto points = [](int pixel) { return (pixel + 83) * 72.0 / 600; };
    // Selection sits at pixel 334 inside the margin, so with the 83-pixel margin it lands at (334
    // + 83) * 72 / 600 = 50.04 pt from the page's left edge.
    QCOMPARE(wordBox(pdf, QStringLiteral("Selection")).xMin, points(334));

    // Texts of 16 and 9 points on one layout line share their top, not their
    // baseline, which would lie 7 points lower for the larger one.
    for (const auto &[heading, label] : {std::pair{"Mass:", "m:"}, std::pair{"Forces:", "Fx:"}}) {
        // yMin is the top of pdftotext's box for the word, so tops within half a point mean the
        // heading and the label line up by their upper edges.
        const double headingTop = wordBox(pdf, QString::fromLatin1(heading)).yMin;
        const double labelTop = wordBox(pdf, QString::fromLatin1(label)).yMin;
        QVERIFY2(qAbs(headingTop - labelTop) < 0.5, qPrintable(QStringLiteral("%1 at %2, %3 at %4")
                                                                   .arg(heading)
                                                                   .arg(headingTop)
                                                                   .arg(label)
                                                                   .arg(labelTop)));
    }

    // Right-aligned by the width the PDF's own font gives: the value ends
    // within a pixel of x 1450 units = 2419 pixels.
    const double massEnd = wordBox(pdf, QStringLiteral("12.50")).xMax;
    // points(2419) = (2419 + 83) * 0.12 = 300.24 pt, and the tolerance of 0.12 pt is one device
    // pixel at 600 dpi.
    QVERIFY2(qAbs(massEnd - points(2419)) <= 0.12, qPrintable(QString::number(massEnd)));
}

void TestPdfReport::failuresLeaveNoFile_data()
{
    QTest::addColumn<QString>("missingPicture");
    QTest::addColumn<QString>("target"); // inside the temporary folder
    QTest::addColumn<QString>("paper");
    QTest::addColumn<QString>("named"); // what the message must name

    // Each row has one cause of failure: a picture removed from the folder, a target whose folder
    // does not exist, or a paper name the report refuses.
    QTest::newRow("force.bmp missing") << "force.bmp"
                                       << "report.pdf"
                                       << "A4"
                                       << "force.bmp";
    QTest::newRow("folder of the target missing") << QString() << "no/such/folder/report.pdf"
                                                  << "A4"
                                                  << "no/such/folder/report.pdf";
    QTest::newRow("unknown paper") << QString() << "report.pdf"
                                   << "Legal"
                                   << "Legal";
}

void TestPdfReport::failuresLeaveNoFile()
{
    QFETCH(QString, missingPicture);
    QFETCH(QString, target);
    QFETCH(QString, paper);
    QFETCH(QString, named);

    // An empty missingPicture leaves every picture in place.
    if (!missingPicture.isEmpty())
        QVERIFY(QFile::remove(m_folder->filePath(missingPicture)));
    m_options.paper = paper;
    const QString pdf = m_folder->filePath(target);
    QString error;
    QVERIFY(!writePdfReport(m_input, m_options, pdf, &error));
    QVERIFY2(error.contains(named), qPrintable(error));
    // The target must not exist after the failure, so no partial PDF is left behind.
    QVERIFY(!QFile::exists(pdf));
}

void TestPdfReport::fullDiskKeepsTheFileThatStood()
{
    const QString pdf = m_folder->filePath(QStringLiteral("report.pdf"));
    QFile old(pdf);
    QVERIFY(old.open(QIODevice::WriteOnly));
    // 17 is the length of "the report before".
    QCOMPARE(old.write("the report before"), 17);
    old.close();

    // A limit on the size of files stands in for a disk that fills up while
    // the report is written: writes beyond it fail with EFBIG.
    rlimit before{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &before), 0);
    // Only the soft limit drops to 4096 bytes. The hard limit stays as it was, so the original
    // soft limit can be restored afterwards.
    const rlimit small{4096, before.rlim_max};
    // SIGXFSZ is ignored so that going past the limit makes the write fail with EFBIG instead of
    // ending the process. The previous handler is kept so it can be put back.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    QString error;
    const bool written = writePdfReport(m_input, m_options, pdf, &error);
    // Limit and handler are restored before any check, so a failing check cannot leave the rest of
    // the run under the small limit.
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &before), 0);
    std::signal(SIGXFSZ, previousHandler);

    QVERIFY(!written);
    QVERIFY2(error.contains(pdf), qPrintable(error));
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("the report before"));
    // report.pdf is the only name that matches report.pdf*, so the failed write left no side file
    // in the folder.
    QCOMPARE(QDir(m_folder->path()).entryList({QStringLiteral("report.pdf*")}, QDir::Files),
             QStringList{QStringLiteral("report.pdf")});
}

void TestPdfReport::devicesAreWrittenInPlace()
{
    QString error;
    // /dev/full refuses every write with "No space left on device". The message joins the quoted
    // target with the system's text.
    QVERIFY(!writePdfReport(m_input, m_options, QStringLiteral("/dev/full"), &error));
    QCOMPARE(error, QStringLiteral("Cannot write \"/dev/full\": No space left on device"));
    // The path must still not be a regular file, so the report did not replace the device with
    // one.
    QVERIFY2(!QFileInfo(QStringLiteral("/dev/full")).isFile(), "the device was replaced");

    // /dev/null accepts every write, so the report succeeds there, and afterwards that path must
    // also still not be a regular file.
    QVERIFY2(writePdfReport(m_input, m_options, QStringLiteral("/dev/null"), &error),
             qPrintable(error));
    QVERIFY(!QFileInfo(QStringLiteral("/dev/null")).isFile());

    // A folder as target fails, and the message ends by giving that reason.
    QVERIFY(!writePdfReport(m_input, m_options, m_folder->path(), &error));
    QVERIFY2(error.endsWith(QStringLiteral("it is a folder")), qPrintable(error));
}

QTEST_MAIN(TestPdfReport)
#include "tst_pdfreport.moc"
