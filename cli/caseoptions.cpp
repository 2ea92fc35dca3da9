/*
 * Merges the inputs of a --case file into the command line's inputs and writes a load case file
 * for --save-case, turning each failure into an exception whose text starts with its option's
 * name. inputsWithCaseFile splices the file's texts in where --case stood, so inputs given after
 * it come later in the list. saveCaseFile checks every text of the completed case before anything
 * is written.
 */
#include "caseoptions.h"

#include "casefile.h"
#include "messagetext.h"

#include <QFile>

namespace korvix::cli {

CaseTexts inputsWithCaseFile(const CommandLine &line,
                             const std::function<void(const std::string &)> &warn)
{
    if (!line.caseFile)
        return line.inputs;
    const CaseReading reading = readCaseFile(QFile::decodeName(line.caseFile->c_str()));
    if (!reading.ok())
        throw InputError("--case: " + reading.error.toStdString());
    for (const QString &warning : reading.warnings)
        warn("--case: " + warning.toStdString());
    // The inputs given before --case come first: with `a=1 --case f b=2`, caseFileAt is 1 and the
    // list starts as {a=1}.
    CaseTexts before(line.inputs.begin(), line.inputs.begin() + std::ptrdiff_t(line.caseFileAt));
    for (const auto &[key, text] : reading.texts) {
        // An empty number field of the file: the input as the program starts,
        // whatever the arguments before --case gave it.
        if (text.empty() && findInput(key)->kind != InputKind::Text)
            std::erase_if(before, [&](const auto &input) { return input.first == key; });
        else
            before.emplace_back(key, text);
    }
    // The inputs after --case go last, so a key they repeat comes after the file's value of it.
    before.insert(before.end(), line.inputs.begin() + std::ptrdiff_t(line.caseFileAt),
                  line.inputs.end());
    return before;
}

void saveCaseFile(const std::string &fileName, const CaseTexts &inputs)
{
    // Every text of the completed case is checked first, so a text the file cannot hold throws
    // before writeCaseFile is called.
    for (const auto &[key, text] : completeCase(inputs)) {
        if (const std::string problem = caseTextProblem(*findInput(key), text); !problem.empty())
            throw InputError("--save-case: " + key + ": " + quotedForMessage(text) + " " + problem +
                             "; a load case file cannot hold it");
    }
    const QString error = writeCaseFile(QFile::decodeName(fileName.c_str()), inputs);
    if (!error.isEmpty())
        throw CaseWriteError("--save-case: " + error.toStdString());
}

} // namespace korvix::cli
