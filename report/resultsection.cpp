#include "resultsection.h"

#include "catalogue.h"
#include "resulttexts.h"
#include "selectionstate.h"

#include <array>

namespace korvix {

namespace {

// Left edges of the cells model, vmax, deflection and load capacity, in
// layout units; number texts bring their own leading blanks.
using Columns = std::array<double, 4>;
constexpr Columns kLeftColumns = {200, 690, 810, 1140};
constexpr Columns kRightColumns = {1500, 1990, 2115, 2420};

enum class Side { Left, Right };

struct PrintedTable
{
    int family;
    const char *heading;
    double headingY;
    double baseY; // the first row stands two row pitches below it
    Side side;

    const Columns &columns() const { return side == Side::Left ? kLeftColumns : kRightColumns; }
};

// Two columns of three tables, in the order they are drawn.
constexpr std::array<PrintedTable, 6> kTables = {{
    {2, "Internal guiding model", 1890, 1940, Side::Left},
    {3, "External guiding model", 1890, 1940, Side::Right},
    {4, "Roller guiding model", 2540, 2540, Side::Left},
    {5, "Heavy duty model", 2540, 2540, Side::Right},
    {1, "KORVIX LITE", 2990, 2990, Side::Left},
    {6, "Heavy duty precision modell", 2990, 2990, Side::Right},
}};

struct VerticalRule
{
    double x, top, bottom;
};

// The column rules in drawing order; the vmax rule of the right side leaves
// a gap beside the heading of the last table.
constexpr std::array<VerticalRule, 8> kVerticalRules = {{
    {685, 1890, 3390},
    {805, 1890, 3390},
    {1135, 1890, 3390},
    {1490, 1890, 3390},
    {1985, 1890, 2940},
    {1985, 2990, 3390},
    {2110, 1890, 3390},
    {2415, 1890, 3390},
}};

constexpr double kRulesLeft = 200;
constexpr double kRulesRight = 2700;
constexpr int kTablePoints = 9;

void drawHeading(TextPlacer &texts, const PrintedTable &table)
{
    texts.text(QString::fromLatin1(table.heading), kTablePoints, table.columns()[0],
               table.headingY);
}

// Texts over the three value columns vmax, deflection and load capacity.
void drawValueCaptions(TextPlacer &texts, const PrintedTable &table,
                       const std::array<const char *, 3> &words, double y)
{
    for (std::size_t i = 0; i < words.size(); ++i)
        texts.text(QString::fromLatin1(words[i]), kTablePoints, table.columns()[i + 1], y);
}

void drawRules(ReportCanvas &canvas, const PageGrid &grid)
{
    canvas.moveTo(grid.point(kRulesLeft, 1990));
    canvas.lineTo(grid.point(kRulesRight, 1990));
    for (const VerticalRule &rule : kVerticalRules) {
        canvas.moveTo(grid.point(rule.x, rule.top));
        canvas.lineTo(grid.point(rule.x, rule.bottom));
    }
}

// Each family's occupied slots one after another, with no blank rows. The
// rows are stepped by a pitch rounded once, so they are evenly spaced in
// device pixels.
void drawRows(TextPlacer &texts, const PageGrid &grid, const SelectionState &state,
              const PrintedTable &table, int pitch)
{
    const SlotRange occupied = occupiedSlots(table.family);
    const int base = grid.y(table.baseY);
    for (int slot = occupied.first, row = 1; slot <= occupied.last; ++slot, ++row) {
        const int y = base + (row + 1) * pitch;
        const RowTexts cells = printedRowTexts(state, table.family, slot);
        for (std::size_t i = 0; i < cells.size(); ++i)
            texts.textAtPixel(QString::fromStdString(cells[i]), kTablePoints,
                              grid.x(table.columns()[i]), y);
    }
}

} // namespace

void drawResultSection(ReportCanvas &canvas, TextPlacer &texts, const PageGrid &grid,
                       const SelectionState &state)
{
    texts.text(QStringLiteral("RESULTS"), 20, 200, 1730);

    // Only the first two tables carry column captions and units; the tables
    // below them share those columns.
    for (const PrintedTable &table : {kTables[0], kTables[1]}) {
        drawHeading(texts, table);
        drawValueCaptions(texts, table, {"vmax", "deflection", "load capacity"}, table.headingY);
    }
    drawRules(canvas, grid);
    for (const PrintedTable &table : {kTables[0], kTables[1]})
        drawValueCaptions(texts, table, {"(m/s)", "(mm)", "(%)"}, table.baseY);
    const int pitch = grid.y(50);
    drawRows(texts, grid, state, kTables[0], pitch);
    drawRows(texts, grid, state, kTables[1], pitch);

    for (std::size_t i = 2; i < kTables.size(); ++i) {
        const PrintedTable &table = kTables[i];
        drawHeading(texts, table);
        // One rule under the headings spans both sides; it is drawn with the left table.
        if (table.side == Side::Left) {
            const int y = grid.y(table.baseY) + pitch;
            canvas.moveTo({grid.x(kRulesLeft), y});
            canvas.lineTo({grid.x(kRulesRight), y});
        }
        drawRows(texts, grid, state, table, pitch);
    }

    texts.text(QStringLiteral("* deflection with x/ center supports"), kTablePoints, 200, 3600);
    texts.text(QStringLiteral("Cylinders can generally be with or without a magnet"), kTablePoints,
               200, 3650);
}

} // namespace korvix
