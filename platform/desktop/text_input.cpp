/*
 * Records, for each top-level window, where the typing caret sits in that window's own space. Each
 * change is passed to the display backend so the input method can place its composition there. The
 * map is guarded by one mutex, and the backend is always called after that mutex is released.
 */
#include "platform/desktop/text_input.h"

#include <map>
#include <mutex>

#include "platform/desktop/display_backend.h"
#include "platform/desktop/window.h"

namespace platform::desktop {

namespace {

struct Carets {
  std::mutex mu;
  std::map<Hwnd, Rect> by_window;  // top-level window -> caret in its own space
};

Carets& carets() {
  static Carets c;
  return c;
}

}  // namespace

void set_text_caret(Hwnd hwnd, const Rect& client_caret) {
  const Hwnd top = root_window(hwnd);
  if (top == 0) return;
  Point at{client_caret.left, client_caret.top};
  // A child's caret is taken to screen coordinates and back into the top-level window's client
  // space. client_to_window then shifts it by the frame. Only the caret's top-left point is moved;
  // its width and height are kept.
  if (top != hwnd) at = screen_to_client(top, client_to_screen(hwnd, at));
  at = client_to_window(top, at);
  const Rect r = Rect::from_size(at.x, at.y, client_caret.width(), client_caret.height());
  {
    std::lock_guard lk(carets().mu);
    auto [it, added] = carets().by_window.try_emplace(top, r);
    // An unchanged caret returns here without calling the backend. Setting the same caret on every
    // keystroke therefore costs only the map lookup.
    if (!added && it->second == r) return;
    it->second = r;
  }
  display_backend().text_caret(top, r);
}

void clear_text_caret(Hwnd hwnd) {
  const Hwnd top = root_window(hwnd);
  {
    std::lock_guard lk(carets().mu);
    // A window with no caret recorded has nothing to clear, so the backend is not called.
    if (carets().by_window.erase(top) == 0) return;
  }
  display_backend().text_caret(top, std::nullopt);
}

std::optional<Rect> text_caret(Hwnd top_level) {
  std::lock_guard lk(carets().mu);
  auto it = carets().by_window.find(top_level);
  if (it == carets().by_window.end()) return std::nullopt;
  return it->second;
}

Point input_spot(const Rect& caret) { return Point{caret.left, caret.bottom}; }

}  // namespace platform::desktop
