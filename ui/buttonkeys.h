#pragma once

class QWidget;

namespace korvix {

// Enter and Return on a focused push or tool button of the window press it,
// as Space does. Qt leaves them to a dialog's default button, and outside a
// dialog to nothing at all, so a user of the keyboard found the start
// window's buttons dead to Enter. Buttons added later are covered too: the
// key reaches the window only when the button itself did not take it.
void pressButtonsOnEnter(QWidget *window);

} // namespace korvix
