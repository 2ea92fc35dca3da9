#include "output.h"

#include "casetexts.h"
#include "catalogue.h"
#include "explainoutput.h"
#include "fastnumber.h"
#include "jsonstring.h"
#include "resulttexts.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>

namespace korvix {

namespace {

// The text of a result column's last number, kept from model to model: the
// models that share a profile or a cushioning curve share values, and a copy
// costs less than writing the digits again.
class RepeatedNumber
{
public:
    // Writes 17 significant digits, which read back to the same double.
    char *write(char *to, double value)
    {
        if (std::memcmp(&value, &m_value, sizeof value) != 0) {
            m_value = value;
            m_size = std::size_t(writeNumber17(m_text, value) - m_text);
        }
        std::memcpy(to, m_text, m_size);
        return to + m_size;
    }

private:
    double m_value = 0;
    char m_text[kNumber17Size] = {'0'};
    std::size_t m_size = 1;
};

void appendNumber(std::string &out, RepeatedNumber &column, double value)
{
    char buffer[kNumber17Size];
    out.append(buffer, column.write(buffer, value));
}

void appendInteger(std::string &out, long long value)
{
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

void appendJsonTexts(std::string &out, const RowTexts &texts)
{
    out.push_back('[');
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i > 0)
            out.push_back(',');
        appendJsonString(out, texts[i]);
    }
    out.push_back(']');
}

template <typename Row> void appendCells(std::string &out, const Row &cells)
{
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0)
            out += " | ";
        out += cells[i];
    }
    out.push_back('\n');
}

template <typename Visit> void forEachModel(Visit visit)
{
    for (int family = 1; family <= kFamilyCount; ++family) {
        const SlotRange slots = occupiedSlots(family);
        for (int slot = slots.first; slot <= slots.last; ++slot)
            visit(family, slot);
    }
}

// Room for what a CSV row holds after its prefix: the numbers, each after a
// comma, and the suitable flag with the line end. A column added to the rows
// needs its room here too.
constexpr std::size_t kCsvNumbersRoom = 5 * (1 + kNumber17Size) + 3;

// What a model's CSV row holds after the case number: ",family,slot,designation",
// made once from the catalogue, which every state holds alike
// (bench_calculation batchToCsv).
struct CsvPrefixes
{
    FamilySlotTable<std::string> text;
    std::size_t longest = 0;
};

const CsvPrefixes &csvPrefixes()
{
    static const CsvPrefixes prefixes = [] {
        CsvPrefixes made;
        for (const CatalogueEntry &entry : catalogueEntries()) {
            std::string &text = made.text[entry.slot.family][entry.slot.slot];
            text = ',' + std::to_string(entry.slot.family) + ',' + std::to_string(entry.slot.slot) +
                   ',' + entry.record.Designation;
            made.longest = std::max(made.longest, text.size());
        }
        return made;
    }();
    return prefixes;
}

// What a model's JSON object begins with up to its first value, made once
// from the catalogue like the CSV prefixes.
const FamilySlotTable<std::string> &jsonPrefixes()
{
    static const FamilySlotTable<std::string> prefixes = [] {
        FamilySlotTable<std::string> made;
        for (const CatalogueEntry &entry : catalogueEntries()) {
            std::string &text = made[entry.slot.family][entry.slot.slot];
            text = "{\"family\":" + std::to_string(entry.slot.family) +
                   ",\"slot\":" + std::to_string(entry.slot.slot) + ",\"designation\":";
            appendJsonString(text, entry.record.Designation);
            text += ",\"load_factor\":";
        }
        return made;
    }();
    return prefixes;
}

char *put(char *to, std::string_view text)
{
    std::memcpy(to, text.data(), text.size());
    return to + text.size();
}

} // namespace

void appendGridsText(std::string &out, const SelectionState &state)
{
    for (int family = 1; family <= kFamilyCount; ++family) {
        if (family > 1)
            out.push_back('\n');
        out += familyCaption(family);
        out.push_back('\n');
        const GridLayout &layout = gridLayout(family);
        appendCells(out, layout.headers);
        const SlotRange slots = occupiedSlots(family);
        for (int row = 1; row < layout.rowCount; ++row) {
            const int slot = row + layout.rowOffset;
            if (slot >= slots.first && slot <= slots.last)
                appendCells(out, gridRowTexts(state, family, slot));
            else
                appendCells(out, RowTexts{});
        }
    }
}

void appendInputsObject(std::string &out, const CaseTexts &inputs)
{
    out.push_back('{');
    for (const auto &[key, text] : completeCase(inputs)) {
        if (out.back() != '{')
            out.push_back(',');
        appendJsonString(out, key);
        out.push_back(':');
        appendJsonString(out, text);
    }
    out.push_back('}');
}

void appendJson(std::string &out, const SelectionState &state, long long caseNumber,
                const CaseTexts &inputs, const SelectionBreakdown *explained)
{
    out += "{\"case\":";
    appendInteger(out, caseNumber);
    out += ",\"inputs\":";
    appendInputsObject(out, inputs);
    out += ",\"models\":[";
    std::array<RepeatedNumber, 5> columns;
    bool first = true;
    forEachModel([&](int family, int slot) {
        if (!first)
            out.push_back(',');
        first = false;
        out += jsonPrefixes()[family][slot];
        appendNumber(out, columns[0], state.LoadFactor[family][slot]);
        out += ",\"max_speed\":";
        appendNumber(out, columns[1], state.MaxSpeed[family][slot]);
        out += ",\"deflection\":";
        appendNumber(out, columns[2], state.Deflection[family][slot]);
        out += ",\"supported_deflection\":";
        appendNumber(out, columns[3], state.SupportedDeflection[family][slot]);
        out += ",\"centre_support_count\":";
        appendNumber(out, columns[4], state.CentreSupportCount[family][slot]);
        out += ",\"suitable\":";
        out += isSuitableOnScreen(state, family, slot) ? "true" : "false";
        out += ",\"grid\":";
        appendJsonTexts(out, gridRowTexts(state, family, slot));
        out += ",\"printed\":";
        appendJsonTexts(out, printedRowTexts(state, family, slot));
        if (const ModelBreakdown *model = explained ? explained->find({family, slot}) : nullptr) {
            out += ",\"explain\":";
            appendExplainJson(out, state, *model);
        }
        out.push_back('}');
    });
    out.push_back(']');
    if (explained) {
        out += ",\"recommended\":";
        appendRecommendedJson(out, state, *explained);
    }
    out += "}\n";
}

void appendCsvRows(std::string &out, const SelectionState &state, long long caseNumber,
                   const SelectionBreakdown *explained)
{
    const CsvPrefixes &prefixes = csvPrefixes();
    char caseText[24];
    const std::string_view caseNumberText(
        caseText, std::to_chars(caseText, caseText + sizeof caseText, caseNumber).ptr);

    // The rows are written straight into room made once for the whole case
    // (bench_calculation batchToCsv).
    const std::size_t start = out.size();
    out.resize(start + catalogueEntries().size() *
                           (caseNumberText.size() + prefixes.longest + kCsvNumbersRoom));
    char *end = out.data() + start;
    const std::array<const ResultTable *, 5> tables = {
        &state.LoadFactor, &state.MaxSpeed, &state.Deflection, &state.SupportedDeflection,
        &state.CentreSupportCount};
    std::array<RepeatedNumber, 5> columns;
    forEachModel([&](int family, int slot) {
        end = put(end, caseNumberText);
        end = put(end, prefixes.text[family][slot]);
        for (std::size_t i = 0; i < tables.size(); ++i) {
            *end++ = ',';
            end = columns[i].write(end, (*tables[i])[family][slot]);
        }
        if (explained) {
            // The explained cells are few and rare: they go through the string,
            // and the room for the next row is made after them.
            out.resize(static_cast<std::size_t>(end - out.data()));
            out += isSuitableOnScreen(state, family, slot) ? ",1" : ",0";
            appendExplainCsvCells(out, *explained->find({family, slot}));
            out.push_back('\n');
            // Room for the next row only: filling room for all of them again
            // after every row was a tenth of bench_calculation batchToCsvExplained.
            const std::size_t written = out.size();
            out.resize(written + caseNumberText.size() + prefixes.longest + kCsvNumbersRoom);
            end = out.data() + written;
        } else {
            end = put(end, isSuitableOnScreen(state, family, slot) ? ",1\n" : ",0\n");
        }
    });
    out.resize(static_cast<std::size_t>(end - out.data()));
}

} // namespace korvix
