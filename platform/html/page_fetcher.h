// Pages and their resources fetched from the web for browser panes, on a
// few worker threads of their own so the UI thread never waits on the
// network. Each fetch goes through platform::net's download layer (its
// limits, certificates checked, no cache) into a temporary file that is read
// and removed. A fetch whose cancel flag is raised stops at the layer's next
// progress call (about a second at most, also while connecting); so do all
// fetches when the process's fetcher goes away.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform::html {

struct Fetched {
  std::optional<std::string> body;  // nullopt when the fetch failed or was cancelled
  std::string error;                // what failed and where
};

// Largest page or resource a pane takes.
inline constexpr std::uint64_t kMaxPageBytes = 8ull << 20;

// Queues the fetch of an http(s) address; `done` runs on a worker thread
// (not when cancelled before it started).
void fetch_in_background(std::string url, std::shared_ptr<const std::atomic<bool>> cancel,
                         std::function<void(Fetched)> done);

// The same fetch on the calling thread.
Fetched fetch_now(const std::string& url, const std::atomic<bool>& cancel);

}  // namespace platform::html
