// korvix-svg2bmp SOURCE.svg TARGET.bmp WIDTH HEIGHT
//
// Renders a drawing onto white at the given size and writes it as a 24-bit BMP, the
// form the printed report loads. The same source and fonts give the same bytes.

#include "pictures.h"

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
        err << "usage: korvix-svg2bmp SOURCE.svg TARGET.bmp WIDTH HEIGHT\n";
        return 2;
    }
    const QString source = args.at(1);
    const QString target = args.at(2);

    const QImage image = korvix::renderSvg(source, QSize(width, height), Qt::white)
                             .convertToFormat(QImage::Format_RGB888);
    if (image.isNull()) {
        err << "korvix-svg2bmp: cannot read " << source << " as SVG\n";
        return 1;
    }
    QDir().mkpath(QFileInfo(target).absolutePath());
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "BMP") || !file.commit()) {
        err << "korvix-svg2bmp: cannot write " << target << ": " << file.errorString() << '\n';
        return 1;
    }
    return 0;
}
