/*
 * Checks how fillResultGrids writes a SelectionState into six ResultGrid widgets, one per family,
 * and how those grids are laid out, take keys and read to a screen reader. init sets up a fresh
 * state through Initialisierung and a parent widget holding one grid per family, with each grid's
 * row count taken from gridLayout, then fills the grids once. A test then changes single entries
 * of the state, calls fill again and reads cells back by column and row; row 0 of every grid is
 * the header row. Families count from 1 while m_grids counts from 0, and grid() converts between
 * them.
 */
#include "catalogue.h"
#include "resultgrid.h"
#include "resulttexts.h"
#include "selectionstate.h"
#include "windowfonts.h"

#include <QAccessible>
#include <QHeaderView>
#include <QScrollBar>
#include <QtTest>

#include <memory>

using namespace korvix;

namespace {

// What a screen reader says for a cell: its row header, column header and text.
QString reading(QAccessibleInterface *cell)
{
    // Row header names come first, then column header names, then the cell's own text, all joined
    // by ", ". For example, the cell in v max of the TQ-A-25 row reads "TQ-A-25, v max (m/s),
    // 2.0".
    QStringList parts;
    QAccessibleTableCellInterface *c = cell->tableCellInterface();
    for (QAccessibleInterface *header : c->rowHeaderCells() + c->columnHeaderCells())
        parts << header->text(QAccessible::Name);
    parts << cell->text(QAccessible::Name);
    return parts.join(QStringLiteral(", "));
}

} // namespace

// The fill from result tables into the six grids, on states set up by hand.
class TestResultGrids : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void gridShape_data();
    void gridShape();
    void initialRows();
    void rowsOfEachFamily_data();
    void rowsOfEachFamily();
    void suitabilityBoundaries_data();
    void suitabilityBoundaries();
    void dashesAndBack();
    void deflectionSuffix();
    void wideTextIsNotCut();
    void cellsSelectableNotEditable();
    void screenReaderReadsColumnAndModel();
    void cursorCellIsTheFocusedChild();

private:
    // Family f is stored at index f − 1.
    ResultGrid *grid(int family) const { return m_grids[size_t(family - 1)]; }
    // Every call rewrites all six grids from the current m_state.
    void fill() { fillResultGrids(m_state, m_grids); }

    SelectionState m_state;
    std::unique_ptr<QWidget> m_parent;
    // The braces start the array with null pointers until init fills it.
    ResultGrids m_grids{};
};

void TestResultGrids::init()
{
    m_state = SelectionState{};
    Initialisierung(m_state);
    m_parent = std::make_unique<QWidget>();
    // Heights for families 1 to 6 in order; every grid is 330 pixels wide, the width gridShape
    // adds up.
    const int heights[] = {140, 140, 140, 97, 97, 81};
    for (int family = 1; family <= kFamilyCount; ++family) {
        auto *g = new ResultGrid(gridLayout(family).rowCount, m_parent.get());
        g->setGeometry(16, 0, 330, heights[family - 1]);
        g->setFont(gridFont());
        m_grids[size_t(family - 1)] = g;
    }
    // The first fill gives the read-only tests, such as initialRows and gridShape, the start
    // values to check.
    fill();
}

void TestResultGrids::cleanup()
{
    m_parent.reset();
}

void TestResultGrids::gridShape_data()
{
    QTest::addColumn<int>("family");
    for (int family = 1; family <= kFamilyCount; ++family)
        QTest::newRow(familyCaption(family).data()) << family;
}

void TestResultGrids::gridShape()
{
    QFETCH(int, family);
    ResultGrid *g = grid(family);
    // Scroll bar visibility is only meaningful once the parent is shown.
    m_parent->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_parent.get()));
    // Four cells and four one-pixel lines fill the grid's 330 pixels exactly,
    // and every row (header included) shows without scrolling.
    int width = 0;
    for (int column = 0; column < 4; ++column) {
        QCOMPARE(g->cellWidth(column), gridLayout(family).columnWidths[size_t(column)]);
        // cellWidth is compared with the layout's width, while columnWidth is added up; the sum
        // must equal the grid's 330 pixels.
        width += g->columnWidth(column);
    }
    QCOMPARE(width, g->width());
    QCOMPARE(g->rowCount(), gridLayout(family).rowCount);
    for (int row = 0; row < g->rowCount(); ++row)
        QCOMPARE(g->rowHeight(row), ResultGrid::kRowHeight + ResultGrid::kLineWidth);
    QVERIFY(g->rowCount() * g->rowHeight(0) <= g->height());
    QVERIFY(!g->horizontalScrollBar()->isVisible());
    QVERIFY(!g->verticalScrollBar()->isVisible());
    // A maximum of 0 means there is nothing to scroll, whether or not a bar is drawn.
    QCOMPARE(g->verticalScrollBar()->maximum(), 0);
    for (int column = 0; column < 4; ++column) {
        // cell takes the column first and the row second.
        QCOMPARE(g->cell(column, 0),
                 QString::fromUtf8(gridLayout(family).headers[size_t(column)].data()));
    }
}

void TestResultGrids::initialRows()
{
    // Before any calculation every model is suitable with the start values.
    for (int family = 1; family <= kFamilyCount; ++family) {
        const SlotRange occupied = occupiedSlots(family);
        for (int slot = occupied.first; slot <= occupied.last; ++slot) {
            // A slot number maps to a grid row by subtracting the family's rowOffset.
            const int row = slot - gridLayout(family).rowOffset;
            const QString where = QString("family %1 slot %2").arg(family).arg(slot);
            QVERIFY2(!grid(family)->cell(0, row).isEmpty(), qPrintable(where));
            // Each column keeps its start text with the padding shown.
            QVERIFY2(grid(family)->cell(1, row) == " 2.0", qPrintable(where));
            QVERIFY2(grid(family)->cell(2, row) == " 0.0", qPrintable(where));
            QVERIFY2(grid(family)->cell(3, row) == "  0", qPrintable(where));
        }
    }
}

void TestResultGrids::rowsOfEachFamily_data()
{
    QTest::addColumn<int>("family");
    QTest::addColumn<QList<int>>("blankRows");
    QTest::newRow("lite: two blank rows on top") << 1 << QList<int>{1, 2};
    QTest::newRow("internally guided: all rows") << 2 << QList<int>{};
    QTest::newRow("roller guided: slots 3 to 7 from row 1") << 4 << QList<int>{};
    QTest::newRow("heavy duty precision") << 6 << QList<int>{};
}

void TestResultGrids::rowsOfEachFamily()
{
    QFETCH(int, family);
    QFETCH(QList<int>, blankRows);
    // Fill twice with a loaded state: the blank rows must stay blank.
    for (int slot = 1; slot <= kSlotCount; ++slot)
        m_state.Deflection[family][slot] = 1.5;
    // This second fill must leave the blank rows of family 1 blank.
    fill();
    for (int row = 1; row < grid(family)->rowCount(); ++row) {
        const int slot = row + gridLayout(family).rowOffset;
        for (int column = 0; column < 4; ++column) {
            const QString text = grid(family)->cell(column, row);
            if (blankRows.contains(row)) {
                QVERIFY2(text.isEmpty(), qPrintable(QString("row %1").arg(row)));
            } else {
                const QString expected =
                    column == 0
                        ? QString::fromStdString(builtInCatalogue()[family][slot].Designation)
                        : QStringList{"", " 2.0", " 1.5", "  0"}[column];
                QCOMPARE(text, expected);
                QVERIFY(!text.isEmpty());
            }
        }
    }
}

void TestResultGrids::suitabilityBoundaries_data()
{
    QTest::addColumn<double>("loadFactor");
    QTest::addColumn<double>("maxSpeed");
    QTest::addColumn<double>("speed");
    QTest::addColumn<QString>("loadText");

    // Family 3, slot 5 appears in row 5. A load factor of exactly 1.0 is still suitable and shows
    // as "100", while one just above it shows a dash. A load factor of 0.5 shows as " 50" when the
    // max speed only equals the speed.
    QTest::newRow("exactly 100 %") << 1.0 << 2.0 << 0.0 << "100";
    QTest::newRow("just above 100 %") << 1.0000001 << 2.0 << 0.0 << "-";
    QTest::newRow("ruled out") << 1.1 << 2.0 << 0.0 << "-";
    QTest::newRow("max speed equal to speed") << 0.5 << 1.2 << 1.2 << " 50";
    QTest::newRow("max speed just below speed") << 0.5 << 1.1999 << 1.2 << "-";
}

void TestResultGrids::suitabilityBoundaries()
{
    QFETCH(double, loadFactor);
    QFETCH(double, maxSpeed);
    QFETCH(double, speed);
    QFETCH(QString, loadText);
    m_state.LoadFactor[3][5] = loadFactor;
    m_state.MaxSpeed[3][5] = maxSpeed;
    m_state.Speed = speed;
    fill();
    QCOMPARE(grid(3)->cell(3, 5), loadText);
    if (loadText == "-") {
        // When the load shows a dash, the max speed and deflection columns show dashes too.
        QCOMPARE(grid(3)->cell(1, 5), QString("-"));
        QCOMPARE(grid(3)->cell(2, 5), QString("-"));
    }
    // The designation stays in every case.
    QCOMPARE(grid(3)->cell(0, 5), QString::fromStdString(builtInCatalogue()[3][5].Designation));
}

void TestResultGrids::dashesAndBack()
{
    m_state.LoadFactor[5][2] = 1.1;
    // A load factor of 1.1 first puts a dash in the max speed column.
    fill();
    QCOMPARE(grid(5)->cell(1, 2), QString("-"));
    m_state.LoadFactor[5][2] = 0.25;
    m_state.MaxSpeed[5][2] = 0.8;
    m_state.Deflection[5][2] = 2.25;
    // Refilling with suitable values replaces the dashes: 0.8 shows as " 0.8", 2.25 as " 2.3" and
    // a load factor of 0.25 as " 25".
    fill();
    QCOMPARE(grid(5)->cell(1, 2), QString(" 0.8"));
    QCOMPARE(grid(5)->cell(2, 2), QString(" 2.3"));
    QCOMPARE(grid(5)->cell(3, 2), QString(" 25"));
}

void TestResultGrids::deflectionSuffix()
{
    m_state.Deflection[2][4] = 12.3;
    m_state.SupportedDeflection[2][4] = 1.5;
    m_state.CentreSupportCount[2][4] = 2;
    m_state.Deflection[2][5] = 4.0;
    m_state.SupportedDeflection[2][5] = 0.0;
    m_state.CentreSupportCount[2][5] = 3;
    fill();
    // The deflection comes first, then the centre support count and the supported deflection,
    // followed by a star.
    QCOMPARE(grid(2)->cell(2, 4), QString("12.3     2/ 1.5*"));
    // With a supported deflection of 0.0, no suffix appears, even though the count is 3.
    QCOMPARE(grid(2)->cell(2, 5), QString(" 4.0"));
}

void TestResultGrids::wideTextIsNotCut()
{
    m_state.Deflection[4][6] = 123.4;
    m_state.Deflection[4][7] = 1234567.8;
    m_state.SupportedDeflection[4][7] = 2.9;
    m_state.CentreSupportCount[4][7] = 4321;
    fill();
    // Slot 6 of family 4 appears in row 4 and slot 7 in row 5. The five-character 123.4 takes no
    // leading space.
    QCOMPARE(grid(4)->cell(2, 4), QString("123.4"));
    const QString text = grid(4)->cell(2, 5);
    QCOMPARE(text, QString("1234567.8  4321/ 2.9*"));
    // Wider than its column: shown clipped at the cell's edge, never elided.
    QCOMPARE(grid(4)->textElideMode(), Qt::ElideNone);
    QVERIFY(grid(4)->fontMetrics().horizontalAdvance(text) > grid(4)->cellWidth(2));
    // The 21-character text is wider than the 99-pixel cell, yet it is neither cut short nor
    // elided.
    QCOMPARE(grid(4)->cellWidth(2), 99);
}

void TestResultGrids::cellsSelectableNotEditable()
{
    ResultGrid *g = grid(2);
    m_parent->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_parent.get()));
    g->setFocus();
    // Taking the focus makes row 1, the first row below the header, current.
    QCOMPARE(g->currentRow(), 1);
    QTest::keyClick(g, Qt::Key_Up);
    // Up from row 1 cannot reach the header row.
    QCOMPARE(g->currentRow(), 1);
    QTest::keyClick(g, Qt::Key_Down);
    QCOMPARE(g->currentRow(), 2);
    QVERIFY(g->item(2, 0)->isSelected());
    const QString before = g->cell(0, 2);
    QTest::keyClick(g, Qt::Key_F2);
    QTest::keyClicks(g, "xyz");
    QTest::keyClick(g, Qt::Key_Return);
    // F2, typing and Return leave the designation unchanged, so the cell opened no editor.
    QCOMPARE(g->cell(0, 2), before);
    // The header row can be neither selected nor made current by a click.
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualItemRect(g->item(0, 1)).center());
    QCOMPARE(g->currentRow(), 2);
    QVERIFY(!g->item(0, 1)->isSelected());
}

void TestResultGrids::screenReaderReadsColumnAndModel()
{
    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(grid(2));
    QVERIFY(table && table->tableInterface());
    QCOMPARE(table->role(), QAccessible::Table);
    // Table row 2 is grid row 3, because the header row is not counted as a table row.
    QCOMPARE(reading(table->tableInterface()->cellAt(2, 1)), QString("TQ-A-25, v max (m/s), 2.0"));

    // Every cell of every grid: the header row heads the columns and is no
    // row of the table; a designation heads its row; blank rows have no header.
    for (int family = 1; family <= kFamilyCount; ++family) {
        ResultGrid *g = grid(family);
        QAccessibleTableInterface *t = QAccessible::queryAccessibleInterface(g)->tableInterface();
        // One fewer row than the grid: the header row becomes the column headers.
        QCOMPARE(t->rowCount(), g->rowCount() - 1);
        QCOMPARE(t->columnCount(), 4);
        for (int row = 1; row < g->rowCount(); ++row) {
            const QString designation = g->cell(0, row);
            // The row description is the designation, and it is empty for blank rows.
            QCOMPARE(t->rowDescription(row - 1), designation);
            for (int column = 0; column < 4; ++column) {
                QAccessibleInterface *cell = t->cellAt(row - 1, column);
                QStringList expected;
                // Column 0 holds the designation itself, so its cells have no row header; cells of
                // blank rows have none either.
                if (column > 0 && !designation.isEmpty())
                    expected << designation;
                // The reading uses the trimmed text, so " 2.0" reads as "2.0".
                expected << g->cell(column, 0) << g->cell(column, row).trimmed();
                QVERIFY2(reading(cell) == expected.join(", "),
                         qPrintable(QString("grid %1 row %2 column %3 reads \"%4\"")
                                        .arg(family)
                                        .arg(row)
                                        .arg(column)
                                        .arg(reading(cell))));
                QCOMPARE(cell->tableCellInterface()->rowIndex(), row - 1);
            }
        }
    }
    // The look stays: the header row is still drawn in the grid, no header view shows.
    QVERIFY(grid(4)->horizontalHeader()->isHidden());
    QCOMPARE(grid(4)->cell(3, 0), QString("load capacity(%)"));
}

void TestResultGrids::cursorCellIsTheFocusedChild()
{
    // A screen reader follows the cursor through the focused child, and
    // through the view's focus events, which number the cells row by row from
    // the header row on.
    ResultGrid *g = grid(2);
    m_parent->show();
    // The focused state of a cell needs the window to be active, not just shown.
    m_parent->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_parent.get()));
    g->setFocus();
    // Grid row 3, column 1 is the same cell as table cell (2, 1) in the test above, so it reads
    // the same.
    g->setCurrentCell(3, 1);
    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(g);
    QAccessibleInterface *focused = table->focusChild();
    QVERIFY(focused && focused->tableCellInterface());
    QCOMPARE(reading(focused), QString("TQ-A-25, v max (m/s), 2.0"));
    QVERIFY(focused->state().focused);
    // Children are numbered four per row from the header row: row 3, column 1 gives 3 × 4 + 1 =
    // 13.
    QCOMPARE(table->child(3 * 4 + 1), focused);
    QCOMPARE(table->indexOfChild(focused), 3 * 4 + 1);
    // Children 0 to 3 are the header row, so child 1 is the v max column header.
    QCOMPARE(table->child(1)->role(), QAccessible::ColumnHeader);
}

QTEST_MAIN(TestResultGrids)
#include "tst_resultgrids.moc"
