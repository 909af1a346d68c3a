// Clipboard text.
#include "platform/desktop/clipboard.h"

#include <mutex>

#include "platform/desktop/display_backend.h"
#include "platform/desktop/journal.h"

namespace platform::desktop {
namespace {
// The runtime's own clipboard text; mu guards it because any thread may set or read it.
struct Clipboard {
  std::mutex mu;
  std::string text;
};
Clipboard& cb() {
  static Clipboard* c = new Clipboard;
  return *c;
}
}  // namespace

void set_clipboard_text(std::string_view text) {
  {
    std::lock_guard lk(cb().mu);
    cb().text = std::string(text);
  }
  journal("clipboard", text);
  display_backend().clipboard_set(text);
}

std::string clipboard_text() {
  // Text another program owns wins; only when the backend reports none is the runtime's copy
  // returned.
  if (auto other = display_backend().clipboard_get()) return *other;
  std::lock_guard lk(cb().mu);
  return cb().text;
}

}  // namespace platform::desktop
