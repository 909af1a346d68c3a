// The registered control hooks of the kit.
#include "platform/desktop/control_hooks.h"

#include <atomic>

namespace platform::desktop {
namespace {
std::atomic<ControlHooks*> g_hooks{nullptr};  // trivially destructible
}

void set_control_hooks(ControlHooks* hooks) { g_hooks.store(hooks); }
ControlHooks* control_hooks() { return g_hooks.load(); }

}  // namespace platform::desktop
