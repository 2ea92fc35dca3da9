// korvix-svg2bmp SOURCE.svg TARGET.bmp WIDTH HEIGHT
// korvix-svg2bmp SOURCE.svg TARGET.argb32 WIDTH HEIGHT
//
// Renders a drawing at the given size. A .bmp target gets it onto white as a
// 24-bit BMP, the form the printed report loads; an .argb32 target gets it on
// a transparent background as the bare premultiplied pixels, row after row, as
// the program holds a picture it shows. The same source and fonts give the same
// bytes.

#include "svgdrawing.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTextStream>

int main(int argc, char *argv[])
{
    // A build machine has no display; text and painting need no more than this.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Without a runtime folder Qt makes one itself and warns about it in the build log.
    QTemporaryDir runtimeDir;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && runtimeDir.isValid())
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeDir.path()));
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);

    const QStringList args = app.arguments();
    bool widthOk = false;
    bool heightOk = false;
    const int width = args.value(3).toInt(&widthOk);
    const int height = args.value(4).toInt(&heightOk);
    if (args.size() != 5 || !widthOk || !heightOk || width <= 0 || height <= 0) {
        err << "usage: korvix-svg2bmp SOURCE.svg TARGET.bmp|TARGET.argb32 WIDTH HEIGHT\n";
        return 2;
    }
    const QString source = args.at(1);
    const QString target = args.at(2);

    const bool barePixels = target.endsWith(QLatin1String(".argb32"));
    QImage image = korvix::renderSvg(source, QSize(width, height),
                                     barePixels ? QColor(Qt::transparent) : QColor(Qt::white));
    if (image.isNull()) {
        err << "korvix-svg2bmp: cannot read " << source << " as SVG\n";
        return 1;
    }
    if (!barePixels)
        image = image.convertToFormat(QImage::Format_RGB888);
    QDir().mkpath(QFileInfo(target).absolutePath());
    QSaveFile file(target);
    bool written = file.open(QIODevice::WriteOnly);
    if (barePixels) {
        for (int y = 0; written && y < image.height(); ++y) {
            const qint64 rowBytes = qint64(image.width()) * 4;
            written = file.write(reinterpret_cast<const char *>(image.constScanLine(y)),
                                 rowBytes) == rowBytes;
        }
    } else {
        written = written && image.save(&file, "BMP");
    }
    if (!written || !file.commit()) {
        err << "korvix-svg2bmp: cannot write " << target << ": " << file.errorString() << '\n';
        return 1;
    }
    return 0;
}
