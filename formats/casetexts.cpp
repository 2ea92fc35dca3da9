#include "casetexts.h"

#include <algorithm>
#include <string>

namespace korvix {

namespace {

// The text of an input as the program starts: the speed field shows its 0,
// a number field nothing.
std::string startingText(const LoadCaseInput &input)
{
    if (input.kind == InputKind::Speed && input.initialText.empty())
        return "0";
    return std::string(input.initialText);
}

// The length of the well-formed UTF-8 sequence that begins at text[i], or 0.
std::size_t sequenceLength(std::string_view text, std::size_t i)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (i + length > text.size() || byte(i + 1) < low || byte(i + 1) > high)
        return 0;
    for (std::size_t k = 2; k < length; ++k)
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF)
            return 0;
    return length;
}

// The UTF-16 length of well-formed UTF-8: characters beyond U+FFFF take two units.
std::size_t utf16Length(std::string_view text)
{
    std::size_t units = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if ((byte & 0xC0) != 0x80)
            units += byte >= 0xF0 ? 2 : 1;
    }
    return units;
}

} // namespace

bool isUtf8(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = sequenceLength(text, i);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

CaseTexts completeCase(const CaseTexts &given)
{
    CaseTexts complete;
    complete.reserve(kLoadCaseInputCount);
    for (const LoadCaseInput &input : kLoadCaseInputs) {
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
    if (!isUtf8(text))
        return std::string(kNoUtf8Problem);
    if (const std::size_t length = utf16Length(text); length > kMaxTextLength)
        return "is " + std::to_string(length) + " characters long; a field holds at most " +
               std::to_string(kMaxTextLength);
    if ((input.kind == InputKind::Number || input.kind == InputKind::Speed) && text.empty())
        return {};
    return problemText(input, fieldProblem(input, text));
}

} // namespace korvix
