#include "platform/desktop/x11/x11_windows.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/desktop/app_identity.h"
#include "platform/desktop/input.h"
#include "platform/desktop/message_loop.h"
#include "platform/desktop/window.h"
#include "platform/desktop/x11/x11_icon.h"
#include "platform/desktop/x11/x11_stacking.h"

namespace platform::desktop::x11 {
namespace {

// What the skins need of _MOTIF_WM_HINTS: no frame from the window manager.
struct MotifHints {
  std::uint32_t flags = 2;  // decorations given
  std::uint32_t functions = 0;
  std::uint32_t decorations = 0;
  std::int32_t input_mode = 0;
  std::uint32_t status = 0;
};

constexpr std::uint32_t kWindowEvents = XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_BUTTON_PRESS |
                                        XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_POINTER_MOTION |
                                        XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE |
                                        XCB_EVENT_MASK_LEAVE_WINDOW | XCB_EVENT_MASK_STRUCTURE_NOTIFY;

constexpr xcb_timestamp_t kDoubleClickMs = 500;
constexpr int kDoubleClickSlop = 4;
constexpr std::size_t kMaxDirtyRects = 16;

std::uint16_t clamp16(int v) { return static_cast<std::uint16_t>(std::clamp(v, 1, 32767)); }

bool wants_double_clicks(Hwnd hwnd) {
  auto cls = find_class(window_class_name(hwnd));
  return cls && (cls->class_style & CS_DBLCLKS) != 0;
}

}  // namespace

Hwnd Windows::hwnd_of(xcb_window_t window) const {
  std::lock_guard lk(mu_);
  auto it = by_window_.find(window);
  return it == by_window_.end() ? 0 : it->second;
}

xcb_window_t Windows::window_of(Hwnd hwnd) const {
  std::lock_guard lk(mu_);
  auto it = shown_.find(hwnd);
  return it == shown_.end() ? 0 : it->second.window;
}

xcb_window_t Windows::ensure_locked(Hwnd hwnd) {
  if (auto it = shown_.find(hwnd); it != shown_.end()) return it->second.window;
  xcb_connection_t* c = x_.get();
  Rect r = window_rect(hwnd);
  const PopupKind kind = popup_kind(hwnd);
  xcb_window_t w = xcb_generate_id(c);
  // Menus and notices are placed and stacked by us, not the window manager.
  std::uint32_t values[3] = {x_.screen()->white_pixel, kind != PopupKind::none ? 1u : 0u, kWindowEvents};
  xcb_create_window(c, XCB_COPY_FROM_PARENT, w, x_.root(), static_cast<std::int16_t>(r.left),
                    static_cast<std::int16_t>(r.top), clamp16(r.width()), clamp16(r.height()), 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, x_.screen()->root_visual,
                    XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
  Shown& s = shown_[hwnd];
  s.window = w;
  s.kind = kind;
  s.thread = window_thread(hwnd);
  s.geometry = r;
  by_window_[w] = hwnd;
  write_hints_locked(hwnd, s);
  return w;
}

void Windows::write_hints_locked(Hwnd hwnd, const Shown& s) {
  const Atoms& a = x_.atoms();
  xcb_connection_t* c = x_.get();
  const xcb_window_t w = s.window;
  x_.set_window_name(w, window_title(hwnd));
  // The skin names the window among the program's own (ICCCM's role).
  x_.set_text(w, a.wm_window_role, XCB_ATOM_STRING, window_skin(hwnd));
  const std::string wm_class = window_class_value();
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                      static_cast<std::uint32_t>(wm_class.size()), wm_class.data());
  MotifHints hints;
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, a.motif_wm_hints, a.motif_wm_hints, 32, 5, &hints);
  x_.set_cardinals(w, a.wm_protocols, XCB_ATOM_ATOM, {a.wm_delete_window});
  x_.set_cardinals(w, a.net_wm_pid, XCB_ATOM_CARDINAL, {static_cast<std::uint32_t>(::getpid())});
  // WM_HINTS: takes input, starts normal.
  std::uint32_t wm_hints[9] = {1u | 2u, 1, 1, 0, 0, 0, 0, 0, 0};
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32, 9, wm_hints);
  // WM_NORMAL_HINTS: the position is the program's own.
  std::uint32_t size_hints[18] = {1u | 4u};
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 32, 18,
                      size_hints);
  x_.set_cardinals(w, a.net_wm_window_type, XCB_ATOM_ATOM,
                   {s.kind == PopupKind::menu     ? a.net_wm_window_type_popup_menu
                    : s.kind == PopupKind::notice ? a.net_wm_window_type_notification
                                                  : a.net_wm_window_type_normal});
  std::vector<std::uint32_t> state;
  const std::uint32_t ex = window_ex_style(hwnd);
  if ((ex & WS_EX_TOPMOST) != 0) state.push_back(a.net_wm_state_above);
  if ((ex & WS_EX_TOOLWINDOW) != 0) {
    state.push_back(a.net_wm_state_skip_taskbar);
    state.push_back(a.net_wm_state_skip_pager);
  }
  x_.set_cardinals(w, a.net_wm_state, XCB_ATOM_ATOM, state);
  if (Hwnd owner = owner_window(hwnd); owner != 0 && owner != hwnd && parent_window(owner) == 0) {
    if (xcb_window_t ow = ensure_locked(owner); ow != 0)
      x_.set_cardinals(w, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, {ow});
  }
  std::string icon = window_icon(hwnd, IconSize::big_icon);
  if (icon.empty()) icon = window_icon(hwnd, IconSize::small_icon);
  if (std::vector<std::uint32_t> pixels = net_wm_icon(icon); !pixels.empty())
    x_.set_cardinals(w, a.net_wm_icon, XCB_ATOM_CARDINAL, pixels);
}

void Windows::withdraw_locked(const Shown& s) {
  xcb_unmap_window(x_.get(), s.window);
  // The synthetic UnmapNotify tells a window manager to withdraw it, even
  // when it has not mapped it yet.
  xcb_unmap_notify_event_t ev{};
  ev.response_type = XCB_UNMAP_NOTIFY;
  ev.event = x_.root();
  ev.window = s.window;
  char buffer[32] = {};
  static_assert(sizeof ev <= sizeof buffer);
  std::memcpy(buffer, &ev, sizeof ev);
  xcb_send_event(x_.get(), 0, x_.root(),
                 XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT, buffer);
}

void Windows::restack_locked(Hwnd hwnd, const Shown& s) {
  if (s.kind != PopupKind::none) return;  // menus and notices are on top by being shown last
  // The X stack, bottom first: the root's children without a window manager.
  std::vector<StackedWindow> stack;
  auto tree = xcb_query_tree_reply(x_.get(), xcb_query_tree(x_.get(), x_.root()), nullptr);
  if (tree == nullptr) return;
  const xcb_window_t* children = xcb_query_tree_children(tree);
  for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
    auto it = by_window_.find(children[i]);
    if (it == by_window_.end()) continue;
    const Shown& other = shown_.at(it->second);
    if (other.kind != PopupKind::none || (it->second != hwnd && !other.wanted)) continue;
    stack.push_back({children[i], (window_ex_style(it->second) & WS_EX_TOPMOST) != 0});
  }
  std::free(tree);
  const std::uint32_t below = stack_below(stack, s.window);
  if (below == 0) {
    const std::uint32_t above = XCB_STACK_MODE_ABOVE;
    xcb_configure_window(x_.get(), s.window, XCB_CONFIG_WINDOW_STACK_MODE, &above);
  } else {
    const std::uint32_t v[2] = {below, XCB_STACK_MODE_BELOW};
    xcb_configure_window(x_.get(), s.window, XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE, v);
  }
}

void Windows::set_visible(Hwnd hwnd, bool visible) {
  std::lock_guard lk(mu_);
  if (visible) {
    xcb_window_t w = ensure_locked(hwnd);
    Shown& s = shown_[hwnd];
    if (!s.wanted) write_hints_locked(hwnd, s);  // a window manager dropped them on withdraw
    s.wanted = true;
    if (!x_.window_manager_runs()) restack_locked(hwnd, s);
    xcb_map_window(x_.get(), w);
  } else if (auto it = shown_.find(hwnd); it != shown_.end()) {
    it->second.wanted = false;
    withdraw_locked(it->second);
  }
}

void Windows::destroy(Hwnd hwnd) {
  std::lock_guard lk(mu_);
  auto it = shown_.find(hwnd);
  if (it == shown_.end()) return;
  xcb_destroy_window(x_.get(), it->second.window);
  by_window_.erase(it->second.window);
  shown_.erase(it);
}

void Windows::move(Hwnd hwnd, const Rect& r) {
  std::lock_guard lk(mu_);
  auto it = shown_.find(hwnd);
  if (it == shown_.end()) return;
  Shown& s = it->second;
  const bool resized = s.geometry.width() != r.width() || s.geometry.height() != r.height();
  if (s.geometry == r) return;  // the screen told us first (a drag, the window manager)
  s.geometry = r;
  std::uint32_t v[4] = {static_cast<std::uint32_t>(r.left), static_cast<std::uint32_t>(r.top),
                        clamp16(r.width()), clamp16(r.height())};
  xcb_configure_window(
      x_.get(), s.window,
      XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, v);
  if (resized) add_dirty_locked(s, Rect{0, 0, r.width(), r.height()});
}

void Windows::set_title(Hwnd hwnd, std::string_view title) {
  std::lock_guard lk(mu_);
  auto it = shown_.find(hwnd);
  if (it == shown_.end()) return;
  x_.set_window_name(it->second.window, title);
  it->second.frame_dirty = true;
}

void Windows::set_topmost(Hwnd hwnd, bool topmost) {
  std::lock_guard lk(mu_);
  auto it = shown_.find(hwnd);
  if (it == shown_.end()) return;
  const xcb_window_t w = it->second.window;
  const Atoms& a = x_.atoms();
  // _NET_WM_STATE request to the window manager (1 = add, 0 = remove), and the
  // property for a window that is not mapped yet.
  x_.send_client_message(x_.root(), w, a.net_wm_state, {topmost ? 1u : 0u, a.net_wm_state_above, 0, 1});
  std::vector<std::uint32_t> state = x_.get_cardinals(w, a.net_wm_state, XCB_ATOM_ATOM);
  std::erase(state, a.net_wm_state_above);
  if (topmost) state.push_back(a.net_wm_state_above);
  x_.set_cardinals(w, a.net_wm_state, XCB_ATOM_ATOM, state);
  if (it->second.wanted && !x_.window_manager_runs()) restack_locked(hwnd, it->second);
}

void Windows::set_minimized(Hwnd hwnd, bool minimized) {
  std::lock_guard lk(mu_);
  auto it = shown_.find(hwnd);
  if (it == shown_.end() || !it->second.wanted) return;
  const xcb_window_t w = it->second.window;
  it->second.iconifying = minimized;
  if (minimized) {
    // ICCCM iconify request (3 = IconicState): the window manager keeps it
    // in its task bar. Without one the window just leaves the screen.
    if (x_.window_manager_runs())
      x_.send_client_message(x_.root(), w, x_.atoms().wm_change_state, {3});
    else
      xcb_unmap_window(x_.get(), w);
  } else {
    write_hints_locked(hwnd, it->second);
    xcb_map_window(x_.get(), w);
    // A window manager may take the map of an iconic window as a mere
    // request and leave it iconic; activation asks it to bring the window back.
    if (x_.window_manager_runs())
      x_.send_client_message(x_.root(), w, x_.atoms().net_active_window, {1, x_.last_time(), 0});
  }
}

void Windows::activate(Hwnd hwnd) {
  std::lock_guard lk(mu_);
  auto it = shown_.find(hwnd);
  if (it == shown_.end() || !it->second.mapped) return;
  xcb_window_t w = it->second.window;
  if (x_.window_manager_runs()) {
    // The window manager raises it within its layer: topmost ones stay above.
    const std::uint32_t above = XCB_STACK_MODE_ABOVE;
    xcb_configure_window(x_.get(), w, XCB_CONFIG_WINDOW_STACK_MODE, &above);
  } else {
    restack_locked(hwnd, it->second);
  }
  xcb_set_input_focus(x_.get(), XCB_INPUT_FOCUS_PARENT, w, x_.last_time());
}

void Windows::add_dirty_locked(Shown& s, const Rect& client) {
  const Rect window{0, 0, s.geometry.width(), s.geometry.height()};
  add_dirty_rect(s.dirty, intersect(client, window), kMaxDirtyRects);
}

void Windows::invalidate(Hwnd hwnd, const Rect& client) {
  ThreadId owner = 0;
  {
    std::lock_guard lk(mu_);
    auto it = shown_.find(hwnd);
    if (it == shown_.end()) return;
    add_dirty_locked(it->second, client);
    owner = it->second.thread;
  }
  if (owner != current_thread_id()) wake_thread(owner);
}

bool Windows::paint_pending(ThreadId thread) {
  // A paint may lay the window out, which asks for more: a few rounds.
  bool painted = false;
  for (int round = 0; round < 3; ++round) {
    struct Work {
      Hwnd hwnd;
      std::vector<Rect> rects;
      bool frame;
    };
    std::vector<Work> work;
    {
      std::lock_guard lk(mu_);
      for (auto& [hwnd, s] : shown_) {
        if (s.thread != thread || !s.mapped || (s.dirty.empty() && !s.frame_dirty)) continue;
        work.push_back({hwnd, std::move(s.dirty), s.frame_dirty});
        s.dirty.clear();
        s.frame_dirty = false;
      }
    }
    if (work.empty()) break;
    painted = true;
    for (auto& [hwnd, rects, frame] : work) {
      Shown* s = nullptr;
      {
        std::lock_guard lk(mu_);
        auto it = shown_.find(hwnd);
        if (it != shown_.end()) s = &it->second;
      }
      // Only this thread removes its windows, so `s` stays valid here.
      if (s == nullptr) continue;
      if (frame) paint_frame(hwnd, *s);
      for (const Rect& r : rects) paint(hwnd, *s, r);
    }
  }
  release_after_paints();
  return painted;
}

void Windows::release_after_paints() {
  // After large paints, and not more often than once a second (a scrolled
  // page paints much in every step); after small ones once in a while.
  constexpr long long kLargePaint = 200'000;  // pixels
  constexpr auto kRest = std::chrono::seconds(1);
  constexpr auto kWhile = std::chrono::seconds(30);
  const auto now = std::chrono::steady_clock::now();
  {
    std::lock_guard lk(mu_);
    const bool large = painted_since_release_ >= kLargePaint && now - last_release_ >= kRest;
    const bool due = painted_since_release_ > 0 && now - last_release_ >= kWhile;
    if (!large && !due) return;
    painted_since_release_ = 0;
    last_release_ = now;
  }
  if (WindowPainter* painter = window_painter()) painter->release_memory();
}

void Windows::count_painted(const Rect& r) {
  std::lock_guard lk(mu_);
  painted_since_release_ += static_cast<long long>(r.width()) * r.height();
}

void Windows::put_pixels(xcb_window_t window, const PixelBuffer& px, const Rect& from, Point to) {
  const Rect r = intersect(from, Rect{px.x, px.y, px.x + px.width, px.y + px.height});
  if (r.empty()) return;
  xcb_connection_t* c = x_.get();
  if (gc_ == 0) {
    gc_ = xcb_generate_id(c);
    xcb_create_gc(c, gc_, x_.root(), 0, nullptr);
  }
  // The part only, in bands under the server's request limit.
  const int row_bytes = r.width() * 4;
  const int max_bytes = static_cast<int>(xcb_get_maximum_request_length(c)) * 4 - 64;
  const int rows = std::max(1, max_bytes / row_bytes);
  std::vector<std::uint8_t> band;
  for (int y = r.top; y < r.bottom; y += rows) {
    const int h = std::min(rows, r.bottom - y);
    band.resize(static_cast<std::size_t>(row_bytes) * h);
    for (int k = 0; k < h; ++k)
      std::memcpy(band.data() + static_cast<std::size_t>(k) * row_bytes,
                  px.data.data() + static_cast<std::size_t>(y - px.y + k) * px.stride + (r.left - px.x) * 4,
                  row_bytes);
    xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, window, gc_, static_cast<std::uint16_t>(r.width()),
                  static_cast<std::uint16_t>(h), static_cast<std::int16_t>(to.x + r.left - from.left),
                  static_cast<std::int16_t>(to.y + y - from.top), 0, x_.screen()->root_depth,
                  static_cast<std::uint32_t>(band.size()), band.data());
  }
}

void Windows::paint(Hwnd hwnd, Shown& s, const Rect& dirty) {
  WindowPainter* painter = window_painter();
  if (painter == nullptr) return;
  // What is dirty in window terms may reach past a captioned window's client area.
  const Rect wanted = intersect(dirty, client_rect(hwnd));
  if (wanted.empty()) return;
  // The part's pixels only, for this paint: the server keeps what is shown.
  PixelBuffer px;
  if (!painter->paint(hwnd, wanted, px)) return;
  const Rect r = intersect(wanted, Rect{px.x, px.y, px.x + px.width, px.y + px.height});
  count_painted(r);
  const Point at = client_to_window(hwnd, Point{r.left, r.top});
  put_pixels(s.window, px, r, at);
}

void Windows::paint_frame(Hwnd hwnd, Shown& s) {
  WindowPainter* painter = window_painter();
  const Rect client = client_rect(hwnd);
  const Point origin = client_to_window(hwnd, Point{0, 0});
  const Size size{s.geometry.width(), s.geometry.height()};
  if (painter == nullptr ||
      (origin == Point{0, 0} && client.width() == size.cx && client.height() == size.cy))
    return;  // no non-client area
  PixelBuffer px;
  if (!painter->paint_frame(hwnd, size, px)) return;
  count_painted(Rect{0, 0, size.cx, size.cy});
  // The bands around the client area.
  const Rect inner = client.offset(origin.x, origin.y);
  for (const Rect& band :
       {Rect{0, 0, size.cx, inner.top}, Rect{0, inner.bottom, size.cx, size.cy},
        Rect{0, inner.top, inner.left, inner.bottom}, Rect{inner.right, inner.top, size.cx, inner.bottom}})
    if (!band.empty()) put_pixels(s.window, px, band, Point{band.left, band.top});
}

bool Windows::dismiss_menu(Hwnd hwnd, const xcb_button_press_event_t* b) {
  {
    std::lock_guard lk(mu_);
    auto it = shown_.find(hwnd);
    if (it == shown_.end() || it->second.kind != PopupKind::menu) return false;
    const Rect inside{0, 0, it->second.geometry.width(), it->second.geometry.height()};
    if (inside.contains(Point{b->event_x, b->event_y})) return false;
  }
  xcb_ungrab_pointer(x_.get(), b->time);
  xcb_ungrab_keyboard(x_.get(), b->time);
  run_on_ui(hwnd, [hwnd] {
    if (focus_window() == hwnd)
      set_focus(0);
    else
      post(hwnd, WM_CLOSE);
  });
  return true;
}

LResult Windows::hit_test(Hwnd hwnd, const xcb_button_press_event_t* b) {
  // The window answers on its own thread (a skin's caption, or the caption
  // and buttons of the non-client area).
  SendResult hit = send(hwnd, WM_NCHITTEST, 0, make_point_lparam(b->root_x, b->root_y), {},
                        std::chrono::milliseconds(200));
  return hit.ok() ? hit.value : HTCLIENT;
}

void Windows::begin_caption_drag(Hwnd hwnd, const xcb_button_press_event_t* b) {
  run_on_ui(hwnd, [hwnd] { set_foreground_window(hwnd); });
  if (x_.wm_supports(x_.atoms().net_wm_moveresize)) {
    // The window manager moves it (8: move, with the left button, asked by a program).
    xcb_ungrab_pointer(x_.get(), b->time);
    x_.send_client_message(
        x_.root(), b->event, x_.atoms().net_wm_moveresize,
        {static_cast<std::uint32_t>(b->root_x), static_cast<std::uint32_t>(b->root_y), 8, 1, 1});
    return;
  }
  std::lock_guard lk(mu_);
  auto it = shown_.find(hwnd);
  if (it == shown_.end()) return;
  drag_ = Drag{hwnd, Point{b->root_x, b->root_y}, it->second.geometry};
}

void Windows::pointer(const xcb_button_press_event_t* b, bool press) {
  x_.note_time(b->time);
  Hwnd hwnd = hwnd_of(b->event);
  if (hwnd == 0) return;
  const Point p = window_to_client(hwnd, Point{b->event_x, b->event_y});
  const LParam screen = make_point_lparam(b->root_x, b->root_y);
  if (press && dismiss_menu(hwnd, b)) return;
  if (b->detail == 4 || b->detail == 5) {
    if (press) inject_wheel(hwnd, b->detail == 4 ? 120 : -120, Point{b->root_x, b->root_y});
    return;
  }
  if (b->detail != 1 && b->detail != 3) return;
  const bool left = b->detail == 1;
  const bool outside = !client_rect(hwnd).contains(p);
  if (!press) {
    if (left && drag_.hwnd != 0) {
      drag_ = {};
      return;
    }
    if (left && nc_press_.hwnd == hwnd) {
      // The caption's button acts when the press and the release are on it.
      const LResult hit = hit_test(hwnd, b);
      if (hit == nc_press_.hit) post(hwnd, WM_NCLBUTTONUP, static_cast<WParam>(hit), screen);
      nc_press_ = {};
      return;
    }
    if (!left && outside) {
      post(hwnd, WM_NCRBUTTONUP, static_cast<WParam>(hit_test(hwnd, b)), screen);
      return;
    }
    inject_mouse(hwnd, left ? WM_LBUTTONUP : WM_RBUTTONUP, p);
    return;
  }
  // The keyboard follows the click (a menu holds it already).
  if (popup_kind(hwnd) == PopupKind::none) {
    xcb_set_input_focus(x_.get(), XCB_INPUT_FOCUS_PARENT, b->event, b->time);
    if (left) {
      const LResult hit = hit_test(hwnd, b);
      if (hit == HTCAPTION) {
        begin_caption_drag(hwnd, b);
        return;
      }
      if (outside) {
        run_on_ui(hwnd, [hwnd] { set_foreground_window(hwnd); });
        nc_press_ = {hwnd, hit};
        post(hwnd, WM_NCLBUTTONDOWN, static_cast<WParam>(hit), screen);
        return;
      }
    }
  }
  if (outside) return;  // the right button's press on the frame: its release counts
  std::uint32_t message = left ? WM_LBUTTONDOWN : WM_RBUTTONDOWN;
  if (left) {
    const bool twice = last_press_.window == b->event && b->time - last_press_.time <= kDoubleClickMs &&
                       std::abs(p.x - last_press_.x) <= kDoubleClickSlop &&
                       std::abs(p.y - last_press_.y) <= kDoubleClickSlop;
    if (twice && wants_double_clicks(hwnd)) {
      message = WM_LBUTTONDBLCLK;
      last_press_ = {};
    } else {
      last_press_ = {b->event, b->time, p.x, p.y};
    }
  }
  inject_mouse(hwnd, message, p);
}

void Windows::motion(const xcb_motion_notify_event_t* m) {
  Hwnd hwnd = hwnd_of(m->event);
  if (hwnd == 0) return;
  if (drag_.hwnd == hwnd) {
    const Rect to = drag_.from.offset(m->root_x - drag_.start.x, m->root_y - drag_.start.y);
    run_on_ui(hwnd, [hwnd, to] { move_window(hwnd, to); });
    return;
  }
  inject_mouse(hwnd, WM_MOUSEMOVE, window_to_client(hwnd, Point{m->event_x, m->event_y}));
}

void Windows::mapped(Hwnd hwnd, bool now_mapped) {
  PopupKind kind = PopupKind::none;
  xcb_window_t w = 0;
  bool stale_map = false;
  {
    std::lock_guard lk(mu_);
    auto it = shown_.find(hwnd);
    if (it == shown_.end()) return;
    Shown& s = it->second;
    if (now_mapped && !s.wanted) {
      // Mapped after the program hid it (a window manager that had not yet
      // seen the map when the unmap came): withdrawn again.
      withdraw_locked(s);
      return;
    }
    s.mapped = now_mapped;
    // A map seen after an iconify was asked but before the window left the
    // screen is the map from before the request, not the window manager
    // bringing it back.
    stale_map = now_mapped && s.iconifying;
    if (!now_mapped) s.iconifying = false;
    kind = s.kind;
    w = s.window;
    if (now_mapped) {
      add_dirty_locked(s, Rect{0, 0, s.geometry.width(), s.geometry.height()});
      s.frame_dirty = true;
    }
  }
  if (!now_mapped) return;
  if (!stale_map && is_minimized(hwnd)) {
    // The window manager brought it back (its task bar): the program follows.
    run_on_ui(hwnd, [hwnd] {
      if (is_minimized(hwnd)) show_window(hwnd, ShowCommand::restore);
    });
  }
  if (kind == PopupKind::menu) {
    // A shown menu has the pointer and the keyboard until it goes.
    const std::uint16_t events =
        XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_POINTER_MOTION;
    std::free(
        xcb_grab_pointer_reply(x_.get(),
                               xcb_grab_pointer(x_.get(), 0, w, events, XCB_GRAB_MODE_ASYNC,
                                                XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE, XCB_CURRENT_TIME),
                               nullptr));
    std::free(xcb_grab_keyboard_reply(
        x_.get(),
        xcb_grab_keyboard(x_.get(), 0, w, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
        nullptr));
  } else if (kind == PopupKind::none && foreground_window() == hwnd) {
    activate(hwnd);
  }
  invalidate(hwnd, Rect{});  // wakes the window's thread to paint
}

void Windows::handle(const xcb_generic_event_t* e) {
  switch (e->response_type & 0x7F) {
    case XCB_EXPOSE: {
      auto* ex = reinterpret_cast<const xcb_expose_event_t*>(e);
      Hwnd hwnd = hwnd_of(ex->window);
      if (hwnd == 0) break;
      const Point at = window_to_client(hwnd, Point{ex->x, ex->y});
      const Rect client = Rect::from_size(at.x, at.y, ex->width, ex->height);
      if (client != intersect(client, client_rect(hwnd))) {
        std::lock_guard lk(mu_);
        if (auto it = shown_.find(hwnd); it != shown_.end()) it->second.frame_dirty = true;
      }
      invalidate(hwnd, client);
      break;
    }
    case XCB_BUTTON_PRESS:
    case XCB_BUTTON_RELEASE:
      pointer(reinterpret_cast<const xcb_button_press_event_t*>(e),
              (e->response_type & 0x7F) == XCB_BUTTON_PRESS);
      break;
    case XCB_MOTION_NOTIFY:
      motion(reinterpret_cast<const xcb_motion_notify_event_t*>(e));
      break;
    case XCB_LEAVE_NOTIFY: {
      // The pointer left: nothing of the window is under it any more.
      auto* l = reinterpret_cast<const xcb_leave_notify_event_t*>(e);
      if (Hwnd hwnd = hwnd_of(l->event); hwnd != 0 && l->mode == XCB_NOTIFY_MODE_NORMAL)
        inject_mouse(hwnd, WM_MOUSEMOVE, Point{-1, -1});
      break;
    }
    case XCB_MAP_NOTIFY:
    case XCB_UNMAP_NOTIFY: {
      const bool now_mapped = (e->response_type & 0x7F) == XCB_MAP_NOTIFY;
      xcb_window_t w = now_mapped ? reinterpret_cast<const xcb_map_notify_event_t*>(e)->window
                                  : reinterpret_cast<const xcb_unmap_notify_event_t*>(e)->window;
      if (Hwnd hwnd = hwnd_of(w)) mapped(hwnd, now_mapped);
      break;
    }
    case XCB_CONFIGURE_NOTIFY: {
      auto* cn = reinterpret_cast<const xcb_configure_notify_event_t*>(e);
      Hwnd hwnd = hwnd_of(cn->window);
      if (hwnd == 0) break;
      // Where the window is on the screen, whoever placed it (a window
      // manager's frame makes the event's own position relative).
      auto cookie = xcb_translate_coordinates(x_.get(), cn->window, x_.root(), 0, 0);
      xcb_translate_coordinates_reply_t* t = xcb_translate_coordinates_reply(x_.get(), cookie, nullptr);
      if (t == nullptr) break;
      Rect r = Rect::from_size(t->dst_x, t->dst_y, cn->width, cn->height);
      std::free(t);
      {
        std::lock_guard lk(mu_);
        auto it = shown_.find(hwnd);
        if (it == shown_.end() || it->second.geometry == r) break;
        if (it->second.geometry.width() != r.width() || it->second.geometry.height() != r.height())
          add_dirty_locked(it->second, Rect{0, 0, r.width(), r.height()});
        it->second.geometry = r;
      }
      run_on_ui(hwnd, [hwnd, r] {
        if (window_rect(hwnd) != r) move_window(hwnd, r);
      });
      break;
    }
    case XCB_CLIENT_MESSAGE: {
      auto* cm = reinterpret_cast<const xcb_client_message_event_t*>(e);
      if (cm->type == x_.atoms().wm_protocols && cm->data.data32[0] == x_.atoms().wm_delete_window) {
        // The window manager's close, as a click on a frame's close box.
        if (Hwnd hwnd = hwnd_of(cm->window)) post(hwnd, WM_SYSCOMMAND, SC_CLOSE);
      }
      break;
    }
    default:
      break;
  }
}

}  // namespace platform::desktop::x11
