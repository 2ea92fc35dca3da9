#pragma once

#include <QStringList>

#include <cstdio>
#include <memory>
#include <optional>

namespace korvix {

class TForm1;

// Reads the command line of korvix: [FILE.korvix], --help or --version. Read
// once before the application object exists, where only the options of two
// dashes are told apart (Qt's own have one and are not known yet), and once
// after Qt has taken its own options out, where every option left is known
// or refused. The exit status when the program is not to start: 0 after the
// help or the version, 2 for an unknown option or a second file (said on err).
std::optional<int> answerCommandLine(const QStringList &arguments, bool qtOptionsTaken,
                                     std::FILE *out, std::FILE *err);

// True when Qt can reach a display: an X or Wayland display is named, or a
// platform plugin is chosen explicitly (offscreen, for instance).
bool displayAvailable();
// Said instead of starting when there is no display.
const char *noDisplayMessage();

// Program start after the application object exists: the start window (it
// sets the help file) is shown centred; the selection window, hidden, which
// loads the catalogue and fills the grids, follows once the start window has
// been drawn. A load case file named makes the selection window before the
// start window shows and opens in it once the start window shows.
std::unique_ptr<TForm1> startProgram(const QString &caseFile = {});

} // namespace korvix
