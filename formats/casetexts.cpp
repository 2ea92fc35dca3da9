/*
 * Fills a partial load case out to the whole input table and says whether a text may stand in a
 * file for an input. completeCase walks the table in order, and caseTextProblem checks UTF-8, then
 * length, then the input's entry rule.
 */
#include "casetexts.h"

#include "utf8text.h"

#include <algorithm>
#include <optional>
#include <string>

namespace korvix {

namespace {

// The text of an input as the program starts: the speed field shows its 0,
// a number field nothing.
std::string startingText(const LoadCaseInput &input)
{
    // An empty starting speed shows as "0", while other inputs keep their table text, even an
    // empty one.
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
        // Searched from the back so that the last text given for a key wins. Given mass=1 and then
        // mass=2, the case holds 2.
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
    const std::optional<QString> shown = textIfUtf8(text);
    if (!shown)
        return std::string(kNoUtf8Problem);
    // Counted in UTF-16 units, as a field counts them. For example, "é" is two bytes but one unit.
    if (const std::size_t length = std::size_t(shown->size()); length > kMaxTextLength)
        return "is " + std::to_string(length) + " characters long; a field holds at most " +
               std::to_string(kMaxTextLength);
    // An empty number or speed is accepted here, before the entry rule, which might refuse it.
    if ((input.kind == InputKind::Number || input.kind == InputKind::Speed) && text.empty())
        return {};
    return problemText(input, fieldProblem(input, text));
}

} // namespace korvix
