/*
 * Builds the start window, a fixed-size white window with the start picture behind four buttons.
 * Each button's click runs its handler under the window services' error report. Start opens the
 * selection window modally; that window is made on first need and reused for every later Start.
 * Closing the window, through End or otherwise, first asks whether the selection window's load
 * case may be discarded.
 */
#include "startwindow.h"

#include "accessibility.h"
#include "buttonkeys.h"
#include "errorreport.h"
#include "help.h"
#include "pictures.h"
#include "programnames.h"
#include "selectionwindow.h"
#include "windowfonts.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>

namespace korvix {

namespace {

struct ButtonPlacement
{
    const char *name;
    const char *caption;
    QRect rect; // in the client area; table order is tab order
};

constexpr ButtonPlacement kButtons[] = {
    {"Button1", "Start", {34, 390, 130, 29}},
    {"Button2", "Info", {184, 387, 130, 31}},
    {"Button3", "Help", {334, 390, 130, 29}},
    {"Button4", "End", {484, 390, 130, 29}},
};

// The start picture is larger than the window; only its part from picture
// point (185, 105) on shows.
constexpr QRect kStartPicture{-185, -105, 662, 465};

} // namespace

TForm1::TForm1(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QString::fromLatin1(kProgramName));
    setFont(systemFont());
    setFixedSize(kClientSize);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    // A plain QWidget paints its palette's Window colour only when it fills its background
    // automatically.
    setAutoFillBackground(true);

    installAccessibleInterfaces();
    // The buttons must exist before connectHandlers takes their pointers.
    buildControls();
    connectHandlers();
    pressButtonsOnEnter(this);
    FormCreate();
}

void TForm1::buildControls()
{
    m_image1 = new QLabel(this);
    m_image1->setObjectName(QStringLiteral("Image1"));
    m_image1->setGeometry(kStartPicture);
    m_image1->setPixmap(renderPicture(QStringLiteral("start.svg"), kStartPicture.size()));
    m_image1->setAccessibleName(QStringLiteral("Korvix"));
    m_image1->setAccessibleDescription(QStringLiteral(
        "The Korvix word mark over \"Calculation Program\", beside a rodless cylinder."));

    QPushButton **buttons[] = {&m_button1, &m_button2, &m_button3, &m_button4};
    QWidget *previous = nullptr;
    for (size_t i = 0; i < std::size(kButtons); ++i) {
        auto *button = new QPushButton(QString::fromLatin1(kButtons[i].caption), this);
        button->setObjectName(QLatin1String(kButtons[i].name));
        button->setGeometry(kButtons[i].rect);
        button->setAutoDefault(false);
        *buttons[i] = button;
        if (previous)
            QWidget::setTabOrder(previous, button);
        previous = button;
    }
    // Keeps the picture beneath the buttons it overlaps.
    m_image1->lower();
}

void TForm1::connectHandlers()
{
    const std::pair<QPushButton *, void (TForm1::*)()> handlers[] = {
        {m_button1, &TForm1::Button1Click},
        {m_button2, &TForm1::Button2Click},
        {m_button3, &TForm1::Button3Click},
        {m_button4, &TForm1::Button4Click},
    };
    for (const auto &[button, handler] : handlers) {
        // The handler is copied into the capture because, before C++20, a lambda cannot capture a
        // structured binding.
        connect(button, &QPushButton::clicked, this, [this, handler = handler] {
            m_services.runHandler(this, [&] { (this->*handler)(); });
        });
    }
}

void TForm1::FormCreate()
{
    setHelpFile(QStringLiteral("zvk.hlp"));
}

TForm2 *TForm1::selectionWindow()
{
    // Parented to the start window, so it is deleted with it, and its texts and results persist
    // between openings.
    if (!m_form2)
        m_form2 = new TForm2(this);
    return m_form2;
}

void TForm1::Button1Click()
{
    selectionWindow()->ShowModal();
    // When the modal selection window closes, the keyboard goes back to the start window.
    giveKeyboardBack(this);
}

void TForm1::Button2Click()
{
    m_services.requestHelp(HelpCommand::Context, kHelpInformation);
}

void TForm1::Button3Click()
{
    m_services.requestHelp(HelpCommand::Contents, 0);
}

void TForm1::closeEvent(QCloseEvent *event)
{
    // Asked only once the selection window exists; when the user cancels or the save fails, the
    // close is ignored and the program keeps running.
    if (m_form2 && !m_form2->mayDiscardCase()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void TForm1::Button4Click()
{
    // close goes through closeEvent, so End asks the same save question as closing the window.
    close();
}

} // namespace korvix
