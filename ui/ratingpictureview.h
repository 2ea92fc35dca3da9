#pragma once

// A picture of a model's rating, painted by the report's drawing code on the
// widget's own painter, so it stays sharp at any scale factor. Screen readers
// get its name and, as its description, the same content in words.
#include <QWidget>

#include <functional>

namespace korvix {

class ReportCanvas;

class RatingPictureView : public QWidget
{
    Q_OBJECT

public:
    using Drawing = std::function<void(ReportCanvas &, const QRect &)>;

    RatingPictureView(const QString &name, QWidget *parent);

    // Shows a new picture; an empty drawing leaves the widget blank.
    void setDrawing(Drawing drawing, const QString &description);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Drawing m_drawing;
};

} // namespace korvix
