/*
 * Draws the one-page report onto any ReportCanvas. All positions are layout units, which a
 * PageGrid built from the page size converts to device pixels. The five pictures go down first, at
 * rectangles anchored to the near or far page edges. Then the font is set to Arial, and one
 * TextPlacer places the head and input texts. The same placer is handed to the results section,
 * which finishes the page.
 */
#include "reportlayout.h"

#include "pagegrid.h"
#include "resultsection.h"
#include "textplacer.h"

#include <optional>
#include <vector>

namespace korvix {

namespace {

struct TextItem
{
    QString text;
    int points;
    // The coordinates are layout units; they become device pixels only through the grid. For a
    // right-aligned item, x is where the text ends.
    double x, y; // layout units
    Align align = Align::Left;
};

// across picks the horizontal axis. fromFarEdge measures from the right or bottom edge, so {0,
// true} is the page's right or bottom edge itself.
int edgePixel(const PageGrid &grid, EdgeOffset offset, bool across)
{
    if (across)
        return offset.fromFarEdge ? grid.fromRight(offset.units) : grid.x(offset.units);
    return offset.fromFarEdge ? grid.fromBottom(offset.units) : grid.y(offset.units);
}

void drawPictures(ReportCanvas &canvas, const PageGrid &grid, const ReportPictures &pictures)
{
    // Placement i draws pictures[i], so both arrays must stay in the same order. Width and height
    // come from the exclusive right and bottom edges. For masse2.bmp the rectangle starts at
    // grid.x(470), grid.y(500) and is grid.x(1070) - grid.x(470) wide.
    for (std::size_t i = 0; i < kPicturePlacements.size(); ++i) {
        const PicturePlacement &place = kPicturePlacements[i];
        const QPoint topLeft(edgePixel(grid, place.left, true), edgePixel(grid, place.top, false));
        const QPoint bottomRight(edgePixel(grid, place.right, true),
                                 edgePixel(grid, place.bottom, false));
        canvas.drawPicture(
            QRect(topLeft, QSize(bottomRight.x() - topLeft.x(), bottomRight.y() - topLeft.y())),
            pictures[i]);
    }
}

std::optional<QString> carriageWord(CarriagePosition position)
{
    switch (position) {
    case CarriagePosition::Top:
        return QStringLiteral("Top");
    case CarriagePosition::Side:
        return QStringLiteral("Lateral");
    case CarriagePosition::Bottom:
        return QStringLiteral("Bottom");
    }
    // A position outside the three cases yields no word, and then no carriage text is drawn.
    return std::nullopt;
}

// The page head and the INPUT DATA section in drawing order. The numbers are
// the texts of the entry fields as they stand; the labels leave a run of
// blanks in which the value is drawn right-aligned.
std::vector<TextItem> headAndInputItems(const ReportInput &in)
{
    const SelectionState &s = in.state;
    // Each value is right-aligned to end inside the blank run of its label. The mass label starts
    // at 1280 and its value ends at 1450; the l and s values end at 1710.
    std::vector<TextItem> items = {
        {QStringLiteral("Selection of a KORVIX Cylinder"), 20, 200, 90},
        {QStringLiteral("Notes:"), 12, 200, 200},
        {in.text(inputIndex("notes")), 12, 550, 200},
        {QStringLiteral("INPUT DATA"), 20, 200, 360},
        {QStringLiteral("Mass:"), 16, 200, 500},
        {QStringLiteral("m:           kg"), 9, 1280, 500},
        {QStringLiteral("l1:             mm"), 9, 1530, 500},
        {QStringLiteral("l2:             mm"), 9, 1530, 550},
        {QStringLiteral("l3:             mm"), 9, 1530, 600},
        {in.text(inputIndex("mass")), 9, 1450, 500, Align::Right},
        {in.text(inputIndex("l1")), 9, 1710, 500, Align::Right},
        {in.text(inputIndex("l2")), 9, 1710, 550, Align::Right},
        {in.text(inputIndex("l3")), 9, 1710, 605, Align::Right},
        {s.MassGuidedExternally ? QStringLiteral("Mass IS external guided")
                                : QStringLiteral("Mass is NOT external guided"),
         9, 1910, 500},
        {s.MassCushionedExternally ? QStringLiteral("Mass IS external cushioned")
                                   : QStringLiteral("Mass is NOT external cushioned"),
         9, 1910, 550},
        {QStringLiteral("Forces:"), 16, 200, 760},
        {QStringLiteral("Fx:         N"), 9, 1280, 760},
        {QStringLiteral("Fy:         N"), 9, 1280, 860},
        {QStringLiteral("Fz:         N"), 9, 1280, 960},
        {in.text(inputIndex("fx")), 9, 1450, 760, Align::Right},
        {in.text(inputIndex("fy")), 9, 1450, 860, Align::Right},
        {in.text(inputIndex("fz")), 9, 1450, 960, Align::Right},
        {QStringLiteral("s1:            mm"), 9, 1530, 760},
        {QStringLiteral("s2:            mm"), 9, 1530, 810},
        {QStringLiteral("s3:            mm"), 9, 1530, 860},
        {QStringLiteral("s4:            mm"), 9, 1530, 910},
        {QStringLiteral("s5:            mm"), 9, 1530, 960},
        {QStringLiteral("s6:            mm"), 9, 1530, 1010},
        {in.text(inputIndex("s1")), 9, 1710, 760, Align::Right},
        {in.text(inputIndex("s2")), 9, 1710, 810, Align::Right},
        {in.text(inputIndex("s3")), 9, 1710, 860, Align::Right},
        {in.text(inputIndex("s4")), 9, 1710, 910, Align::Right},
        {in.text(inputIndex("s5")), 9, 1710, 960, Align::Right},
        {in.text(inputIndex("s6")), 9, 1710, 1010, Align::Right},
        {QStringLiteral("Stroke:"), 16, 200, 1430},
        {in.text(inputIndex("stroke")), 9, 680, 1455, Align::Right},
        {QStringLiteral("mm"), 9, 690, 1455},
        {QStringLiteral("Speed:"), 16, 200, 1520},
        {in.text(inputIndex("speed")), 9, 680, 1545, Align::Right},
        {QStringLiteral("mm/s"), 9, 690, 1545},
        {QStringLiteral("Fitting position:"), 16, 975, 1430},
        {s.MountingPosition == MountingPosition::Horizontal ? QStringLiteral("horizontal")
                                                            : QStringLiteral("vertical"),
         9, 1830, 1455},
        {QStringLiteral("Position of Carriage:"), 16, 975, 1520},
    };
    // Printed for a vertical cylinder too, although the window hides the choice then.
    if (const std::optional<QString> carriage = carriageWord(s.CarriagePosition))
        items.push_back({*carriage, 9, 1830, 1545});
    return items;
}

} // namespace

void drawReport(ReportCanvas &canvas, QSize page, const ReportInput &input,
                const ReportPictures &pictures)
{
    const PageGrid grid(page);
    // The pictures are drawn before any text, so the texts stand on top of them.
    drawPictures(canvas, grid, pictures);

    // The font name is set once here; every later text on the page, the results included, uses it.
    canvas.setFontName(QStringLiteral("Arial"));
    TextPlacer texts(canvas, grid);
    for (const TextItem &item : headAndInputItems(input))
        texts.text(item.text, item.points, item.x, item.y, item.align);

    drawResultSection(canvas, texts, grid, input.state);
}

} // namespace korvix
