// Long-lived worker threads that serve thread messages.
//
// The ready handshake can't hang: the thread wrapper creates the thread's
// message queue and hands its id back before the body runs, so the starter
// waits only for the wrapper, never for the body. A thread that can't be
// made answers nothing; the caller treats that as fatal.
#pragma once

#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/desktop/message.h"

namespace tolvane {

// Starts a detached thread running `body` and waits until its queue exists.
// An exception leaving the body ends the thread and is journaled ("error"),
// naming the thread.
std::optional<platform::desktop::ThreadId> StartServingThread(std::string name, std::function<void()> body);

// Journals "error: <thread>意外结束[：<what>]".
void JournalThreadEnd(std::string_view thread, const std::exception* error);

}  // namespace tolvane
