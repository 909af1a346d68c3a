// The kit's side of the scripted run and of injected clicks: the desktop
// finds skinned windows and acts on their named controls through these hooks,
// without knowing the kit.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/desktop/message.h"

namespace platform::desktop {

// Registered by the skin kit. Called on the thread that owns the window in
// question (find_skin_window on the script's thread).
class ControlHooks {
 public:
  virtual ~ControlHooks() = default;
  // The window built from this skin file ("login.xml"), 0 when none.
  virtual Hwnd find_skin_window(std::string_view skin_file) = 0;
  // Clicks the named control as a user would (press and release). False when
  // the window has no such control.
  virtual bool click_control(Hwnd hwnd, std::string_view name) = 0;
  // Focuses the named control and types the text into it.
  virtual bool type_into_control(Hwnd hwnd, std::string_view name, std::string_view text) = 0;
  // The control tree, one line per control: indentation, kind, name, text and
  // the visible / enabled / selected flags.
  virtual std::vector<std::string> dump_controls(Hwnd hwnd) = 0;
  // Writes a PNG picture of the window's client area; false with the reason.
  virtual bool snapshot(Hwnd hwnd, const std::string& file, std::string& error) = 0;
};

// One registration per process; nullptr removes it. The object must outlive
// its registration.
void set_control_hooks(ControlHooks* hooks);
ControlHooks* control_hooks();

}  // namespace platform::desktop
