/*
 * Turns a stored sizing record into the texts and pictures of its printed page. recordContent
 * fills the head and the input lines from the record. It then works the selection out again from
 * the stored state, and addModel adds the chosen model's verdict, reasons, bars, curve and table.
 * It ends with the first suitable model of each family. When the chosen model cannot be found,
 * only the error text is set in place of the model part.
 */
#include "recordcontent.h"

#include "breakdown.h"
#include "catalogue.h"
#include "fitsif.h"
#include "inputtext.h"
#include "loadcaseinputs.h"
#include "programnames.h"
#include "reserves.h"
#include "version.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>

#include <cstdlib>

namespace korvix {

namespace {

// What the record names for a family of which no model suits.
constexpr char kNoneSuitable[] = "none suitable";

QString text(const std::string &s)
{
    return QString::fromStdString(s);
}

// The build that made the record: a record read years later tells which
// program's rules it was rated by.
QString programText()
{
    // The version is converted with its explicit length, so it need not end in a terminator;
    // "RecordContent" is the context in which a translation of the pattern is looked up.
    return QCoreApplication::translate("RecordContent", "%1 (%2 %3)")
        .arg(QString::fromLatin1(kProgramName), QString::fromLatin1(kWindowProgramName),
             QString::fromUtf8(programVersion().data(), qsizetype(programVersion().size())));
}

QString dateText(const QDateTime &at)
{
    // A time that was never set prints as "not known" instead of an arbitrary date.
    if (!at.isValid())
        return QStringLiteral("not known");
    // The offset makes the time unambiguous wherever the record is read.
    const int offset = at.offsetFromUtc() / 60;
    // QLocale::c() keeps the digits and separators independent of the user's locale. An offset of
    // -90 minutes gives the suffix UTC-01:30, and +120 gives UTC+02:00.
    return QLocale::c().toString(at, QStringLiteral("yyyy-MM-dd HH:mm")) +
           QStringLiteral(" UTC%1%2:%3")
               .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
               .arg(std::abs(offset) / 60, 2, 10, QLatin1Char('0'))
               .arg(std::abs(offset) % 60, 2, 10, QLatin1Char('0'));
}

std::vector<RecordLine> inputLines(const SelectionState &state)
{
    std::vector<RecordLine> lines;
    // One line per input, in the order of kLoadCaseInputs, with its stored text and its unit.
    for (const LoadCaseInput &input : kLoadCaseInputs) {
        if (input.kind == InputKind::Text)
            continue; // the notes stand in the head
        lines.push_back({QString::fromUtf8(input.key.data(), qsizetype(input.key.size())),
                         text(storedInputText(input, state)),
                         QString::fromUtf8(input.unit.data(), qsizetype(input.unit.size()))});
    }
    return lines;
}

void addModel(RecordContent &content, const SelectionState &inputs,
              const SelectionBreakdown &breakdown, CatalogueSlot at)
{
    const ModelBreakdown *model = breakdown.find(at);
    // If the recorded slot has no breakdown, the breakdown's own error wins over the plain
    // missing-model message. The early return leaves the heading, verdict, bars, curve and table
    // empty.
    if (!model) {
        content.error =
            breakdown.error.empty()
                ? QStringLiteral("There is no model in family %1, slot %2.")
                      .arg(at.family)
                      .arg(at.slot)
                : QStringLiteral("The calculation stopped: %1").arg(text(breakdown.error));
        return;
    }
    content.modelHeading =
        QStringLiteral("Chosen model: %1 (%2)")
            .arg(text(model->designation), text(std::string(familyCaption(at.family))));
    // Reasons are listed whether or not the model suits. The what-would-fit line is added only
    // when fitsIf returns one; the reserves line is always added.
    content.verdict = model->suitable ? text(verdictLine(*model)) : QStringLiteral("unsuitable");
    for (const Reason &reason : reasonsFor(*model))
        content.reasons.append(text(reason.text));
    if (const std::optional<FitsIf> fits = fitsIf(inputs, *model))
        content.decisions.append(text(wouldFitText(*fits)));
    content.decisions.append(text(reservesText(reservesOf(*model))));
    content.bars = utilisationBars(*model);
    content.curve = curvePicture(*model);
    content.table = breakdownRows(*model);
}

} // namespace

QString sizingRecordTitle(const SizingRecord &record)
{
    const CatalogueSlot at = record.model;
    // A slot outside the catalogue gives an empty designation, and trimming drops the trailing
    // blank, so the title is then just "Sizing record".
    const bool inCatalogue =
        at.family >= 1 && at.family <= kFamilyCount && at.slot >= 1 && at.slot <= kSlotCount;
    const std::string designation =
        inCatalogue ? entryAt(builtInCatalogue(), at).Designation : std::string();
    return QStringLiteral("Sizing record %1").arg(text(designation)).trimmed();
}

RecordContent recordContent(const SizingRecord &record)
{
    RecordContent content;
    content.title = sizingRecordTitle(record);
    content.head = {
        {QStringLiteral("Program"), programText()},
        {QStringLiteral("Date"), dateText(record.madeAt)},
        {QStringLiteral("Load case file"), record.caseFile.isEmpty()
                                               ? QStringLiteral("untitled")
                                               : QFileInfo(record.caseFile).fileName()},
        {QStringLiteral("Notes"), record.notes},
    };
    content.inputs = inputLines(record.state);

    // The breakdown is computed again from the stored state rather than read from the record.
    const SelectionBreakdown breakdown = explainSelection(record.state);
    addModel(content, record.state, breakdown, record.model);
    // An empty breakdown stops the loop on its first pass and adds no family lines. Otherwise each
    // family gets its first suitable model or kNoneSuitable.
    for (int family = 1; family <= kFamilyCount; ++family) {
        const ModelBreakdown *model = breakdown.firstSuitable(family);
        if (breakdown.models.empty())
            break;
        content.firstSuitable.push_back(
            {text(std::string(familyCaption(family))),
             model ? text(model->designation) : QString::fromLatin1(kNoneSuitable)});
    }
    return content;
}

} // namespace korvix
