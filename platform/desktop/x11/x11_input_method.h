// The X input method (XIM) that XMODIFIERS names ("@im=fcitx"), over
// xcb-imdkit: an input context per top-level window that has had a text
// caret (text_input.h), focused while the window has one, its spot (an
// over-the-spot method draws what is being composed there) under the caret.
// The keys of such a window go to the input method first: what it leaves
// comes back and takes the plain path, what it commits is posted to the
// window as WM_IME_COMPOSITION.
//
// Keys never wait for the input method: without XMODIFIERS nothing is
// opened; while no input method is connected (not started yet, gone away)
// and before a window's context exists, its keys take the plain path at
// once. A method that starts later is connected when it announces itself
// (XIM_SERVERS on the root); one that goes away drops its contexts and the
// next one makes them anew.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/desktop/geometry.h"
#include "platform/desktop/message.h"
#include "platform/desktop/x11/x11_connection.h"

struct _xcb_xim_t;

namespace platform::desktop::x11 {

// The input method's name in an XMODIFIERS value ("@im=fcitx" -> "fcitx");
// empty when it names none ("", "@im=", "@im=none", "@im=local").
std::string input_method_name(std::string_view xmodifiers);

class InputMethod {
 public:
  // A key event the input method left (or never saw), for the plain path;
  // called on the main thread.
  using PlainKey = std::function<void(const xcb_key_press_event_t&)>;

  // Opens the input method XMODIFIERS names, if any.
  InputMethod(Connection& x, PlainKey plain);
  ~InputMethod();
  InputMethod(const InputMethod&) = delete;
  InputMethod& operator=(const InputMethod&) = delete;

  // An event for the protocol (main thread); true when it was the input
  // method's and is used up.
  bool filter(xcb_generic_event_t* e);
  // A key event of the window: true when it went to the input method (which
  // hands it back through PlainKey when it leaves it). Main thread.
  bool forward(Hwnd hwnd, const xcb_key_press_event_t& k);
  // The window's text caret in its own space (nullopt: none now) and its X
  // window (0: not made yet). Any thread.
  void text_caret(Hwnd hwnd, xcb_window_t window, std::optional<Rect> caret);
  void window_destroyed(Hwnd hwnd);

 private:
  struct Context {
    xcb_window_t window = 0;
    std::uint16_t ic = 0;  // 0: none (yet)
    bool creating = false;
    bool failed = false;  // the method refused one: not asked again until it reconnects
    std::optional<Rect> caret;
    std::uint32_t forward_mask = XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE;
  };

  static void opened(_xcb_xim_t* im, void* self);
  static void created(_xcb_xim_t* im, std::uint16_t ic, void* self);
  static void event_mask(_xcb_xim_t* im, std::uint16_t ic, std::uint32_t forward, std::uint32_t sync,
                         void* self);
  static void handed_back(_xcb_xim_t* im, std::uint16_t ic, xcb_key_press_event_t* event, void* self);
  static void committed(_xcb_xim_t* im, std::uint16_t ic, std::uint32_t flag, char* str, std::uint32_t length,
                        std::uint32_t* keysyms, std::size_t n_keysyms, void* self);
  static void disconnected(_xcb_xim_t* im, void* self);

  // Asks for the window's context when it has a caret and none is there.
  void ensure_context_locked(Hwnd hwnd, Context& c);
  // Moves the input method's focus to the window that has a caret (0: none).
  void focus_locked(Hwnd hwnd);
  void set_spot_locked(const Context& c);
  Hwnd hwnd_of_locked(std::uint16_t ic) const;

  Connection& x_;
  PlainKey plain_;
  _xcb_xim_t* im_ = nullptr;
  mutable std::recursive_mutex mu_;  // xcb-imdkit is not thread-safe; its callbacks run inside calls
  bool open_ = false;
  std::uint32_t style_ = 0;  // the input style asked for the contexts
  std::map<Hwnd, Context> contexts_;
  std::deque<Hwnd> creating_;  // windows whose context was asked for, in order
  Hwnd focused_ = 0;           // the window whose context has the input method's focus
};

}  // namespace platform::desktop::x11
