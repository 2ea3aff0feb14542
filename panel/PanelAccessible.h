// What screen readers are told of the panel's own views: the row of cards is a
// list whose items have a spoken name, their content as plain text and a
// selection that follows the keyboard; the chip bar is a group of radio
// buttons, the place shown checked, each with a press and a menu action.
#pragma once

namespace PanelAccessible {

// Teaches the accessibility layer the panel's views; once per process, before
// the first of them is asked for. Main thread.
void install();

}  // namespace PanelAccessible
