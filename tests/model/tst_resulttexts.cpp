/*
 * Checks the texts that the result grid and the printout give for a catalogue slot, as built by
 * gridRowTexts and printedRowTexts from a SelectionState. Each test starts with Initialisierung on
 * a fresh state. Some tests then set the per-family, per-slot arrays for the first occupied slot
 * and compare the designation followed by the row's other columns. The tables show where grid and
 * print agree and where the printout dashes a row that the grid still shows. The last test checks
 * that each family's grid layout adds up and leaves a row for every occupied slot.
 */
#include "catalogue.h"
#include "resulttexts.h"

#include <QStringList>
#include <QTest>

using namespace korvix;

namespace {

// Turns the row texts into a QStringList so QCOMPARE can show both lists when they differ.
QStringList toList(const RowTexts &texts)
{
    QStringList list;
    for (const std::string &text : texts)
        list << QString::fromStdString(text);
    return list;
}

} // namespace

class TestResultTexts : public QObject
{
    Q_OBJECT

private slots:
    void rowsBeforeAnyInput();
    void screenAndPrintDiffer_data();
    void screenAndPrintDiffer();
    void gridColumnsFillTheGrid();
};

void TestResultTexts::rowsBeforeAnyInput()
{
    SelectionState state;
    Initialisierung(state);
    // Before any input, grid and print rows match for every slot. The designation is filled in for
    // each slot.
    const QStringList expected = {"", " 2.0", " 0.0", "  0"};
    // Families run from 1 to kFamilyCount, and slots from first to last of the occupied range,
    // both ends included.
    for (int family = 1; family <= kFamilyCount; ++family) {
        const SlotRange range = occupiedSlots(family);
        for (int slot = range.first; slot <= range.last; ++slot) {
            QStringList wanted = expected;
            wanted[0] = QString::fromStdString(builtInCatalogue()[family][slot].Designation);
            QCOMPARE(toList(gridRowTexts(state, family, slot)), wanted);
            QCOMPARE(toList(printedRowTexts(state, family, slot)), wanted);
        }
    }
}

void TestResultTexts::screenAndPrintDiffer_data()
{
    QTest::addColumn<int>("family");
    QTest::addColumn<double>("loadFactor");
    QTest::addColumn<double>("maxSpeed");
    QTest::addColumn<double>("speed");
    QTest::addColumn<double>("deflection");
    QTest::addColumn<double>("supported");
    QTest::addColumn<QStringList>("grid");
    QTest::addColumn<QStringList>("printed");

    // A dashed row is one dash per column on screen and four per column in print.
    const QStringList gridDashes = {"-", "-", "-"};
    const QStringList printDashes = {"----", "----", "----"};
    // A load factor of exactly 1.0 keeps the grid row, showing 100, while the printout dashes it.
    // A factor just above 1.0 dashes both.
    QTest::newRow("load factor exactly 1.0") << 2 << 1.0 << 2.0 << 0.0 << 0.0 << 0.0
                                             << QStringList{" 2.0", " 0.0", "100"} << printDashes;
    QTest::newRow("load factor just above 1.0")
        << 3 << 1.0001 << 2.0 << 0.0 << 0.0 << 0.0 << gridDashes << printDashes;
    QTest::newRow("ruled out") << 1 << 1.1 << 2.0 << 0.0 << 0.0 << 0.0 << gridDashes << printDashes;
    QTest::newRow("half the rating")
        << 5 << 0.5 << 2.0 << 0.0 << 0.0 << 0.0 << QStringList{" 2.0", " 0.0", " 50"}
        << QStringList{" 2.0", " 0.0", " 50"};
    // 300 mm/s entered is stored as 300 / 1000, the same double as the trial speed 3 / 10.
    QTest::newRow("speed equal, guided family")
        << 4 << 0.2 << 3 / 10.0 << 300 / 1000.0 << 0.0 << 0.0 << QStringList{" 0.3", " 0.0", " 20"}
        << QStringList{" 0.3", " 0.0", " 20"};
    QTest::newRow("speed equal, light family") << 1 << 0.2 << 3 / 10.0 << 300 / 1000.0 << 0.0 << 0.0
                                               << QStringList{" 0.3", " 0.0", " 20"} << printDashes;
    QTest::newRow("speed equal, precision family")
        << 6 << 0.2 << 0.3 << 0.3 << 0.0 << 0.0 << QStringList{" 0.3", " 0.0", " 20"}
        << printDashes;
    // 0.30000000000000004 is the next double above 0.3, so the speed exceeds this slot's maximum
    // and both rows are dashed.
    QTest::newRow("speed just below")
        << 2 << 0.2 << 0.3 << 0.30000000000000004 << 0.0 << 0.0 << gridDashes << printDashes;
    // With supports, both texts carry the count and the supported deflection, but the grid pads
    // with one blank more than the print.
    QTest::newRow("centre supports")
        << 2 << 0.2 << 2.0 << 0.0 << 12.3 << 1.5 << QStringList{" 2.0", "12.3     2/ 1.5*", " 20"}
        << QStringList{" 2.0", "12.3    2/ 1.5*", " 20"};
    QTest::newRow("no supports needed")
        << 2 << 0.2 << 2.0 << 0.0 << 2.9 << 0.0 << QStringList{" 2.0", " 2.9", " 20"}
        << QStringList{" 2.0", " 2.9", " 20"};
    QTest::newRow("wider than its column")
        << 3 << 0.0 << 2.0 << 0.0 << 123.4 << 0.0 << QStringList{" 2.0", "123.4", "  0"}
        << QStringList{" 2.0", "123.4", "  0"};
}

void TestResultTexts::screenAndPrintDiffer()
{
    QFETCH(int, family);
    QFETCH(double, loadFactor);
    QFETCH(double, maxSpeed);
    QFETCH(double, speed);
    QFETCH(double, deflection);
    QFETCH(double, supported);
    QFETCH(QStringList, grid);
    QFETCH(QStringList, printed);

    SelectionState state;
    Initialisierung(state);
    // Only the first occupied slot of the family is set; the others keep their initial values.
    const int slot = occupiedSlots(family).first;
    state.LoadFactor[family][slot] = loadFactor;
    state.MaxSpeed[family][slot] = maxSpeed;
    state.Speed = speed;
    state.Deflection[family][slot] = deflection;
    state.SupportedDeflection[family][slot] = supported;
    // The count is set in every row, but it shows only where a supported deflection is nonzero.
    state.CentreSupportCount[family][slot] = 2;

    const QString designation =
        QString::fromStdString(builtInCatalogue()[family][slot].Designation);
    QCOMPARE(toList(gridRowTexts(state, family, slot)), QStringList{designation} + grid);
    QCOMPARE(toList(printedRowTexts(state, family, slot)), QStringList{designation} + printed);
}

void TestResultTexts::gridColumnsFillTheGrid()
{
    for (int family = 1; family <= kFamilyCount; ++family) {
        const GridLayout &layout = gridLayout(family);
        int width = 0;
        for (const int column : layout.columnWidths)
            width += column;
        // For every family the column widths add up to 326.
        QCOMPARE(width, 326);
        // Every occupied slot has a row of its own below the header.
        const SlotRange range = occupiedSlots(family);
        // Row 0 below the offset is the header, so the first occupied slot must land at row 1 or
        // later, and the last occupied slot must land on the grid's last row.
        QVERIFY(range.first - layout.rowOffset >= 1);
        QCOMPARE(range.last - layout.rowOffset, layout.rowCount - 1);
    }
}

QTEST_APPLESS_MAIN(TestResultTexts)
#include "tst_resulttexts.moc"
