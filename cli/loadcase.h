#pragma once

#include "selectionstate.h"

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace korvix::cli {

// An input the command refuses: an unknown name, a value that is no number,
// a number the state cannot hold, or a word outside its list.
class InputError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// NAME=VALUE inputs in the order given; a later one of the same name replaces an earlier one.
using Inputs = std::vector<std::pair<std::string, std::string>>;

// Applies the inputs to a state fresh from Initialisierung. Throws InputError.
void applyInputs(SelectionState &state, const Inputs &inputs);

// True for every name applyInputs knows, including "notes" (used by the report only).
bool isKnownInput(const std::string &name);

// The state as the program has it before any entry: after Initialisierung.
const SelectionState &freshState();

} // namespace korvix::cli
