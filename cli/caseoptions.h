#pragma once

// --case and --save-case: load case files read and written by the command.

#include "commandline.h"

#include <functional>
#include <string>

namespace korvix::cli {

// Thrown when a load case file cannot be written; the text says why.
class CaseWriteError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The inputs of the command line with those of its --case file put where the
// option stands, so that the inputs after it override the file's. Throws
// InputError when the file cannot be read; warn gets the file's keys that are
// no inputs.
CaseTexts inputsWithCaseFile(const CommandLine &line,
                             const std::function<void(const std::string &)> &warn);

// Writes the load case of the inputs to the file of --save-case. Throws
// InputError for a text no file may hold and CaseWriteError when writing fails.
void saveCaseFile(const std::string &fileName, const CaseTexts &inputs);

} // namespace korvix::cli
