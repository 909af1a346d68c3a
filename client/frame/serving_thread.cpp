/*
 * Starts detached worker threads and journals their unexpected ends; the starter gets the new
 * thread's id through a promise that is filled before the body runs.
 */
#include "client/frame/serving_thread.h"

#include <future>
#include <thread>

#include "platform/desktop/journal.h"
#include "platform/desktop/message_loop.h"

namespace tolvane {

void JournalThreadEnd(std::string_view thread, const std::exception* error) {
  // The reason follows the full-width colon only when an exception was caught.
  std::string text = std::string(thread) + "意外结束";
  if (error != nullptr) text += std::string("：") + error->what();
  platform::desktop::journal("error", text);
}

std::optional<platform::desktop::ThreadId> StartServingThread(std::string name, std::function<void()> body) {
  auto ready = std::make_shared<std::promise<platform::desktop::ThreadId>>();
  std::future<platform::desktop::ThreadId> id = ready->get_future();
  try {
    std::thread([ready, name = std::move(name), body = std::move(body)]() mutable {
      try {
        // If setting the id throws, the future gets the exception instead, so the starter answers
        // nullopt and the body never runs.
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
      } catch (const std::exception& e) {
        JournalThreadEnd(name, &e);
      } catch (...) {
        JournalThreadEnd(name, nullptr);
      }
    }).detach();
  } catch (...) {
    return std::nullopt;
  }
  try {
    // Blocks only until the wrapper has set the id or an exception.
    return id.get();
  } catch (...) {
    return std::nullopt;
  }
}

}  // namespace tolvane
