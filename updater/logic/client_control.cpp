/*
 * Acts on the client process from the updater: closes its window, waits on its single-instance
 * lock, starts it and writes its autostart entry. The functions share no state. WaitForClientEnd
 * hands the lock to the caller, and the client stays blocked until the caller releases it.
 */
#include "updater/logic/client_control.h"

#include <thread>

#include "client/folder/shared_names.h"
#include "platform/desktop/message_loop.h"
#include "platform/desktop/remote/process_start.h"
#include "platform/desktop/window.h"

namespace morvask {

namespace dk = platform::desktop;

CloseOutcome CloseClient(std::chrono::milliseconds limit) {
  CloseOutcome outcome;
  const dk::Hwnd client = dk::find_window("", kClientTitle);
  if (client == 0) return outcome;
  outcome.window_found = true;
  // Stays false when the window exists but the send fails or does not return within limit.
  outcome.answered = dk::send(client, dk::WM_CLOSE, 0, 0, {}, limit).ok();
  return outcome;
}

std::optional<dk::NamedLock> WaitForClientEnd(std::chrono::milliseconds poll,
                                              std::chrono::milliseconds limit) {
  // The deadline is checked only after a failed try. So even a zero limit gets one try, and the
  // wait can overshoot the limit by up to one poll.
  const auto until = std::chrono::steady_clock::now() + limit;
  while (true) {
    auto result = dk::NamedLock::acquire(kClientLock);
    if (result.status == dk::NamedLock::Status::acquired) return std::move(result.lock);
    if (std::chrono::steady_clock::now() >= until) return std::nullopt;
    std::this_thread::sleep_for(poll);
  }
}

bool LaunchClient(const std::filesystem::path& client, std::string* error) {
  const auto started = dk::start_process({client, {}, client.parent_path()});
  if (!started && error) *error = started.error;
  return static_cast<bool>(started);
}

platform::system::AutostartSet WriteAutostart(const std::filesystem::path& client) {
  return platform::system::Autostart(tolvane::kClientAutostart).set(client);
}

}  // namespace morvask
