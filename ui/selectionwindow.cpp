#include "selectionwindow.h"

#include "accessibility.h"
#include "animate1.h"
#include "arrowbuttons.h"
#include "buttonkeys.h"
#include "catalogue.h"
#include "errorreport.h"
#include "help.h"
#include "leavewatcher.h"
#include "notebook.h"
#include "pictures.h"
#include "programnames.h"
#include "resultgrid.h"
#include "resulttexts.h"
#include "selectionlayout.h"
#include "speedstrip.h"
#include "windowfonts.h"

#include <QApplication>
#include <QCheckBox>
#include <QDragEnterEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

namespace korvix {

namespace {

constexpr QRect kPanel1{0, 0, 632, 25};
constexpr QRect kPrintButton{-2, 0, 25, 25};
constexpr QRect kPrinterSetupButton{23, 0, 25, 25};
constexpr QSize kToolbarPicture{20, 20};
constexpr QRect kLabel1{0, 25, 632, 27};
constexpr QRect kTabbedNotebook1{0, 52, 632, 177};
constexpr QRect kLabel2{0, 229, 632, 27};
constexpr QRect kTabbedNotebook2{0, 256, 632, 178};
// Tab rows: the input pages start 27 pixels below the notebook's top; the
// result notebook's two rows leave its pages room for the grids and footnotes.
constexpr int kInputTabRow = 23;
constexpr int kResultTabRow = 15;
constexpr int kInputTabsPerRow = 6;
constexpr int kResultTabsPerRow = 5;
constexpr QColor kSilver{192, 192, 192};

// "speed up 100 mm/s": what a button of the input's stepper does.
QString stepName(const QString &action, const LoadCaseInput &input)
{
    return QStringLiteral("%1 %2 %3")
        .arg(action, QString::fromStdString(shortestText(input.steps.step)),
             QString::fromUtf8(input.unit));
}

// Limits what the user can type without cutting what the program writes:
// QLineEdit's own maximum length also cuts setText, and the pressure stepper
// writes five characters into a field where three can be typed. As with the
// maximum length of the form, a key that would make the text longer than the
// limit is refused; deleting and typing over a selection stay possible.
// Pasted or dropped text that would pass the limit is taken back.
class TypingLimit : public QObject
{
public:
    TypingLimit(QLineEdit *field, int length)
        : QObject(field), m_field(field), m_length(length), m_before(field->text())
    {
        field->installEventFilter(this);
        // textEdited comes before textChanged, so m_before is the text before the edit.
        connect(field, &QLineEdit::textEdited, this, [this](const QString &edited) {
            if (edited.size() > m_length && edited.size() > m_before.size()) {
                const int cursor = m_field->cursorPosition() - int(edited.size() - m_before.size());
                m_field->setText(m_before);
                m_field->setCursorPosition(cursor);
            }
        });
        connect(field, &QLineEdit::textChanged, this, [this] { m_before = m_field->text(); });
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        const QString typed = key->text();
        if (typed.isEmpty() || !typed.at(0).isPrint() ||
            key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
            return false;
        const qsizetype kept = m_field->text().size() - m_field->selectedText().size();
        return kept + typed.size() > m_length;
    }

private:
    QLineEdit *m_field;
    int m_length;
    QString m_before;
};

// The menu's shortcuts go before the keys a control keeps for itself: a
// field takes Ctrl+E (end of line) and other keys of the menu for its own
// editing. Seen by the application before any control's own handling, the
// key is left unaccepted and so reaches the menu's command.
class MenuShortcutsFirst : public QObject
{
public:
    explicit MenuShortcutsFirst(TForm2 *window) : QObject(window), m_window(window) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::ShortcutOverride || !watched->isWidgetType() ||
            static_cast<QWidget *>(watched)->window() != m_window ||
            !m_window->isMenuShortcut(static_cast<QKeyEvent *>(event)->keyCombination()))
            return false;
        event->ignore();
        return true;
    }

private:
    TForm2 *m_window;
};

QString text(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

QLabel *makePicture(const QString &file, const QRect &rect, QWidget *parent)
{
    auto *picture = new QLabel(parent);
    picture->setGeometry(rect);
    picture->setPixmap(renderPicture(file, rect.size()));
    return picture;
}

QLabel *makeHeading(const char *caption, const QRect &rect, QWidget *parent)
{
    auto *label = new QLabel(text(caption), parent);
    label->setGeometry(rect);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setFont(headingFont());
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::red);
    label->setPalette(palette);
    return label;
}

// A stepper as its input's row has it: the range and step of a step field,
// the names of its arrows and what they do. Where the arrows stand beside a
// number field, the window steps the field by the same row (TForm2::stepInput).
void setUpStepper(QWidget *stepper, const Placement &p)
{
    const LoadCaseInput &input = *findInput(p.input);
    QToolButton *up = nullptr;
    QToolButton *down = nullptr;
    if (auto *field = qobject_cast<StepEdit *>(stepper)) {
        field->setRange(int(input.steps.minimum), int(input.steps.maximum));
        field->setSingleStep(int(input.steps.step));
        up = field->upButton();
        down = field->downButton();
    } else {
        auto *arrows = static_cast<SpinButton *>(stepper);
        up = arrows->upButton();
        down = arrows->downButton();
        up->setObjectName(QLatin1String(p.name) + QLatin1String("Up"));
        down->setObjectName(QLatin1String(p.name) + QLatin1String("Down"));
    }
    up->setAccessibleName(stepName(TForm2::tr("%1 up").arg(text(p.text)), input));
    down->setAccessibleName(stepName(TForm2::tr("%1 down").arg(text(p.text)), input));
}

} // namespace

TForm2::TForm2(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QString::fromLatin1(kProgramName));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFont(systemFont());

    installAccessibleInterfaces();
    buildFrame();
    buildMenu();
    buildInputPages();
    buildResultPages();
    setTabOrders();
    connectHandlers();
    watchCaseChanges();
    pressButtonsOnEnter(this);
    setAcceptDrops(true);
    // A file dropped on a field opens, instead of its name being typed there.
    for (QLineEdit *edit : findChildren<QLineEdit *>())
        edit->installEventFilter(this);
    qApp->installEventFilter(new MenuShortcutsFirst(this));
    m_emasse->setFocus();

    m_services.runHandler(this, [this] { FormCreate(); });
    m_savedTexts = caseTexts();
}

TForm2::~TForm2()
{
    // Deleting the controls moves the focus from one to the next; no leave
    // handler may run on a window that is half gone.
    delete m_leave;
}

template <typename T> T *TForm2::control(const char *name) const
{
    T *found = findChild<T *>(QLatin1String(name));
    Q_ASSERT_X(found, "TForm2::control", name);
    return found;
}

void TForm2::buildFrame()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("Form2Client"));
    m_client->setFixedSize(kClientSize);
    layout->addWidget(m_client);

    auto *panel1 = new QFrame(m_client);
    panel1->setObjectName(QStringLiteral("Panel1"));
    panel1->setGeometry(kPanel1);
    panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);

    auto makeToolButton = [panel1](const char *name, const char *picture, const QRect &rect,
                                   const char *accessibleName) {
        auto *button = new QToolButton(panel1);
        button->setObjectName(QLatin1String(name));
        button->setGeometry(rect);
        button->setFocusPolicy(Qt::NoFocus);
        button->setIconSize(kToolbarPicture);
        button->setIcon(QIcon(renderPicture(QLatin1String(picture), kToolbarPicture)));
        button->setAccessibleName(QLatin1String(accessibleName));
        button->setToolTip(QLatin1String(accessibleName));
        return button;
    };
    m_print = makeToolButton("Print", "toolbar-print.svg", kPrintButton, "Print");
    m_printerSetup = makeToolButton("PrinterSetup", "toolbar-printer-setup.svg",
                                    kPrinterSetupButton, "Printer Setup");

    QLabel *label1 = makeHeading("Enter Values", kLabel1, m_client);
    label1->setObjectName(QStringLiteral("Label1"));
    QPalette silver = label1->palette();
    silver.setColor(QPalette::Window, kSilver);
    label1->setPalette(silver);
    label1->setAutoFillBackground(true);

    m_notebook1 = new Notebook(kInputTabsPerRow, kInputTabRow, m_client);
    m_notebook1->setObjectName(QStringLiteral("TabbedNotebook1"));
    m_notebook1->setGeometry(kTabbedNotebook1);
    m_notebook1->setTabFont(tabFont());
    m_notebook1->setProperty("helpContext", kHelpInputNotebook);

    QLabel *label2 = makeHeading("Suitable Ranges", kLabel2, m_client);
    label2->setObjectName(QStringLiteral("Label2"));

    m_notebook2 = new Notebook(kResultTabsPerRow, kResultTabRow, m_client);
    m_notebook2->setObjectName(QStringLiteral("TabbedNotebook2"));
    m_notebook2->setGeometry(kTabbedNotebook2);
    m_notebook2->setTabFont(tabFont());
    m_notebook2->setProperty("helpContext", kHelpResultNotebook);
}

void TForm2::buildMenu()
{
    auto *menuBar = new QMenuBar(this);
    menuBar->setObjectName(QStringLiteral("MainMenu1"));
    layout()->setMenuBar(menuBar);

    auto addEntry = [this](QMenu *menu, const char *caption, const char *name,
                           void (TForm2::*handler)()) {
        QAction *action = menu->addAction(text(caption));
        action->setObjectName(QLatin1String(name));
        connect(action, &QAction::triggered, this, [this, handler] { handle(handler); });
        return action;
    };
    buildFileMenu(menuBar);
    QMenu *print = menuBar->addMenu(QStringLiteral("&Print"));
    print->setObjectName(QStringLiteral("Print2"));
    addEntry(print, "Printer &Setup", "PrinterSetup1", &TForm2::PrinterSetupClick);
    addEntry(print, "&Print", "Print1", &TForm2::PrintClick)->setShortcut(QKeySequence::Print);
    addEntry(print, "Sizing &Record...", "SizingRecord1", &TForm2::SizingRecordClick);
    QMenu *end = menuBar->addMenu(QStringLiteral("&End"));
    end->setObjectName(QStringLiteral("Ende1"));
    addEntry(end, "E&xit", "Exit1", &TForm2::Exit1Click);
    QMenu *help = menuBar->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("Hilfe1"));
    addEntry(help, "&Contents", "Inhalt1", &TForm2::Inhalt1Click);
    addEntry(help, "&Help on Help", "Hilfebenutzen1", &TForm2::Hilfebenutzen1Click);
    addEntry(help, "In&fo...", "Info1", &TForm2::Info1Click);
}

void TForm2::buildInputPages()
{
    for (const char *caption : kInputPageCaptions)
        m_notebook1->addPage(text(caption));

    for (const Placement &p : inputPlacements()) {
        QWidget *parent = p.group ? control<QGroupBox>(p.group) : m_notebook1->page(p.page);
        QWidget *widget = nullptr;
        switch (p.kind) {
        case ControlKind::Label: {
            auto *label = new QLabel(text(p.text), parent);
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            if (p.rect.width() == 0) {
                label->move(p.rect.topLeft());
                label->adjustSize();
            } else {
                label->setGeometry(p.rect);
            }
            widget = label;
            break;
        }
        case ControlKind::Edit: {
            const QString initial =
                p.input ? QString::fromUtf8(findInput(p.input)->initialText) : text(p.text);
            auto *edit = new QLineEdit(initial, parent);
            // The program writes longer texts than the user can type: the
            // pressure stepper's, and those of a load case file.
            new TypingLimit(edit, p.maxLength);
            edit->setGeometry(p.rect);
            widget = edit;
            break;
        }
        case ControlKind::CheckBox:
            widget = new QCheckBox(text(p.text), parent);
            widget->setGeometry(p.rect);
            break;
        case ControlKind::RadioButton:
            widget = new QRadioButton(text(p.text), parent);
            widget->setGeometry(p.rect);
            break;
        case ControlKind::GroupBox:
            widget = new QGroupBox(text(p.text), parent);
            widget->setGeometry(p.rect);
            break;
        case ControlKind::Picture:
            widget = makePicture(text(p.text), p.rect, parent);
            break;
        case ControlKind::Stepper:
            widget = new SpinButton(parent);
            widget->setGeometry(p.rect);
            break;
        case ControlKind::StepEdit:
            widget = new StepEdit(parent);
            widget->setGeometry(p.rect);
            break;
        case ControlKind::Animation: {
            // The form's order: size, interval, frame count, frame, picture, play.
            auto *animation = new TAnimated(parent);
            animation->setGeometry(p.rect);
            animation->setInterval(0);
            animation->setFrameCount(kSpeedFrameCount);
            animation->setFrame(0);
            animation->setBitMap(speedStripImage());
            animation->setPlay(true);
            widget = animation;
            break;
        }
        }
        if (p.name)
            widget->setObjectName(QLatin1String(p.name));
        if (p.accessibleName)
            widget->setAccessibleName(text(p.accessibleName));
        if (p.description)
            widget->setAccessibleDescription(text(p.description));
        if (p.kind == ControlKind::Stepper || p.kind == ControlKind::StepEdit)
            setUpStepper(widget, p);
        if (p.kind == ControlKind::Stepper) {
            // Arrows beside a field: they step it, they enter nothing themselves.
            m_steppers.emplace_back(static_cast<SpinButton *>(widget),
                                    indexOf(*findInput(p.input)));
        } else if (p.input) {
            const std::size_t input = indexOf(*findInput(p.input));
            m_bindings[widget] = {input, p.word};
            if (p.kind == ControlKind::Edit || p.kind == ControlKind::StepEdit)
                m_textFields[input] = widget;
        }
    }

    m_emasse = control<QLineEdit>("emasse");
    m_emasse->setFont(massFieldFont());
    QPalette black = m_emasse->palette();
    black.setColor(QPalette::Text, Qt::black);
    m_emasse->setPalette(black);
    m_el1 = control<QLineEdit>("el1");
    m_el2 = control<QLineEdit>("el2");
    m_el3 = control<QLineEdit>("el3");
    m_pressure = control<QLineEdit>("edtBetriebsdruck");
    m_eged = control<QCheckBox>("eged");
    m_egef = control<QCheckBox>("egef");
    m_spinButton1 = control<SpinButton>("SpinButton1");
    m_efx = control<QLineEdit>("efx");
    m_efy = control<QLineEdit>("efy");
    m_efz = control<QLineEdit>("efz");
    const char *leverNames[] = {"es1", "es2", "es3", "es4", "es5", "es6"};
    for (size_t i = 0; i < m_es.size(); ++i)
        m_es[i] = control<QLineEdit>(leverNames[i]);
    m_ehub = control<QLineEdit>("ehub");
    m_ev = control<StepEdit>("ev");
    m_speedAnimation = control<TAnimated>("SpeedAnimation");
    m_ewaagrecht = control<QRadioButton>("ewaagrecht");
    m_radioButton2 = control<QRadioButton>("RadioButton2");
    m_groupBox2 = control<QGroupBox>("GroupBox2");
    m_escho = control<QRadioButton>("escho");
    m_eschs = control<QRadioButton>("eschs");
    m_eschu = control<QRadioButton>("eschu");
    m_ebemerkung = control<QLineEdit>("ebemerkung");
    m_ewaagrecht->setChecked(true);
    m_escho->setChecked(true);
}

void TForm2::buildResultPages()
{
    for (int family = 1; family <= kFamilyCount; ++family) {
        const std::string_view captionText = familyCaption(family);
        const QString caption =
            QString::fromUtf8(captionText.data(), qsizetype(captionText.size()));
        QWidget *page = m_notebook2->addPage(caption);
        const ResultPagePlacement &placement = kResultPages[family - 1];

        auto *grid = new ResultGrid(gridLayout(family).rowCount, page);
        grid->setObjectName(QStringLiteral("StringGrid%1").arg(family));
        grid->setGeometry(kResultGridRect.x(), kResultGridRect.y(), kResultGridRect.width(),
                          placement.gridHeight);
        grid->setFont(gridFont());
        grid->setAccessibleName(caption);
        m_grids[size_t(family - 1)] = grid;

        QLabel *picture =
            makePicture(QStringLiteral("family-%1.svg").arg(family), placement.picture, page);
        picture->setObjectName(QStringLiteral("FamilyPicture%1").arg(family));
        picture->setAccessibleName(caption);
        picture->setAccessibleDescription(text(placement.pictureDescription));

        auto *footnote = new QLabel(text(kFootnoteText), page);
        footnote->setObjectName(QStringLiteral("Footnote%1").arg(family));
        footnote->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        footnote->setGeometry(QRect(placement.footnote, kFootnoteSize));
    }
}

void TForm2::setTabOrders()
{
    // One chain for the whole window: the pages in order, each in the order of
    // its table, then the result grids. Hidden pages drop out by themselves.
    std::vector<QWidget *> chain;
    for (const Placement &p : inputPlacements()) {
        switch (p.kind) {
        case ControlKind::Edit:
        case ControlKind::CheckBox:
        case ControlKind::RadioButton:
        case ControlKind::StepEdit:
            chain.push_back(control<QWidget>(p.name));
            break;
        default:
            break;
        }
    }
    for (ResultGrid *grid : m_grids)
        chain.push_back(grid);
    for (size_t i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);

    // Only the checked radio button of a group is a tab stop; the arrow keys
    // move within the group.
    const std::array<QRadioButton *, 5> radios = {m_ewaagrecht, m_radioButton2, m_escho, m_eschs,
                                                  m_eschu};
    auto updateTabStops = [radios] {
        for (QRadioButton *radio : radios)
            radio->setFocusPolicy(radio->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
    };
    for (QRadioButton *radio : radios)
        connect(radio, &QRadioButton::toggled, this, updateTabStops);
    updateTabStops();
}

void TForm2::connectHandlers()
{
    connectDetails();
    m_leave = new LeaveWatcher(this);
    const std::pair<QWidget *, void (TForm2::*)()> leaves[] = {
        {m_emasse, &TForm2::emasseExit},
        {m_el1, &TForm2::el1Exit},
        {m_el2, &TForm2::el2Exit},
        {m_el3, &TForm2::el3Exit},
        {m_pressure, &TForm2::edtBetriebsdruckExit},
        {m_eged, &TForm2::egedExit},
        {m_egef, &TForm2::egefExit},
        {m_efx, &TForm2::EFXExit},
        {m_efy, &TForm2::efyExit},
        {m_efz, &TForm2::efzExit},
        {m_es[0], &TForm2::es1exit},
        {m_es[1], &TForm2::es2exit},
        {m_es[2], &TForm2::es3exit},
        {m_es[3], &TForm2::es4exit},
        {m_es[4], &TForm2::es5exit},
        {m_es[5], &TForm2::es6Exit},
        {m_ehub, &TForm2::ehubExit},
        {m_ev, &TForm2::evExit},
    };
    // Only these controls and the carriage group have a leave handler: leaving
    // any other control (the notes field, a radio button, a grid) takes nothing.
    for (const auto &[control, handler] : leaves)
        m_leave->watch(control, [this, handler = handler] { handle(handler); });
    // A number field without a handler of its own takes its input on leaving, as the others do.
    for (const LoadCaseInput &input : kLoadCaseInputs) {
        QWidget *field = m_textFields[indexOf(input)];
        const bool ownHandler = std::ranges::any_of(
            leaves, [field](const auto &leave) { return leave.first == field; });
        if (input.kind == InputKind::Number && !ownHandler)
            m_leave->watch(field, [this, field] { handle([this, field] { takeInput(field); }); });
    }
    m_leave->watchGroup(m_groupBox2, [this] { handle(&TForm2::GroupBox2Exit); });

    // The form's stepper keeps its handlers' names; any other steps its input by the table.
    using Steps = std::pair<void (TForm2::*)(), void (TForm2::*)()>;
    const std::map<const SpinButton *, Steps> namedSteps = {
        {m_spinButton1, {&TForm2::SpinButton1UpClick, &TForm2::SpinButton1DownClick}}};
    for (const auto &[stepper, input] : m_steppers) {
        if (const auto named = namedSteps.find(stepper); named != namedSteps.end()) {
            const Steps handlers = named->second;
            connect(stepper, &SpinButton::upClicked, this,
                    [this, handlers] { handle(handlers.first); });
            connect(stepper, &SpinButton::downClicked, this,
                    [this, handlers] { handle(handlers.second); });
            continue;
        }
        const std::size_t stepped = input;
        connect(stepper, &SpinButton::upClicked, this,
                [this, stepped] { handle([this, stepped] { stepInput(stepped, +1); }); });
        connect(stepper, &SpinButton::downClicked, this,
                [this, stepped] { handle([this, stepped] { stepInput(stepped, -1); }); });
    }

    connect(m_eged, &QCheckBox::clicked, this, [this] { handle(&TForm2::egedClick); });
    connect(m_egef, &QCheckBox::clicked, this, [this] { handle(&TForm2::egefClick); });

    const std::pair<QRadioButton *, void (TForm2::*)()> choices[] = {
        {m_ewaagrecht, &TForm2::ewaagrechtClick}, {m_radioButton2, &TForm2::RadioButton2Click},
        {m_escho, &TForm2::eschoClick},           {m_eschs, &TForm2::eschsClick},
        {m_eschu, &TForm2::eschuClick},
    };
    for (const auto &[radio, handler] : choices) {
        connect(radio, &QRadioButton::toggled, this, [this, handler = handler](bool checked) {
            if (checked)
                handle(handler);
        });
    }

    connect(m_ev, &QSpinBox::valueChanged, this, [this] { handle(&TForm2::evChange); });

    connect(m_print, &QToolButton::clicked, this, [this] { handle(&TForm2::PrintClick); });
    connect(m_printerSetup, &QToolButton::clicked, this,
            [this] { handle(&TForm2::PrinterSetupClick); });

    auto *f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    f1->setContext(Qt::WindowShortcut);
    connect(f1, &QShortcut::activated, this, [this] { handle(&TForm2::helpOnFocus); });
}

void TForm2::handle(void (TForm2::*handler)())
{
    handle([this, handler] { (this->*handler)(); });
}

void TForm2::handle(const std::function<void()> &handler)
{
    if (m_filling)
        return;
    m_services.runHandler(this, handler);
}

void TForm2::ShowModal()
{
    // The size is settled by the layout only when it first runs.
    adjustSize();
    if (const QScreen *screen = parentWidget() ? parentWidget()->screen() : this->screen()) {
        const QRect available = screen->availableGeometry();
        move(available.center() - QPoint(width() / 2, height() / 2));
    }
    // Modal to the start window only: the help viewer stays usable beside it.
    setWindowModality(Qt::WindowModal);
    exec();
}

void TForm2::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (QWindow *window = windowHandle(); window && !m_watchesClicks) {
        window->installEventFilter(this);
        m_watchesClicks = true;
    }
    // Without a window manager nothing else would give the window the keyboard;
    // asked once the window is really on the screen.
    QTimer::singleShot(0, this, [this] { activateWindow(); });
}

bool TForm2::eventFilter(QObject *watched, QEvent *event)
{
    // A click into the window while another one (the help, say) has the
    // keyboard: Qt would move the focus to the clicked control silently and
    // only then activate the window, so the control that had the focus would
    // never be left and its entry would be lost. Activated first, the click
    // moves the focus as in an active window.
    //
    // QWidget::activateWindow does not serve here: it only asks the window
    // system, and the activation arrives after the click has moved the focus.
    // The activation must be done before the click is delivered.
    if (watched == windowHandle() && event->type() == QEvent::MouseButtonPress &&
        !isActiveWindow()) {
        QT_WARNING_PUSH
        QT_WARNING_DISABLE_DEPRECATED
        QApplication::setActiveWindow(this);
        QT_WARNING_POP
    }
    if (qobject_cast<QLineEdit *>(watched)) {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove:
            dragEnterEvent(static_cast<QDragEnterEvent *>(event));
            return event->isAccepted();
        case QEvent::Drop:
            dropEvent(static_cast<QDropEvent *>(event));
            return event->isAccepted();
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool TForm2::isMenuShortcut(QKeyCombination keys) const
{
    const QKeySequence pressed(keys);
    for (const QMenu *menu : findChildren<QMenu *>())
        for (const QAction *action : menu->actions())
            if (action->isEnabled() && !action->shortcut().isEmpty() &&
                action->shortcut().matches(pressed) == QKeySequence::ExactMatch)
                return true;
    // The window's own keys (F6, Ctrl+D to the details) as well: a field keeps
    // Ctrl+D for deleting a character.
    for (const QShortcut *shortcut : findChildren<QShortcut *>())
        if (shortcut->isEnabled() && shortcut->key().matches(pressed) == QKeySequence::ExactMatch)
            return true;
    return false;
}

void TForm2::keyPressEvent(QKeyEvent *event)
{
    // Escape does not close the window; only "Exit" and the close box do.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace korvix
