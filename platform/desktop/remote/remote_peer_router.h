#pragma once
// The RemoteRouter that reaches windows of other processes through their
// peer sockets in the runtime folder. Every operation opens its own
// connection, so a peer that died answers "gone" at once (its socket refuses,
// or the connection ends mid-request) and a stale socket is cleaned away.
//
// Time: send without a limit waits as long as the peer's handler runs (as a
// send does); with a limit it answers timed_out when the limit passes. All
// other operations give up after kQueryLimit and answer gone, so a stopped
// peer never hangs the caller.
//
// Order of find_top_level across processes: by process id ascending.

#include <chrono>

#include "platform/desktop/remote/peer_directory.h"
#include "platform/desktop/remote_router.h"

namespace platform::desktop {

class PeerRouter : public RemoteRouter {
 public:
  static constexpr std::chrono::milliseconds kQueryLimit{5000};

  explicit PeerRouter(PeerDirectory directory) : directory_(std::move(directory)) {}

  const std::filesystem::path& folder() const { return directory_.folder(); }

  bool post(const Message& msg) override;
  SendResult send(const Message& msg, std::optional<std::chrono::milliseconds> limit) override;
  bool exists(Hwnd hwnd) override;
  std::optional<std::string> title(Hwnd hwnd) override;
  std::optional<std::string> class_name(Hwnd hwnd) override;
  std::optional<std::uint32_t> process_id(Hwnd hwnd) override;
  std::optional<bool> visible(Hwnd hwnd) override;
  std::vector<ChildWindow> children(Hwnd hwnd) override;
  Hwnd find_top_level(Hwnd after, const std::string& class_name, const std::string& title) override;

 private:
  struct Info {
    std::string class_name;
    std::string title;
    bool visible = false;
  };
  std::optional<Info> info(Hwnd hwnd);
  // One request to the peer of pid; empty when it could not be carried out
  // (no peer, peer refused, connection ended); `timed_out` tells the deadline passed.
  std::optional<std::string> exchange(std::uint32_t pid, const std::string& frame,
                                      std::chrono::steady_clock::time_point deadline,
                                      bool* timed_out = nullptr);

  PeerDirectory directory_;
};

}  // namespace platform::desktop
