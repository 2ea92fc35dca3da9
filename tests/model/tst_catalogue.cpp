/*
 * Checks the built-in model catalogue and the initialisation of the selection state against fixed
 * expectations. Families and slots are indexed from 1 up to kFamilyCount and kSlotCount. Each
 * family fills one contiguous range of slots, and the slots outside it stay empty. The tests
 * compare stored numbers, pairings between variants, and what the designation text says against
 * the lookups occupiedSlots, boreOf, hasNoCushioning and cushioningCurveOf.
 */
#include "calculation.h"
#include "catalogue.h"

#include <QTest>

#include <set>

using namespace korvix;

class TestCatalogue : public QObject
{
    Q_OBJECT

private slots:
    void initialisationSetsDefaults();
    void initialisationLeavesLoadCaseAlone();
    void slotsAreOccupiedExactlyAsListed_data();
    void slotsAreOccupiedExactlyAsListed();
    void recordsHoldTheirData();
    void variantsDifferOnlyWhereTheyShould();
    void boreAndCushioningAsTheDesignationSays();
};

void TestCatalogue::initialisationSetsDefaults()
{
    SelectionState state;
    state.MassGuidedExternally = true;
    state.MassCushionedExternally = true;
    state.MountingPosition = MountingPosition::Vertical;
    state.CarriagePosition = CarriagePosition::Side;
    // The flags, positions and pressure are set away from their defaults first, so each comparison
    // below shows that Initialisierung resets it.
    Initialisierung(state);

    QCOMPARE(state.Pressure.value(), 6.0);
    QCOMPARE(state.MountingPosition, MountingPosition::Horizontal);
    QCOMPARE(state.CarriagePosition, CarriagePosition::Top);
    QVERIFY(!state.MassGuidedExternally);
    QVERIFY(!state.MassCushionedExternally);
    // Every family and slot, counted from 1, must start with a maximum speed of 2.0 and zero load
    // factor and deflection.
    for (int family = 1; family <= kFamilyCount; ++family) {
        for (int slot = 1; slot <= kSlotCount; ++slot) {
            QCOMPARE(state.MaxSpeed[family][slot].value(), 2.0);
            QCOMPARE(state.LoadFactor[family][slot].value(), 0.0);
            QCOMPARE(state.Deflection[family][slot].value(), 0.0);
        }
    }
}

void TestCatalogue::initialisationLeavesLoadCaseAlone()
{
    SelectionState state;
    state.Mass = 12.5;
    state.Stroke = 800;
    state.Speed = 0.3;
    state.Deflection[2][3] = 1.5;
    // Mass, stroke, speed and a deflection entry all survive the call, so Initialisierung resets
    // only the defaults and leaves the load case as entered.
    Initialisierung(state);
    QCOMPARE(state.Mass.value(), 12.5);
    QCOMPARE(state.Stroke.value(), 800.0);
    QCOMPARE(state.Speed.value(), 0.3);
    QCOMPARE(state.Deflection[2][3].value(), 1.5);
}

void TestCatalogue::slotsAreOccupiedExactlyAsListed_data()
{
    QTest::addColumn<int>("family");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    // Each row gives the first and last occupied slot of a family; for example, the light family
    // uses slots 3 to 8 and leaves 1 and 2 empty.
    QTest::newRow("light") << 1 << 3 << 8;
    QTest::newRow("internally guided") << 2 << 1 << 8;
    QTest::newRow("externally guided") << 3 << 1 << 8;
    QTest::newRow("roller guided") << 4 << 3 << 7;
    QTest::newRow("heavy duty") << 5 << 1 << 5;
    QTest::newRow("heavy duty precision") << 6 << 1 << 4;
}

void TestCatalogue::slotsAreOccupiedExactlyAsListed()
{
    QFETCH(int, family);
    QFETCH(int, first);
    QFETCH(int, last);
    QCOMPARE(occupiedSlots(family).first, first);
    QCOMPARE(occupiedSlots(family).last, last);
    for (int slot = 1; slot <= kSlotCount; ++slot) {
        const ModelRecord &record = builtInCatalogue()[family][slot];
        const bool occupied = slot >= first && slot <= last;
        // A slot counts as empty exactly when it lies outside the listed range; the message names
        // the slot that breaks this.
        QVERIFY2(record.isEmpty() != occupied, qPrintable(QString("slot %1").arg(slot)));
        if (occupied) {
            // Designations are at most 11 characters long, and both inertia values must be
            // positive.
            QVERIFY(!record.Designation.empty() && record.Designation.size() <= 11);
            QVERIFY(record.InertiaNormal > 0 && record.InertiaLateral > 0);
            // Every model that cushions itself has both moment ratings the speed search divides by.
            if (record.CushionLength != 0)
                QVERIFY(record.RatedMy != 0 && record.RatedMz != 0);
        } else {
            // An empty slot carries no thrust and no mass per metre.
            QCOMPARE(record.ThrustAt6Bar, 0.0);
            QCOMPARE(record.MassPerMetre, 0.0);
        }
    }
}

void TestCatalogue::recordsHoldTheirData()
{
    const ModelCatalogue &c = builtInCatalogue();
    const ModelRecord &heavy = c[5][3];
    QCOMPARE(QString::fromStdString(heavy.Designation), QString("TQ-D-25/SX"));
    QCOMPARE(heavy.InertiaLateral, 1461.512);
    QCOMPARE(c[1][3].CushionLength, 0.0);
    QCOMPARE(c[1][8].CushionLength, 35.0);
    QCOMPARE(c[2][8].CushionForceFactor, 1.3);
    QCOMPARE(c[6][4].RatedMz, 2400000.0);

    std::set<std::string> designations;
    for (const CatalogueEntry &entry : catalogueEntries())
        designations.insert(entry.record.Designation);
    // The six ranges hold 6+8+8+5+5+4 = 36 slots, so 36 distinct designations means no two entries
    // share one.
    QCOMPARE(designations.size(), std::size_t(36));
    for (int slot = 3; slot <= 8; ++slot)
        QCOMPARE(c[1][slot].Designation.size(), std::size_t(11));
}

void TestCatalogue::variantsDifferOnlyWhereTheyShould()
{
    const ModelCatalogue &c = builtInCatalogue();
    // The light family pairs an uncushioned and a cushioned variant per bore.
    for (int slot = 3; slot <= 5; ++slot) {
        // In the light family, slots 3 to 5 pair with slots 6 to 8; for example, slot 3 pairs with
        // slot 6.
        ModelRecord plain = c[1][slot];
        ModelRecord cushioned = c[1][slot + 3];
        QCOMPARE(plain.RatedMy, cushioned.RatedMy);
        QCOMPARE(plain.MassPerMetre, cushioned.MassPerMetre);
        QVERIFY(cushioned.CushionLength > 0);
    }
    // The guided families share profile, thrust and cushioning for one bore.
    for (int slot = 3; slot <= 7; ++slot) {
        // The externally guided family (3) and the roller guided family (4) are compared slot by
        // slot against the internally guided family (2), for slots 3 to 7.
        for (int family : {3, 4}) {
            QCOMPARE(c[family][slot].InertiaNormal, c[2][slot].InertiaNormal);
            QCOMPARE(c[family][slot].ThrustAt6Bar, c[2][slot].ThrustAt6Bar);
            QCOMPARE(c[family][slot].CushionLength, c[2][slot].CushionLength);
            QCOMPARE(c[family][slot].CushionForceFactor, c[2][slot].CushionForceFactor);
        }
    }
}

// The designation carries the bore as its first number and, in the light
// family, N00 for a model without cushioning of its own and D00 for one with it.
void TestCatalogue::boreAndCushioningAsTheDesignationSays()
{
    int withoutCushioning = 0;
    for (int family = 1; family <= kFamilyCount; ++family) {
        for (int slot = 1; slot <= kSlotCount; ++slot) {
            const CatalogueSlot at{family, slot};
            const ModelRecord &record = entryAt(builtInCatalogue(), at);
            const QString where = QStringLiteral("%1/%2").arg(family).arg(slot);
            const QString designation = QString::fromStdString(record.Designation);
            // The bore is the third dash-separated field, cut at any slash; for example,
            // "TQ-D-25/SX" gives "25" and then 25.0.
            const double bore = designation.section('-', 2, 2).section('/', 0, 0).toDouble();
            QVERIFY2(boreOf(at) == bore, qPrintable(where));
            // The catalogue must agree with this suffix test for every slot.
            const bool uncushioned = designation.endsWith("-N00");
            QVERIFY2(hasNoCushioning(record) == uncushioned, qPrintable(where));
            withoutCushioning += uncushioned;
            // Each model outside the light family is limited by its bore's curve.
            const int curve = cushioningCurveOf(at);
            if (record.isEmpty() || family == 1)
                QVERIFY2(curve == -1, qPrintable(where));
            else
                QVERIFY2(curve >= 0 && cushioningCurveSpeed(curve, 1).bore == bore,
                         qPrintable(where));
        }
    }
    // Exactly three models in the whole catalogue carry the -N00 suffix.
    QCOMPARE(withoutCushioning, 3);
}

// The test needs no application object, so this main creates none.
QTEST_APPLESS_MAIN(TestCatalogue)
#include "tst_catalogue.moc"
