/*
 * Starts a detached thread that first reports its own thread id through a shared promise, then
 * runs the body; the starter blocks on the future and answers nullopt when the thread can't be
 * made or the id can't be reported.
 */
#include "client/shell/frame/worker_thread.h"

#include <future>
#include <thread>

#include "platform/desktop/message_loop.h"

namespace tolvane {

std::optional<platform::desktop::ThreadId> StartServingThread(std::function<void()> body) {
  auto ready = std::make_shared<std::promise<platform::desktop::ThreadId>>();
  std::future<platform::desktop::ThreadId> id = ready->get_future();
  try {
    std::thread([ready, body = std::move(body)]() mutable {
      try {
        ready->set_value(platform::desktop::current_thread_id());
      } catch (...) {
        try {
          ready->set_exception(std::current_exception());
        } catch (...) {
        }
        return;
      }
      try {
        body();
      } catch (...) {
      }
    }).detach();
  } catch (...) {
    return std::nullopt;
  }
  try {
    return id.get();
  } catch (...) {
    return std::nullopt;
  }
}

}  // namespace tolvane
