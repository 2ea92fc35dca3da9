#include "animate1.h"

#include <QPaintEvent>
#include <QPainter>
#include <QTimerEvent>

namespace korvix {

TAnimated::TAnimated(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(kDefaultSide, kDefaultSide);
}

void TAnimated::setInterval(int milliseconds)
{
    if (milliseconds == m_interval)
        return;
    m_interval = milliseconds;
    restartTimer();
}

void TAnimated::setFrameCount(int count)
{
    m_frameCount = qMax(count, 1);
}

void TAnimated::setFrame(int frame)
{
    const int shown = frame < 0 ? m_frameCount - 1 : frame % m_frameCount;
    if (shown == m_frame)
        return;
    m_frame = shown;
    emit OnChangeFrame(this);
    update();
}

void TAnimated::setBitMap(const QImage &picture)
{
    // QImage is implicitly shared: whoever writes to the caller's image next
    // detaches first, so the control's picture stays as it was given.
    m_bitMap = picture;
    resize(width(), picture.height() > 0 ? picture.height() : kDefaultSide);
    update();
}

void TAnimated::setPlay(bool play)
{
    if (play == m_play)
        return;
    m_play = play;
    restartTimer();
}

void TAnimated::setTransparentColor(int color)
{
    if (color == m_transparentColor)
        return;
    m_transparentColor = color;
    update();
}

void TAnimated::step()
{
    if (!m_reverse) {
        setFrame(m_frame + 1);
        if (m_frame != m_frameCount - 1)
            return;
    } else {
        setFrame(m_frame - 1);
        if (m_frame != 0)
            return;
    }
    if (!m_loop)
        setPlay(false);
}

void TAnimated::restartTimer()
{
    m_timer.stop();
    if (m_play && m_interval > 0)
        m_timer.start(m_interval, this);
}

void TAnimated::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_timer.timerId()) {
        QWidget::timerEvent(event);
        return;
    }
    step();
}

QColor TAnimated::backgroundColor() const
{
    // Transparent pixels let the parent show through, so they take the parent's
    // colour, whatever this widget's own palette says.
    const QWidget *owner = parentWidget() ? parentWidget() : this;
    return owner->palette().color(owner->backgroundRole());
}

QImage TAnimated::composeFrame(const QRect &source) const
{
    QImage frame = m_bitMap.copy(source).convertToFormat(QImage::Format_RGB32);
    // A colour above 0xFFFFFF matches no pixel, as no pixel holds such an RGB value.
    const auto key = static_cast<QRgb>(m_transparentColor);
    const QRgb fill = backgroundColor().rgb();
    for (int y = 0; y < frame.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(frame.scanLine(y));
        for (int x = 0; x < frame.width(); ++x) {
            if ((line[x] & 0x00ffffffu) == key)
                line[x] = fill;
        }
    }
    return frame;
}

void TAnimated::paintEvent(QPaintEvent * /*event*/)
{
    QPainter painter(this);
    const QRect target = rect();
    if (m_bitMap.height() <= 0) {
        painter.fillRect(target, Qt::white);
        return;
    }

    // 64-bit: a large Frame times the width must not overflow before the range check.
    const qint64 left = qint64(m_frame) * width();
    QRect source;
    if (left < m_bitMap.width())
        source = QRect(int(left), 0, width(), height()).intersected(m_bitMap.rect());
    if (source.size() != target.size())
        painter.fillRect(target, Qt::white);
    if (source.isEmpty())
        return;

    // The part of the strip found always starts at the frame's own top left,
    // so it lands at the control's top left.
    if (m_transparentColor < 0)
        painter.drawImage(QPoint(0, 0), m_bitMap, source);
    else
        painter.drawImage(QPoint(0, 0), composeFrame(source));
}

} // namespace korvix
