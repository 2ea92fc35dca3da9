#include "loadcaseinputs.h"

#include "numbertext.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace korvix {

namespace {

// The value in the unit of the state for one in the unit the window shows.
double storedValue(const LoadCaseInput &input, double shown)
{
    // value / 1000 is the double nearest to the speed in m/s (value * 0.001 is
    // not always), so 300 mm/s equals a maximum speed of 0.3 exactly.
    return input.kind == InputKind::Speed ? shown / 1000 : shown;
}

// "neither a nor b" for two words, "none of a, b, c" for more.
std::string wordList(std::span<const std::string_view> words)
{
    if (words.size() == 2)
        return "neither " + std::string(words[0]) + " nor " + std::string(words[1]);
    std::string list = "none of ";
    for (std::size_t i = 0; i < words.size(); ++i)
        list += (i > 0 ? ", " : "") + std::string(words[i]);
    return list;
}

} // namespace

int InputSteps::count() const
{
    return step > 0 ? int(std::round((maximum - minimum) / step)) : 0;
}

double InputSteps::valueOf(int k) const
{
    // Steps are whole numbers or a whole fraction of one; counted in that
    // fraction, k tenths are k / 10.0 as "0.3" reads, where k * 0.1 is not.
    const double perUnit = step < 1 ? std::round(1 / step) : 1;
    return (minimum * perUnit + k * std::round(step * perUnit)) / perUnit;
}

bool InputSteps::holds(double value) const
{
    if (!(value >= minimum && value <= maximum) || step <= 0)
        return false;
    return valueOf(int(std::round((value - minimum) / step))) == value;
}

const LoadCaseInput *findInput(std::string_view key)
{
    const auto found = std::ranges::find(kLoadCaseInputs, key, &LoadCaseInput::key);
    return found == kLoadCaseInputs.end() ? nullptr : &*found;
}

std::optional<double> numberOf(const LoadCaseInput &input, std::string_view text)
{
    const std::optional<double> value = ParseNumber(text);
    if (!value)
        return std::nullopt;
    return storedValue(input, *value);
}

double storedStep(const LoadCaseInput &input, int k)
{
    return storedValue(input, input.steps.valueOf(k));
}

std::string shortestText(double value)
{
    char buffer[32]; // the shortest text of any double fits
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

std::string problemText(const LoadCaseInput &input, InputProblem problem)
{
    switch (problem) {
    case InputProblem::None:
        break;
    case InputProblem::NoNumber:
        return "is no number";
    case InputProblem::TooLarge:
        return "is too large to store (magnitude 2^127 or more)";
    case InputProblem::NoWord:
        return "is " + wordList(input.words);
    case InputProblem::OffStep:
        return "is no " + std::string(input.key) + " from " + shortestText(input.steps.minimum) +
               " to " + shortestText(input.steps.maximum) + " " + std::string(input.unit) +
               " in steps of " + shortestText(input.steps.step);
    }
    return {};
}

double initialNumber(const LoadCaseInput &input)
{
    return numberOf(input, input.initialText).value_or(0.0);
}

InputProblem storeText(LoadCase &state, const LoadCaseInput &input, std::string_view text)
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

InputProblem fieldProblem(const LoadCaseInput &input, std::string_view text)
{
    LoadCase scratch;
    const InputProblem problem = storeText(scratch, input, text);
    if (problem == InputProblem::None && input.kind == InputKind::Speed &&
        !input.steps.holds(*ParseNumber(text)))
        return InputProblem::OffStep;
    return problem;
}

void applyInitialInputs(LoadCase &state)
{
    for (const LoadCaseInput &input : kLoadCaseInputs) {
        if (!input.initialText.empty())
            storeText(state, input, input.initialText);
    }
}

} // namespace korvix
