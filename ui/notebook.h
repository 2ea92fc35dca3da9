#pragma once

#include <QStringList>
#include <QWidget>

#include <vector>

namespace korvix {

// A tabbed notebook: a strip of tabs in rows of a fixed number of tabs, above
// stacked pages. The notebook widget itself stands for its tab strip when it
// comes to the keyboard focus: a click on a tab takes no focus, and the strip
// holds the focus only when a page change moves it there.
//
// A page change, by a tab click or by program, goes in three steps:
//  1. when the page asked for is shown already, nothing happens;
//  2. when the widget that has the focus, or is just receiving it, lies on a
//     page, the focus moves to the tab strip first, so that a control that had
//     it is left (its leave handler runs now) and no control of a hidden page
//     keeps it;
//  3. the page asked for is shown and all others are hidden.
// QTabWidget instead lets the focus hop through an unrelated widget when the
// page holding it is hidden, which a leave handler would take for the control
// receiving the focus.
class Notebook : public QWidget
{
    Q_OBJECT

public:
    // rowHeight: height of one row of tabs; the pages start 4 pixels below the rows.
    Notebook(int tabsPerRow, int rowHeight, QWidget *parent = nullptr);

    QWidget *addPage(const QString &caption);
    int count() const { return int(m_pages.size()); }
    QWidget *page(int index) const;
    int indexOf(const QWidget *page) const;
    QString tabText(int index) const { return m_captions.value(index); }
    // The captions' font; the pages keep the font of the window.
    void setTabFont(const QFont &font);
    QFont tabFont() const { return m_tabFont; }
    int tabsPerRow() const { return m_tabsPerRow; }
    int rowCount() const;

    int currentPage() const { return m_current; }
    void setCurrentPage(int index);

    QRect tabRect(int index) const;
    int tabAt(QPoint position) const;
    // Where the pages stand, in the notebook's coordinates.
    QRect pageRect() const;

signals:
    void currentPageChanged(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    int rowsHeight() const { return rowCount() * m_rowHeight; }
    bool enterPage(bool forward);

    int m_tabsPerRow;
    int m_rowHeight;
    int m_current = -1;
    QStringList m_captions;
    QFont m_tabFont;
    std::vector<QWidget *> m_pages;
};

} // namespace korvix
