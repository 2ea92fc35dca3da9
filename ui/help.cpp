/*
 * Provides the program's help: a process-wide help file name, a parser for the key=value index,
 * the help context lookup for a widget, and one non-modal viewer window. Requests go through
 * HelpViewerRequests to HelpViewer::instance(), whose execute re-reads the index from the help
 * folder, shows the requested page or a problem message in its browser, and raises the window. The
 * Contents and Help on Help buttons reload the index the same way, while Back and Forward follow
 * the browser's own history.
 */
#include "help.h"

#include "accessibility.h"
#include "buttonkeys.h"
#include "datapaths.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QPointer>
#include <QTextBrowser>
#include <QToolButton>
#include <QVBoxLayout>

namespace korvix {

namespace {

QString &helpFileName()
{
    // A function-local static, so setHelpFile may be called at any time; it starts empty, which
    // loadIndex reports as a help file that cannot be opened.
    static QString name;
    return name;
}

} // namespace

void setHelpFile(const QString &fileName)
{
    helpFileName() = fileName;
}

QString helpFile()
{
    return helpFileName();
}

void HelpViewerRequests::request(HelpCommand command, int data)
{
    HelpViewer::instance()->execute(command, data);
}

int helpContextOf(const QWidget *widget)
{
    // Walks the parents outwards but stops at the first window, so a dialog never takes the
    // context of the window that opened it; a missing or non-numeric property reads as 0 and is
    // passed over.
    for (; widget; widget = widget->parentWidget()) {
        const int context = widget->property("helpContext").toInt();
        if (context != 0)
            return context;
        if (widget->isWindow())
            break;
    }
    return 0;
}

HelpIndex parseHelpIndex(const QString &text)
{
    HelpIndex index;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (QString line : lines) {
        // Trimming also removes a trailing carriage return, so files with Windows line ends parse
        // the same.
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // No '=' (-1) or an empty key (0) skips the line; for "12 = intro.html" the key "12" is a
        // number and maps context 12 to intro.html. A repeated key keeps its last value, and
        // unknown text keys are ignored.
        if (equals <= 0)
            continue;
        const QString key = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1).trimmed();
        bool isNumber = false;
        const int context = key.toInt(&isNumber);
        if (isNumber)
            index.topics.insert(context, value);
        else if (key == QLatin1String("title"))
            index.title = value;
        else if (key == QLatin1String("contents"))
            index.contents = value;
        else if (key == QLatin1String("helponhelp"))
            index.helpOnHelp = value;
    }
    return index;
}

HelpViewer::HelpViewer(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("HelpViewer"));
    // Closing the start window ends the program also while help is open.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(tr("Korvix Help"));
    resize(560, 520);

    auto makeButton = [this](const QString &text, const char *name) {
        auto *button = new QToolButton(this);
        button->setText(text);
        button->setObjectName(QLatin1String(name));
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        return button;
    };
    m_contents = makeButton(tr("&Contents"), "helpContents");
    m_back = makeButton(tr("&Back"), "helpBack");
    m_forward = makeButton(tr("&Forward"), "helpForward");
    m_helpOnHelp = makeButton(tr("&Help on Help"), "helpOnHelp");
    m_browser = new QTextBrowser(this);
    m_browser->setObjectName(QStringLiteral("helpBrowser"));
    m_browser->setOpenExternalLinks(false);
    m_browser->setAccessibleName(tr("Help text"));

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_contents);
    buttons->addWidget(m_back);
    buttons->addWidget(m_forward);
    buttons->addWidget(m_helpOnHelp);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(m_browser);

    m_back->setEnabled(false);
    m_forward->setEnabled(false);
    connect(m_browser, &QTextBrowser::backwardAvailable, m_back, &QWidget::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, m_forward, &QWidget::setEnabled);
    connect(m_back, &QToolButton::clicked, m_browser, &QTextBrowser::backward);
    connect(m_forward, &QToolButton::clicked, m_browser, &QTextBrowser::forward);
    connect(m_contents, &QToolButton::clicked, this, &HelpViewer::showContents);
    connect(m_helpOnHelp, &QToolButton::clicked, this, &HelpViewer::showHelpOnHelp);

    m_folder = dataDirectory() + QStringLiteral("/help");
    installAccessibleInterfaces();
    pressButtonsOnEnter(this);
}

HelpViewer *HelpViewer::instance()
{
    // A QPointer becomes null once the viewer is deleted, as at quit, so a later request creates a
    // new viewer instead of using a deleted one.
    static QPointer<HelpViewer> viewer;
    if (!viewer) {
        // No parent: a child of the start window would be blocked while the
        // selection window is open modally.
        viewer = new HelpViewer;
        // The parentless viewer has no owner, so it is deleted when the application is about to
        // quit.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, viewer, &QObject::deleteLater);
    }
    return viewer;
}

void HelpViewer::setHelpFolder(const QString &folder)
{
    m_folder = folder;
}

bool HelpViewer::loadIndex()
{
    // Read on every request, so that help installed while the program runs is found.
    const QString path = QDir(m_folder).filePath(helpFile());
    QFile file(path);
    // An empty help file name is refused outright; the names put into the message are escaped or
    // converted because the browser shows it as HTML.
    if (helpFile().isEmpty() || !file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        showProblem(tr("The help file %1 cannot be opened. Help is installed with the program "
                       "in %2.")
                        .arg(helpFile().toHtmlEscaped(), QDir::toNativeSeparators(m_folder)));
        return false;
    }
    m_index = parseHelpIndex(QString::fromUtf8(file.readAll()));
    // Relative links and images inside the pages resolve against the help folder.
    m_browser->setSearchPaths({m_folder});
    if (!m_index.title.isEmpty())
        setWindowTitle(m_index.title);
    return true;
}

void HelpViewer::execute(HelpCommand command, int data)
{
    if (loadIndex()) {
        switch (command) {
        case HelpCommand::Context:
            // An unknown context number leaves the current page replaced by a message naming the
            // file and the number.
            if (m_index.topics.contains(data))
                showPage(m_index.topics.value(data));
            else
                showProblem(tr("The help file %1 has no topic for the context number %2.")
                                .arg(helpFile().toHtmlEscaped())
                                .arg(data));
            break;
        case HelpCommand::Contents:
            showPage(m_index.contents);
            break;
        case HelpCommand::HelpOnHelp:
            showPage(m_index.helpOnHelp);
            break;
        }
    }
    // Shown and raised even when the index failed, so the problem message is seen.
    show();
    raise();
    activateWindow();
}

void HelpViewer::showPage(const QString &page)
{
    // An empty page name or a file absent from the folder gives a message in the browser instead
    // of a load.
    if (page.isEmpty() || !QFile::exists(QDir(m_folder).filePath(page))) {
        showProblem(tr("The help page %1 is missing.").arg(page.toHtmlEscaped()));
        return;
    }
    m_browser->setSource(QUrl::fromLocalFile(QDir(m_folder).filePath(page)));
}

void HelpViewer::showProblem(const QString &text)
{
    m_browser->setHtml(QStringLiteral("<p>%1</p>").arg(text));
}

void HelpViewer::showContents()
{
    if (loadIndex())
        showPage(m_index.contents);
}

void HelpViewer::showHelpOnHelp()
{
    if (loadIndex())
        showPage(m_index.helpOnHelp);
}

} // namespace korvix
