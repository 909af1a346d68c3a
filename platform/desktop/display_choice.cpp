/*
 * Tries the display backends in order, X11 then headless, installs the first one that builds, and
 * answers its name. When the HEADLESS identity variable is set and non-empty, every entry except
 * headless is skipped.
 */
#include "platform/desktop/display_choice.h"

#include <array>

#include "platform/desktop/app_identity.h"
#include "platform/desktop/journal.h"

namespace platform::desktop {
namespace {

// The headless entry builds a plain DisplayBackend and never reports an error, so it ends the loop
// whenever it is reached.
const DisplayBootstrap headless_display{"headless",
                                        [](std::string&) { return std::make_unique<DisplayBackend>(); }};

}  // namespace

std::string choose_display_backend() {
  const std::array<const DisplayBootstrap*, 2> bootstraps{&x11_display, &headless_display};
  const char* headless = identity_env("HEADLESS");
  const bool headless_only = headless != nullptr && *headless != '\0';
  for (const DisplayBootstrap* bootstrap : bootstraps) {
    if (headless_only && bootstrap != &headless_display) continue;
    std::string error;
    auto backend = bootstrap->create(error);
    if (!backend) {
      // An empty error means that display is absent, not broken, so nothing is journaled.
      if (!error.empty()) journal("error", error);
      continue;
    }
    set_display_backend(std::move(backend));
    return std::string(bootstrap->name);
  }
  return "headless";
}

}  // namespace platform::desktop
