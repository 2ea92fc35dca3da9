/*
 * Returns the version string that the build defines as KORVIX_VERSION.
 */
#include "version.h"

namespace korvix {

std::string_view programVersion()
{
    return KORVIX_VERSION;
}

} // namespace korvix
