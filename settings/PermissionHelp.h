// What each permission means on Linux, told in a dialog. There is no settings
// page to open: typing into other applications needs an X11 session with
// XTEST, and reading copies needs nothing.
#pragma once

class QMessageBox;
class QWidget;

namespace PermissionHelp {

// Each shows its dialog without blocking; the dialog deletes itself when closed.
// trusted: whether this session can type into other applications.
QMessageBox* explainAccessibility(QWidget* parent, bool trusted);
QMessageBox* explainPasteboard(QWidget* parent);

}  // namespace PermissionHelp
