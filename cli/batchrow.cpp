#include "batchrow.h"

#include "calculation.h"
#include "explainoutput.h"
#include "output.h"
#include "run.h"

#include <algorithm>
#include <cstring>

namespace korvix::cli {

std::vector<HeaderInput> readHeader(const CsvRecord &header)
{
    std::vector<HeaderInput> inputs;
    for (std::size_t i = 0; i < header.size(); ++i) {
        const std::string name(header[i]);
        if (name.empty())
            throw InputError("header: cell " + std::to_string(i + 1) + " names no input");
        if (!isKnownInput(name))
            throw noInputName(name, "header: ");
        auto known = std::find_if(inputs.begin(), inputs.end(), [&](const HeaderInput &input) {
            return input.field.name() == name;
        });
        if (known == inputs.end())
            known = inputs.insert(inputs.end(), HeaderInput{InputField(name), {}});
        known->cells.push_back(i);
    }
    return inputs;
}

std::string batchCsvHeader(const CommandLine &line)
{
    if (!line.explain)
        return kCsvHeader;
    // The explained columns follow the plain ones, before the line break.
    std::string header(kCsvHeader, std::strlen(kCsvHeader) - 1);
    header += kExplainCsvColumns;
    header.push_back('\n');
    return header;
}

namespace {

// Sets the inputs of a row: for a name given in several cells the last one
// that is not empty stands (an empty cell leaves the input as it starts). They
// are set in the order of their cells, so that a row with several faults is
// refused for the first. `standing` is room kept from row to row.
void applyRow(const std::vector<HeaderInput> &header, const CsvRecord &row, SelectionState &state,
              std::vector<std::pair<std::size_t, const InputField *>> &standing)
{
    standing.clear();
    for (const HeaderInput &input : header) {
        const auto cell = std::find_if(input.cells.rbegin(), input.cells.rend(),
                                       [&](std::size_t i) { return !row[i].empty(); });
        if (cell != input.cells.rend())
            standing.emplace_back(*cell, &input.field);
    }
    std::sort(standing.begin(), standing.end());
    for (const auto &[cell, field] : standing)
        field->apply(state, row[cell]);
}

} // namespace

BatchRowRater::BatchRowRater(const CommandLine &line, const std::vector<HeaderInput> &header,
                             std::size_t headerSize)
    : m_line(line), m_header(header), m_headerSize(headerSize), m_state(freshState())
{}

std::optional<BatchStop> BatchRowRater::rate(const CsvRecord &record, long long caseNumber,
                                             long long line, std::string &out)
{
    const auto row = [&] {
        return "row " + std::to_string(caseNumber) + " (line " + std::to_string(line) + "): ";
    };
    if (record.size() != m_headerSize)
        return BatchStop{row() + std::to_string(record.size()) + " cells where the header has " +
                             std::to_string(m_headerSize),
                         kExitBadInput};
    resetToFresh(m_state);
    try {
        applyRow(m_header, record, m_state, m_standing);
    } catch (const InputError &error) {
        return BatchStop{row() + error.what(), kExitBadInput};
    }
    try {
        Berechnung(m_state);
    } catch (const FloatingPointError &error) {
        return BatchStop{row() + "calculation: " + error.what(), kExitOverflow};
    }
    std::optional<SelectionBreakdown> explained;
    if (m_line.explain)
        explained = explainSelection(m_state);
    const SelectionBreakdown *breakdown = explained ? &*explained : nullptr;
    if (m_line.json) {
        m_rowInputs.clear();
        for (const auto &[cell, field] : m_standing)
            m_rowInputs.emplace_back(field->name(), std::string(record[cell]));
        appendJson(out, m_state, caseNumber, m_rowInputs, breakdown);
    } else {
        appendCsvRows(out, m_state, caseNumber, breakdown);
    }
    return std::nullopt;
}

} // namespace korvix::cli
