/*
 * Helpers that call cli::run inside the test process the way a shell calls the program. The
 * argument vector starts with the program's name, standard input comes from a string, and both
 * output streams are captured in memory through open_memstream. runCommand converts Qt strings to
 * the std::string vector that runWithBytes takes. An Answer holds the status and both streams
 * decoded as UTF-8.
 */
#pragma once

// The command run in-process, for the tests of its answers.

#include "run.h"

#include <QString>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace korvix::test {

struct Answer
{
    int status = -1;
    QString out;
    QString err;
};

// Runs the command in-process, as the shell would: arguments, standard input,
// two streams (standard output in memory unless out is given).
inline Answer runWithBytes(const std::vector<std::string> &arguments, const std::string &input = {},
                           const cli::ReportWriter &writeReport = {}, std::FILE *out = nullptr)
{
    // argv[0] is the program's name; the other pointers point into arguments, which outlive the
    // call.
    std::vector<const char *> argv{"korvix-select"};
    for (const std::string &argument : arguments)
        argv.push_back(argument.c_str());

    char *outData = nullptr;
    char *errData = nullptr;
    std::size_t outSize = 0;
    std::size_t errSize = 0;
    // A memory stream is opened only when no out stream is given; with out given, Answer::out
    // stays empty.
    std::FILE *memoryOut = out ? nullptr : open_memstream(&outData, &outSize);
    std::FILE *err = open_memstream(&errData, &errSize);
    std::istringstream in(input);
    Answer answer;
    answer.status = cli::run(static_cast<int>(argv.size()), argv.data(), in, out ? out : memoryOut,
                             err, writeReport);
    // The buffers and sizes from open_memstream are only final after fclose, so both streams are
    // closed before being read. The buffers are then freed here.
    if (memoryOut)
        std::fclose(memoryOut);
    std::fclose(err);
    answer.out = QString::fromUtf8(outData, static_cast<qsizetype>(outSize));
    answer.err = QString::fromUtf8(errData, static_cast<qsizetype>(errSize));
    std::free(outData);
    std::free(errData);
    return answer;
}

inline Answer runCommand(const QStringList &arguments, const std::string &input = {},
                         const cli::ReportWriter &writeReport = {})
{
    // storage keeps the strings alive while runWithBytes holds their c_str() pointers.
    std::vector<std::string> storage;
    for (const QString &argument : arguments)
        storage.push_back(argument.toStdString());
    return runWithBytes(storage, input, writeReport);
}

} // namespace korvix::test
