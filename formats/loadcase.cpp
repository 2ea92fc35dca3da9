/*
 * Turns named input texts into settings of a SelectionState. InputField looks a name up once with
 * findInput and refuses unknown names at construction; apply checks the text and stores it through
 * storeText. applyInputs applies each name's last text, and freshState builds the starting state
 * once, which resetToFresh copies back.
 */
#include "loadcase.h"

#include "casetexts.h"
#include "catalogue.h"
#include "messagetext.h"
#include "utf8text.h"

#include <string_view>
#include <utility>

namespace korvix {

namespace {

std::string quoted(std::string_view text)
{
    return quotedForMessage(text);
}

} // namespace

InputError noInputName(std::string_view name, std::string_view where)
{
    return InputError(std::string(where) + quoted(name) + " is no input name");
}

InputField::InputField(std::string name) : m_name(std::move(name)), m_input(findInput(m_name))
{
    if (!m_input)
        throw noInputName(m_name);
}

void InputField::apply(SelectionState &state, std::string_view value) const
{
    // A text goes into files and reports as characters; bytes that are none would be lost.
    if (m_input->kind == InputKind::Text && !isUtf8(value))
        throw InputError(m_name + ": " + quoted(value) + " " + std::string(kNoUtf8Problem));
    // storeText reports refusals as a code; the message joins the input name, the quoted value and
    // that problem's text.
    if (const InputProblem problem = storeText(state, *m_input, value);
        problem != InputProblem::None)
        throw InputError(m_name + ": " + quoted(value) + " " + problemText(*m_input, problem));
}

void resetToFresh(SelectionState &state)
{
    state = freshState();
}

bool isKnownInput(const std::string &name)
{
    return findInput(name) != nullptr;
}

void applyInputs(SelectionState &state, const CaseTexts &inputs)
{
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        const auto &[name, value] = inputs[i];
        // Only the last entry of a name is applied: for ("a","1"),("b","2"),("a","3") the scan
        // from i=0 finds the later "a", so only "3" reaches the state.
        bool replacedLater = false;
        for (std::size_t j = i + 1; j < inputs.size() && !replacedLater; ++j)
            replacedLater = inputs[j].first == name;
        // Built before the replacement check, so every name is looked up and an unknown one throws
        // even where a later entry repeats it.
        const InputField field(name);
        if (!replacedLater)
            field.apply(state, value);
    }
}

const SelectionState &freshState()
{
    // Built on the first call only, from the state Initialisierung leaves; later calls return the
    // same object.
    static const SelectionState state = [] {
        SelectionState s;
        Initialisierung(s);
        return s;
    }();
    return state;
}

} // namespace korvix
