// The kit's side of the desktop's scripted run: find a window by the skin
// file it was built from, click or type into a control by name, dump the
// control tree. install_control_hooks() registers them once per process
// (the paint manager does it when it is bound to its first window); hooks
// registered by someone else are left in place.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/desktop/message.h"
#include "platform/kit/control.h"

namespace platform::kit {

void install_control_hooks();

// One line per control: two blanks per depth, class, name ("-" when none),
// the text in quotes, then visible|hidden, enabled|disabled, "selected" for a
// selected option or list element, and "<value> of <min>..<max>" for a
// progress bar.
std::vector<std::string> dump_control_tree(Control& root);

// Clicks the named control of the window at its centre through the desktop's
// injected input (handled on the window's next loop turn). False when the
// window has no kit tree, no such control, or the control is hidden or has
// no area. Call on the window's thread.
bool click_control(platform::desktop::Hwnd hwnd, std::string_view name);
// Focuses the window and the named control, then injects the text.
bool type_into_control(platform::desktop::Hwnd hwnd, std::string_view name, std::string_view text);
// The window of this process built from the skin file (a visible one first).
platform::desktop::Hwnd find_skin_window(std::string_view skin_file);

}  // namespace platform::kit
