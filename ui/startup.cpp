#include "startup.h"

#include "pictures.h"
#include "selectionwindow.h"
#include "startwindow.h"
#include "windowfonts.h"

#include <QApplication>
#include <QScreen>

namespace korvix {

bool displayAvailable()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

const char *noDisplayMessage()
{
    return "korvix: no graphical display is available (neither DISPLAY nor WAYLAND_DISPLAY is "
           "set).\n"
           "Start it from a desktop session, or select from the command line with korvix-select.\n";
}

std::unique_ptr<TForm1> startProgram(const QString &caseFile)
{
    installFontSubstitutions();
    QApplication::setWindowIcon(QIcon(renderPicture(QStringLiteral("korvix.svg"), QSize(64, 64))));

    auto form1 = std::make_unique<TForm1>();
    auto *form2 = new TForm2(form1.get());
    form1->setSelectionWindow(form2);

    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect available = screen->availableGeometry();
        form1->move(available.center() - QPoint(form1->width() / 2, form1->height() / 2));
    }
    form1->show();
    // Without a window manager nothing else would give the window the keyboard.
    form1->activateWindow();
    if (!caseFile.isEmpty())
        form2->openCaseFile(caseFile);
    return form1;
}

} // namespace korvix
