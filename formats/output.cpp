/*
 * Writes a rated SelectionState out as a text grid, one JSON line or CSV rows. Models are visited
 * in catalogue order through forEachModel, and the designation-bearing pieces, the same for every
 * state, are built once into static tables and copied into each row. Numbers pass through
 * RepeatedNumber caches, one per column, kept across the models, so a repeated value costs a copy.
 * An optional SelectionBreakdown adds explanations, matched to the rows by BreakdownsInTurn.
 */
#include "output.h"

#include "casetexts.h"
#include "catalogue.h"
#include "explainoutput.h"
#include "jsonstring.h"
#include "jsonwriter.h"
#include "repeatednumber.h"
#include "resulttexts.h"

#include <array>
#include <charconv>

namespace korvix {

namespace {

// Joins the cells with " | " and ends the line; a row without cells gives a bare newline.
template <typename Row> void appendCells(std::string &out, const Row &cells)
{
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0)
            out += " | ";
        out += cells[i];
    }
    out.push_back('\n');
}

// Family by family, then each occupied slot in rising order: the order the CSV and JSON rows take
// and the one BreakdownsInTurn expects.
template <typename Visit> void forEachModel(Visit visit)
{
    for (int family = 1; family <= kFamilyCount; ++family) {
        const SlotRange slots = occupiedSlots(family);
        for (int slot = slots.first; slot <= slots.last; ++slot)
            visit(family, slot);
    }
}

// What a model's CSV row holds after the case number: ",family,slot,designation",
// made once from the catalogue, which every state holds alike
// (bench_calculation batchToCsv).
const FamilySlotTable<FixedPiece> &csvPrefixes()
{
    // Only slots that have a catalogue entry are filled; for family 2, slot 5 the piece reads
    // ",2,5," followed by the designation.
    static const FamilySlotTable<FixedPiece> prefixes = [] {
        FamilySlotTable<FixedPiece> made;
        for (const CatalogueEntry &entry : catalogueEntries())
            made[entry.slot.family][entry.slot.slot] =
                FixedPiece(',' + std::to_string(entry.slot.family) + ',' +
                           std::to_string(entry.slot.slot) + ',' + entry.record.Designation);
        return made;
    }();
    return prefixes;
}

// The fixed pieces of a model's JSON object, made once from the catalogue
// like the CSV prefixes.
struct JsonModelPieces
{
    FixedPiece opening; // {"family":..,"slot":..,"designation":..,"load_factor":
    FixedPiece grid;    // ,"grid":[<designation>,
    FixedPiece printed; // ],"printed":[<designation>,
};

const FamilySlotTable<JsonModelPieces> &jsonModelPieces()
{
    static const FamilySlotTable<JsonModelPieces> pieces = [] {
        FamilySlotTable<JsonModelPieces> made;
        for (const CatalogueEntry &entry : catalogueEntries()) {
            JsonModelPieces &model = made[entry.slot.family][entry.slot.slot];
            // For family 1, slot 3 this becomes
            // {"family":1,"slot":3,"designation":"<escaped>","load_factor": and the number is
            // written after it.
            std::string opening = "{\"family\":" + std::to_string(entry.slot.family) +
                                  ",\"slot\":" + std::to_string(entry.slot.slot) +
                                  ",\"designation\":";
            appendJsonString(opening, entry.record.Designation);
            opening += ",\"load_factor\":";
            // Each array opens with the designation and a comma, so writeNumberCells only adds the
            // three cells; the "]" at the start of the printed piece closes the grid array, and
            // appendJson closes the printed one.
            std::string grid = ",\"grid\":[";
            appendJsonString(grid, entry.record.Designation);
            grid += ',';
            std::string printed = "],\"printed\":[";
            appendJsonString(printed, entry.record.Designation);
            printed += ',';
            model = {FixedPiece(opening), FixedPiece(grid), FixedPiece(printed)};
        }
        return made;
    }();
    return pieces;
}

// The three number cells of an unsuitable row: dashes, as JSON texts.
std::string dashCells(std::string_view dash)
{
    // For a dash "-" the result is "-","-","-": the same three-string shape writeNumberCells gives
    // a shown row.
    std::string cells;
    for (int i = 0; i < 3; ++i) {
        if (i > 0)
            cells += ',';
        appendJsonString(cells, dash);
    }
    return cells;
}

// The three number cells of a row as JSON texts, dashes where the row shows
// no numbers. Their digits, blanks, points and signs never need escaping, so
// they go out as they stand.
void writeNumberCells(JsonWriter &json, const RowNumbers *numbers, const RowStyle &style,
                      std::string_view dashes)
{
    // A row that is not shown gets the prebuilt dash strings.
    if (!numbers) {
        json.piece(dashes);
        return;
    }
    // Example: speed 1.5, deflection 0.3 with supports 2 and capacity 80 give
    // "1.5","0.3<separator>2","80"; the separator is left out when supports is empty.
    json.piece('"');
    json.piece(numbers->speed());
    json.piece("\",\"");
    json.piece(numbers->deflection());
    if (!numbers->supports().empty()) {
        json.piece(style.separator);
        json.piece(numbers->supports());
    }
    json.piece("\",\"");
    json.piece(numbers->loadCapacity());
    json.piece('"');
}

void writeInputsObject(JsonWriter &json, const CaseTexts &inputs)
{
    json.piece('{');
    bool first = true;
    // Keys and texts go through json.string, which escapes them; only the number cells skip that.
    for (const auto &[key, text] : completeCase(inputs)) {
        if (!first)
            json.piece(',');
        first = false;
        json.string(key);
        json.piece(':');
        json.string(text);
    }
    json.piece('}');
}

// The breakdowns of the models as the rows come to them. The breakdown holds
// them in catalogue order, as the rows go, so the next one is looked at first.
class BreakdownsInTurn
{
public:
    // A null breakdown makes every lookup return null.
    explicit BreakdownsInTurn(const SelectionBreakdown *explained) : m_explained(explained) {}

    const ModelBreakdown *at(CatalogueSlot slot)
    {
        if (!m_explained)
            return nullptr;
        const std::vector<ModelBreakdown> &models = m_explained->models;
        // Checks the entry after the last match first and falls back to a full search; a hit moves
        // m_next past it, so lookups in catalogue order each cost one comparison, while a miss
        // leaves m_next where it was.
        const ModelBreakdown *found = m_next < models.size() && models[m_next].at == slot
                                          ? &models[m_next]
                                          : m_explained->find(slot);
        if (found)
            m_next = std::size_t(found - models.data()) + 1;
        return found;
    }

private:
    const SelectionBreakdown *m_explained;
    std::size_t m_next = 0;
};

} // namespace

void appendGridsText(std::string &out, const SelectionState &state)
{
    // Families are separated by a blank line.
    for (int family = 1; family <= kFamilyCount; ++family) {
        if (family > 1)
            out.push_back('\n');
        out += familyCaption(family);
        out.push_back('\n');
        const GridLayout &layout = gridLayout(family);
        appendCells(out, layout.headers);
        const SlotRange slots = occupiedSlots(family);
        // Rows run from 1 to rowCount - 1, and a row's slot is row + rowOffset; with offset 0,
        // occupied slots 1 to 4 and rowCount 7, rows 1 to 4 carry results and rows 5 and 6 are
        // written from an empty RowTexts, so every grid keeps its row count.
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
    JsonWriter json(out);
    writeInputsObject(json, inputs);
}

void appendJson(std::string &out, const SelectionState &state, long long caseNumber,
                const CaseTexts &inputs, const SelectionBreakdown *explained)
{
    JsonWriter json(out);
    json.piece("{\"case\":");
    json.integer(caseNumber);
    json.piece(",\"inputs\":");
    writeInputsObject(json, inputs);
    json.piece(",\"models\":[");
    const FamilySlotTable<JsonModelPieces> &pieces = jsonModelPieces();
    // Built once per process, on the first call.
    static const std::string gridDashes = dashCells(kGridStyle.dash);
    static const std::string printedDashes = dashCells(kPrintedStyle.dash);
    CaseNumbers numbers;
    // A reference into numbers, which is also passed to writeExplainJson, so those calls share the
    // same per-column caches.
    std::array<RepeatedNumber, 5> &columns = numbers.columns;
    BreakdownsInTurn breakdowns(explained);
    bool first = true;
    forEachModel([&](int family, int slot) {
        if (!first)
            json.piece(',');
        first = false;
        const JsonModelPieces &model = pieces[family][slot];
        json.piece(model.opening);
        // Each field keeps its own column index, so each cache holds the last value of one field
        // from one model to the next.
        json.anyNumber(columns[0], state.LoadFactor[family][slot]);
        json.piece(",\"max_speed\":");
        json.anyNumber(columns[1], state.MaxSpeed[family][slot]);
        json.piece(",\"deflection\":");
        json.anyNumber(columns[2], state.Deflection[family][slot]);
        json.piece(",\"supported_deflection\":");
        json.anyNumber(columns[3], state.SupportedDeflection[family][slot]);
        json.piece(",\"centre_support_count\":");
        json.anyNumber(columns[4], state.CentreSupportCount[family][slot]);
        // Screen suitability drives both the "suitable" flag and the grid cells; print suitability
        // drives only the printed cells.
        const bool onScreen = isSuitableOnScreen(state, family, slot);
        if (onScreen)
            json.piece(",\"suitable\":true");
        else
            json.piece(",\"suitable\":false");
        // The grid and the printed table show the same numbers where both
        // show any: they are written once.
        const bool inPrint = isSuitableInPrint(state, family, slot);
        const auto writeCells = [&](const RowNumbers *cells) {
            json.piece(model.grid);
            writeNumberCells(json, onScreen ? cells : nullptr, kGridStyle, gridDashes);
            json.piece(model.printed);
            writeNumberCells(json, inPrint ? cells : nullptr, kPrintedStyle, printedDashes);
        };
        // Made only where shown: a row's numbers fill room of their own.
        if (onScreen || inPrint) {
            const RowNumbers cells(state, family, slot);
            writeCells(&cells);
        } else {
            writeCells(nullptr);
        }
        json.piece(']');
        // Only models the breakdown holds gain an "explain" object.
        if (const ModelBreakdown *breakdown = breakdowns.at({family, slot})) {
            json.piece(",\"explain\":");
            writeExplainJson(json, state, *breakdown, numbers);
        }
        json.piece('}');
    });
    json.piece(']');
    if (explained) {
        json.piece(",\"recommended\":");
        writeRecommendedJson(json, *explained);
    }
    // The newline ends the object's single line.
    json.piece("}\n");
}

void appendCsvRows(std::string &out, const SelectionState &state, long long caseNumber,
                   const SelectionBreakdown *explained)
{
    const FamilySlotTable<FixedPiece> &prefixes = csvPrefixes();
    char caseText[24];
    // 24 bytes hold any long long (at most 19 digits and a sign); the returned ptr marks the end,
    // so -12 becomes the view "-12".
    const std::string_view caseNumberText(
        caseText, std::to_chars(caseText, caseText + sizeof caseText, caseNumber).ptr);

    // The rows are written straight into room made ahead (bench_calculation batchToCsv).
    JsonWriter text(out);
    // The order matches kCsvHeader from load_factor to centre_support_count, and columns[i] caches
    // the last number of table i.
    const std::array<const ResultTable *, 5> tables = {
        &state.LoadFactor, &state.MaxSpeed, &state.Deflection, &state.SupportedDeflection,
        &state.CentreSupportCount};
    std::array<RepeatedNumber, 5> columns;
    BreakdownsInTurn breakdowns(explained);
    forEachModel([&](int family, int slot) {
        text.piece(caseNumberText);
        text.piece(prefixes[family][slot]);
        for (std::size_t i = 0; i < tables.size(); ++i) {
            text.piece(',');
            text.anyNumber(columns[i], (*tables[i])[family][slot]);
        }
        if (isSuitableOnScreen(state, family, slot))
            text.piece(",1");
        else
            text.piece(",0");
        // The result of at() is dereferenced directly, so the breakdown has to hold every model
        // this loop visits.
        if (explained)
            writeExplainCsvCells(text, *breakdowns.at({family, slot}));
        text.piece('\n');
    });
}

} // namespace korvix
