// The two things pasting has to tell the user in a dialog: that typing into other
// applications needs an X11 session with XTEST, and that sequential paste could
// not start.
#pragma once

namespace PasteAlerts {

void showNeedsKeyboard();
void showStackCannotStart();

}  // namespace PasteAlerts
