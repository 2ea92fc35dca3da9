/*
 * A filter object owned by the window turns an unmodified Return or Enter key press that reaches
 * the window into an animated click of the focused push or tool button inside it;
 * pressButtonsOnEnter only creates it.
 */
#include "buttonkeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QToolButton>

namespace korvix {

namespace {

class EnterPressesButton : public QObject
{
public:
    explicit EnterPressesButton(QWidget *window) : QObject(window), m_window(window)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        // Only the keypad flag is ignored, so keypad Enter counts while Shift+Enter or Ctrl+Return
        // pass on unhandled.
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
            (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        QWidget *focus = QApplication::focusWidget();
        auto *button = qobject_cast<QAbstractButton *>(focus);
        if (!button ||
            !(qobject_cast<QPushButton *>(button) || qobject_cast<QToolButton *>(button)) ||
            !m_window->isAncestorOf(button) || !button->isEnabled())
            return false;
        button->animateClick();
        return true;
    }

private:
    QWidget *m_window;
};

} // namespace

void pressButtonsOnEnter(QWidget *window)
{
    // Not lost: the constructor makes the window its parent, so it is deleted with the window.
    new EnterPressesButton(window);
}

} // namespace korvix
