#include "platform/desktop/x11/x11_backend.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

#include "platform/desktop/input.h"
#include "platform/desktop/journal.h"
#include "platform/desktop/message_loop.h"
#include "platform/desktop/monitor.h"
#include "platform/desktop/window.h"

namespace platform::desktop {
namespace {

// What the skins need of _MOTIF_WM_HINTS: no frame from the window manager.
struct MotifHints {
  std::uint32_t flags = 2;  // decorations given
  std::uint32_t functions = 0;
  std::uint32_t decorations = 0;
  std::int32_t input_mode = 0;
  std::uint32_t status = 0;
};

class X11Backend : public DisplayBackend {
 public:
  X11Backend(xcb_connection_t* c, xcb_screen_t* screen) : c_(c), screen_(screen) {
    net_wm_name_ = atom("_NET_WM_NAME");
    utf8_ = atom("UTF8_STRING");
    motif_ = atom("_MOTIF_WM_HINTS");
    state_ = atom("_NET_WM_STATE");
    above_ = atom("_NET_WM_STATE_ABOVE");
    transient_ = XCB_ATOM_WM_TRANSIENT_FOR;
  }
  ~X11Backend() override { xcb_disconnect(c_); }

  std::string_view name() const override { return "x11"; }

  void window_visibility(Hwnd hwnd, bool visible) override {
    std::lock_guard lk(mu_);
    if (visible) {
      xcb_window_t x = ensure(hwnd);
      xcb_map_window(c_, x);
      dirty_ = true;
    } else if (auto it = windows_.find(hwnd); it != windows_.end()) {
      xcb_unmap_window(c_, it->second);
    }
  }
  void window_destroyed(Hwnd hwnd) override {
    std::lock_guard lk(mu_);
    auto it = windows_.find(hwnd);
    if (it == windows_.end()) return;
    xcb_destroy_window(c_, it->second);
    by_x_.erase(it->second);
    windows_.erase(it);
  }
  void window_moved(Hwnd hwnd, const Rect& r) override {
    std::lock_guard lk(mu_);
    auto it = windows_.find(hwnd);
    if (it == windows_.end()) return;
    std::uint32_t v[4] = {static_cast<std::uint32_t>(r.left), static_cast<std::uint32_t>(r.top),
                          static_cast<std::uint32_t>(std::max(1, r.width())),
                          static_cast<std::uint32_t>(std::max(1, r.height()))};
    xcb_configure_window(
        c_, it->second,
        XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, v);
    dirty_ = true;
  }
  void window_title(Hwnd hwnd, std::string_view title) override {
    std::lock_guard lk(mu_);
    auto it = windows_.find(hwnd);
    if (it != windows_.end()) set_title(it->second, title);
  }
  void invalidate(Hwnd, const Rect&) override { dirty_ = true; }

  std::vector<Monitor> screen_monitors() override {
    Rect all{0, 0, screen_->width_in_pixels, screen_->height_in_pixels};
    return {Monitor{all, all, true}};
  }

  int event_fd() const override { return xcb_get_file_descriptor(c_); }

  void dispatch_events() override {
    while (xcb_generic_event_t* e = xcb_poll_for_event(c_)) {
      handle(e);
      std::free(e);
    }
    dirty_ = true;  // whatever the events did shows at the next flush
  }

  // Paints every shown window from the kit's pixels, then flushes.
  void flush() override {
    if (dirty_) {
      dirty_ = false;
      std::map<Hwnd, xcb_window_t> shown;
      {
        std::lock_guard lk(mu_);
        shown = windows_;
      }
      // Each window is painted on its own thread's turn (the kit's rule).
      ThreadId me = current_thread_id();
      for (auto& [hwnd, x] : shown)
        if (window_thread(hwnd) == me && is_visible(hwnd)) paint(hwnd, x);
    }
    xcb_flush(c_);
  }

 private:
  xcb_atom_t atom(const char* name) {
    auto cookie = xcb_intern_atom(c_, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(c_, cookie, nullptr);
    xcb_atom_t a = r != nullptr ? r->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    std::free(r);
    return a;
  }

  void set_title(xcb_window_t x, std::string_view title) {
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, x, net_wm_name_, utf8_, 8,
                        static_cast<std::uint32_t>(title.size()), title.data());
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, x, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        static_cast<std::uint32_t>(title.size()), title.data());
  }

  // The X window of a runtime window, made on first show. Caller holds mu_.
  xcb_window_t ensure(Hwnd hwnd) {
    if (auto it = windows_.find(hwnd); it != windows_.end()) return it->second;
    Rect r = window_rect(hwnd);
    xcb_window_t x = xcb_generate_id(c_);
    std::uint32_t mask = XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK;
    std::uint32_t values[2] = {screen_->white_pixel,
                               XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_BUTTON_PRESS |
                                   XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_POINTER_MOTION |
                                   XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_STRUCTURE_NOTIFY};
    xcb_create_window(c_, XCB_COPY_FROM_PARENT, x, screen_->root, static_cast<std::int16_t>(r.left),
                      static_cast<std::int16_t>(r.top), static_cast<std::uint16_t>(std::max(1, r.width())),
                      static_cast<std::uint16_t>(std::max(1, r.height())), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      screen_->root_visual, mask, values);
    set_title(x, desktop::window_title(hwnd));
    static const char kClass[] = "tolvane\0tolvane";
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, x, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8, sizeof kClass,
                        kClass);
    MotifHints hints;
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, x, motif_, motif_, 32, 5, &hints);
    if ((window_ex_style(hwnd) & WS_EX_TOPMOST) != 0)
      xcb_change_property(c_, XCB_PROP_MODE_REPLACE, x, state_, XCB_ATOM_ATOM, 32, 1, &above_);
    if (Hwnd owner = owner_window(hwnd); owner != 0) {
      if (auto it = windows_.find(owner); it != windows_.end())
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, x, transient_, XCB_ATOM_WINDOW, 32, 1, &it->second);
    }
    windows_[hwnd] = x;
    by_x_[x] = hwnd;
    return x;
  }

  void paint(Hwnd hwnd, xcb_window_t x) {
    WindowPainter* painter = window_painter();
    if (painter == nullptr) return;
    Rect client = client_rect(hwnd);
    if (!painter->paint(hwnd, client, pixels_)) return;
    if (gc_ == 0) {
      gc_ = xcb_generate_id(c_);
      xcb_create_gc(c_, gc_, x, 0, nullptr);
    }
    // Rows in bands, so a request stays under the server's limit.
    const int rows =
        std::max(1, static_cast<int>(xcb_get_maximum_request_length(c_) * 4 / pixels_.stride) - 8);
    for (int y = 0; y < pixels_.height; y += rows) {
      int h = std::min(rows, pixels_.height - y);
      xcb_put_image(c_, XCB_IMAGE_FORMAT_Z_PIXMAP, x, gc_, static_cast<std::uint16_t>(pixels_.width),
                    static_cast<std::uint16_t>(h), 0, static_cast<std::int16_t>(y), 0, screen_->root_depth,
                    static_cast<std::uint32_t>(pixels_.stride * h),
                    pixels_.data.data() + static_cast<std::size_t>(y) * pixels_.stride);
    }
  }

  Hwnd hwnd_of(xcb_window_t x) {
    std::lock_guard lk(mu_);
    auto it = by_x_.find(x);
    return it == by_x_.end() ? 0 : it->second;
  }

  void handle(xcb_generic_event_t* e) {
    switch (e->response_type & 0x7F) {
      case XCB_EXPOSE:
        dirty_ = true;
        break;
      case XCB_BUTTON_PRESS:
      case XCB_BUTTON_RELEASE: {
        auto* b = reinterpret_cast<xcb_button_press_event_t*>(e);
        Hwnd hwnd = hwnd_of(b->event);
        if (hwnd == 0) break;
        bool press = (e->response_type & 0x7F) == XCB_BUTTON_PRESS;
        Point p{b->event_x, b->event_y};
        if (b->detail == 1)
          inject_mouse(hwnd, press ? WM_LBUTTONDOWN : WM_LBUTTONUP, p);
        else if (b->detail == 3)
          inject_mouse(hwnd, press ? WM_RBUTTONDOWN : WM_RBUTTONUP, p);
        else if (press && (b->detail == 4 || b->detail == 5))
          inject_wheel(hwnd, b->detail == 4 ? 120 : -120, Point{b->root_x, b->root_y});
        break;
      }
      case XCB_MOTION_NOTIFY: {
        auto* m = reinterpret_cast<xcb_motion_notify_event_t*>(e);
        if (Hwnd hwnd = hwnd_of(m->event)) inject_mouse(hwnd, WM_MOUSEMOVE, Point{m->event_x, m->event_y});
        break;
      }
      default:
        break;
    }
  }

  xcb_connection_t* c_;
  xcb_screen_t* screen_;
  xcb_atom_t net_wm_name_, utf8_, motif_, state_, above_, transient_;
  xcb_gcontext_t gc_ = 0;
  std::mutex mu_;
  std::map<Hwnd, xcb_window_t> windows_;
  std::map<xcb_window_t, Hwnd> by_x_;
  PixelBuffer pixels_;
  bool dirty_ = true;
};

}  // namespace

std::unique_ptr<DisplayBackend> connect_x11(std::string& error) {
  int screen_number = 0;
  xcb_connection_t* c = xcb_connect(nullptr, &screen_number);
  if (xcb_connection_has_error(c) != 0) {
    xcb_disconnect(c);
    error = "display: cannot connect to the X server";
    return nullptr;
  }
  xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
  for (int i = 0; i < screen_number && it.rem > 0; ++i) xcb_screen_next(&it);
  if (it.rem == 0 || it.data->root_depth != 24) {
    xcb_disconnect(c);
    error = "display: the X screen is not a 24-bit true-colour screen";
    return nullptr;
  }
  return std::make_unique<X11Backend>(c, it.data);
}

std::string choose_display_backend() {
  const char* display = std::getenv("DISPLAY");
  const char* headless = std::getenv("TOLVANE_HEADLESS");
  if (display == nullptr || *display == '\0' || (headless != nullptr && *headless != '\0')) return "headless";
  std::string error;
  auto backend = connect_x11(error);
  if (!backend) {
    journal("error", error);
    return "headless";
  }
  set_display_backend(std::move(backend));
  return "x11";
}

}  // namespace platform::desktop
