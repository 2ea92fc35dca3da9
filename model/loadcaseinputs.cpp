#include "loadcaseinputs.h"

#include "numbertext.h"

#include <algorithm>

namespace korvix {

const LoadCaseInput *findInput(std::string_view key)
{
    const auto found = std::ranges::find(kLoadCaseInputs, key, &LoadCaseInput::key);
    return found == kLoadCaseInputs.end() ? nullptr : &*found;
}

std::optional<double> numberOf(const LoadCaseInput &input, std::string_view text)
{
    std::optional<double> value = ParseNumber(text);
    // value / 1000 is the double nearest to the speed in m/s (value * 0.001 is
    // not always), so 300 mm/s equals a maximum speed of 0.3 exactly.
    if (value && input.kind == InputKind::Speed)
        *value /= 1000;
    return value;
}

double initialNumber(const LoadCaseInput &input)
{
    return numberOf(input, input.initialText).value_or(0.0);
}

InputProblem storeText(SelectionState &state, const LoadCaseInput &input, std::string_view text)
{
    switch (input.kind) {
    case InputKind::Number:
    case InputKind::Speed: {
        const std::optional<double> value = numberOf(input, text);
        if (!value)
            return InputProblem::NoNumber;
        try {
            state.*input.number = *value;
        } catch (const FloatingPointError &) {
            return InputProblem::TooLarge;
        }
        return InputProblem::None;
    }
    case InputKind::Choice:
    case InputKind::Flag: {
        const auto word = std::ranges::find(input.words, text);
        if (word == input.words.end())
            return InputProblem::NoWord;
        const int index = int(word - input.words.begin());
        if (input.kind == InputKind::Flag)
            state.*input.flag = index == 0;
        else
            input.choice.set(state, index);
        return InputProblem::None;
    }
    case InputKind::Text:
        break;
    }
    return InputProblem::None;
}

void applyInitialInputs(SelectionState &state)
{
    for (const LoadCaseInput &input : kLoadCaseInputs) {
        if (!input.initialText.empty())
            storeText(state, input, input.initialText);
    }
}

void copyInputs(SelectionState &state, const SelectionState &from)
{
    for (const LoadCaseInput &input : kLoadCaseInputs) {
        switch (input.kind) {
        case InputKind::Number:
        case InputKind::Speed:
            state.*input.number = from.*input.number;
            break;
        case InputKind::Choice:
            input.choice.set(state, input.choice.get(from));
            break;
        case InputKind::Flag:
            state.*input.flag = from.*input.flag;
            break;
        case InputKind::Text:
            break;
        }
    }
}

} // namespace korvix
