#include "inputtext.h"

#include <charconv>

namespace korvix {

namespace {

std::string numberText(const LoadCaseInput &input, double stored)
{
    const double shown = input.kind == InputKind::Speed ? stored * 1000 : stored;
    char buffer[400]; // a double in fixed notation with 20 decimals fits
    // The shortest text of the shown value reads back as the stored one but
    // for a speed, whose value / 1000 may land on a neighbour; then the
    // fewest decimals that read back, as a user would have typed them.
    std::string text(buffer, std::to_chars(buffer, buffer + sizeof buffer, shown).ptr);
    for (int decimals = 0; numberOf(input, text) != stored && decimals <= 20; ++decimals)
        text.assign(buffer, std::to_chars(buffer, buffer + sizeof buffer, shown,
                                          std::chars_format::fixed, decimals)
                                .ptr);
    return text;
}

std::string wordOf(std::span<const std::string_view> words, int index)
{
    if (index < 0 || std::size_t(index) >= words.size())
        return std::to_string(index + 1); // a value no word stands for: its number
    return std::string(words[std::size_t(index)]);
}

} // namespace

std::string storedInputText(const LoadCaseInput &input, const SelectionState &state)
{
    switch (input.kind) {
    case InputKind::Number:
    case InputKind::Speed:
        return numberText(input, state.*input.number);
    case InputKind::Choice:
        return wordOf(input.words, input.choice.get(state));
    case InputKind::Flag:
        return wordOf(input.words, state.*input.flag ? 0 : 1);
    case InputKind::Text:
        break;
    }
    return {};
}

} // namespace korvix
