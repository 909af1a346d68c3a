// Long-lived worker threads that serve thread messages.
//
// The ready handshake can't hang: the thread wrapper creates the thread's
// message queue and hands its id back before the body runs, so the starter
// waits only for the wrapper, never for the body. A thread that can't be
// made answers nothing; the caller treats that as fatal.
#pragma once

#include <functional>
#include <optional>

#include "platform/desktop/message.h"

namespace tolvane {

// Starts a detached thread running `body` and waits until its queue exists.
// Exceptions leaving the body end the thread quietly.
std::optional<platform::desktop::ThreadId> StartServingThread(std::function<void()> body);

}  // namespace tolvane
