#pragma once

#include <QTableWidget>

#include <array>
#include <functional>

namespace korvix {

struct SelectionState;

// A string grid of the result notebook: row 0 is a fixed header row, the
// other rows hold one model each. Cells can be selected, never edited.
// Widths are those of the cells without their grid line: each column is drawn
// one pixel wider to hold the line that follows it.
class ResultGrid : public QTableWidget
{
    Q_OBJECT

public:
    static constexpr int kRowHeight = 14;
    static constexpr int kLineWidth = 1;
    static constexpr int kDefaultColumnWidth = 80;

    ResultGrid(int rowCount, QWidget *parent = nullptr);

    QString cell(int column, int row) const;
    // Changes the cell only when its text differs, so that a refill repaints
    // no more than what changed (bench_ui BM_EntryHandled).
    void setCell(int column, int row, const QString &text);
    int cellWidth(int column) const { return columnWidth(column) - kLineWidth; }
    void setCellWidth(int column, int width);
    // What the cells of a row say when the pointer rests on them. Asked for
    // only when a tip is wanted, so that refilling the grid works out none.
    void setRowToolTip(std::function<QString(int row)> tip) { m_rowToolTip = std::move(tip); }
    QString rowToolTip(int row) const { return m_rowToolTip ? m_rowToolTip(row) : QString(); }
    // What Ctrl+C copies: the chosen cells, or the whole grid with its header
    // row when no more than one cell is chosen; cells separated by tabs, rows
    // ended by line breaks, as spreadsheets paste them into columns.
    QString copiedText() const;

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void focusInEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    std::function<QString(int row)> m_rowToolTip;
};

using ResultGrids = std::array<ResultGrid *, 6>;

// Fills the six grids from the result tables: widths, headers and the rows of
// every occupied slot. Reads the state and writes nothing but the grids.
void fillResultGrids(const SelectionState &state, const ResultGrids &grids);

} // namespace korvix
