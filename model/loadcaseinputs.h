#pragma once

// The inputs of one load case, each described once: how it is spelled, where
// the selection state keeps it, its unit, how it is entered and what it holds
// when the program starts. The window, the report and korvix-select read this
// table instead of naming the inputs themselves.

#include "selectionstate.h"

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>

namespace korvix {

enum class InputKind {
    Number, // by the entry rule of the number fields
    Speed,  // a number in mm/s, stored in m/s as value / 1000
    Choice, // one of its words
    Flag,   // yes or no
    Text,   // kept as typed; not part of the state
};

// Stores a choice by the index of its word.
using ChoiceSetter = void (*)(SelectionState &, int index);

struct LoadCaseInput
{
    std::string_view key; // as korvix-select and load case files spell it
    InputKind kind;
    std::string_view unit;                        // as the window labels it; empty for none
    StoredReal SelectionState::*number = nullptr; // Number and Speed
    bool SelectionState::*flag = nullptr;         // Flag
    ChoiceSetter setChoice = nullptr;             // Choice
    std::span<const std::string_view> words = {}; // Choice (by index) and Flag (yes, no)
    std::string_view initialText = {};            // as the program starts; empty: nothing entered
    std::string_view summary = {}; // what --help says for the line this input starts;
                                   // empty: it joins the line of the input before
};

namespace inputwords {
inline constexpr std::string_view kFlag[] = {"yes", "no"};
// In the order of the enumerations' values 1, 2, ...
inline constexpr std::string_view kMounting[] = {"horizontal", "vertical"};
inline constexpr std::string_view kCarriage[] = {"top", "side", "bottom"};
} // namespace inputwords

// The enumerations number their values from 1.
template <auto Member> constexpr ChoiceSetter choiceSetter()
{
    using Enum = std::remove_cvref_t<decltype(std::declval<SelectionState>().*Member)>;
    return [](SelectionState &state, int index) { state.*Member = Enum(index + 1); };
}

// In the order korvix-select lists them.
inline constexpr std::array kLoadCaseInputs = {
    LoadCaseInput{"mass",
                  InputKind::Number,
                  "kg",
                  &SelectionState::Mass,
                  nullptr,
                  {},
                  {},
                  {},
                  "moved mass and its centre of gravity"},
    LoadCaseInput{"l1", InputKind::Number, "mm", &SelectionState::L1},
    LoadCaseInput{"l2", InputKind::Number, "mm", &SelectionState::L2},
    LoadCaseInput{"l3", InputKind::Number, "mm", &SelectionState::L3},
    LoadCaseInput{
        "fx", InputKind::Number, "N", &SelectionState::Fx, nullptr, {}, {}, {}, "external forces"},
    LoadCaseInput{"fy", InputKind::Number, "N", &SelectionState::Fy},
    LoadCaseInput{"fz", InputKind::Number, "N", &SelectionState::Fz},
    LoadCaseInput{"s1",
                  InputKind::Number,
                  "mm",
                  &SelectionState::S1,
                  nullptr,
                  {},
                  {},
                  {},
                  "lever arms of the forces"},
    LoadCaseInput{"s2", InputKind::Number, "mm", &SelectionState::S2},
    LoadCaseInput{"s3", InputKind::Number, "mm", &SelectionState::S3},
    LoadCaseInput{"s4", InputKind::Number, "mm", &SelectionState::S4},
    LoadCaseInput{"s5", InputKind::Number, "mm", &SelectionState::S5},
    LoadCaseInput{"s6", InputKind::Number, "mm", &SelectionState::S6},
    LoadCaseInput{"stroke",
                  InputKind::Number,
                  "mm",
                  &SelectionState::Stroke,
                  nullptr,
                  {},
                  {},
                  {},
                  "stroke; operating pressure"},
    LoadCaseInput{
        "pressure", InputKind::Number, "bar", &SelectionState::Pressure, nullptr, {}, {}, "6.0"},
    LoadCaseInput{"speed",
                  InputKind::Speed,
                  "mm/s",
                  &SelectionState::Speed,
                  nullptr,
                  {},
                  {},
                  {},
                  "travel speed in mm/s"},
    LoadCaseInput{"mounting",
                  InputKind::Choice,
                  {},
                  nullptr,
                  nullptr,
                  choiceSetter<&SelectionState::MountingPosition>(),
                  inputwords::kMounting,
                  "horizontal",
                  "mounting position"},
    LoadCaseInput{"carriage",
                  InputKind::Choice,
                  {},
                  nullptr,
                  nullptr,
                  choiceSetter<&SelectionState::CarriagePosition>(),
                  inputwords::kCarriage,
                  "top",
                  "carriage position"},
    LoadCaseInput{"guided",
                  InputKind::Flag,
                  {},
                  nullptr,
                  &SelectionState::MassGuidedExternally,
                  {},
                  inputwords::kFlag,
                  "no",
                  "mass guided / cushioned externally"},
    LoadCaseInput{"cushioned",
                  InputKind::Flag,
                  {},
                  nullptr,
                  &SelectionState::MassCushionedExternally,
                  {},
                  inputwords::kFlag,
                  "no"},
    LoadCaseInput{"notes",
                  InputKind::Text,
                  {},
                  nullptr,
                  nullptr,
                  {},
                  {},
                  {},
                  "notes line of the printed report"},
};

inline constexpr std::size_t kLoadCaseInputCount = kLoadCaseInputs.size();

// The index of an input by its key; a key that is not in the table does not compile.
consteval std::size_t inputIndex(std::string_view key)
{
    for (std::size_t i = 0; i < kLoadCaseInputs.size(); ++i)
        if (kLoadCaseInputs[i].key == key)
            return i;
    throw "no such load case input";
}

// The index of an input of the table.
inline std::size_t indexOf(const LoadCaseInput &input)
{
    return std::size_t(&input - kLoadCaseInputs.data());
}

// The input of that key, or null.
const LoadCaseInput *findInput(std::string_view key);

// Why a text could not be stored.
enum class InputProblem {
    None,
    NoNumber, // Number, Speed: not a number by the entry rule
    TooLarge, // Number, Speed: a number the state cannot hold
    NoWord,   // Choice, Flag: none of its words
};

// The value a number or speed text stands for, in the unit of the state
// (speed: m/s); nullopt when the entry rule refuses the text.
std::optional<double> numberOf(const LoadCaseInput &input, std::string_view text);

// The value of an empty or refused number field: its initial text's, or 0.
double initialNumber(const LoadCaseInput &input);

// Stores a text as korvix-select and load case files give it. Nothing is
// stored when the text is refused.
InputProblem storeText(SelectionState &state, const LoadCaseInput &input, std::string_view text);

// Sets every input that has an initial text to it, as the program starts.
void applyInitialInputs(SelectionState &state);

} // namespace korvix
