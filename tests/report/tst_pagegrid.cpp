/*
 * Checks roundToPixel against a table of values. Exact halves go to the even neighbour, and a
 * value a hair under a half goes down. Values outside int clamp to its lowest or highest,
 * infinities clamp the same way, and NaN gives 0.
 */
#include "pagegrid.h"

#include <QTest>

#include <limits>

using korvix::roundToPixel;

// Pixel rounding: halves to the even neighbour, and a defined answer for
// values no page reaches.
class TestPageGrid : public QObject
{
    Q_OBJECT

private slots:
    void roundsToPixel_data();
    void roundsToPixel();
};

void TestPageGrid::roundsToPixel_data()
{
    constexpr int lowest = std::numeric_limits<int>::min();
    constexpr int highest = std::numeric_limits<int>::max();
    constexpr double infinity = std::numeric_limits<double>::infinity();
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("pixel");
    QTest::newRow("half to even, down") << 2.5 << 2;
    QTest::newRow("half to even, up") << 3.5 << 4;
    QTest::newRow("negative half to even") << -2.5 << -2;
    QTest::newRow("just below a half") << 2.4999999999999996 << 2;
    // 2147483646.7 rounds to 2147483647, which is int's highest value, so this nearest whole value
    // still fits without clamping.
    QTest::newRow("last whole pixel") << 2147483646.7 << highest;
    QTest::newRow("beyond int") << 1e12 << highest;
    QTest::newRow("below int") << -1e12 << lowest;
    QTest::newRow("infinity") << infinity << highest;
    QTest::newRow("minus infinity") << -infinity << lowest;
    QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << 0;
}

void TestPageGrid::roundsToPixel()
{
    QFETCH(double, value);
    QFETCH(int, pixel);
    QCOMPARE(roundToPixel(value), pixel);
}

QTEST_APPLESS_MAIN(TestPageGrid)
#include "tst_pagegrid.moc"
