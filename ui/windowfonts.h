#pragma once

#include <QFont>

namespace korvix {

// The faces the windows ask for, with the character heights of their forms
// in pixels, so that the layout does not depend on the screen's dots per inch.
QFont systemFont();    // "System", 13 pixels: every control that names no other font
QFont headingFont();   // Arial, 24 pixels
QFont massFieldFont(); // Arial, 13 pixels, bold
QFont tabFont();       // "MS Sans Serif", 11 pixels
QFont gridFont();      // Arial, 8 points = 11 pixels

// "System" and "MS Sans Serif" are faces that fontconfig maps to DejaVu Sans;
// the windows were laid out for narrower faces, which Liberation Sans matches.
void installFontSubstitutions();

} // namespace korvix
