#pragma once
// A person at an X display, for tests: a connection of its own that finds
// windows by name, moves the pointer, clicks and types through XTest (real
// input, as the server sees it from a keyboard and a mouse), and reads the
// screen back.

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace tolvane_test {

class XPerson {
 public:
  XPerson() {
    c_ = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c_) != 0) return;
    screen_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
    ok_ = true;
  }
  ~XPerson() { xcb_disconnect(c_); }
  XPerson(const XPerson&) = delete;
  XPerson& operator=(const XPerson&) = delete;

  bool ok() const { return ok_; }
  xcb_connection_t* connection() const { return c_; }
  xcb_window_t root() const { return screen_->root; }

  xcb_atom_t atom(const char* name) {
    auto r = xcb_intern_atom_reply(
        c_, xcb_intern_atom(c_, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    xcb_atom_t a = r != nullptr ? r->atom : 0;
    std::free(r);
    return a;
  }

  std::string text_property(xcb_window_t w, const char* property) {
    auto r = xcb_get_property_reply(
        c_, xcb_get_property(c_, 0, w, atom(property), XCB_GET_PROPERTY_TYPE_ANY, 0, 4096), nullptr);
    std::string out;
    if (r != nullptr && r->format == 8)
      out.assign(static_cast<const char*>(xcb_get_property_value(r)),
                 static_cast<std::size_t>(xcb_get_property_value_length(r)));
    std::free(r);
    return out;
  }

  struct Geometry {
    int x = 0, y = 0, width = 0, height = 0;
    bool viewable = false;
    bool override_redirect = false;
  };
  std::optional<Geometry> geometry(xcb_window_t w) {
    auto g = xcb_get_geometry_reply(c_, xcb_get_geometry(c_, w), nullptr);
    auto a = xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, w), nullptr);
    auto t = xcb_translate_coordinates_reply(c_, xcb_translate_coordinates(c_, w, root(), 0, 0), nullptr);
    std::optional<Geometry> out;
    if (g != nullptr && a != nullptr && t != nullptr)
      out = Geometry{t->dst_x,
                     t->dst_y,
                     g->width,
                     g->height,
                     a->map_state == XCB_MAP_STATE_VIEWABLE,
                     a->override_redirect != 0};
    std::free(g);
    std::free(a);
    std::free(t);
    return out;
  }

  // The top-level windows of the programs' classes ("tolvane", "morvask"),
  // front last; inside a window manager's frames too.
  std::vector<xcb_window_t> client_windows(bool viewable_only = true) {
    std::vector<xcb_window_t> out;
    for (xcb_window_t top : children(root())) add_clients(top, viewable_only, 0, out);
    return out;
  }

  // The client's windows at or below w (a window manager's frame holds them
  // a level or two down).
  void add_clients(xcb_window_t w, bool viewable_only, int depth, std::vector<xcb_window_t>& out) {
    const std::string wm_class = text_property(w, "WM_CLASS");
    if (wm_class.rfind("tolvane", 0) == 0 || wm_class.rfind("morvask", 0) == 0) {
      auto g = geometry(w);
      if (g && (!viewable_only || g->viewable)) out.push_back(w);
      return;
    }
    if (depth < 3)
      for (xcb_window_t c : children(w)) add_clients(c, viewable_only, depth + 1, out);
  }

  // The children of a window, bottom first.
  std::vector<xcb_window_t> children(xcb_window_t parent) {
    std::vector<xcb_window_t> out;
    auto r = xcb_query_tree_reply(c_, xcb_query_tree(c_, parent), nullptr);
    if (r == nullptr) return out;
    xcb_window_t* kids = xcb_query_tree_children(r);
    out.assign(kids, kids + xcb_query_tree_children_length(r));
    std::free(r);
    return out;
  }

  // A property of 32-bit items (atoms, cardinals); empty when absent.
  std::vector<std::uint32_t> cardinals(xcb_window_t w, const char* property) {
    auto r = xcb_get_property_reply(
        c_, xcb_get_property(c_, 0, w, atom(property), XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 16), nullptr);
    std::vector<std::uint32_t> out;
    if (r != nullptr && r->format == 32) {
      auto* v = static_cast<const std::uint32_t*>(xcb_get_property_value(r));
      out.assign(v, v + xcb_get_property_value_length(r) / 4);
    }
    std::free(r);
    return out;
  }
  // The type of a property (an atom's name); empty when absent.
  std::string property_type(xcb_window_t w, const char* property) {
    auto r = xcb_get_property_reply(
        c_, xcb_get_property(c_, 0, w, atom(property), XCB_GET_PROPERTY_TYPE_ANY, 0, 0), nullptr);
    xcb_atom_t type = r != nullptr ? r->type : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    std::free(r);
    if (type == XCB_ATOM_NONE) return {};
    auto n = xcb_get_atom_name_reply(c_, xcb_get_atom_name(c_, type), nullptr);
    std::string name =
        n != nullptr ? std::string(xcb_get_atom_name_name(n), xcb_get_atom_name_name_length(n)) : "";
    std::free(n);
    return name;
  }
  // Whether an atom property (as _NET_WM_STATE) holds the named atom.
  bool has_atom(xcb_window_t w, const char* property, const char* name) {
    const xcb_atom_t a = atom(name);
    for (std::uint32_t v : cardinals(w, property))
      if (v == a) return true;
    return false;
  }
  // ICCCM's WM_STATE: 0 withdrawn (or none), 1 normal, 3 iconic.
  int wm_state(xcb_window_t w) {
    std::vector<std::uint32_t> v = cardinals(w, "WM_STATE");
    return v.empty() ? 0 : static_cast<int>(v[0]);
  }
  // The window on the root's stack that holds w (its frame under a window
  // manager, else w itself); 0 when none.
  xcb_window_t top_of(xcb_window_t w) {
    for (;;) {
      auto r = xcb_query_tree_reply(c_, xcb_query_tree(c_, w), nullptr);
      if (r == nullptr) return 0;
      xcb_window_t parent = r->parent;
      std::free(r);
      if (parent == root()) return w;
      w = parent;
    }
  }

  // A shown window of the client whose UTF-8 title is `title`; 0 when none
  // appears within the limit.
  xcb_window_t wait_window(const std::string& title,
                           std::chrono::milliseconds limit = std::chrono::seconds(30)) {
    return wait_for(
        [&]() -> xcb_window_t {
          for (xcb_window_t w : client_windows())
            if (text_property(w, "_NET_WM_NAME") == title) return w;
          return 0;
        },
        limit);
  }

  // A shown window of the client with the given size; 0 when none appears.
  xcb_window_t wait_window_sized(int width, int height,
                                 std::chrono::milliseconds limit = std::chrono::seconds(30)) {
    return wait_for(
        [&]() -> xcb_window_t {
          for (xcb_window_t w : client_windows())
            if (auto g = geometry(w); g && g->width == width && g->height == height) return w;
          return 0;
        },
        limit);
  }

  template <class Fn>
  static xcb_window_t wait_for(Fn fn, std::chrono::milliseconds limit) {
    auto until = std::chrono::steady_clock::now() + limit;
    do {
      if (xcb_window_t w = fn()) return w;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (std::chrono::steady_clock::now() < until);
    return 0;
  }

  void move_to(int x, int y) {
    xcb_test_fake_input(c_, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root(), static_cast<std::int16_t>(x),
                        static_cast<std::int16_t>(y), 0);
    sync();
  }
  void button(int button, bool press) {
    xcb_test_fake_input(c_, press ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE, static_cast<std::uint8_t>(button),
                        XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    sync();
  }
  // Moves there, presses and releases (1 left, 3 right).
  void click(int x, int y, int which = 1) {
    move_to(x, y);
    button(which, true);
    button(which, false);
  }

  // The key code that types the key symbol at its first level; 0 when none.
  xcb_keycode_t keycode(std::uint32_t keysym) {
    const xcb_setup_t* setup = xcb_get_setup(c_);
    auto r = xcb_get_keyboard_mapping_reply(
        c_,
        xcb_get_keyboard_mapping(c_, setup->min_keycode,
                                 static_cast<std::uint8_t>(setup->max_keycode - setup->min_keycode + 1)),
        nullptr);
    if (r == nullptr) return 0;
    xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(r);
    int per = r->keysyms_per_keycode;
    int n = xcb_get_keyboard_mapping_keysyms_length(r);
    xcb_keycode_t found = 0;
    for (int i = 0; i < n && found == 0; i += per)
      if (syms[i] == keysym) found = static_cast<xcb_keycode_t>(setup->min_keycode + i / per);
    std::free(r);
    return found;
  }
  void key(std::uint32_t keysym, bool press) {
    xcb_test_fake_input(c_, press ? XCB_KEY_PRESS : XCB_KEY_RELEASE, keycode(keysym), XCB_CURRENT_TIME,
                        XCB_NONE, 0, 0, 0);
    sync();
  }
  // Presses the keys in order, then releases them in reverse (a chord such
  // as Alt+S: {Alt_L, s}).
  void chord(std::initializer_list<std::uint32_t> keysyms) {
    for (std::uint32_t k : keysyms) key(k, true);
    for (auto it = std::rbegin(keysyms); it != std::rend(keysyms); ++it) key(*it, false);
  }

  // The screen's pixels of a window (32-bit rows, X's order: B, G, R, pad).
  std::vector<std::uint32_t> image(xcb_window_t w, int width, int height) {
    std::vector<std::uint32_t> out;
    auto r = xcb_get_image_reply(
        c_,
        xcb_get_image(c_, XCB_IMAGE_FORMAT_Z_PIXMAP, w, 0, 0, static_cast<std::uint16_t>(width),
                      static_cast<std::uint16_t>(height), ~0u),
        nullptr);
    if (r == nullptr) return out;
    const std::uint8_t* data = xcb_get_image_data(r);
    if (xcb_get_image_data_length(r) >= width * height * 4) {
      out.resize(static_cast<std::size_t>(width) * height);
      std::memcpy(out.data(), data, out.size() * 4);
    }
    std::free(r);
    return out;
  }

  void sync() { std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr)); }

 private:
  xcb_connection_t* c_ = nullptr;
  xcb_screen_t* screen_ = nullptr;
  bool ok_ = false;
};

}  // namespace tolvane_test
