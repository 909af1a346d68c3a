// The registered router for windows of other processes.
#include "platform/desktop/remote_router.h"

#include <atomic>

namespace platform::desktop {
namespace {
std::atomic<RemoteRouter*> g_router{nullptr};  // trivially destructible
}

void set_remote_router(RemoteRouter* router) { g_router.store(router); }
RemoteRouter* remote_router() { return g_router.load(); }

}  // namespace platform::desktop
