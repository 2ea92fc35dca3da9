#pragma once

#include <QString>

namespace korvix {

// The folder of the program's data (pictures/, help/): the install layout's path
// from the program's folder to it (<program folder>/../share/korvix by default)
// where that exists, which holds in the build tree and in any installed copy, else
// the folder the build was configured to install into. Needs a QCoreApplication.
QString dataDirectory();

// The path of a file below dataDirectory(), or an empty string when it is not there.
QString findDataFile(const QString &relativePath);

} // namespace korvix
