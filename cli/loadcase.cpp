#include "loadcase.h"

#include "catalogue.h"
#include "messagetext.h"
#include "numbertext.h"

#include <map>
#include <optional>
#include <string_view>

namespace korvix::cli {

namespace {

using NumberField = StoredReal SelectionState::*;

const std::map<std::string_view, NumberField> kNumberFields = {
    {"mass", &SelectionState::Mass},
    {"l1", &SelectionState::L1},
    {"l2", &SelectionState::L2},
    {"l3", &SelectionState::L3},
    {"fx", &SelectionState::Fx},
    {"fy", &SelectionState::Fy},
    {"fz", &SelectionState::Fz},
    {"s1", &SelectionState::S1},
    {"s2", &SelectionState::S2},
    {"s3", &SelectionState::S3},
    {"s4", &SelectionState::S4},
    {"s5", &SelectionState::S5},
    {"s6", &SelectionState::S6},
    {"stroke", &SelectionState::Stroke},
    {"pressure", &SelectionState::Pressure},
};

std::string quoted(const std::string &text)
{
    return quotedForMessage(text);
}

std::optional<double> parsed(const std::string &name, const std::string &value)
{
    const std::optional<double> number = ParseNumber(value);
    if (!number)
        throw InputError(name + ": " + quoted(value) + " is no number");
    return number;
}

// The value as the state stores it; refused when it cannot be stored.
double stored(const std::string &name, const std::string &value, double number)
{
    try {
        return StoredReal::checked(number);
    } catch (const FloatingPointError &) {
        throw InputError(name + ": " + quoted(value) +
                         " is too large to store (magnitude 2^127 or more)");
    }
}

double numberOf(const std::string &name, const std::string &value)
{
    return stored(name, value, *parsed(name, value));
}

bool yesNo(const std::string &name, const std::string &value)
{
    if (value == "yes")
        return true;
    if (value == "no")
        return false;
    throw InputError(name + ": " + quoted(value) + " is neither yes nor no");
}

void applyInput(SelectionState &state, const std::string &name, const std::string &value)
{
    if (const auto field = kNumberFields.find(name); field != kNumberFields.end()) {
        state.*(field->second) = numberOf(name, value);
    } else if (name == "speed") {
        // mm/s as the speed field shows it; value / 1000 is the double nearest to
        // the speed in m/s, so 300 mm/s equals a maximum speed of 0.3 exactly.
        state.Speed = stored(name, value, *parsed(name, value) / 1000);
    } else if (name == "mounting") {
        if (value == "horizontal")
            state.MountingPosition = MountingPosition::Horizontal;
        else if (value == "vertical")
            state.MountingPosition = MountingPosition::Vertical;
        else
            throw InputError(name + ": " + quoted(value) + " is neither horizontal nor vertical");
    } else if (name == "carriage") {
        if (value == "top")
            state.CarriagePosition = CarriagePosition::Top;
        else if (value == "side")
            state.CarriagePosition = CarriagePosition::Side;
        else if (value == "bottom")
            state.CarriagePosition = CarriagePosition::Bottom;
        else
            throw InputError(name + ": " + quoted(value) + " is none of top, side, bottom");
    } else if (name == "guided") {
        state.MassGuidedExternally = yesNo(name, value);
    } else if (name == "cushioned") {
        state.MassCushionedExternally = yesNo(name, value);
    } else if (name != "notes") {
        throw InputError(quoted(name) + " is no input name");
    }
}

} // namespace

bool isKnownInput(const std::string &name)
{
    return kNumberFields.contains(name) || name == "speed" || name == "mounting" ||
           name == "carriage" || name == "guided" || name == "cushioned" || name == "notes";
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
