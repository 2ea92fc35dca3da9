/*
 * Brings a load case to one text per known input, and judges one text against its input.
 * completeCase walks the inputs in their listed order, taking for each key the last given entry or
 * else the text the program starts with. caseTextProblem stores the text in a scratch state to
 * learn whether it reads, then holds a speed to its range and step.
 */
#include "casetexts.h"

#include "numbertext.h"
#include "selectionstate.h"

#include <algorithm>
#include <cmath>

namespace korvix {

namespace {

constexpr double kSpeedLimit = 2000; // mm/s
constexpr double kSpeedStep = 100;   // mm/s

// The text of an input as the program starts: the speed field shows its 0,
// a number field nothing.
std::string startingText(const LoadCaseInput &input)
{
    if (input.kind == InputKind::Speed && input.initialText.empty())
        return "0";
    return std::string(input.initialText);
}

} // namespace

CaseTexts completeCase(const CaseTexts &given)
{
    CaseTexts complete;
    complete.reserve(kLoadCaseInputCount);
    for (const LoadCaseInput &input : kLoadCaseInputs) {
        // Searching from the back lets a later entry with the same key win; given keys that name
        // no input are dropped.
        const auto standing = std::find_if(given.rbegin(), given.rend(), [&](const auto &entry) {
            return entry.first == input.key;
        });
        complete.emplace_back(std::string(input.key),
                              standing != given.rend() ? standing->second : startingText(input));
    }
    return complete;
}

std::string caseTextProblem(const LoadCaseInput &input, std::string_view text)
{
    if ((input.kind == InputKind::Number || input.kind == InputKind::Speed) && text.empty())
        return {};
    SelectionState scratch;
    switch (storeText(scratch, input, text)) {
    case InputProblem::None:
        break;
    case InputProblem::NoNumber:
        return "is no number";
    case InputProblem::TooLarge:
        return "is too large to store (magnitude 2^127 or more)";
    case InputProblem::NoWord: {
        std::string words;
        for (const std::string_view word : input.words)
            words += (words.empty() ? "" : "|") + std::string(word);
        return "is none of " + words;
    }
    }
    if (input.kind == InputKind::Speed) {
        const double speed = *ParseNumber(text);
        // fmod tests the step: 1500 passes, while 1550 leaves 50 and is refused.
        if (!(speed >= 0 && speed <= kSpeedLimit) || std::fmod(speed, kSpeedStep) != 0)
            return "is no speed from 0 to 2000 mm/s in steps of 100";
    }
    return {};
}

} // namespace korvix
