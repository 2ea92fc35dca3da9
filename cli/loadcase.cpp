/*
 * Turns NAME=VALUE inputs into fields of a SelectionState. Each name is looked up once to pick a
 * kind; the value is then parsed, range-checked and stored, or refused with an InputError that
 * names the input and quotes its value. Numeric inputs share one path through a table of member
 * pointers, while words and yes/no inputs have their own cases. The fresh state is built once by
 * Initialisierung, and callers copy it before applying inputs.
 */
#include "loadcase.h"

#include "catalogue.h"
#include "messagetext.h"
#include "numbertext.h"

#include <map>
#include <optional>
#include <string_view>
#include <utility>

namespace korvix::cli {

namespace {

using NumberField = StoredReal SelectionState::*;

// Member pointers let one parse-and-store path serve all fifteen numeric inputs. A name added here
// is also accepted by isKnownInput and InputField.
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

std::string quoted(std::string_view text)
{
    return quotedForMessage(text);
}

// Parsing comes before storing, so a value such as "abc" fails here with "is no number" and never
// reaches the range check.
double parsed(const std::string &name, std::string_view value)
{
    const std::optional<double> number = ParseNumber(value);
    if (!number)
        throw InputError(name + ": " + quoted(value) + " is no number");
    return *number;
}

// The value as the state stores it; refused when it cannot be stored.
double stored(const std::string &name, std::string_view value, double number)
{
    // Rethrows the overflow as an InputError, so run reports it as bad input instead of as a
    // failed calculation.
    try {
        return StoredReal::checked(number);
    } catch (const FloatingPointError &) {
        throw InputError(name + ": " + quoted(value) +
                         " is too large to store (magnitude 2^127 or more)");
    }
}

// Only the exact lowercase words count; "Yes" or "1" is refused.
bool yesNo(const std::string &name, std::string_view value)
{
    if (value == "yes")
        return true;
    if (value == "no")
        return false;
    throw InputError(name + ": " + quoted(value) + " is neither yes nor no");
}

} // namespace

InputField::InputField(std::string name) : m_name(std::move(name))
{
    using enum Kind;
    // These words must match the ones isKnownInput lists separately.
    static const std::map<std::string_view, Kind> kOtherFields = {
        {"speed", Speed},   {"mounting", Mounting},   {"carriage", Carriage},
        {"guided", Guided}, {"cushioned", Cushioned}, {"notes", Notes},
    };
    // Numeric names are tried first. The two tables share no name, so this order does not change
    // the outcome.
    if (const auto field = kNumberFields.find(m_name); field != kNumberFields.end()) {
        m_kind = Number;
        m_number = field->second;
    } else if (const auto other = kOtherFields.find(m_name); other != kOtherFields.end()) {
        m_kind = other->second;
    } else {
        throw InputError(quoted(m_name) + " is no input name");
    }
}

void InputField::apply(SelectionState &state, std::string_view value) const
{
    switch (m_kind) {
    case Kind::Number:
        state.*m_number = stored(m_name, value, parsed(m_name, value));
        break;
    case Kind::Speed:
        // mm/s as the speed field shows it; value / 1000 is the double nearest to
        // the speed in m/s, so 300 mm/s equals a maximum speed of 0.3 exactly.
        state.Speed = stored(m_name, value, parsed(m_name, value) / 1000);
        break;
    case Kind::Mounting:
        if (value == "horizontal")
            state.MountingPosition = MountingPosition::Horizontal;
        else if (value == "vertical")
            state.MountingPosition = MountingPosition::Vertical;
        else
            throw InputError(m_name + ": " + quoted(value) + " is neither horizontal nor vertical");
        break;
    case Kind::Carriage:
        if (value == "top")
            state.CarriagePosition = CarriagePosition::Top;
        else if (value == "side")
            state.CarriagePosition = CarriagePosition::Side;
        else if (value == "bottom")
            state.CarriagePosition = CarriagePosition::Bottom;
        else
            throw InputError(m_name + ": " + quoted(value) + " is none of top, side, bottom");
        break;
    case Kind::Guided:
        state.MassGuidedExternally = yesNo(m_name, value);
        break;
    case Kind::Cushioned:
        state.MassCushionedExternally = yesNo(m_name, value);
        break;
    case Kind::Notes: // used by the report only
        break;
    }
}

// Copies back only the inputs and results listed here from the fresh state. Fields not named, such
// as the model catalogue, keep what the state already holds.
void resetToFresh(SelectionState &state)
{
    const SelectionState &fresh = freshState();
    for (StoredReal SelectionState::*field :
         {&SelectionState::Pressure, &SelectionState::Mass,       &SelectionState::L1,
          &SelectionState::L2,       &SelectionState::L3,         &SelectionState::Fx,
          &SelectionState::Fy,       &SelectionState::Fz,         &SelectionState::S1,
          &SelectionState::S2,       &SelectionState::S3,         &SelectionState::S4,
          &SelectionState::S5,       &SelectionState::S6,         &SelectionState::Stroke,
          &SelectionState::Speed,    &SelectionState::MomentX,    &SelectionState::MomentY,
          &SelectionState::MomentZ,  &SelectionState::TrialSpeed, &SelectionState::BeamLoad})
        state.*field = fresh.*field;
    state.MountingPosition = fresh.MountingPosition;
    state.CarriagePosition = fresh.CarriagePosition;
    state.MassGuidedExternally = fresh.MassGuidedExternally;
    state.MassCushionedExternally = fresh.MassCushionedExternally;
    state.LoadFactor = fresh.LoadFactor;
    state.MaxSpeed = fresh.MaxSpeed;
    state.Deflection = fresh.Deflection;
    state.SupportedDeflection = fresh.SupportedDeflection;
    state.CentreSupportCount = fresh.CentreSupportCount;
}

bool isKnownInput(const std::string &name)
{
    return kNumberFields.contains(name) || name == "speed" || name == "mounting" ||
           name == "carriage" || name == "guided" || name == "cushioned" || name == "notes";
}

// Looks ahead from each input so that only the last occurrence of a name is applied. For example,
// mass=abc followed by mass=5 stores 5, and abc is never parsed. The look-ahead costs time
// quadratic in the number of inputs.
void applyInputs(SelectionState &state, const Inputs &inputs)
{
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        const auto &[name, value] = inputs[i];
        bool replacedLater = false;
        for (std::size_t j = i + 1; j < inputs.size() && !replacedLater; ++j)
            replacedLater = inputs[j].first == name;
        // The field is built before the replacement test, so an unknown name throws even when it
        // appears again later.
        const InputField field(name);
        if (!replacedLater)
            field.apply(state, value);
    }
}

const SelectionState &freshState()
{
    // This is a function-local static: Initialisierung runs once, on the first call, and every
    // later call returns the same object.
    static const SelectionState state = [] {
        SelectionState s;
        Initialisierung(s);
        return s;
    }();
    return state;
}

} // namespace korvix::cli
