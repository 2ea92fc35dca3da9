// The selection window's side of the sizing record: the menu entry for the
// chosen grid row and the two buttons of the details window.
#include "selectionwindow.h"

#include "modeldetails.h"
#include "notebook.h"
#include "resultgrid.h"

#include <QLineEdit>

#include <stdexcept>

namespace korvix {

SizingRecord TForm2::sizingRecord(CatalogueSlot at) const
{
    // The load case as the grids rate it: a value typed but not yet taken is
    // not part of it, so the record's inputs and results always agree.
    SizingRecord record;
    record.state = m_state;
    record.model = at;
    record.notes = m_ebemerkung->text();
    record.caseFile = m_caseFile;
    record.madeAt = m_clock();
    return record;
}

void TForm2::setClock(std::function<QDateTime()> clock)
{
    m_clock = clock ? std::move(clock) : [] { return QDateTime::currentDateTime(); };
}

void TForm2::SizingRecordClick()
{
    // The details window may have followed a link away from the grid's row:
    // the model the user reads about is the one whose record is wanted.
    std::optional<CatalogueSlot> at =
        m_details && m_details->isVisible() ? m_details->model() : std::nullopt;
    const int family = m_notebook2->currentPage() + 1;
    if (!at && family >= 1 && family <= kFamilyCount)
        at = modelInRow(family, resultGrid(family)->currentRow());
    if (!at)
        throw std::runtime_error("Choose a model's row in the result grid first: the sizing "
                                 "record is made for that model.");
    printRecord(*at, this);
}

void TForm2::printRecord(CatalogueSlot at, QWidget *from)
{
    m_printCommands.printRecord(from, sizingRecord(at));
    giveKeyboardBack(from);
}

void TForm2::saveRecord(CatalogueSlot at, QWidget *from)
{
    m_printCommands.saveRecordAsPdf(from, sizingRecord(at));
    giveKeyboardBack(from);
}

void TForm2::connectRecordButtons()
{
    const auto run = [this](void (TForm2::*command)(CatalogueSlot, QWidget *)) {
        if (const std::optional<CatalogueSlot> at = m_details->model())
            m_services.runHandler(m_details, [&] { (this->*command)(*at, m_details); });
    };
    connect(m_details, &ModelDetailsWindow::printRecordRequested, this,
            [run] { run(&TForm2::printRecord); });
    connect(m_details, &ModelDetailsWindow::saveRecordRequested, this,
            [run] { run(&TForm2::saveRecord); });
}

} // namespace korvix
