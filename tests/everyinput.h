#pragma once

// Load cases made from the table of inputs, so that a round trip covers every
// input, the ones added later too, without naming them.

#include "casetexts.h"
#include "loadcaseinputs.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace korvix::test {

struct NamedCase
{
    std::string name;
    CaseTexts texts;
};

// A text other than its starting one for every input: numbers in the forms a
// user may type them, the speed at its highest step, each choice and flag at
// another word, the notes with quotes, a backslash and characters beyond ASCII.
inline CaseTexts everyInputChanged()
{
    static const char *const numberForms[] = {"1e4", ".5", "-5", "1e-40", "5.", "-9e3", " 12"};
    CaseTexts texts;
    std::size_t numbers = 0;
    for (const LoadCaseInput &input : kLoadCaseInputs) {
        std::string text;
        switch (input.kind) {
        case InputKind::Number:
            text = numberForms[numbers++ % std::size(numberForms)];
            break;
        case InputKind::Speed:
            text = shortestText(input.steps.maximum);
            break;
        case InputKind::Choice:
        case InputKind::Flag:
            text = *std::ranges::find_if(
                input.words, [&](std::string_view word) { return word != input.initialText; });
            break;
        case InputKind::Text:
            text = "Linie 4 \"Süd\" – Ø 40 \\ ok";
            break;
        }
        texts.emplace_back(std::string(input.key), std::move(text));
    }
    return texts;
}

// As the program starts; every input changed; each word of each choice and
// flag alone; each stepper one step above its minimum.
inline std::vector<NamedCase> roundTripCases()
{
    std::vector<NamedCase> cases{{"as the program starts", {}},
                                 {"every input changed", everyInputChanged()}};
    for (const LoadCaseInput &input : kLoadCaseInputs) {
        const std::string key(input.key);
        for (const std::string_view word : input.words)
            cases.push_back({key + " " + std::string(word), {{key, std::string(word)}}});
        if (input.steps.step > 0)
            cases.push_back({key + " one step up", {{key, shortestText(input.steps.valueOf(1))}}});
    }
    return cases;
}

} // namespace korvix::test
