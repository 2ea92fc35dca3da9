/*
 * Lays out and draws a sizing record on one page. recordContent supplies the texts, and layOut
 * places them from the top of the page: title, head rows, load case grid, verdict with reasons,
 * pictures, breakdown table and first suitable models. drawSizingRecord runs layOut without
 * drawing for each entry of kSizes in turn until the bottom fits the page. It then switches the
 * PageWriter to drawing and runs it once more with that entry. Measuring and drawing take the same
 * path through PageWriter, so the height measured is the height drawn.
 */
#include "sizingrecord.h"

#include "ratingpictures.h"
#include "recordcontent.h"
#include "textwrap.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace korvix {

namespace {

// Font sizes in points, tried in this order until the page holds everything:
// the breakdown table gives way first, being the longest part.
struct Sizes
{
    int body;
    int table;
};
// In every pair the table is no larger than the body; if none fits, the last pair, {2, 2}, is
// drawn anyway.
constexpr Sizes kSizes[] = {{9, 9}, {9, 8}, {9, 7}, {8, 7}, {8, 6}, {7, 6}, {7, 5}, {6, 5},
                            {6, 4}, {5, 4}, {4, 4}, {4, 3}, {3, 3}, {3, 2}, {2, 2}};

// Places the texts of the page, or only measures the room they take: the
// same layout runs once per try of the font sizes without drawing, then once
// more to draw.
class PageWriter
{
public:
    // Starts out measuring; setDrawing(true) must come before the pass that should reach the page.
    explicit PageWriter(ReportCanvas &canvas) : m_canvas(canvas) {}

    void setDrawing(bool drawing) { m_drawing = drawing; }
    bool drawing() const { return m_drawing; }
    ReportCanvas &canvas() { return m_canvas; }

    // Lines are a tenth of their height apart, so that no two ever touch.
    int lineHeight(int points)
    {
        useSize(points);
        // Clamped so that a canvas reporting zero still advances; e.g. a height of 12 gives 12 + 1
        // = 13, and 5 gives 5 + 1 = 6.
        const int height = std::max(1, m_canvas.lineHeight());
        return height + std::max(1, height / 10);
    }
    // The room between neighbouring texts.
    int space(int points) { return std::max(1, lineHeight(points) / 3); }

    // The font is set first because the canvas measures in whatever size it holds.
    int width(const QString &text, int points)
    {
        useSize(points);
        return m_canvas.textWidth(text);
    }
    // Zero for an empty list, so an absent column takes no width.
    int widest(const QStringList &texts, int points)
    {
        int most = 0;
        for (const QString &text : texts)
            most = std::max(most, width(text, points));
        return most;
    }
    QStringList wrap(const QString &text, int points, int room)
    {
        // A room of zero or less is raised to 1, so wrapping still returns lines, down to one
        // character each.
        return wrapText(text, std::max(1, room),
                        [this, points](const QString &t) { return width(t, points); });
    }

    // Draws the lines from y down, each right-aligned to x + room when asked;
    // returns the height they take.
    int lines(const QStringList &lines, int points, int x, int y, int rightAlignedIn = 0)
    {
        // The height is counted the same in both modes, and empty lines are skipped but still take
        // their row, so measuring matches drawing.
        const int height = lineHeight(points);
        if (m_drawing) {
            for (qsizetype i = 0; i < lines.size(); ++i) {
                if (lines[i].isEmpty())
                    continue;
                const int left =
                    rightAlignedIn > 0 ? x + rightAlignedIn - width(lines[i], points) : x;
                useSize(points);
                m_canvas.drawText({left, y + int(i) * height}, lines[i]);
            }
        }
        return int(lines.size()) * height;
    }

    // Draws only; it takes no height, so callers leave y as it is.
    void rule(QPoint from, QPoint to)
    {
        if (!m_drawing)
            return;
        m_canvas.moveTo(from);
        m_canvas.lineTo(to);
    }

private:
public:
    // Public so that pictures() can put the canvas at the right size before handing it to the
    // drawing routines, keeping m_points in step with the canvas.
    void useSize(int points)
    {
        if (points != m_points) {
            m_canvas.setFontSize(points);
            m_points = points;
        }
    }

private:
    ReportCanvas &m_canvas;
    bool m_drawing = false;
    // Zero matches no real size, so the first useSize always sets the canvas.
    int m_points = 0; // none set yet
};

// Rows of a label and a wrapped value beside it.
int labelledRows(PageWriter &w, const std::vector<RecordLine> &rows, int points, QRect area, int y)
{
    QStringList labels;
    for (const RecordLine &row : rows)
        labels.append(row.label + QLatin1Char(':'));
    // The label column is the widest label plus a space, capped at a third of the area; e.g. area
    // 600, widest 150 and space 4 give min(154, 200) = 154.
    const int labelWidth = std::min(w.widest(labels, points) + w.space(points), area.width() / 3);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const QStringList label =
            w.wrap(labels[qsizetype(i)], points, labelWidth - w.space(points));
        const QStringList value = w.wrap(rows[i].value, points, area.width() - labelWidth);
        const int labelHeight = w.lines(label, points, area.left(), y);
        // Each row takes the taller of its wrapped label and wrapped value.
        y += std::max(labelHeight, w.lines(value, points, area.left() + labelWidth, y));
    }
    return y;
}

// Label, value (right-aligned) and unit in cells of a grid, filled column by
// column, with as many columns as the widest cell allows.
int cellGrid(PageWriter &w, const std::vector<RecordLine> &cells, int points, QRect area, int y,
             int mostColumns)
{
    // With no cells nothing is placed and no height is added.
    if (cells.empty())
        return y;
    QStringList labels, values, units;
    for (const RecordLine &cell : cells) {
        labels.append(cell.label);
        values.append(cell.value);
        units.append(cell.unit);
    }
    const int space = w.space(points);
    const int gap = 3 * space;
    const int labelWidth = w.widest(labels, points) + space;
    const int unitWidth = w.widest(units, points);
    const int valueWidth = w.widest(values, points);
    const int cellWidth = labelWidth + valueWidth + space + unitWidth;
    // n columns need n cells plus n - 1 gaps, hence adding one gap to the width; e.g. width 600,
    // cell 140 and gap 12 give 612 / 152 = 4, then clamped to 1 to mostColumns.
    const int columns =
        std::clamp((area.width() + gap) / std::max(1, cellWidth + gap), 1, mostColumns);
    // Rows are rounded up: 10 cells in 4 columns give 3 rows.
    const int rows = (int(cells.size()) + columns - 1) / columns;
    const int columnWidth = (area.width() - (columns - 1) * gap) / columns;
    // A cell wider than its column wraps its value, never its label or unit.
    const int label = std::min(labelWidth, columnWidth / 2);
    const int unit = std::min(unitWidth, columnWidth / 4);
    const int valueRoom = std::max(1, columnWidth - label - unit - space);
    for (int row = 0; row < rows; ++row) {
        int height = 0;
        for (int column = 0; column < columns; ++column) {
            // Filled column by column: with 3 rows, column 1 row 0 is cell 3. Only the last column
            // can run short, so breaking at the first missing index loses nothing.
            const std::size_t i = std::size_t(column * rows + row);
            if (i >= cells.size())
                break;
            const int x = area.left() + column * (columnWidth + gap);
            const QStringList value = w.wrap(values[qsizetype(i)], points, valueRoom);
            // The row is as tall as its tallest label, value or unit over all columns; the value
            // is right-aligned within valueRoom.
            height = std::max(
                {height, w.lines(w.wrap(labels[qsizetype(i)], points, label - space), points, x, y),
                 w.lines(value, points, x + label, y, valueRoom),
                 w.lines(w.wrap(units[qsizetype(i)], points, unit), points,
                         x + label + valueRoom + space, y)});
        }
        y += height;
    }
    return y;
}

// The breakdown table in side-by-side blocks of about equal height.
class BreakdownTable
{
public:
    // m_rows is kept by reference, so the rows must outlive the table. The widths must be set
    // before the heights and the heights before split(), since each uses the one before.
    BreakdownTable(PageWriter &w, const std::vector<BreakdownRow> &rows, int points, QRect area,
                   int blocks)
        : m_w(w), m_rows(rows), m_points(points)
    {
        const int space = w.space(points);
        m_gap = 3 * space;
        m_blockWidth = (area.width() - (blocks - 1) * m_gap) / blocks;
        QStringList whats, units;
        for (const BreakdownRow &row : rows) {
            whats.append(QString::fromStdString(row.what));
            units.append(QString::fromStdString(row.unit));
        }
        // The unit gets at most a fifth of a block and the description at most 11/20 of the rest.
        // E.g. block 300, space 4, widest unit 40 and widest description 200 give unit 40, rest
        // 252, description 138 and value 114.
        m_unit = std::min(w.widest(units, points), m_blockWidth / 5);
        const int rest = m_blockWidth - m_unit - 2 * space;
        m_what = std::min(w.widest(whats, points), rest * 11 / 20);
        m_value = std::max(1, rest - m_what);
        for (const BreakdownRow &row : rows)
            m_heights.push_back(rowHeight(row));
        m_starts = split(blocks);
    }

    int draw(QPoint topLeft)
    {
        int tallest = 0;
        // m_starts can hold fewer blocks than asked for, so the loop follows it, not the block
        // count.
        for (std::size_t block = 0; block + 1 < m_starts.size(); ++block) {
            const int x = topLeft.x() + int(block) * (m_blockWidth + m_gap);
            int y = topLeft.y();
            for (std::size_t i = m_starts[block]; i < m_starts[block + 1]; ++i) {
                // A rule separates a heading row from what came before it, but not at the top of a
                // block.
                if (m_rows[i].heading && i != m_starts[block])
                    m_w.rule({x, y}, {x + m_blockWidth - 1, y});
                drawRow(m_rows[i], x, y);
                y += m_heights[i];
            }
            // Returns the height of the tallest block, which is how far the page moves down.
            tallest = std::max(tallest, y - topLeft.y());
        }
        return tallest;
    }

private:
    QStringList cell(const std::string &text, int room)
    {
        return m_w.wrap(QString::fromStdString(text), m_points, room);
    }
    int rowHeight(const BreakdownRow &row)
    {
        const int space = m_w.space(m_points);
        // A row is as many lines tall as its longest wrapped cell; drawRow wraps with the same
        // widths, so the measured height holds.
        return m_w.lineHeight(m_points) *
               int(std::max({cell(row.what, m_what).size(), cell(row.value, m_value - space).size(),
                             cell(row.unit, m_unit).size()}));
    }
    void drawRow(const BreakdownRow &row, int x, int y)
    {
        const int space = m_w.space(m_points);
        m_w.lines(cell(row.what, m_what), m_points, x, y);
        m_w.lines(cell(row.value, m_value - space), m_points, x + m_what + space, y);
        m_w.lines(cell(row.unit, m_unit), m_points, x + m_what + m_value + 2 * space, y);
    }

    // Where each block starts: the split that keeps the tallest block lowest,
    // found by the least height every block can keep to.
    std::vector<std::size_t> split(int blocks) const
    {
        // Greedy: a new block starts when the next row would pass the limit, but never on an empty
        // block, so a row taller than the limit still gets a place.
        const auto fill = [this](int limit) {
            std::vector<std::size_t> starts{0};
            int height = 0;
            for (std::size_t i = 0; i < m_heights.size(); ++i) {
                if (height > 0 && height + m_heights[i] > limit) {
                    starts.push_back(i);
                    height = 0;
                }
                height += m_heights[i];
            }
            starts.push_back(m_heights.size());
            return starts;
        };
        // The limit lies between the tallest row, since no block can be lower, and the sum of all
        // rows, which needs one block. Heights {10, 10, 10, 10} in 2 blocks search 10..40 and
        // settle on 20, giving starts {0, 2, 4}.
        int low = m_heights.empty() ? 0 : *std::max_element(m_heights.begin(), m_heights.end());
        int high = std::accumulate(m_heights.begin(), m_heights.end(), 0);
        while (low < high) {
            const int middle = low + (high - low) / 2;
            // A higher limit never needs more blocks, so the search keeps the least limit that
            // needs no more than blocks.
            if (int(fill(middle).size()) - 1 <= blocks)
                high = middle;
            else
                low = middle + 1;
        }
        return fill(low);
    }

    PageWriter &m_w;
    const std::vector<BreakdownRow> &m_rows;
    int m_points;
    int m_gap = 0;
    int m_blockWidth = 0;
    int m_what = 0, m_value = 0, m_unit = 0;
    std::vector<int> m_heights;
    std::vector<std::size_t> m_starts;
};

// The utilisation bars beside the cushioning curve, each under its caption,
// as tall as the bars need for their labels.
int pictures(PageWriter &w, const RecordContent &c, int points, QRect area, int y)
{
    // Without bars nothing is placed, not even the captions.
    if (c.bars.empty())
        return y;
    const int gap = 3 * w.space(points);
    // Bars get three fifths of the width left after the gap, and the curve the rest.
    const int barsWidth = (area.width() - gap) * 3 / 5;
    const QRect left(area.left(), y, barsWidth, 0);
    const QRect right(area.left() + barsWidth + gap, y, area.width() - barsWidth - gap, 0);
    const int barsCaption =
        w.lines(w.wrap(QStringLiteral("Utilisation of each limit"), points, left.width()), points,
                left.left(), y);
    const int curveCaption =
        w.lines(w.wrap(QStringLiteral("Cushioning curve: speed over mass"), points, right.width()),
                points, right.left(), y);
    // Both pictures start under the taller caption, so their tops line up.
    const int captions = std::max(barsCaption, curveCaption);
    // Half a line more than a line per bar: 4 bars at line height 13 give 78.
    const int height = int(c.bars.size()) * w.lineHeight(points) * 3 / 2;
    const int top = y + captions;
    if (w.drawing()) {
        w.useSize(points);
        drawUtilisation(w.canvas(), QRect(left.left(), top, left.width(), height), c.bars);
        if (c.curve) {
            w.useSize(points);
            drawCushioningCurve(w.canvas(), QRect(right.left(), top, right.width(), height),
                                *c.curve);
        }
    }
    // The note sits inside the picture height, so nothing is added for it.
    if (!c.curve)
        w.lines(
            w.wrap(QStringLiteral("No cushioning curve limits this model."), points, right.width()),
            points, right.left(), top);
    return top + height;
}

// The whole page from the top of the area; returns the y below its last line.
int layOut(PageWriter &w, const RecordContent &c, QRect area, Sizes sizes)
{
    const int body = sizes.body;
    const int headingSize = body + 3;
    const int x = area.left();
    // Half a body line, used above each heading and before the pictures.
    const int gap = w.lineHeight(body) / 2;
    int y = area.top();
    // The lambdas capture y by reference and move it down, so their calls and the direct
    // assignments to y share one running position.
    const auto heading = [&](const QString &text) {
        y += gap;
        y += w.lines(w.wrap(text, headingSize, area.width()), headingSize, x, y);
    };
    const auto paragraph = [&](const QString &text, const QString &bullet = {}) {
        // The bullet is drawn at x without adding height; the text is indented by the bullet's
        // width plus a blank, and only the text adds height.
        const int indent = bullet.isEmpty() ? 0 : w.width(bullet + QLatin1Char(' '), body);
        if (!bullet.isEmpty())
            w.lines({bullet}, body, x, y);
        y += w.lines(w.wrap(text, body, area.width() - indent), body, x + indent, y);
    };

    y += w.lines(w.wrap(c.title, body + 7, area.width()), body + 7, x, y);
    y += gap;
    y = labelledRows(w, c.head, body, area, y);

    heading(QStringLiteral("Load case"));
    y = cellGrid(w, c.inputs, body, area, y, 4);

    // With an error, the page ends after the load case; no verdict, pictures or table follow.
    if (!c.error.isEmpty()) {
        heading(QStringLiteral("Chosen model"));
        paragraph(c.error);
        return y;
    }
    heading(c.modelHeading);
    y = labelledRows(w, {{QStringLiteral("Verdict"), c.verdict}}, body, area, y);
    for (const QString &reason : c.reasons)
        paragraph(reason, QStringLiteral("\u2022"));
    for (const QString &decision : c.decisions)
        paragraph(decision);
    y = pictures(w, c, body, area, y + gap);

    heading(QStringLiteral("Breakdown"));
    // A page wider than tall takes three side-by-side blocks, otherwise two.
    const int blocks = area.width() > area.height() ? 3 : 2;
    // Only the table uses sizes.table; every other part uses the body size.
    BreakdownTable table(w, c.table, sizes.table, area, blocks);
    y += table.draw({x, y});

    heading(QStringLiteral("First suitable model of each family"));
    y = cellGrid(w, c.firstSuitable, body, area, y, 3);
    return y;
}

} // namespace

void drawSizingRecord(ReportCanvas &canvas, QSize page, const SizingRecord &record)
{
    const RecordContent content = recordContent(record);
    const QRect area(QPoint(0, 0), page);
    // Set once before any measuring, so every pass measures in the same font.
    canvas.setFontName(QStringLiteral("Arial"));
    PageWriter writer(canvas);
    // Starts at the smallest pair, so if no size fits, the page is still drawn at that one.
    Sizes chosen = kSizes[std::size(kSizes) - 1];
    for (const Sizes sizes : kSizes) {
        // The first pair whose bottom lies within the page is taken, which is the largest that
        // fits.
        if (layOut(writer, content, area, sizes) <= area.top() + area.height()) {
            chosen = sizes;
            break;
        }
    }
    writer.setDrawing(true);
    layOut(writer, content, area, chosen);
}

} // namespace korvix
