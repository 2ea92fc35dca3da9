#include "headless.h"
#include "programnames.h"
#include "report.h"
#include "run.h"

#include <QGuiApplication>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <optional>

namespace {

bool asksForReport(int argc, const char *const *argv)
{
    try {
        return korvix::cli::parseCommandLine(argc, argv).report.has_value();
    } catch (const std::exception &) {
        return false; // run() says what is wrong with the command line
    }
}

} // namespace

int main(int argc, char **argv)
{
    std::ios::sync_with_stdio(false);
    // Fonts and the PDF writer need a GUI application, but never a display;
    // rating alone needs neither and goes without.
    std::optional<korvix::cli::HeadlessEnvironment> environment;
    int qtArgc = 1; // Qt would take options such as -platform out of the real arguments
    char *qtArgv[] = {argv[0], nullptr};
    std::optional<QGuiApplication> application;
    if (asksForReport(argc, argv)) {
        environment.emplace();
        application.emplace(qtArgc, qtArgv);
    }
    int status = korvix::cli::run(argc, argv, std::cin, stdout, stderr, korvix::cli::writeReport);
    // Closing is the last write: a file system may report a failed write only now.
    // (A standard output closed from the start fails with EBADF; it had nothing to take.)
    if (std::fclose(stdout) != 0 && errno != EBADF && status == korvix::cli::kExitDone) {
        std::fprintf(stderr, "%s: cannot write the results: %s\n", korvix::kSelectProgramName,
                     std::strerror(errno));
        status = korvix::cli::kExitWriteFailed;
    }
    application.reset();
    return status;
}
