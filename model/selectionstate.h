#pragma once

// The data the selection program works with, split by what it is: the load
// case that the engineer enters, the five result tables that the calculation
// fills and the working values of the calculation. The records of the model
// catalogue are described here too, but the catalogue is no part of the state:
// it is a constant that the rating is given (catalogue.h).
//
// Units: mass kg, lengths and lever arms mm, forces N, moments N*mm,
// pressure bar, speed m/s (the speed field shows mm/s), second moments of
// area cm^4, deflection mm.
//
// Tables are indexed [family][slot] from 1, as families and slots are numbered
// for the user; index 0 of either dimension is never used.

#include "storedreal.h"

#include <array>
#include <cassert>
#include <string>

namespace korvix {

enum class ModelFamily {
    Lite = 1,
    InternallyGuided = 2,
    ExternallyGuided = 3,
    RollerGuided = 4,
    HeavyDuty = 5,
    HeavyDutyPrecision = 6,
};

inline constexpr int kFamilyCount = 6;
inline constexpr int kSlotCount = 8;

// The numeric values are part of the interface: the report prints its words by them.
enum class MountingPosition { Horizontal = 1, Vertical = 2 };
enum class CarriagePosition { Top = 1, Side = 2, Bottom = 3 };

struct CatalogueSlot
{
    int family = 1; // 1..6
    int slot = 1;   // 1..8
    friend bool operator==(const CatalogueSlot &, const CatalogueSlot &) = default;
};

// One catalogue model. A 0 in a rating means the model has no such rating.
struct ModelRecord
{
    std::string Designation;   // at most 11 characters
    double InertiaNormal = 0;  // cm^4, bending under loads along z
    double InertiaLateral = 0; // cm^4, bending under loads along y
    double ThrustAt6Bar = 0;   // N
    double RatedFy = 0;        // N
    double RatedFz = 0;        // N
    double RatedMx = 0;        // N*mm
    double RatedMy = 0;        // N*mm
    double RatedMz = 0;        // N*mm
    double CushionLength = 0;  // mm, 0 without end-position cushioning
    double CushionForceFactor = 0;
    double MassPerMetre = 0; // kg/m
    double Spare = 0;        // never set or read

    bool isEmpty() const { return InertiaNormal == 0 && Designation.empty(); }
};

template <typename T>
using FamilySlotTable = std::array<std::array<T, kSlotCount + 1>, kFamilyCount + 1>;

using ModelCatalogue = FamilySlotTable<ModelRecord>;
using ResultTable = FamilySlotTable<StoredReal>;

constexpr int familyNumber(ModelFamily family)
{
    return static_cast<int>(family);
}

// The entry of a family and slot as the user numbers them. The tables are
// std::arrays with a row and a column the numbering never uses, so a stray 0 or
// a count past the end would read valid memory; checked builds stop there.
template <typename Table> auto &entryAt(Table &table, int family, int slot)
{
    assert(family >= 1 && family <= kFamilyCount && slot >= 1 && slot <= kSlotCount);
    return table[family][slot];
}
template <typename Table> auto &entryAt(Table &table, CatalogueSlot at)
{
    return entryAt(table, at.family, at.slot);
}

// What the engineer enters.
struct LoadCase
{
    StoredReal Pressure; // bar
    StoredReal Mass;     // kg
    StoredReal L1, L2, L3;
    StoredReal Fx, Fy, Fz;
    StoredReal S1, S2, S3, S4, S5, S6;
    StoredReal Stroke; // mm
    StoredReal Speed;  // m/s; only compared with MaxSpeed, never used by the calculation
    korvix::MountingPosition MountingPosition = korvix::MountingPosition::Horizontal;
    korvix::CarriagePosition CarriagePosition = korvix::CarriagePosition::Top;
    bool MassGuidedExternally = false;
    bool MassCushionedExternally = false;
};

// What the calculation stores for every slot.
struct RatingResults
{
    ResultTable LoadFactor{};          // 1.0 = 100 %; 1.1 marks a model that is ruled out
    ResultTable MaxSpeed{};            // m/s, at most 2.0
    ResultTable Deflection{};          // mm, over the whole stroke
    ResultTable SupportedDeflection{}; // mm, > 0 only where centre supports are needed
    ResultTable CentreSupportCount{};  // meaningful only where SupportedDeflection > 0
};

// Values the calculation stores on its way; nothing carries over between runs.
struct WorkingValues
{
    StoredReal MomentX, MomentY, MomentZ; // N*mm
    StoredReal TrialSpeed;                // m/s
    StoredReal BeamLoad;                  // N
};

// A load case with the working values its rating stores: all that rating one
// model needs, small enough to be a local value of whoever rates one.
struct WorkingCase : LoadCase, WorkingValues
{
    WorkingCase() = default;
    explicit WorkingCase(const LoadCase &inputs) : LoadCase(inputs) {}
};

// Everything at once, as the window, the report and korvix-select keep it.
struct SelectionState : WorkingCase, RatingResults
{
};

} // namespace korvix
