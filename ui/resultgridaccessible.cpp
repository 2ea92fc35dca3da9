/*
 * Presents a ResultGrid to screen readers as a table whose rows are the model rows, with grid row
 * 0 serving only as column headers. ResultGridAccessible creates one GridCell per grid position on
 * first request and registers it with QAccessible. It keeps the cell's id in m_cells under the
 * child index, which is row times column count plus column, and its destructor deletes every
 * registered cell. The cells hold a QPointer to the grid and read its text, geometry and selection
 * each time they are asked, so nothing has to be rebuilt after a refill. Table-interface rows are
 * grid rows minus one, and cellAt, rowDescription and the selection methods translate between the
 * two.
 */
#include "resultgridaccessible.h"

#include "resultgrid.h"

namespace korvix {

namespace {

// One cell of the grid, row 0 included: those are the column headers.
class GridCell : public QAccessibleInterface, public QAccessibleTableCellInterface
{
public:
    // Holds the grid row, not the table row; rowIndex subtracts one when the table row is asked
    // for.
    GridCell(ResultGrid *grid, int gridRow, int column)
        : m_grid(grid), m_row(gridRow), m_column(column)
    {}

    int gridRow() const { return m_row; }

    bool isValid() const override
    {
        // Only upper bounds are checked, because gridCell creates cells only at non-negative
        // positions. A cell turns invalid once the grid is destroyed or shrinks below it.
        return m_grid && m_row < m_grid->rowCount() && m_column < m_grid->columnCount();
    }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_grid ? m_grid->window()->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override
    {
        // table() casts this result to ResultGridAccessible, so it must be the interface Qt
        // returns for the grid widget.
        return QAccessible::queryAccessibleInterface(m_grid.data());
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override
    {
        // The numbers are filled with blanks to their column's width; read without them.
        if (t == QAccessible::Name && m_grid)
            return m_grid->cell(m_column, m_row).trimmed();
        return {};
    }
    void setText(QAccessible::Text, const QString &) override {}

    QRect rect() const override
    {
        if (!m_grid)
            return {};
        // visualRect is in viewport coordinates, while accessibility wants screen coordinates. The
        // top left corner is mapped to global and the size is kept.
        const QRect cell = m_grid->visualRect(m_grid->model()->index(m_row, m_column));
        return QRect(m_grid->viewport()->mapToGlobal(cell.topLeft()), cell.size());
    }

    QAccessible::Role role() const override
    {
        return m_row == 0 ? QAccessible::ColumnHeader : QAccessible::Cell;
    }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        // A hidden grid, or one already destroyed, reports the cell as invisible and sets no other
        // flag.
        if (!m_grid || !m_grid->isVisible()) {
            state.invisible = true;
            return state;
        }
        state.readOnly = true;
        // Header cells get only readOnly: no selectable, focusable, selected or focused flags.
        if (m_row > 0) {
            state.selectable = true;
            state.focusable = true;
            state.selected = isSelected();
            const QModelIndex current = m_grid->currentIndex();
            // Focused only while the grid has keyboard focus and its current index is exactly this
            // cell, the same test focusChild makes.
            state.focused =
                m_grid->hasFocus() && current.row() == m_row && current.column() == m_column;
        }
        return state;
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableCellInterface)
            return static_cast<QAccessibleTableCellInterface *>(this);
        return nullptr;
    }

    bool isSelected() const override
    {
        // item() is null where the grid holds no QTableWidgetItem, and such a cell reports itself
        // unselected.
        const QTableWidgetItem *item = m_grid ? m_grid->item(m_row, m_column) : nullptr;
        return item && item->isSelected();
    }

    QList<QAccessibleInterface *> columnHeaderCells() const override
    {
        if (m_row == 0 || !m_grid)
            return {};
        // Every data cell is headed by the row-0 cell of its column. A header cell has no column
        // header.
        return {table()->gridCell(0, m_column)};
    }

    QList<QAccessibleInterface *> rowHeaderCells() const override
    {
        // The designation heads the other cells of its row; blank rows have no header.
        if (m_row == 0 || m_column == 0 || !m_grid || m_grid->cell(0, m_row).trimmed().isEmpty())
            return {};
        return {table()->gridCell(m_row, 0)};
    }

    int columnIndex() const override { return m_column; }
    // Row 0 heads the columns and is no row of the table.
    int rowIndex() const override { return m_row - 1; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }

    ResultGridAccessible *table() const override
    {
        // Relies on parent() returning the grid's ResultGridAccessible.
        return static_cast<ResultGridAccessible *>(parent());
    }

private:
    // A QPointer, so a cell that outlives its grid sees null instead of a dangling pointer. Most
    // of the cell's methods test it before reading the grid.
    QPointer<ResultGrid> m_grid;
    int m_row;
    int m_column;
};

} // namespace

ResultGridAccessible::ResultGridAccessible(ResultGrid *grid)
    : QAccessibleWidget(grid, QAccessible::Table)
{}

ResultGridAccessible::~ResultGridAccessible()
{
    // Only the cells gridCell created are in m_cells; each is deleted through its registry id.
    for (const auto &[index, id] : m_cells)
        QAccessible::deleteAccessibleInterface(id);
}

ResultGrid *ResultGridAccessible::grid() const
{
    return static_cast<ResultGrid *>(widget());
}

void *ResultGridAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TableInterface)
        return static_cast<QAccessibleTableInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

int ResultGridAccessible::childCount() const
{
    // Row 0 counts too, so the numbering matches the view's. For example, 5 grid rows and 4
    // columns give 20 children.
    return grid()->rowCount() * grid()->columnCount();
}

QAccessibleInterface *ResultGridAccessible::child(int index) const
{
    const int columns = grid()->columnCount();
    if (index < 0 || index >= childCount())
        return nullptr;
    // Index 9 with 4 columns decodes to grid row 2, column 1.
    return gridCell(index / columns, index % columns);
}

QAccessibleInterface *ResultGridAccessible::gridCell(int gridRow, int column) const
{
    const int columns = grid()->columnCount();
    if (gridRow < 0 || gridRow >= grid()->rowCount() || column < 0 || column >= columns)
        return nullptr;
    // The same formula child() decodes. A position already registered returns its existing
    // interface, so repeated requests for one cell yield one object.
    const int index = gridRow * columns + column;
    if (const auto found = m_cells.find(index); found != m_cells.end())
        return QAccessible::accessibleInterface(found->second);
    auto *cell = new GridCell(grid(), gridRow, column);
    m_cells[index] = QAccessible::registerAccessibleInterface(cell);
    return cell;
}

int ResultGridAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    // Scans only cells created so far, so any interface this grid never handed out gives -1.
    for (const auto &[index, id] : m_cells)
        if (QAccessible::accessibleInterface(id) == child)
            return index;
    return -1;
}

QAccessibleInterface *ResultGridAccessible::childAt(int x, int y) const
{
    // x and y are screen coordinates, so they are mapped into the viewport before indexAt.
    const QModelIndex index = grid()->indexAt(grid()->viewport()->mapFromGlobal(QPoint(x, y)));
    return index.isValid() ? gridCell(index.row(), index.column()) : nullptr;
}

QAccessibleInterface *ResultGridAccessible::focusChild() const
{
    const QModelIndex current = grid()->currentIndex();
    if (!grid()->hasFocus() || !current.isValid())
        return nullptr;
    // The current index may lie in row 0, in which case the focused child is a header cell.
    return gridCell(current.row(), current.column());
}

QAccessibleInterface *ResultGridAccessible::cellAt(int row, int column) const
{
    // Table row 0 is grid row 1; the header row is skipped.
    return gridCell(row + 1, column);
}

int ResultGridAccessible::selectedCellCount() const
{
    return int(selectedCells().size());
}

QList<QAccessibleInterface *> ResultGridAccessible::selectedCells() const
{
    QList<QAccessibleInterface *> cells;
    // Grid indices are passed straight to gridCell, so a selected header cell would be listed too.
    for (const QModelIndex &index : grid()->selectionModel()->selectedIndexes())
        cells << gridCell(index.row(), index.column());
    return cells;
}

QString ResultGridAccessible::columnDescription(int column) const
{
    // Note the argument order of cell: column first, then row 0 for the header text.
    return grid()->cell(column, 0).trimmed();
}

QString ResultGridAccessible::rowDescription(int row) const
{
    // The designation in column 0. For example, table row 0 reads grid cell column 0, row 1.
    return grid()->cell(0, row + 1).trimmed();
}

int ResultGridAccessible::columnCount() const
{
    return grid()->columnCount();
}

int ResultGridAccessible::rowCount() const
{
    // The header row is no row of the table, so a grid of 5 rows reports 4.
    return grid()->rowCount() - 1;
}

QList<int> ResultGridAccessible::selectedColumns() const
{
    QList<int> columns;
    for (int column = 0; column < columnCount(); ++column)
        if (isColumnSelected(column))
            columns << column;
    return columns;
}

QList<int> ResultGridAccessible::selectedRows() const
{
    QList<int> rows;
    for (int row = 0; row < rowCount(); ++row)
        if (isRowSelected(row))
            rows << row;
    return rows;
}

bool ResultGridAccessible::isColumnSelected(int column) const
{
    // A column counts as selected when every model row's cell in it is, with the header row
    // skipped. A grid with no model rows therefore reports each column as selected.
    for (int row = 1; row < grid()->rowCount(); ++row) {
        const QTableWidgetItem *item = grid()->item(row, column);
        if (!item || !item->isSelected())
            return false;
    }
    return true;
}

bool ResultGridAccessible::isRowSelected(int row) const
{
    // Table row r is checked in grid row r + 1 across every column.
    for (int column = 0; column < columnCount(); ++column) {
        const QTableWidgetItem *item = grid()->item(row + 1, column);
        if (!item || !item->isSelected())
            return false;
    }
    return true;
}

bool ResultGridAccessible::setRowSelected(int row, bool selected)
{
    if (row < 0 || row >= rowCount())
        return false;
    // Table row 2 selects grid row 3, from column 0 to the last column.
    grid()->setRangeSelected(QTableWidgetSelectionRange(row + 1, 0, row + 1, columnCount() - 1),
                             selected);
    return true;
}

bool ResultGridAccessible::setColumnSelected(int column, bool selected)
{
    if (column < 0 || column >= columnCount())
        return false;
    // Spans grid rows 1 through rowCount(), which is the last grid row because rowCount() is the
    // grid's count minus one. Row 0 stays out of the selection.
    grid()->setRangeSelected(QTableWidgetSelectionRange(1, column, rowCount(), column), selected);
    return true;
}

} // namespace korvix
