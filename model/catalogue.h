#pragma once

#include "selectionstate.h"

#include <span>
#include <string_view>

namespace korvix {

// The 36 occupied slots of the built-in catalogue, in the order of family and slot.
struct CatalogueEntry
{
    CatalogueSlot slot;
    double bore; // mm
    ModelRecord record;
};
std::span<const CatalogueEntry> catalogueEntries();

// The built-in catalogue as a table of family and slot, empty records in the
// slots without a model. The one catalogue the program rates against.
const ModelCatalogue &builtInCatalogue();

// The bore in mm of the built-in model in a slot; 0 for an empty slot.
double boreOf(CatalogueSlot at);

// Resets the load-case settings that have defaults (flags, positions, pressure)
// and sets every MaxSpeed entry to 2.0. Leaves every other input and result
// table alone.
void Initialisierung(SelectionState &state);

// The caption of a family's result page, e.g. "KORVIX LITE".
std::string_view familyCaption(int family);

// The occupied slots of a family: first and last slot (they are contiguous).
struct SlotRange
{
    int first;
    int last;
};
SlotRange occupiedSlots(int family);

} // namespace korvix
