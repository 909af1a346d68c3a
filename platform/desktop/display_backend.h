// The display under the desktop runtime: what a real screen does with the
// runtime's windows, tray, hot keys and clipboard.
//
// Rules a caller must know:
// - One backend per process, chosen once at start (choose_display_backend()
//   in display_choice.h). Without a choice the headless backend serves.
// - The runtime keeps all state and writes every journal line itself; the
//   backend only mirrors that state on a screen, so the journal is the same
//   with and without a display.
// - The runtime calls the window notifications on the thread that owns the
//   window, with no lock held, after its own state changed; only top-level
//   windows are reported.
// - The headless backend is this class's defaults: nothing is shown, every
//   hot key can be grabbed, the clipboard and the cursor live in the runtime.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/desktop/geometry.h"
#include "platform/desktop/message.h"

namespace platform::desktop {

struct Monitor;
struct TrayIcon;
struct ShownBalloon;

// Pixels of a window's client area or of a part of it, 32-bit premultiplied
// ARGB rows (cairo's and X's native order), painted by the kit for the
// backend.
struct PixelBuffer {
  int x = 0, y = 0;  // where its first pixel lies in the client area
  int width = 0;
  int height = 0;
  int stride = 0;  // bytes per row
  std::vector<std::uint8_t> data;
};

// Registered by the kit: paints a window's client area into pixels. Called
// on the window's own thread.
class WindowPainter {
 public:
  virtual ~WindowPainter() = default;
  // Paints the part `dirty` (client coordinates) of the window into `out`:
  // one that holds the whole client area is painted in place, any other
  // gets `dirty` only (its x, y and size); false when the window has
  // nothing to paint.
  virtual bool paint(Hwnd hwnd, const Rect& dirty, PixelBuffer& out) = 0;
  // Paints the non-client area (the frame and caption of a WS_CAPTION window)
  // into `out`, which gets the window's size; false when it has none.
  virtual bool paint_frame(Hwnd /*hwnd*/, Size /*window*/, PixelBuffer& /*out*/) { return false; }
  // Called by the display a while after large paints (windows shown, pages
  // arrived): what painting mapped or freed and no longer needs can go back
  // to the system.
  virtual void release_memory() {}
};
void set_window_painter(WindowPainter* painter);
WindowPainter* window_painter();

class DisplayBackend {
 public:
  virtual ~DisplayBackend() = default;
  virtual std::string_view name() const { return "headless"; }
  // Whether windows are seen by a person.
  virtual bool shows_windows() const { return false; }

  // Top-level windows.
  virtual void window_created(Hwnd /*hwnd*/) {}
  virtual void window_destroyed(Hwnd /*hwnd*/) {}
  virtual void window_visibility(Hwnd /*hwnd*/, bool /*visible*/) {}
  virtual void window_moved(Hwnd /*hwnd*/, const Rect& /*screen*/) {}
  virtual void window_title(Hwnd /*hwnd*/, std::string_view /*title*/) {}
  virtual void window_topmost(Hwnd /*hwnd*/, bool /*topmost*/) {}
  virtual void window_activated(Hwnd /*hwnd*/) {}
  virtual void window_minimized(Hwnd /*hwnd*/, bool /*minimized*/) {}
  // Part of a window's client area to paint again (client coordinates).
  virtual void invalidate(Hwnd /*hwnd*/, const Rect& /*client*/) {}

  // The screen's monitors; empty keeps the runtime's configured screen.
  virtual std::vector<Monitor> screen_monitors();

  // Tray icon and balloons (the runtime journals them). balloon() answers
  // whether the desktop's own notifications show it; else the runtime shows
  // its pop-up near tray_icon_rect() when the display shows windows.
  virtual void tray_changed(const TrayIcon& /*icon*/, bool /*removed*/) {}
  virtual bool balloon(const ShownBalloon& /*shown*/) { return false; }
  virtual void balloon_closed() {}
  virtual std::optional<Rect> tray_icon_rect(Hwnd /*owner*/, std::uint32_t /*id*/) { return std::nullopt; }

  // Global hot keys: false when another program holds the combination.
  virtual bool grab_hotkey(std::uint32_t /*modifiers*/, std::uint32_t /*key*/) { return true; }
  virtual void ungrab_hotkey(std::uint32_t /*modifiers*/, std::uint32_t /*key*/) {}

  // Clipboard: take ownership of the text; the text another program owns
  // (nullopt: none, the runtime's own text stands).
  virtual void clipboard_set(std::string_view /*text*/) {}
  virtual std::optional<std::string> clipboard_get() { return std::nullopt; }

  // The pointer's position on the screen; nullopt: the runtime's own.
  virtual std::optional<Point> cursor_position() { return std::nullopt; }

  // A top-level window's text caret (text_input.h), in the window's own
  // space; nullopt: its focused control takes no typing now. On the window's
  // thread.
  virtual void text_caret(Hwnd /*hwnd*/, std::optional<Rect> /*caret*/) {}

  // The loop waits on this descriptor too (-1: none) and calls
  // dispatch_events() when it is readable, on the main thread.
  virtual int event_fd() const { return -1; }
  virtual void dispatch_events() {}
  // Paints what the calling thread's windows need and sends what was
  // requested; every thread's loop calls it before it sleeps.
  virtual void flush() {}
};

// Installs the process's backend (before the first window); nullptr goes
// back to headless.
void set_display_backend(std::unique_ptr<DisplayBackend> backend);
DisplayBackend& display_backend();

}  // namespace platform::desktop
