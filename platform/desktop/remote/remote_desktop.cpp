#include "platform/desktop/remote/remote_desktop.h"

#include <unistd.h>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "platform/desktop/remote/local_access.h"
#include "platform/desktop/remote/peer_directory.h"
#include "platform/desktop/remote/remote_peer_router.h"
#include "platform/desktop/remote/remote_server.h"
#include "platform/desktop/remote/runtime_folder.h"

namespace platform::desktop {
namespace {

// Never destroyed: socket threads and callers on other threads may use them
// until the very end of the process.
struct CrossProcess {
  std::mutex mutex;
  RemoteServer server;
  std::vector<std::unique_ptr<PeerRouter>> routers;  // kept: registered routers are never deleted
  std::string socket_path;
};

CrossProcess& state() {
  static CrossProcess* s = new CrossProcess;
  return *s;
}

char exit_socket_path[4096];

void remove_socket_at_exit() {
  if (exit_socket_path[0]) ::unlink(exit_socket_path);
  // A handler that ended the process (a close) has its answer let out first;
  // a peer still blocked in a longer send to us delays exit by at most this.
  wait_for_remote_answers(std::chrono::seconds(1));
}

}  // namespace

bool enable_cross_process(std::string* error) {
  CrossProcess& s = state();
  std::lock_guard lock(s.mutex);
  if (s.server.running()) return true;
  std::filesystem::path folder;
  try {
    folder = runtime_folder();
  } catch (const std::exception& e) {
    if (error) *error = std::string("cross-process desktop: ") + e.what();
    return false;
  }
  PeerDirectory directory(folder);
  auto path = directory.socket_path(this_process_id());
  std::string why;
  if (!s.server.start(path, &why)) {
    if (error) *error = "cross-process desktop: " + why;
    return false;
  }
  if (s.routers.empty() || s.routers.back()->folder() != folder)
    s.routers.push_back(std::make_unique<PeerRouter>(directory));
  set_remote_router(s.routers.back().get());
  s.socket_path = path.string();
  static bool hooked = false;
  if (path.native().size() < sizeof exit_socket_path) {
    path.native().copy(exit_socket_path, path.native().size());
    exit_socket_path[path.native().size()] = '\0';
    if (!hooked) hooked = std::atexit(remove_socket_at_exit) == 0;
  }
  return true;
}

void disable_cross_process() {
  CrossProcess& s = state();
  std::lock_guard lock(s.mutex);
  set_remote_router(nullptr);
  s.server.stop();
  exit_socket_path[0] = '\0';
}

}  // namespace platform::desktop
