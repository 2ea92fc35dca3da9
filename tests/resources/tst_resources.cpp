/*
 * Checks the pictures, bitmaps, help files and data lookup the program ships with. SVGs are read
 * from the :/pictures/ resources through renderPicture and renderSvg and judged by pixel counts
 * from paintedPixels and hasDarkLine. Report bitmaps and help pages are read from the build's data
 * folder, whose path KORVIX_BUILD_DATA_DIR fixes when the test is compiled. The last test checks
 * that dataDirectory and findDataFile resolve to that same folder.
 */
#include "datapaths.h"
#include "pictures.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QResource>
#include <QSvgRenderer>
#include <QTest>

using namespace korvix;

namespace {

const QString kDataDir = QStringLiteral(KORVIX_BUILD_DATA_DIR);

// Counts pixels with any alpha in the area. It uses QRect's inclusive bottom() and right(), so
// both edges are counted; the area must lie inside the image.
int paintedPixels(const QImage &image, const QRect &area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += qAlpha(image.pixel(x, y)) > 0;
    return count;
}

// Returns true at the first pixel that is nearly opaque (alpha over 200) and dark (gray under 80);
// this tells an outline was drawn, not only a pale fill.
bool hasDarkLine(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qAlpha(p) > 200 && qGray(p) < 80)
                return true;
        }
    return false;
}

// An unreadable file gives an empty string, which the callers then reject as missing text.
QString readText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

class TestResources : public QObject
{
    Q_OBJECT

private slots:
    void picturesRenderAtTheirDesignSize_data();
    void picturesRenderAtTheirDesignSize();
    void unknownPictureGivesNullPixmap();
    void startPictureDrawsOnlyWhereTheWindowShowsIt();
    void picturesDrawnByTheBuildAreTheDrawings_data();
    void picturesDrawnByTheBuildAreTheDrawings();
    void captionsOverPicturesStayReadable_data();
    void captionsOverPicturesStayReadable();
    void reportBitmaps_data();
    void reportBitmaps();
    void helpIndexNamesExistingPages();
    void helpLinksAndPicturesResolve();
    void dataFilesAreFoundBesideTheProgram();
};

void TestResources::picturesRenderAtTheirDesignSize_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    // Each row gives the size the drawing declares, which is also the size the windows lay it out
    // at.
    QTest::newRow("start") << "start.svg" << QSize(662, 465);
    QTest::newRow("mass page") << "page-mass.svg" << QSize(300, 120);
    QTest::newRow("forces page") << "page-forces.svg" << QSize(200, 150);
    QTest::newRow("stroke page") << "page-stroke.svg" << QSize(300, 120);
    QTest::newRow("lying") << "mounting-horizontal.svg" << QSize(95, 25);
    QTest::newRow("standing") << "mounting-vertical.svg" << QSize(25, 95);
    QTest::newRow("carriage top") << "carriage-top.svg" << QSize(30, 30);
    QTest::newRow("carriage side") << "carriage-side.svg" << QSize(30, 30);
    QTest::newRow("carriage bottom") << "carriage-bottom.svg" << QSize(30, 30);
    QTest::newRow("print") << "toolbar-print.svg" << QSize(20, 20);
    QTest::newRow("printer setup") << "toolbar-printer-setup.svg" << QSize(20, 20);
    QTest::newRow("family 1") << "family-1.svg" << QSize(159, 111);
    QTest::newRow("family 2") << "family-2.svg" << QSize(180, 130);
    QTest::newRow("family 3") << "family-3.svg" << QSize(145, 129);
    QTest::newRow("family 4") << "family-4.svg" << QSize(180, 130);
    QTest::newRow("family 5") << "family-5.svg" << QSize(180, 130);
    QTest::newRow("family 6") << "family-6.svg" << QSize(180, 130);
    QTest::newRow("icon") << "korvix.svg" << QSize(64, 64);
}

void TestResources::picturesRenderAtTheirDesignSize()
{
    QFETCH(QString, name);
    QFETCH(QSize, size);

    // The windows place each picture in a rectangle of this size; a drawing made
    // for another size would come out stretched.
    QCOMPARE(QSvgRenderer(QStringLiteral(":/pictures/") + name).defaultSize(), size);

    // At least 1% of the pixels must be painted; a 20 x 20 toolbar icon, for example, needs 4.
    const QImage image = renderPicture(name, size).toImage();
    QCOMPARE(image.size(), size);
    const int painted = paintedPixels(image, image.rect());
    QVERIFY2(painted * 100 >= size.width() * size.height(),
             qPrintable(QStringLiteral("only %1 pixels painted").arg(painted)));
    QVERIFY2(hasDarkLine(image), "no outline drawn");

    // Without a size, the picture renders at its design size.
    QCOMPARE(renderPicture(name).size(), size);
}

void TestResources::unknownPictureGivesNullPixmap()
{
    // Each of the two calls below is expected to warn once, so two messages are ignored; they must
    // be registered before the calls are made.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Cannot open file")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Cannot open file")));
    QVERIFY(renderPicture(QStringLiteral("no-such-picture.svg"), QSize(20, 20)).isNull());
    QVERIFY(renderSvg(QStringLiteral("/no/such/file.svg"), QSize(20, 20), Qt::white).isNull());
}

void TestResources::startPictureDrawsOnlyWhereTheWindowShowsIt()
{
    // The start window places the picture at (-185, -105) and shows 477 x 360 of it.
    const QImage image = renderPicture(QStringLiteral("start.svg")).toImage();
    // The shown area reaches the picture's right and bottom edges (185 + 477 = 662 and 105 + 360 =
    // 465), so only the left and top margins must stay empty.
    const QRect shown(185, 105, 477, 360);
    const int inside = paintedPixels(image, shown);
    QCOMPARE(paintedPixels(image, image.rect()) - inside, 0);
    // At least a tenth of the shown area must be painted.
    QVERIFY(inside * 10 >= shown.width() * shown.height());
}

void TestResources::picturesDrawnByTheBuildAreTheDrawings_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    QTest::newRow("start window") << "start.svg" << QSize(662, 465);
    QTest::newRow("window icon") << "korvix.svg" << QSize(64, 64);
}

void TestResources::picturesDrawnByTheBuildAreTheDrawings()
{
    QFETCH(QString, name);
    QFETCH(QSize, size);

    // The build draws these pictures at the size the program shows them; those
    // pixels stand in for the drawing and must be exactly what it renders to.
    QVERIFY(QResource(QStringLiteral(":/drawn/%1.%2x%3.argb32")
                          .arg(name)
                          .arg(size.width())
                          .arg(size.height()))
                .isValid());
    // Rendering the SVG onto transparency must give the same image, so the prepared pixels under
    // :/drawn/ cannot drift from the drawing.
    const QImage drawn = renderSvg(":/pictures/" + name, size, Qt::transparent);
    QCOMPARE(renderPicture(name, size).toImage(), drawn);

    // At another density the drawing is rendered as ever.
    const QPixmap sharp = renderPicture(name, size, 2.0);
    QCOMPARE(sharp.size(), size * 2);
    QCOMPARE(sharp.devicePixelRatio(), 2.0);
}

void TestResources::captionsOverPicturesStayReadable_data()
{
    // Labels of the windows that overlap a picture, in picture coordinates.
    QTest::addColumn<QString>("name");
    // Rectangles are in the picture's own pixels at its design size.
    QTest::addColumn<QRect>("caption");
    QTest::newRow("stroke label") << "page-stroke.svg" << QRect(168, 32, 40, 16);
    for (int family : {2, 4, 5, 6})
        QTest::addRow("footnote of family %d", family)
            << QStringLiteral("family-%1.svg").arg(family) << QRect(6, 118, 174, 12);
    // family-3 is 129 pixels high, so this one-row rectangle at y 128 is its last row.
    QTest::newRow("footnote of family 3") << "family-3.svg" << QRect(0, 128, 145, 1);
}

void TestResources::captionsOverPicturesStayReadable()
{
    QFETCH(QString, name);
    QFETCH(QRect, caption);
    const QImage image = renderPicture(name).toImage();
    // No pixel with any alpha may fall under a caption.
    QCOMPARE(paintedPixels(image, caption), 0);
}

void TestResources::reportBitmaps_data()
{
    // The rectangles of the printed page, in layout units, that the bitmaps fill.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("rectangle");
    QTest::newRow("head logo") << "logo88.bmp" << QSize(1031, 187);
    QTest::newRow("quality mark") << "isologo1.bmp" << QSize(186, 151);
    QTest::newRow("footer band") << "tavon.bmp" << QSize(1105, 88);
    QTest::newRow("mass") << "masse2.bmp" << QSize(600, 240);
    QTest::newRow("forces") << "force.bmp" << QSize(800, 600);
}

void TestResources::reportBitmaps()
{
    QFETCH(QString, name);
    QFETCH(QSize, rectangle);

    QFile file(kDataDir + QStringLiteral("/pictures/") + name);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
    // Every BMP starts with the bytes "BM". Checking them before QImage makes a renamed file of
    // another type fail here.
    QCOMPARE(file.read(2), QByteArray("BM"));

    const QImage image(file.fileName(), "BMP");
    QVERIFY(!image.isNull());
    QVERIFY(!image.hasAlphaChannel());
    // Stretched into its rectangle on paper, a bitmap of another aspect would be
    // distorted; fewer pixels than layout units would print blurred.
    const double aspect = double(image.width()) / image.height();
    const double wanted = double(rectangle.width()) / rectangle.height();
    QVERIFY2(qAbs(aspect / wanted - 1.0) < 0.01, qPrintable(QString::number(aspect)));
    // At least one pixel per layout unit across.
    QVERIFY(image.width() >= rectangle.width());

    int inked = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            inked += image.pixel(x, y) != qRgb(255, 255, 255);
    // At least 2% of the pixels must differ from pure white, so a blank bitmap fails.
    QVERIFY(inked * 50 >= image.width() * image.height());
}

void TestResources::helpIndexNamesExistingPages()
{
    const QString text = readText(kDataDir + QStringLiteral("/help/zvk.hlp"));
    QVERIFY(!text.isEmpty());
    QHash<QString, QString> entries;
    // Lines are key=value. Blank lines and lines starting with '#' are skipped, a key must be
    // non-empty, and a later line with the same key replaces the earlier one in the hash.
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        QVERIFY2(equals > 0, qPrintable(line));
        entries.insert(line.left(equals), line.mid(equals + 1));
    }
    QVERIFY(!entries.value(QStringLiteral("title")).isEmpty());
    // The program asks for the contents, help on help and the contexts 2, 5 and 15.
    for (const char *key : {"contents", "helponhelp", "2", "5", "15", "16"}) {
        const QString page = entries.value(QLatin1String(key));
        QVERIFY2(!page.isEmpty(), key);
        QVERIFY2(QFile::exists(kDataDir + QStringLiteral("/help/") + page), qPrintable(page));
    }
}

void TestResources::helpLinksAndPicturesResolve()
{
    const QDir help(kDataDir + QStringLiteral("/help"));
    const QStringList pages = help.entryList({QStringLiteral("*.html")}, QDir::Files);
    QVERIFY(pages.size() >= 5);
    // Captures the attribute name and the quoted target of every href and src.
    const QRegularExpression reference(QStringLiteral("(href|src)=\"([^\"]+)\""));
    QSet<QString> linkedFromContents;
    for (const QString &page : pages) {
        const QString text = readText(help.filePath(page));
        QVERIFY2(text.contains(QLatin1String("<title>")), qPrintable(page));
        for (const QRegularExpressionMatch &m : reference.globalMatch(text)) {
            const QString where = page + QStringLiteral(": ") + m.captured(2);
            // The part before '#' is the file and the part after it is the anchor; a bare "#top"
            // has no file and is looked up in the page it is in.
            const QString target = m.captured(2).section(QLatin1Char('#'), 0, 0);
            const QString anchor = m.captured(2).section(QLatin1Char('#'), 1);
            const QString file = target.isEmpty() ? page : target;
            QVERIFY2(help.exists(file), qPrintable(where));
            // An anchor must appear in the target page as name="..." with the same text.
            if (!anchor.isEmpty())
                QVERIFY2(readText(help.filePath(file))
                             .contains(QStringLiteral("name=\"%1\"").arg(anchor)),
                         qPrintable(where));
            // The viewer shows pictures through the image plugins; an SVG it cannot
            // read would leave an empty frame.
            if (m.captured(1) == QLatin1String("src"))
                QVERIFY2(!QImage(help.filePath(file)).isNull(), qPrintable(where));
            // Only links from contents.html count toward the coverage check after the loop.
            if (page == QLatin1String("contents.html"))
                linkedFromContents.insert(file);
        }
    }
    // Every other page must be reachable from the contents page.
    for (const QString &page : pages)
        if (page != QLatin1String("contents.html"))
            QVERIFY2(linkedFromContents.contains(page),
                     qPrintable(page + " is not in the contents"));
}

void TestResources::dataFilesAreFoundBesideTheProgram()
{
    // Tests run from <build>/bin like the programs, so the data is that of the build.
    QCOMPARE(QFileInfo(dataDirectory()).canonicalFilePath(),
             QFileInfo(kDataDir).canonicalFilePath());
    // Canonical paths are compared above, so links and relative parts in the two paths do not
    // matter; a file under the data folder is then found by its relative path.
    QVERIFY(QFileInfo(findDataFile(QStringLiteral("help/zvk.hlp"))).isFile());
    QVERIFY(QFileInfo(findDataFile(QStringLiteral("pictures/force.bmp"))).isFile());
    // A missing file and a folder both give an empty string, so only existing files are found.
    QVERIFY(findDataFile(QStringLiteral("help/no-such-page.html")).isEmpty());
    QVERIFY(findDataFile(QStringLiteral("help")).isEmpty());
}

QTEST_MAIN(TestResources)
#include "tst_resources.moc"
