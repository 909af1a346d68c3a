/*
 * Finds a named control through the window's handler: a handle 0, a handler that is not a
 * KitWindow, or a missing name all give nullptr.
 */
#include "client/shell/login/window_lookup.h"

#include "platform/desktop/window.h"
#include "platform/kit/kit_window.h"

namespace tolvane::shell {

platform::kit::Control* FindControlIn(platform::desktop::Hwnd window, std::string_view name) {
  if (window == 0) return nullptr;
  auto* kit_window = dynamic_cast<platform::kit::KitWindow*>(platform::desktop::window_handler(window));
  return kit_window != nullptr ? kit_window->paint_manager().find_control(name) : nullptr;
}

}  // namespace tolvane::shell
