#pragma once

#include <QSpinBox>
#include <QWidget>

class QToolButton;

namespace korvix {

// Both arrow controls of the window repeat the same way while held: a step on
// the release over the arrow, and while it is held the first repeat 400 ms
// after the press, then one every 100 ms.
inline constexpr int kArrowRepeatDelay = 400;
inline constexpr int kArrowRepeatInterval = 100;

// An up and a down arrow, one above the other, that never take the keyboard
// focus: the focus stays where it was while the arrows are used.
class SpinButton : public QWidget
{
    Q_OBJECT

public:
    explicit SpinButton(QWidget *parent = nullptr);

    QToolButton *upButton() const { return m_up; }
    QToolButton *downButton() const { return m_down; }

signals:
    void upClicked();
    void downClicked();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QToolButton *m_up;
    QToolButton *m_down;
};

// A whole number changed only in steps: by its own arrows or the up and down
// arrow keys; nothing can be typed into it. A press on its arrows first puts
// the focus into the field, so that the control left raises its leave event.
class StepEdit : public QSpinBox
{
    Q_OBJECT

public:
    explicit StepEdit(QWidget *parent = nullptr);

    QToolButton *upButton() const { return m_up; }
    QToolButton *downButton() const { return m_down; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QToolButton *m_up;
    QToolButton *m_down;
};

} // namespace korvix
