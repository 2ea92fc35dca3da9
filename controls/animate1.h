#pragma once

#include <QBasicTimer>
#include <QImage>
#include <QWidget>

namespace korvix {

// A picture control that plays an animation stored as one horizontal strip:
// frame n is the control-sized rectangle at x = n * width() of the strip,
// copied pixel for pixel. A timer steps through the frames while Play is on
// and Interval is positive; the rest of the time the frame shown stands.
//
// The widget paints its whole area on every paint event (it declares itself
// opaque), so Qt never has to clear the background beneath it first.
// Where the strip has no pixels for some part of the control (a frame beyond
// the strip's width, a control higher than the strip) that part is white,
// the same as a control without any picture.
//
// Properties are declared in the order a form applies them, so that
// FrameCount is in place before Frame is reduced by it.
class TAnimated : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int Interval READ interval WRITE setInterval)
    Q_PROPERTY(int FrameCount READ frameCount WRITE setFrameCount RESET resetFrameCount)
    Q_PROPERTY(int Frame READ frame WRITE setFrame)
    Q_PROPERTY(QImage BitMap READ bitMap WRITE setBitMap)
    Q_PROPERTY(bool Play READ play WRITE setPlay)
    Q_PROPERTY(bool Reverse READ reverse WRITE setReverse)
    Q_PROPERTY(bool Loop READ loop WRITE setLoop RESET resetLoop)
    Q_PROPERTY(int TransparentColor READ transparentColor WRITE setTransparentColor RESET
                   resetTransparentColor)

public:
    // Defaults a form leaves out when a property still holds them.
    static constexpr int kDefaultFrameCount = 1;
    static constexpr bool kDefaultLoop = true;
    static constexpr int kNoTransparentColor = -1;
    static constexpr int kDefaultSide = 30;

    // Invokable so that a form can build the control from its meta-object.
    Q_INVOKABLE explicit TAnimated(QWidget *parent = nullptr);

    int interval() const { return m_interval; }
    // A real change restarts the period from now; the same value keeps a running rhythm.
    // Zero or less halts on the frame shown while Play stays on.
    void setInterval(int milliseconds);

    int frameCount() const { return m_frameCount; }
    // Only stores: no repaint, the frame shown stays even when it is no longer
    // below the count (the next step brings it back). A count below 1 becomes 1,
    // because the frame rule and the step take a remainder by it.
    void setFrameCount(int count);
    void resetFrameCount() { setFrameCount(kDefaultFrameCount); }

    int frame() const { return m_frame; }
    // Any negative value selects the last frame; others wrap modulo FrameCount.
    // Emits OnChangeFrame and repaints only when the frame shown changes.
    void setFrame(int frame);

    QImage bitMap() const { return m_bitMap; }
    // Keeps its own copy; the height follows the picture (30 for an empty one),
    // the width stays.
    void setBitMap(const QImage &picture);

    bool play() const { return m_play; }
    void setPlay(bool play);

    bool reverse() const { return m_reverse; }
    void setReverse(bool reverse) { m_reverse = reverse; }

    bool loop() const { return m_loop; }
    void setLoop(bool loop) { m_loop = loop; }
    void resetLoop() { setLoop(kDefaultLoop); }

    // 0x00RRGGBB: pixels of exactly this colour show the parent's background.
    // Any negative value means no transparent colour.
    int transparentColor() const { return m_transparentColor; }
    void setTransparentColor(int color);
    void resetTransparentColor() { setTransparentColor(kNoTransparentColor); }

    // True while the timer exists: Play on and Interval positive.
    bool isRunning() const { return m_timer.isActive(); }

    // One frame step as the timer does it: forwards or backwards through the
    // frame rule, and with Loop off the end frame turns Play off. Public so
    // that the rules can be driven without waiting for the clock.
    void step();

signals:
    // After every change of the frame shown, with the control as sender.
    void OnChangeFrame(korvix::TAnimated *sender);

protected:
    void paintEvent(QPaintEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

private:
    void restartTimer();
    QColor backgroundColor() const;
    QImage composeFrame(const QRect &source) const;

    QImage m_bitMap;
    int m_frameCount = kDefaultFrameCount;
    int m_frame = 0;
    // Active exactly while the timer exists: every start() begins a fresh period,
    // and a tick carrying another timer's id (one stopped meanwhile) is ignored.
    QBasicTimer m_timer;
    int m_interval = 0;
    bool m_loop = kDefaultLoop;
    bool m_reverse = false;
    bool m_play = false;
    int m_transparentColor = kNoTransparentColor;
};

} // namespace korvix
