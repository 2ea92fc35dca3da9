#pragma once

#include <QAccessibleWidget>
#include <QPointer>

#include <map>

namespace korvix {

class ResultGrid;

// A result grid as a screen reader sees it. The grid draws its header texts
// in data row 0, so Qt's own table would read a cell as " 2.0" alone; here
// the table's rows are the model rows, each cell names the header text of
// its column as column header and the model's designation as row header.
//
// The children are the cells of every grid row, row 0 among them, in the
// order QTableView numbers them in its focus and selection events (row times
// column count plus column, the grid showing no header views).
class ResultGridAccessible : public QAccessibleWidget, public QAccessibleTableInterface
{
public:
    explicit ResultGridAccessible(ResultGrid *grid);
    ~ResultGridAccessible() override;

    void *interface_cast(QAccessible::InterfaceType type) override;
    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    QAccessibleInterface *focusChild() const override;

    QAccessibleInterface *caption() const override { return nullptr; }
    QAccessibleInterface *summary() const override { return nullptr; }
    QAccessibleInterface *cellAt(int row, int column) const override;
    int selectedCellCount() const override;
    QList<QAccessibleInterface *> selectedCells() const override;
    QString columnDescription(int column) const override;
    QString rowDescription(int row) const override;
    int selectedColumnCount() const override { return int(selectedColumns().size()); }
    int selectedRowCount() const override { return int(selectedRows().size()); }
    int columnCount() const override;
    int rowCount() const override;
    QList<int> selectedColumns() const override;
    QList<int> selectedRows() const override;
    bool isColumnSelected(int column) const override;
    bool isRowSelected(int row) const override;
    bool selectRow(int row) override { return setRowSelected(row, true); }
    bool selectColumn(int column) override { return setColumnSelected(column, true); }
    bool unselectRow(int row) override { return setRowSelected(row, false); }
    bool unselectColumn(int column) override { return setColumnSelected(column, false); }
    // The cells read the grid whenever asked; a refill leaves nothing to update.
    void modelChange(QAccessibleTableModelChangeEvent *) override {}

    // The cell of a grid row and column (row 0 is the header row); null outside the grid.
    QAccessibleInterface *gridCell(int gridRow, int column) const;

private:
    ResultGrid *grid() const;
    // Rows and columns of the table: the header row is none of them.
    bool setRowSelected(int row, bool selected);
    bool setColumnSelected(int column, bool selected);

    mutable std::map<int, QAccessible::Id> m_cells; // by child index
};

} // namespace korvix
