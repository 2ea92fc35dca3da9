// The selection window's side of the details window: a grid row opens it,
// the current row and every calculation refill it, and each model row carries
// its verdict as a tooltip. A calculation works out no breakdown itself: the
// window's one model and a tooltip asked for are explained when shown.
#include "selectionwindow.h"

#include "catalogue.h"
#include "modeldetails.h"
#include "notebook.h"
#include "resultgrid.h"
#include "resulttexts.h"

#include <QAction>
#include <QMenu>
#include <QShortcut>

namespace korvix {

std::optional<CatalogueSlot> TForm2::modelInRow(int family, int row) const
{
    const int slot = row + gridLayout(family).rowOffset;
    const SlotRange occupied = occupiedSlots(family);
    if (row < 1 || slot < occupied.first || slot > occupied.last)
        return std::nullopt;
    return CatalogueSlot{family, slot};
}

void TForm2::connectDetails()
{
    for (int family = 1; family <= kFamilyCount; ++family) {
        ResultGrid *grid = resultGrid(family);
        connect(grid, &QTableWidget::currentCellChanged, this,
                [this, family](int row) { followRow(family, row); });
        grid->setRowToolTip([this, family](int row) { return verdictTip(family, row); });
        // Enter or a double click; on the row the window already shows, they move
        // the keyboard into it.
        connect(grid, &QAbstractItemView::activated, this,
                [this, family](const QModelIndex &index) {
                    const std::optional<CatalogueSlot> at = modelInRow(family, index.row());
                    if (at && m_details && m_details->isVisible() && m_details->model() == at)
                        m_details->takeKeyboard();
                    else
                        openDetails(family, index.row());
                });
        grid->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(grid, &QWidget::customContextMenuRequested, this,
                [this, family, grid](const QPoint &at) {
                    const QModelIndex index = grid->indexAt(at);
                    const int row = index.isValid() ? index.row() : grid->currentRow();
                    if (!modelInRow(family, row))
                        return;
                    QMenu menu(grid);
                    menu.setAccessibleName("Model row");
                    QAction *details = menu.addAction("Details...");
                    if (menu.exec(grid->viewport()->mapToGlobal(at)) == details)
                        openDetails(family, row);
                });
    }
    for (const QKeySequence &keys :
         {QKeySequence(Qt::Key_F6), QKeySequence(Qt::CTRL | Qt::Key_D)}) {
        auto *shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this,
                [this] { handle(&TForm2::keyboardToDetails); });
    }
}

void TForm2::keyboardToDetails()
{
    if (!m_details || !m_details->isVisible()) {
        const int family = m_notebook2->currentPage() + 1;
        int row = resultGrid(family)->currentRow();
        if (!modelInRow(family, row))
            row = occupiedSlots(family).first - gridLayout(family).rowOffset;
        openDetails(family, row);
    }
    if (m_details)
        m_details->takeKeyboard();
}

void TForm2::openDetails(int family, int row)
{
    if (row < 0)
        row = resultGrid(family)->currentRow();
    const std::optional<CatalogueSlot> at = modelInRow(family, row);
    if (!at)
        return;
    if (!m_details) {
        m_details = new ModelDetailsWindow(m_services, this);
        connectRecordButtons();
        connect(m_details, &ModelDetailsWindow::modelLinked, this,
                [this](CatalogueSlot linked) { showInDetails(linked); });
    }
    showInDetails(*at);
    if (!m_details->isVisible())
        m_details->showBeside(this);
}

void TForm2::followRow(int family, int row)
{
    if (!m_details || !m_details->isVisible())
        return;
    if (const std::optional<CatalogueSlot> at = modelInRow(family, row))
        showInDetails(*at);
}

void TForm2::refreshDetails()
{
    m_rated = m_state;
    if (m_resultsRated) {
        m_firstSuitable = {};
        for (int family = 1; family <= kFamilyCount; ++family) {
            const SlotRange occupied = occupiedSlots(family);
            for (int slot = occupied.first; slot <= occupied.last && !m_firstSuitable[family];
                 ++slot)
                if (isSuitableOnScreen(m_state, family, slot))
                    m_firstSuitable[family] = CatalogueSlot{family, slot};
        }
    } else {
        // Until the first calculation the grids show Initialisierung's tables,
        // which rate nothing: the inputs' breakdown tells which models fit.
        m_firstSuitable = explainSelection(m_state).recommended;
    }
    if (m_details && m_details->isVisible() && m_details->model())
        showInDetails(*m_details->model());
}

SelectionBreakdown TForm2::shownBreakdown(CatalogueSlot at) const
{
    SelectionBreakdown breakdown;
    breakdown.recommended = m_firstSuitable;
    try {
        breakdown.models.push_back(explainModel(m_rated, at));
    } catch (const FloatingPointError &error) {
        breakdown.error = error.what();
    }
    return breakdown;
}

void TForm2::showInDetails(CatalogueSlot at)
{
    // The inputs as they stand: what would make the model fit starts from them.
    m_details->showModel(m_state, shownBreakdown(at), at);
}

QString TForm2::verdictTip(int family, int row) const
{
    const std::optional<CatalogueSlot> at = modelInRow(family, row);
    if (!at)
        return {};
    try {
        return QString::fromStdString(verdictLine(explainModel(m_rated, *at)));
    } catch (const FloatingPointError &) {
        // A load case the breakdown cannot explain has no verdicts to tell.
        return {};
    }
}

} // namespace korvix
