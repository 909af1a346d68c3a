// Waiting in tests for a condition another thread or process brings about.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace tolvane_test {

// Polls cond every few ms until it holds or the limit passed.
inline bool WaitUntil(const std::function<bool()>& cond,
                      std::chrono::milliseconds limit = std::chrono::seconds(30)) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!cond()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

}  // namespace tolvane_test
