#pragma once

#include <QString>

#include <memory>

namespace korvix {

class TForm1;

// True when Qt can reach a display: an X or Wayland display is named, or a
// platform plugin is chosen explicitly (offscreen, for instance).
bool displayAvailable();
// Said instead of starting when there is no display.
const char *noDisplayMessage();

// Program start after the application object exists: the start window first
// (it sets the help file), then the selection window, hidden, which loads the
// catalogue and fills the grids; then the start window is shown centred. A
// load case file named opens in the selection window once the start window shows.
std::unique_ptr<TForm1> startProgram(const QString &caseFile = {});

} // namespace korvix
