#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace korvix {

// Breaks a text into lines no wider than width, as measure gives widths:
// between words where it can, inside a word that is wider than a whole line,
// so nothing is ever cut off. Line breaks in the text are kept; blanks at a
// break are dropped. An empty text gives one empty line.
QStringList wrapText(const QString &text, int width,
                     const std::function<int(const QString &)> &measure);

} // namespace korvix
