#pragma once

// Load cases drawn at random for the checks that hold over thousands of them:
// ordinary entries, any magnitude up to the edges of the stored range, and the
// cases right at the edges of the speed search and of the support count.
#include "calculation.h"
#include "catalogue.h"

#include <cmath>
#include <random>

namespace randomloadcases {

using namespace korvix;

using Random = std::mt19937_64;

inline double uniform(Random &random, double low, double high)
{
    return low + (high - low) * std::uniform_real_distribution<double>(0, 1)(random);
}

// A magnitude spread evenly over the decades between 10^low and 10^high, either sign.
inline double anyMagnitude(Random &random, double low, double high)
{
    const double sign = random() % 2 ? -1 : 1;
    return sign * std::pow(10.0, uniform(random, low, high));
}

inline StoredReal *numberField(SelectionState &s, int index)
{
    StoredReal *fields[] = {&s.Mass, &s.L1, &s.L2, &s.L3, &s.Fx, &s.Fy,     &s.Fz,      &s.S1,
                            &s.S2,   &s.S3, &s.S4, &s.S5, &s.S6, &s.Stroke, &s.Pressure};
    return fields[index];
}
constexpr int kNumberFieldCount = 15;

inline void chooseSettings(Random &random, SelectionState &s)
{
    s.MountingPosition = static_cast<MountingPosition>(1 + random() % 2);
    s.CarriagePosition = static_cast<CarriagePosition>(1 + random() % 3);
    s.MassGuidedExternally = random() % 4 == 0;
    s.MassCushionedExternally = random() % 6 == 0;
}

// Ordinary load cases: everything entered, magnitudes as engineers type them.
inline void ordinaryCase(Random &random, SelectionState &s)
{
    chooseSettings(random, s);
    s.Mass = random() % 8 == 0 ? -uniform(random, 0, 50) : uniform(random, 0, 400);
    for (int i = 1; i <= 13; ++i)
        *numberField(s, i) = random() % 3 == 0 ? 0.0 : uniform(random, -500, 500);
    s.Stroke = uniform(random, -1000, 12000);
    s.Pressure = uniform(random, 0, 10);
}

// Any field may take any magnitude from far below to far above the stored range
// of products: stores at 2^127 and 2^-128, overflows, tiny terms kept as 0.
inline void wildCase(Random &random, SelectionState &s)
{
    chooseSettings(random, s);
    for (int i = 0; i < kNumberFieldCount; ++i) {
        double value = 0;
        switch (random() % 6) {
        case 0:
            break;
        case 1:
            value = anyMagnitude(random, -45, 38);
            break;
        case 2: // powers of two about the edges of the stored range and of its square roots
            value = std::ldexp(random() % 2 ? -1.0 : 1.0, static_cast<int>(random() % 255) - 128);
            break;
        case 3:
            value = std::nextafter(StoredReal::kUpperLimit, 0) * (random() % 2 ? -1 : 1);
            break;
        default:
            value = anyMagnitude(random, -3, 4);
            break;
        }
        *numberField(s, i) = value;
    }
}

// The lever that puts the dynamic load factor of the light bore-25 model right
// on 1 at a chosen trial speed, give or take a few roundings: where a shortcut
// in the speed search would pick another speed.
inline void trialSpeedEdgeCase(Random &random, SelectionState &s)
{
    s.MountingPosition = MountingPosition::Horizontal;
    s.CarriagePosition = CarriagePosition::Top;
    s.MassGuidedExternally = false;
    s.MassCushionedExternally = false;
    s.Mass = (random() % 4 == 0 ? -1 : 1) * uniform(random, 1e-6, 300);
    s.Fz = uniform(random, -150, 150);
    s.L1 = 0;
    s.L3 = 0;
    Berechnung(s);
    const int family = 1 + static_cast<int>(random() % kFamilyCount);
    const int slot = 1 + static_cast<int>(random() % kSlotCount);
    const ModelRecord &model = builtInCatalogue()[family][slot];
    if (model.CushionLength == 0)
        return;
    const double v = (1 + static_cast<int>(random() % 20)) / 10.0;
    const double force = 5.0 / 3.0 * v * model.CushionForceFactor *
                         (0.5 * s.Mass * (v * v) * 1000) / model.CushionLength;
    const double lever = (1 - s.LoadFactor[family][slot]) * model.RatedMy / force;
    s.L1 = lever * (1 + (static_cast<int>(random() % 9) - 4) * 0x1p-53);
    if (random() % 3 == 0)
        s.L3 = uniform(random, -50, 50);
}

// Strokes that need a span count right at a chosen value, give or take a few
// roundings, from two spans up to the largest count the search holds.
inline void spanCountEdgeCase(Random &random, SelectionState &s)
{
    chooseSettings(random, s);
    s.MountingPosition = MountingPosition::Horizontal;
    s.Mass = random() % 5 == 0 ? 0.0 : uniform(random, 0, 300);
    s.Fz = random() % 3 == 0 ? 0.0 : uniform(random, -300, 3000);
    s.Fy = random() % 3 == 0 ? 0.0 : uniform(random, -300, 3000);
    const int family = 1 + static_cast<int>(random() % 5);
    const int slot = 1 + static_cast<int>(random() % kSlotCount);
    const ModelRecord &model = builtInCatalogue()[family][slot];
    if (model.InertiaNormal == 0)
        return;
    const double load = s.Fz + s.Mass * kGravity;
    // The span that sags exactly the limit, by bisection on the increasing sag.
    double low = 0;
    double high = 1e7;
    for (int i = 0; i < 200; ++i) {
        const double middle = (low + high) / 2;
        (spanDeflection(middle, load, model.InertiaNormal, model.MassPerMetre) > kDeflectionLimit
             ? high
             : low) = middle;
    }
    const double count = random() % 3 == 0 ? std::floor(std::ldexp(1.0, random() % 53))
                                           : 2 + static_cast<double>(random() % 40);
    s.Stroke = count * low * (1 + (static_cast<int>(random() % 9) - 4) * 0x1p-52);
}

struct CaseFamily
{
    const char *name;
    void (*make)(Random &, SelectionState &);
    int count;
};

} // namespace randomloadcases
