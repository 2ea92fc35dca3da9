#include "arrowbuttons.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QToolButton>

namespace korvix {

namespace {

// A held arrow lets go when its window loses the keyboard. A step may raise
// the error report, and the message box takes the mouse release; the arrow
// would go on repeating behind the box, each repeat raising a box of its own.
class ArrowButton : public QToolButton
{
public:
    using QToolButton::QToolButton;

protected:
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::WindowDeactivate && isDown())
            setDown(false);
        return QToolButton::event(event);
    }
};

QToolButton *makeArrow(Qt::ArrowType arrow, QWidget *parent)
{
    auto *button = new ArrowButton(parent);
    button->setArrowType(arrow);
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRepeat(true);
    button->setAutoRepeatDelay(kArrowRepeatDelay);
    button->setAutoRepeatInterval(kArrowRepeatInterval);
    button->setIconSize(QSize(7, 7));
    return button;
}

} // namespace

SpinButton::SpinButton(QWidget *parent)
    : QWidget(parent), m_up(makeArrow(Qt::UpArrow, this)), m_down(makeArrow(Qt::DownArrow, this))
{
    setFocusPolicy(Qt::NoFocus);
    connect(m_up, &QToolButton::clicked, this, &SpinButton::upClicked);
    connect(m_down, &QToolButton::clicked, this, &SpinButton::downClicked);
}

void SpinButton::resizeEvent(QResizeEvent *)
{
    const int upper = height() / 2;
    m_up->setGeometry(0, 0, width(), upper);
    m_down->setGeometry(0, upper, width(), height() - upper);
}

StepEdit::StepEdit(QWidget *parent)
    : QSpinBox(parent), m_up(makeArrow(Qt::UpArrow, this)), m_down(makeArrow(Qt::DownArrow, this))
{
    setButtonSymbols(QAbstractSpinBox::NoButtons);
    // The number shows C-locale digits whatever the user's locale, as every
    // other number of the program does: it is read back and printed as shown.
    setLocale(QLocale::c());
    lineEdit()->setReadOnly(true);
    setFocusPolicy(Qt::StrongFocus);
    auto takeFocus = [this] { setFocus(Qt::MouseFocusReason); };
    connect(m_up, &QToolButton::pressed, this, takeFocus);
    connect(m_down, &QToolButton::pressed, this, takeFocus);
    connect(m_up, &QToolButton::clicked, this, [this] { stepBy(1); });
    connect(m_down, &QToolButton::clicked, this, [this] { stepBy(-1); });
}

void StepEdit::keyPressEvent(QKeyEvent *event)
{
    // One step per key: the page keys would jump ten steps at once.
    if (event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown) {
        event->ignore();
        return;
    }
    QSpinBox::keyPressEvent(event);
}

void StepEdit::wheelEvent(QWheelEvent *event)
{
    event->ignore();
}

void StepEdit::resizeEvent(QResizeEvent *event)
{
    QSpinBox::resizeEvent(event);
    const int buttonWidth = 16;
    const int inner = height() - 4;
    const int upper = inner / 2;
    m_up->setGeometry(width() - buttonWidth - 2, 2, buttonWidth, upper);
    m_down->setGeometry(width() - buttonWidth - 2, 2 + upper, buttonWidth, inner - upper);
    lineEdit()->setTextMargins(0, 0, buttonWidth, 0);
}

} // namespace korvix
