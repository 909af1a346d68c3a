// The hook through which the desktop runtime reaches windows of other
// processes. The cross-process part of the runtime implements it and
// registers it once; the runtime calls it for every operation on a handle
// whose process id (the high 32 bits) is not ours.
//
// Rules an implementer must know:
// - Calls come from any thread, possibly several at once, and must be
//   thread-safe. They may block (send waits for the peer's answer) but must
//   honour the time limit and must never call back into the runtime's loop of
//   the calling thread (the caller may be a UI thread inside a handler).
// - Only a text payload (Payload::text()) crosses processes; others are
//   dropped.
// - Answers for a handle that is gone (peer gone, window destroyed, unknown
//   process): post false, send Status::gone, queries std::nullopt / empty.
// - With no router registered, every foreign handle is simply gone.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/desktop/message.h"
#include "platform/desktop/message_loop.h"
#include "platform/desktop/window.h"

namespace platform::desktop {

class RemoteRouter {
 public:
  virtual ~RemoteRouter() = default;

  virtual bool post(const Message& msg) = 0;
  // Blocks until the peer's window handled it (or the limit, when given, passed).
  virtual SendResult send(const Message& msg, std::optional<std::chrono::milliseconds> limit) = 0;

  virtual bool exists(Hwnd hwnd) = 0;
  virtual std::optional<std::string> title(Hwnd hwnd) = 0;
  virtual std::optional<std::string> class_name(Hwnd hwnd) = 0;
  virtual std::optional<std::uint32_t> process_id(Hwnd hwnd) = 0;
  virtual std::optional<bool> visible(Hwnd hwnd) = 0;
  // All descendants of the window with their control ids, depth first.
  virtual std::vector<ChildWindow> children(Hwnd hwnd) = 0;
  // The first top-level window of another process matching class and/or title
  // (empty = any) that comes after `after` (0 = from the first process; a
  // foreign handle = continue after it). Never answers windows of this
  // process. 0 when there is none.
  virtual Hwnd find_top_level(Hwnd after, const std::string& class_name, const std::string& title) = 0;
};

// Registers the router (nullptr removes it). The object must live until the
// process ends (it is never deleted by the runtime).
void set_remote_router(RemoteRouter* router);
RemoteRouter* remote_router();

}  // namespace platform::desktop
