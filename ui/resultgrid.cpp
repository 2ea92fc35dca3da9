/*
 * A four-column grid whose row 0 is a fixed header: FixedRowDelegate draws it, its flags make it
 * disabled and unselectable, and moveCursor keeps the cursor off it. Every cell is created in the
 * constructor, and setCell only changes the text of cells that exist. fillResultGrids fills one
 * grid per family from the layout and row texts. Ctrl+C and the platform's other copy keys put
 * tab-separated text on the clipboard.
 */
#include "resultgrid.h"

#include "accessibility.h"
#include "catalogue.h"
#include "resulttexts.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace korvix {

namespace {

// Draws the fixed header row as a raised button face with black text: its
// items are disabled so that neither a click nor the keyboard makes them current.
class FixedRowDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        // Data rows keep the standard drawing.
        if (index.row() != 0) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        const QRect r = option.rect;
        const QPalette &palette = option.palette;
        painter->fillRect(r, palette.color(QPalette::Button));
        painter->setPen(palette.color(QPalette::Light));
        painter->drawLine(r.topLeft(), r.topRight());
        // Light top and left edges give the header its raised face; no dark edge is drawn, so the
        // grid lines finish it.
        painter->drawLine(r.topLeft(), r.bottomLeft());
        // The items are disabled only to keep the cursor out; the text stays black.
        painter->setPen(palette.color(QPalette::Active, QPalette::Text));
        painter->setFont(option.font);
        painter->drawText(r.adjusted(2, 0, 0, 0),
                          Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          index.data().toString());
    }
};

// A cell whose tooltip is its row's, asked of the grid each time it is read.
class GridItem : public QTableWidgetItem
{
public:
    QVariant data(int role) const override
    {
        // The tooltip is asked of the grid on every read, so it follows the current row texts
        // without being stored. An empty tip returns an invalid QVariant, so no tooltip is shown;
        // an item outside a table gives none.
        if (role != Qt::ToolTipRole)
            return QTableWidgetItem::data(role);
        const auto *grid = static_cast<const ResultGrid *>(tableWidget());
        const QString tip = grid ? grid->rowToolTip(row()) : QString();
        return tip.isEmpty() ? QVariant() : QVariant(tip);
    }
};

} // namespace

// The row count includes the header row.
ResultGrid::ResultGrid(int rowCount, QWidget *parent) : QTableWidget(rowCount, 4, parent)
{
    installAccessibleInterfaces();
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setMinimumSectionSize(1);
    // Rows and columns are sized as the content plus kLineWidth for the grid line; setCellWidth
    // adds the same amount.
    verticalHeader()->setDefaultSectionSize(kRowHeight + kLineWidth);
    horizontalHeader()->setDefaultSectionSize(kDefaultColumnWidth + kLineWidth);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setShowGrid(true);
    setGridStyle(Qt::SolidLine);
    setWordWrap(false);
    setTextElideMode(Qt::ElideNone);
    // Tab leaves the grid for the next control, as in every other control of the window.
    setTabKeyNavigation(false);
    setAutoScroll(false);
    setItemDelegate(new FixedRowDelegate(this));
    for (int row = 0; row < rowCount; ++row) {
        for (int column = 0; column < 4; ++column) {
            auto *item = new GridItem;
            // Header cells are neither enabled nor selectable, so a click cannot make them
            // current.
            item->setFlags(row == 0 ? Qt::NoItemFlags : Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            setItem(row, column, item);
        }
    }
}

QString ResultGrid::cell(int column, int row) const
{
    const QTableWidgetItem *it = item(row, column);
    return it ? it->text() : QString();
}

void ResultGrid::setCell(int column, int row, const QString &text)
{
    QTableWidgetItem *it = item(row, column);
    // A missing item, such as a row beyond the grid, is ignored.
    if (it && it->text() != text)
        it->setText(text);
}

void ResultGrid::setCellWidth(int column, int width)
{
    // Compared with the stored width, which already includes the line, so an unchanged width is
    // not set again.
    if (columnWidth(column) != width + kLineWidth)
        setColumnWidth(column, width + kLineWidth);
}

QModelIndex ResultGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex target = QTableWidget::moveCursor(action, modifiers);
    // Whatever move would land on the header row goes to row 1 in the same column.
    if (target.isValid() && target.row() == 0)
        return model()->index(1, target.column());
    return target;
}

QString ResultGrid::copiedText() const
{
    // The whole grid, header included, is copied unless exactly one range larger than a single
    // cell is selected. Example: selecting rows 2 and 3 of columns 1 and 2 gives two lines of two
    // tab-separated cells.
    QTableWidgetSelectionRange range(0, 0, rowCount() - 1, columnCount() - 1);
    if (const QList<QTableWidgetSelectionRange> chosen = selectedRanges();
        chosen.size() == 1 && (chosen[0].rowCount() > 1 || chosen[0].columnCount() > 1))
        range = chosen[0];
    QString text;
    for (int row = range.topRow(); row <= range.bottomRow(); ++row) {
        for (int column = range.leftColumn(); column <= range.rightColumn(); ++column) {
            if (column > range.leftColumn())
                text += QLatin1Char('\t');
            // Each cell is trimmed, and each row ends in a newline, the last row included.
            text += cell(column, row).trimmed();
        }
        text += QLatin1Char('\n');
    }
    return text;
}

void ResultGrid::keyPressEvent(QKeyEvent *event)
{
    // Copy is the platform's standard copy key sequence; every other key goes to the table.
    if (event->matches(QKeySequence::Copy)) {
        QGuiApplication::clipboard()->setText(copiedText());
        event->accept();
        return;
    }
    QTableWidget::keyPressEvent(event);
}

void ResultGrid::focusInEvent(QFocusEvent *event)
{
    // The first data cell, not the header row, is current when the grid is entered.
    if (!currentIndex().isValid() && rowCount() > 1)
        setCurrentCell(1, 0, QItemSelectionModel::NoUpdate);
    QTableWidget::focusInEvent(event);
}

void fillResultGrids(const SelectionState &state, const ResultGrids &grids)
{
    // Families are counted from 1, and family f fills grids[f - 1].
    for (int family = 1; family <= kFamilyCount; ++family) {
        ResultGrid *grid = grids[size_t(family - 1)];
        const GridLayout &layout = gridLayout(family);
        for (int column = 0; column < 4; ++column) {
            // Column widths and headers are set again on every fill; setCellWidth and setCell skip
            // values that have not changed.
            grid->setCellWidth(column, layout.columnWidths[size_t(column)]);
            grid->setCell(column, 0,
                          QString::fromUtf8(layout.headers[size_t(column)].data(),
                                            qsizetype(layout.headers[size_t(column)].size())));
        }
        const SlotRange occupied = occupiedSlots(family);
        for (int slot = occupied.first; slot <= occupied.last; ++slot) {
            const RowTexts texts = gridRowTexts(state, family, slot);
            // Each occupied slot maps to a row by rowOffset. Example: with a rowOffset of 4, slot
            // 5 fills row 1, just below the header.
            const int row = slot - layout.rowOffset;
            for (int column = 0; column < 4; ++column)
                grid->setCell(column, row, QString::fromStdString(texts[size_t(column)]));
        }
    }
}

} // namespace korvix
