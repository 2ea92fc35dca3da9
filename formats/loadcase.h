#pragma once

#include "casetexts.h"
#include "loadcaseinputs.h"
#include "selectionstate.h"

#include <stdexcept>
#include <string>
#include <string_view>

namespace korvix {

// An input the command refuses: an unknown name, a value that is no number,
// a number the state cannot hold, or a word outside its list.
class InputError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The refusal of a name applyInputs does not know, the message led by where
// the name stood ("header: ") when that needs saying.
InputError noInputName(std::string_view name, std::string_view where = {});

// Applies the texts to a state fresh from Initialisierung, a later text of a
// name in place of an earlier one. Throws InputError.
void applyInputs(SelectionState &state, const CaseTexts &inputs);

// An input name looked up once, for setting its value in many states.
class InputField
{
public:
    // Throws InputError for a name applyInputs does not know.
    explicit InputField(std::string name);

    const std::string &name() const { return m_name; }

    // As applyInputs sets this one input. Throws InputError.
    void apply(SelectionState &state, std::string_view value) const;

private:
    std::string m_name;
    const LoadCaseInput *m_input = nullptr;
};

// Makes the state equal to freshState() in every input, result and working value.
void resetToFresh(SelectionState &state);

// True for every name applyInputs knows, including "notes" (used by the report only).
bool isKnownInput(const std::string &name);

// The state as the program has it before any entry: after Initialisierung.
const SelectionState &freshState();

} // namespace korvix
