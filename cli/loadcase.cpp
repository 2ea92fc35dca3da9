#include "loadcase.h"

#include "catalogue.h"
#include "loadcaseinputs.h"
#include "messagetext.h"

#include <span>
#include <string_view>

namespace korvix::cli {

namespace {

std::string quoted(std::string_view text)
{
    return quotedForMessage(text);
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

void applyInput(SelectionState &state, const std::string &name, const std::string &value)
{
    const LoadCaseInput *input = findInput(name);
    if (!input)
        throw InputError(quoted(name) + " is no input name");
    switch (storeText(state, *input, value)) {
    case InputProblem::None:
        return;
    case InputProblem::NoNumber:
        throw InputError(name + ": " + quoted(value) + " is no number");
    case InputProblem::TooLarge:
        throw InputError(name + ": " + quoted(value) +
                         " is too large to store (magnitude 2^127 or more)");
    case InputProblem::NoWord:
        throw InputError(name + ": " + quoted(value) + " is " + wordList(input->words));
    }
}

} // namespace

bool isKnownInput(const std::string &name)
{
    return findInput(name) != nullptr;
}

void applyInputs(SelectionState &state, const Inputs &inputs)
{
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        const auto &[name, value] = inputs[i];
        bool replacedLater = false;
        for (std::size_t j = i + 1; j < inputs.size() && !replacedLater; ++j)
            replacedLater = inputs[j].first == name;
        if (!isKnownInput(name))
            throw InputError(quoted(name) + " is no input name");
        if (!replacedLater)
            applyInput(state, name, value);
    }
}

const SelectionState &freshState()
{
    static const SelectionState state = [] {
        SelectionState s;
        Initialisierung(s);
        return s;
    }();
    return state;
}

} // namespace korvix::cli
