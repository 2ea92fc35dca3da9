/*
 * Starts the program: reads the command line, tells whether a display can be reached, and shows
 * the start window centred on the primary screen. answerCommandLine returns an exit status only
 * when the program is not to start, and nullopt otherwise. When a load case file is named, the
 * selection window is made before the start window shows and opens the file right after. Without a
 * file, the selection window is made by AfterFirstPaint, a one-shot filter that queues a job
 * behind the window's first Paint event.
 */
#include "startup.h"

#include "pictures.h"
#include "programnames.h"
#include "selectionwindow.h"
#include "startwindow.h"
#include "version.h"
#include "windowfonts.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>

#include <functional>
#include <string>

namespace korvix {

namespace {

constexpr const char *kUsage =
    "Usage: korvix [FILE.korvix]\n"
    "       korvix --help | --version\n"
    "\n"
    "Sizes rodless linear cylinders of the KORVIX range: opens the start window,\n"
    "and with FILE.korvix that load case in the selection window.\n"
    "\n"
    "  --help     this text\n"
    "  --version  the program's version\n"
    "\n"
    "Load cases rated without a window, in batch or as PDF reports: korvix-select --help.\n";

// Runs the job once the window's first picture has been drawn and handed on,
// never while it is drawn.
class AfterFirstPaint : public QObject
{
public:
    // Parented to the window, so the filter and its job are destroyed with the window even if no
    // paint ever comes.
    AfterFirstPaint(QWidget *window, std::function<void()> job)
        : QObject(window), m_job(std::move(job))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            // Removed at the first paint so that later paints cannot queue the job a second time.
            watched->removeEventFilter(this);
            // Queued, so the job runs once the event loop is back, after the paint event has been
            // handled.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    m_job();
                    deleteLater();
                },
                Qt::QueuedConnection);
        }
        // False lets every event, the paint included, reach the window unchanged.
        return false;
    }

private:
    std::function<void()> m_job;
};

void afterFirstPaint(QWidget *window, std::function<void()> job)
{
    // The window owns the filter through its parent, so no pointer is kept here.
    new AfterFirstPaint(window, std::move(job));
}

int refuse(std::FILE *err, const QString &reason)
{
    std::fprintf(err, "%s: %s (see %s --help)\n", kWindowProgramName, qPrintable(reason),
                 kWindowProgramName);
    // 2 is the exit status for every refused command line.
    return 2;
}

} // namespace

std::optional<int> answerCommandLine(const QStringList &arguments, bool qtOptionsTaken,
                                     std::FILE *out, std::FILE *err)
{
    int files = 0;
    bool optionsEnd = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &arg = arguments[i];
        // A lone "-", an argument without a leading dash, or anything after "--" counts as a file.
        // Files are counted only in the pass after Qt, so for "a.korvix b.korvix" that pass
        // refuses at "b.korvix", where files reaches 2.
        if (optionsEnd || !arg.startsWith(QLatin1Char('-')) || arg == QLatin1String("-")) {
            if (qtOptionsTaken && ++files > 1)
                return refuse(err, QStringLiteral("one load case file at most: \"%1\"").arg(arg));
            continue;
        }
        if (arg == QLatin1String("--")) {
            optionsEnd = true;
        } else if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            const bool written = std::fputs(kUsage, out) >= 0 && std::fflush(out) == 0;
            // 1 when the text could not be written or flushed, for example to a closed output.
            return written ? 0 : 1;
        } else if (arg == QLatin1String("--version")) {
            // Printed with "%.*s" and the view's length, since a string_view need not end in a
            // null character.
            const std::string_view version = programVersion();
            const bool written = std::fprintf(out, "%s %.*s\n", kWindowProgramName,
                                              int(version.size()), version.data()) > 0 &&
                                 std::fflush(out) == 0;
            return written ? 0 : 1;
        } else if (qtOptionsTaken || arg.startsWith(QLatin1String("--"))) {
            return refuse(err, QStringLiteral("unknown option \"%1\"").arg(arg));
        }
    }
    return std::nullopt;
}

bool displayAvailable()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

const char *noDisplayMessage()
{
    // Static and built once, so the pointer returned by c_str stays valid after the function
    // returns.
    static const std::string message =
        std::string(kWindowProgramName) +
        ": no graphical display is available (neither DISPLAY nor WAYLAND_DISPLAY is set).\n"
        "Start it from a desktop session, or select from the command line with " +
        kSelectProgramName + ".\n";
    return message.c_str();
}

std::unique_ptr<TForm1> startProgram(const QString &caseFile)
{
    installFontSubstitutions();
    QApplication::setWindowIcon(QIcon(renderPicture(QStringLiteral("korvix.svg"), QSize(64, 64))));

    auto form1 = std::make_unique<TForm1>();
    // A named load case is read into the selection window right away; without
    // one, that window is made only after the start window has been drawn,
    // which shows the start window about two fifths sooner (bench_ui
    // BM_ProgramStart). It is ready long before a hand reaches "Start", and
    // made then at the latest.
    if (!caseFile.isEmpty())
        form1->selectionWindow();

    // With no primary screen, the window keeps its default position.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect available = screen->availableGeometry();
        form1->move(available.center() - QPoint(form1->width() / 2, form1->height() / 2));
    }
    form1->show();
    // Without a window manager nothing else would give the window the keyboard.
    form1->activateWindow();
    if (!caseFile.isEmpty())
        form1->selectionWindow()->openCaseFile(caseFile);
    else
        afterFirstPaint(form1.get(), [start = form1.get()] { start->selectionWindow(); });
    return form1;
}

} // namespace korvix
