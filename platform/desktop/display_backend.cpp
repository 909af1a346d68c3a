// The process's display backend and window painter.
#include "platform/desktop/display_backend.h"

#include <atomic>

#include "platform/desktop/monitor.h"

namespace platform::desktop {
namespace {
DisplayBackend* headless() {
  static DisplayBackend* b = new DisplayBackend;  // lives for the process
  return b;
}
std::atomic<DisplayBackend*> g_backend{nullptr};
std::atomic<WindowPainter*> g_painter{nullptr};
}  // namespace

std::vector<Monitor> DisplayBackend::screen_monitors() { return {}; }

void set_display_backend(std::unique_ptr<DisplayBackend> backend) {
  // The old backend is kept: detached threads may still be inside it.
  g_backend.store(backend.release());
}

DisplayBackend& display_backend() {
  DisplayBackend* b = g_backend.load();
  return b != nullptr ? *b : *headless();
}

void set_window_painter(WindowPainter* painter) { g_painter.store(painter); }
WindowPainter* window_painter() { return g_painter.load(); }

}  // namespace platform::desktop
