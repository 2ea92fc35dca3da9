#pragma once

namespace korvix {

// What a screen reader is told beyond what Qt tells it by itself: a window
// built on a plain QWidget is a frame, not a filler, a rating picture is a
// graphic, and a result grid is a table whose header row heads its columns
// and whose model designations head its rows. Installed once; every window,
// picture and grid calls it, so that it is in place before the first
// interface is asked for.
void installAccessibleInterfaces();

} // namespace korvix
