/*
 * Writes rated results in three forms: readable grids per family, one JSON object per case, and
 * one CSV row per model. The JSON and CSV writers visit the same models in the same order, every
 * occupied slot of families 1 to kFamilyCount. For each model they read the five result tables,
 * the catalogue designation and the on-screen suitability from the state. When a breakdown is
 * passed, its per-model parts and recommendations are added to JSON and CSV.
 */
#include "output.h"

#include "catalogue.h"
#include "explainoutput.h"
#include "resulttexts.h"

#include <charconv>

namespace korvix::cli {

namespace {

// 17 significant digits read back to the same double.
void appendNumber(std::string &out, double value)
{
    // 32 bytes hold any double at 17 significant digits in general format, sign and exponent
    // included.
    char buffer[32];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 17);
    out.append(buffer, result.ptr);
}

void appendInteger(std::string &out, long long value)
{
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

// Escapes only quotes, backslashes and bytes below 0x20. Bytes of 0x80 and above pass through
// unchanged, so UTF-8 text stays as it is.
void appendJsonString(std::string &out, std::string_view text)
{
    out.push_back('"');
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out.push_back('\\');
            out.push_back(c);
        } else if (static_cast<unsigned char>(c) < 0x20) {
            static const char hex[] = "0123456789abcdef";
            out += "\\u00";
            out.push_back(hex[(c >> 4) & 0xf]);
            out.push_back(hex[c & 0xf]);
        } else {
            out.push_back(c);
        }
    }
    out.push_back('"');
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

// An empty row yields just a line break.
template <typename Row> void appendCells(std::string &out, const Row &cells)
{
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0)
            out += " | ";
        out += cells[i];
    }
    out.push_back('\n');
}

// Visits slots from first to last inclusive; a family whose first slot is greater than its last
// contributes nothing.
template <typename Visit> void forEachModel(Visit visit)
{
    for (int family = 1; family <= kFamilyCount; ++family) {
        const SlotRange slots = occupiedSlots(family);
        for (int slot = slots.first; slot <= slots.last; ++slot)
            visit(family, slot);
    }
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
        // Rows run from 1 to rowCount minus 1 after the header line, and each maps to slot row +
        // rowOffset; an offset of 2 puts row 1 on slot 3. Rows outside the occupied slots print as
        // empty lines, so every grid keeps its full height.
        for (int row = 1; row < layout.rowCount; ++row) {
            const int slot = row + layout.rowOffset;
            if (slot >= slots.first && slot <= slots.last)
                appendCells(out, gridRowTexts(state, family, slot));
            else
                appendCells(out, RowTexts{});
        }
    }
}

void appendJson(std::string &out, const SelectionState &state, long long caseNumber,
                const SelectionBreakdown *explained)
{
    // Each case is one line, because the object closes with a line break, so several cases give
    // one JSON value per line.
    out += "{\"case\":";
    appendInteger(out, caseNumber);
    out += ",\"models\":[";
    bool first = true;
    forEachModel([&](int family, int slot) {
        if (!first)
            out.push_back(',');
        first = false;
        out += "{\"family\":";
        appendInteger(out, family);
        out += ",\"slot\":";
        appendInteger(out, slot);
        out += ",\"designation\":";
        appendJsonString(out, state.ModelCatalogue[family][slot].Designation);
        out += ",\"load_factor\":";
        appendNumber(out, state.LoadFactor[family][slot]);
        out += ",\"max_speed\":";
        appendNumber(out, state.MaxSpeed[family][slot]);
        out += ",\"deflection\":";
        appendNumber(out, state.Deflection[family][slot]);
        out += ",\"supported_deflection\":";
        appendNumber(out, state.SupportedDeflection[family][slot]);
        out += ",\"centre_support_count\":";
        appendNumber(out, state.CentreSupportCount[family][slot]);
        out += ",\"suitable\":";
        out += isSuitableOnScreen(state, family, slot) ? "true" : "false";
        out += ",\"grid\":";
        appendJsonTexts(out, gridRowTexts(state, family, slot));
        out += ",\"printed\":";
        appendJsonTexts(out, printedRowTexts(state, family, slot));
        // Only models present in the breakdown get an "explain" key, so a trimmed breakdown
        // explains just those models.
        if (const ModelBreakdown *model = explained ? explained->find({family, slot}) : nullptr) {
            out += ",\"explain\":";
            appendExplainJson(out, *model);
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
    forEachModel([&](int family, int slot) {
        appendInteger(out, caseNumber);
        out.push_back(',');
        appendInteger(out, family);
        out.push_back(',');
        appendInteger(out, slot);
        out.push_back(',');
        out += state.ModelCatalogue[family][slot].Designation;
        // The five numbers follow in a fixed order, load factor through centre support count, the
        // same order the JSON object uses.
        for (const ResultTable *table : {&state.LoadFactor, &state.MaxSpeed, &state.Deflection,
                                         &state.SupportedDeflection, &state.CentreSupportCount}) {
            out.push_back(',');
            appendNumber(out, (*table)[family][slot]);
        }
        out += isSuitableOnScreen(state, family, slot) ? ",1" : ",0";
        if (explained)
            appendExplainCsvCells(out, *explained->find({family, slot}));
        out.push_back('\n');
    });
}

} // namespace korvix::cli
