// Steps the window files share (not a public header): each runs on the
// window's own thread with the lock released unless its name ends in
// _locked, in which case the caller holds rt().mu.
#pragma once

#include <string>
#include <vector>

#include "platform/desktop/runtime.h"
#include "platform/desktop/window.h"

namespace platform::desktop::detail {

// The registry.
bool is_descendant_locked(Hwnd hwnd, Hwnd ancestor);
Hwnd root_locked(Hwnd hwnd);
bool is_top_level(Hwnd hwnd);
bool destroy_here(Hwnd hwnd);
// Top-level windows, topmost first, then by z-order.
std::vector<Hwnd> top_levels_locked();

// Geometry.
Rect screen_rect_locked(const Window& w);
// Asks the handler for the client area of the window's current size.
void recalc_client(Hwnd hwnd);
void send_size(Hwnd hwnd, WParam kind);
// Sets the rectangle (own coordinates) and tells the window; answers whether
// the size changed (WM_SIZE was then delivered).
bool set_rect_here(Hwnd hwnd, const Rect& rect, WParam size_kind);

// Show states, activation and focus.
bool visible_locked(const Window& w);
void deactivate_here(ThreadQueue& q, Hwnd hwnd);
void activate_here(Hwnd hwnd);
Hwnd focus_here(Hwnd hwnd);
void set_visible_here(Hwnd hwnd, bool visible);
void minimize_here(Hwnd hwnd);
void maximize_here(Hwnd hwnd);
void restore_here(Hwnd hwnd);

}  // namespace platform::desktop::detail
