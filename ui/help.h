#pragma once

#include <QHash>
#include <QString>
#include <QWidget>

class QTextBrowser;
class QToolButton;

namespace korvix {

// Help requests keep the three commands the program has always sent to its
// help viewer, with the same numbers.
enum class HelpCommand { Context = 1, Contents = 3, HelpOnHelp = 4 };

// Help context numbers of the places that offer help.
inline constexpr int kHelpInformation = 2;
inline constexpr int kHelpInputNotebook = 5;
inline constexpr int kHelpResultNotebook = 15;

// The help file every request goes to: a bare file name, looked up among the
// program's help pages.
void setHelpFile(const QString &fileName);
QString helpFile();

// Where the windows send their help requests. Windows are handed one (see
// WindowServices), so that tests can see the requests without a viewer.
class HelpRequests
{
public:
    virtual ~HelpRequests() = default;
    virtual void request(HelpCommand command, int data) = 0;
};

// The viewer runs beside the program: a request opens or raises it and returns at once.
class HelpViewerRequests final : public HelpRequests
{
public:
    void request(HelpCommand command, int data) override;
};

// The context number for help on a widget: that of the nearest widget, from
// the widget itself outwards, whose "helpContext" property is not 0; 0 when
// none has one.
int helpContextOf(const QWidget *widget);

// A help file is a small index of "key=value" lines ("#" starts a comment):
// title, contents and helponhelp name pages, and a context number names the
// page of its topic. Pages are HTML files beside the index.
struct HelpIndex
{
    QString title;
    QString contents;
    QString helpOnHelp;
    QHash<int, QString> topics;
};
HelpIndex parseHelpIndex(const QString &text);

// The help window: one per program, not modal, so it stays usable while the
// selection window is open.
class HelpViewer : public QWidget
{
    Q_OBJECT

public:
    explicit HelpViewer(QWidget *parent = nullptr);

    // Looks the help file up in the given folder (the program's help folder by default).
    void setHelpFolder(const QString &folder);
    void execute(HelpCommand command, int data);
    QTextBrowser *browser() const { return m_browser; }

    static HelpViewer *instance();

private:
    bool loadIndex();
    void showPage(const QString &page);
    void showProblem(const QString &text);
    void showContents();
    void showHelpOnHelp();

    QString m_folder;
    HelpIndex m_index;
    QTextBrowser *m_browser = nullptr;
    QToolButton *m_contents = nullptr;
    QToolButton *m_back = nullptr;
    QToolButton *m_forward = nullptr;
    QToolButton *m_helpOnHelp = nullptr;
};

} // namespace korvix
