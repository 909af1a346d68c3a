// Choosing the process's display backend at start, from a short list of
// the backends this build has, tried in order; headless is last and always
// answers.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/desktop/display_backend.h"

namespace platform::desktop {

struct DisplayBootstrap {
  std::string_view name;
  // The backend, or nullptr: with the reason in `error` when its display is
  // there but failed, with `error` empty when there is no such display.
  std::unique_ptr<DisplayBackend> (*create)(std::string& error);
};

// The X11 backend's entry (platform/desktop/x11): DISPLAY names the server.
extern const DisplayBootstrap x11_display;

// Installs the process's backend, once at start: the first of the list that
// answers (a failure's reason is journaled), headless when the program's
// <prefix>_HEADLESS is set. Answers the backend's name.
std::string choose_display_backend();

}  // namespace platform::desktop
