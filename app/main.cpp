#include "startup.h"
#include "startwindow.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    // Qt would abort with a note about platform plugins; say what is missing instead.
    if (!korvix::displayAvailable()) {
        std::fputs(korvix::noDisplayMessage(), stderr);
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("korvix"));
    // korvix FILE.korvix, as the desktop opens a load case file.
    const auto startWindow = korvix::startProgram(QApplication::arguments().value(1));
    return app.exec();
}
