/*
 * Rates one load case from the state the program starts with and writes its inputs line, the CSV
 * header and its rows as case 1.
 */
#include "resultsdocument.h"

#include "calculation.h"
#include "output.h"

namespace korvix {

std::string resultsDocument(const CaseTexts &inputs)
{
    SelectionState state = freshState();
    for (const auto &[key, text] : inputs) {
        const InputField field(key);
        // An empty text keeps the fresh value, except for a Text input, where the empty text is
        // stored; the key was already checked on the line above.
        if (!text.empty() || findInput(key)->kind == InputKind::Text)
            field.apply(state, text);
    }
    Berechnung(state);
    std::string document = "# load case: ";
    appendInputsObject(document, inputs);
    document += '\n';
    document += kCsvHeader;
    appendCsvRows(document, state, 1);
    return document;
}

} // namespace korvix
