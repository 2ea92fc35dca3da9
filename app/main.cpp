#include "programnames.h"
#include "startup.h"
#include "startwindow.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    // --help and --version answer without a display.
    QStringList given;
    for (int i = 0; i < argc; ++i)
        given << QString::fromLocal8Bit(argv[i]);
    if (const auto status = korvix::answerCommandLine(given, false, stdout, stderr))
        return *status;
    // Qt would abort with a note about platform plugins; say what is missing instead.
    if (!korvix::displayAvailable()) {
        std::fputs(korvix::noDisplayMessage(), stderr);
        return 1;
    }
    QApplication app(argc, argv);
    // Not the display name as well: Qt would add it to every window's title on X11 and Wayland.
    QApplication::setApplicationName(QString::fromLatin1(korvix::kWindowProgramName));
    // Qt has taken out the options it reads itself (-platform, -style, ...).
    const QStringList arguments = QApplication::arguments();
    if (const auto status = korvix::answerCommandLine(arguments, true, stdout, stderr))
        return *status;
    // korvix FILE.korvix, as the desktop opens a load case file.
    QString caseFile;
    for (qsizetype i = 1; i < arguments.size() && caseFile.isEmpty(); ++i)
        if (arguments[i] != QLatin1String("--"))
            caseFile = arguments[i];
    const auto startWindow = korvix::startProgram(caseFile);
    return app.exec();
}
