#pragma once

// The inputs of one load case, each described once: how it is spelled, where
// the selection state keeps it, its unit, how it is entered, the steps of its
// stepper and what it holds when the program starts. The window, the report
// and korvix-select read this table instead of naming the inputs themselves.

#include "selectionstate.h"

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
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

// Stores and reads a choice by the index of its word.
struct ChoiceAccess
{
    void (*set)(LoadCase &, int index) = nullptr;
    int (*get)(const LoadCase &) = nullptr;
};

// The values a stepper goes through, in the unit the window shows: the
// minimum, then one step more each time, up to the maximum.
struct InputSteps
{
    double minimum = 0;
    double maximum = 0;
    double step = 0;  // 0: the input has no stepper
    int decimals = 0; // Number: how many its field shows after a step of the stepper

    int count() const; // steps above the minimum
    // The value of the k-th step above the minimum as its text reads, so that
    // steps of a tenth land on the nearest double of each decimal.
    double valueOf(int k) const;
    // True for the minimum, the maximum and every step between.
    bool holds(double value) const;
};

struct LoadCaseInput
{
    std::string_view key = {}; // as korvix-select and load case files spell it
    InputKind kind = InputKind::Text;
    std::string_view unit = {};                   // as the window labels it; empty for none
    StoredReal LoadCase::*number = nullptr;       // Number and Speed
    bool LoadCase::*flag = nullptr;               // Flag
    ChoiceAccess choice = {};                     // Choice
    std::span<const std::string_view> words = {}; // Choice (by index) and Flag (yes, no)
    std::string_view initialText = {};            // as the program starts; empty: nothing entered
    InputSteps steps = {};         // Speed: the only values its field takes; Number: its stepper's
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
template <auto Member> constexpr ChoiceAccess choiceAccess()
{
    using Enum = std::remove_cvref_t<decltype(std::declval<LoadCase>().*Member)>;
    return {[](LoadCase &state, int index) { state.*Member = Enum(index + 1); },
            [](const LoadCase &state) { return int(state.*Member) - 1; }};
}

// In the order korvix-select lists them.
inline constexpr std::array kLoadCaseInputs = {
    LoadCaseInput{.key = "mass",
                  .kind = InputKind::Number,
                  .unit = "kg",
                  .number = &SelectionState::Mass,
                  .summary = "moved mass and its centre of gravity"},
    LoadCaseInput{
        .key = "l1", .kind = InputKind::Number, .unit = "mm", .number = &SelectionState::L1},
    LoadCaseInput{
        .key = "l2", .kind = InputKind::Number, .unit = "mm", .number = &SelectionState::L2},
    LoadCaseInput{
        .key = "l3", .kind = InputKind::Number, .unit = "mm", .number = &SelectionState::L3},
    LoadCaseInput{.key = "fx",
                  .kind = InputKind::Number,
                  .unit = "N",
                  .number = &SelectionState::Fx,
                  .summary = "external forces"},
    LoadCaseInput{
        .key = "fy", .kind = InputKind::Number, .unit = "N", .number = &SelectionState::Fy},
    LoadCaseInput{
        .key = "fz", .kind = InputKind::Number, .unit = "N", .number = &SelectionState::Fz},
    LoadCaseInput{.key = "s1",
                  .kind = InputKind::Number,
                  .unit = "mm",
                  .number = &SelectionState::S1,
                  .summary = "lever arms of the forces"},
    LoadCaseInput{
        .key = "s2", .kind = InputKind::Number, .unit = "mm", .number = &SelectionState::S2},
    LoadCaseInput{
        .key = "s3", .kind = InputKind::Number, .unit = "mm", .number = &SelectionState::S3},
    LoadCaseInput{
        .key = "s4", .kind = InputKind::Number, .unit = "mm", .number = &SelectionState::S4},
    LoadCaseInput{
        .key = "s5", .kind = InputKind::Number, .unit = "mm", .number = &SelectionState::S5},
    LoadCaseInput{
        .key = "s6", .kind = InputKind::Number, .unit = "mm", .number = &SelectionState::S6},
    LoadCaseInput{.key = "stroke",
                  .kind = InputKind::Number,
                  .unit = "mm",
                  .number = &SelectionState::Stroke,
                  .summary = "stroke; operating pressure"},
    LoadCaseInput{.key = "pressure",
                  .kind = InputKind::Number,
                  .unit = "bar",
                  .number = &SelectionState::Pressure,
                  .initialText = "6.0",
                  .steps = {.minimum = 0, .maximum = 10, .step = 0.1, .decimals = 2}},
    LoadCaseInput{.key = "speed",
                  .kind = InputKind::Speed,
                  .unit = "mm/s",
                  .number = &SelectionState::Speed,
                  .steps = {.minimum = 0, .maximum = 2000, .step = 100},
                  .summary = "travel speed in mm/s"},
    LoadCaseInput{.key = "mounting",
                  .kind = InputKind::Choice,
                  .choice = choiceAccess<&SelectionState::MountingPosition>(),
                  .words = inputwords::kMounting,
                  .initialText = "horizontal",
                  .summary = "mounting position"},
    LoadCaseInput{.key = "carriage",
                  .kind = InputKind::Choice,
                  .choice = choiceAccess<&SelectionState::CarriagePosition>(),
                  .words = inputwords::kCarriage,
                  .initialText = "top",
                  .summary = "carriage position"},
    LoadCaseInput{.key = "guided",
                  .kind = InputKind::Flag,
                  .flag = &SelectionState::MassGuidedExternally,
                  .words = inputwords::kFlag,
                  .initialText = "no",
                  .summary = "mass guided / cushioned externally"},
    LoadCaseInput{.key = "cushioned",
                  .kind = InputKind::Flag,
                  .flag = &SelectionState::MassCushionedExternally,
                  .words = inputwords::kFlag,
                  .initialText = "no"},
    LoadCaseInput{
        .key = "notes", .kind = InputKind::Text, .summary = "notes line of the printed report"},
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
    OffStep,  // Speed: a number its field does not offer
};

// What is wrong with a refused text, worded to follow the text in quotes:
// "is no number", "is neither yes nor no", "is none of top, side, bottom";
// empty for None. Every face of the program words a refusal by this.
std::string problemText(const LoadCaseInput &input, InputProblem problem);

// The value a number or speed text stands for, in the unit of the state
// (speed: m/s); nullopt when the entry rule refuses the text.
std::optional<double> numberOf(const LoadCaseInput &input, std::string_view text);

// The value of an empty or refused number field: its initial text's, or 0.
double initialNumber(const LoadCaseInput &input);

// Stores a text as korvix-select and load case files give it. Nothing is
// stored when the text is refused.
InputProblem storeText(LoadCase &state, const LoadCaseInput &input, std::string_view text);

// Why the window's field of the input cannot show a text: what storeText
// refuses, and a speed off its field's steps.
InputProblem fieldProblem(const LoadCaseInput &input, std::string_view text);

// The value the state holds for a step of the input's stepper (speed: m/s).
double storedStep(const LoadCaseInput &input, int k);

// A number as the shortest text that reads back as it, as a step is named.
std::string shortestText(double value);

// Sets every input that has an initial text to it, as the program starts.
void applyInitialInputs(LoadCase &state);

} // namespace korvix
