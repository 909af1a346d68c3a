// The virtual screen: monitors and work areas.
#include "platform/desktop/monitor.h"

#include <mutex>

#include "platform/desktop/display_backend.h"
#include "platform/desktop/window.h"

namespace platform::desktop {
namespace {

// The mutex guards the configured list, which set_monitors and monitors may touch from any thread.
struct Screen {
  std::mutex mu;
  std::vector<Monitor> monitors;
};

std::vector<Monitor> default_monitors() { return {Monitor{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}, true}}; }

// The screen is built on first use and never freed, so it stays usable during static destruction.
Screen& screen() {
  static Screen* s = [] {
    auto* sc = new Screen;
    sc->monitors = default_monitors();
    return sc;
  }();
  return *s;
}

// The width is widened to long long before the multiply, so the area of a large intersection does
// not overflow int.
long long overlap(const Rect& a, const Rect& b) {
  Rect r = intersect(a, b);
  return static_cast<long long>(r.width()) * r.height();
}

}  // namespace

void set_monitors(std::vector<Monitor> list) {
  if (list.empty()) list = default_monitors();
  bool any_primary = false;
  for (auto& m : list) any_primary = any_primary || m.primary;
  // A list with no primary monitor gets its first one marked primary.
  if (!any_primary) list.front().primary = true;
  std::lock_guard lk(screen().mu);
  screen().monitors = std::move(list);
}

std::vector<Monitor> monitors() {
  // Monitors reported by the display backend win. The configured list is used only when the
  // backend reports none.
  std::vector<Monitor> real = display_backend().screen_monitors();
  if (!real.empty()) return real;
  std::lock_guard lk(screen().mu);
  return screen().monitors;
}

Monitor primary_monitor() {
  for (auto& m : monitors())
    if (m.primary) return m;
  return default_monitors().front();
}

Monitor monitor_of_window(Hwnd hwnd) {
  Rect r = window_rect(hwnd);
  Monitor best = primary_monitor();
  long long best_area = 0;
  for (auto& m : monitors()) {
    long long a = overlap(r, m.area);
    // The strict comparison keeps the earlier monitor on a tie, and keeps the primary when no
    // monitor overlaps (best_area stays 0). For example, a window with 1200 px² on A and 800 px²
    // on B goes to A.
    if (a > best_area) {
      best_area = a;
      best = m;
    }
  }
  return best;
}

Rect work_area(Hwnd hwnd) { return hwnd == 0 ? primary_monitor().work : monitor_of_window(hwnd).work; }

}  // namespace platform::desktop
