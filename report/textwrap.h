#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace korvix {

// Breaks a text into lines no wider than width, as measure gives widths:
// where Unicode line breaking allows (after a blank, after a hyphen, but not
// after a slash, so that units such as m/s stay whole) where it can, inside a
// word that is wider than a whole line, so nothing is ever cut off. Measuring
// stays with the caller, so that a printer, a PDF and a test's canvas each
// wrap by their own widths. Line breaks in the text are kept; blanks at a
// break are dropped and a run of blanks inside a line is one. An empty text
// gives one empty line.
QStringList wrapText(const QString &text, int width,
                     const std::function<int(const QString &)> &measure);

} // namespace korvix
