// The steps of the inputs that have a stepper: each step is the value its
// decimal text stands for, and only the steps are held.
#include "loadcaseinputs.h"
#include "numbertext.h"

#include <QTest>

#include <cmath>
#include <string>

using namespace korvix;

namespace {

// The decimals of the step as it is written: 100 has none, 0.1 one.
int decimalsOf(double step)
{
    const std::string text = shortestText(step);
    const std::size_t point = text.find('.');
    return point == std::string::npos ? 0 : int(text.size() - point - 1);
}

} // namespace

class TestInputSteps : public QObject
{
    Q_OBJECT

private slots:
    void stepsAreTheirDecimalTexts_data();
    void stepsAreTheirDecimalTexts();
};

void TestInputSteps::stepsAreTheirDecimalTexts_data()
{
    QTest::addColumn<int>("input");
    for (const LoadCaseInput &input : kLoadCaseInputs)
        if (input.steps.step > 0)
            QTest::newRow(std::string(input.key).c_str()) << int(indexOf(input));
}

void TestInputSteps::stepsAreTheirDecimalTexts()
{
    QFETCH(int, input);
    const InputSteps &steps = kLoadCaseInputs[std::size_t(input)].steps;
    const int decimals = decimalsOf(steps.step);
    QVERIFY(steps.count() > 0);
    QCOMPARE(steps.valueOf(0), steps.minimum);
    QCOMPARE(steps.valueOf(steps.count()), steps.maximum);
    for (int k = 0; k <= steps.count(); ++k) {
        const std::string text = FormatFixed(steps.minimum + k * steps.step, 0, decimals);
        QCOMPARE(steps.valueOf(k), *ParseNumber(text));
        QVERIFY2(steps.holds(steps.valueOf(k)), text.c_str());
        if (k < steps.count())
            QVERIFY2(!steps.holds((steps.valueOf(k) + steps.valueOf(k + 1)) / 2), text.c_str());
    }
    QVERIFY(!steps.holds(steps.minimum - steps.step));
    QVERIFY(!steps.holds(steps.maximum + steps.step));
    QVERIFY(!steps.holds(std::nan("")));
}

QTEST_GUILESS_MAIN(TestInputSteps)
#include "tst_inputsteps.moc"
