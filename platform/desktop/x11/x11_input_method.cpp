/*
 * Routes windows' key events and text carets to the X input method named by XMODIFIERS, through
 * xcb-imdkit. The window-side calls and the library's static callbacks share one recursive mutex,
 * because the library can call back from inside calls made while it is held. Contexts are
 * requested asynchronously: the window is queued in creating_, and created() pairs each answer
 * with the oldest queued window. Forwarded keys come back either through handed_back to the plain
 * path or as commits posted to the window.
 */
#include "platform/desktop/x11/x11_input_method.h"

#include <xcb-imdkit/encoding.h>
#include <xcb-imdkit/imclient.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <cstdlib>

#include "platform/desktop/input.h"
#include "platform/desktop/message_loop.h"
#include "platform/desktop/text_input.h"
#include "platform/desktop/window.h"

namespace platform::desktop::x11 {

namespace {

// Over the spot first (the method draws at the caret), else its own window.
constexpr std::uint32_t kOverTheSpot = XCB_IM_PreeditPosition | XCB_IM_StatusNothing;
// The fallback style, where this client is asked to draw neither the composition nor a status.
// ensure_context_locked switches to it when an over-the-spot context cannot even be requested.
constexpr std::uint32_t kRootWindow = XCB_IM_PreeditNothing | XCB_IM_StatusNothing;

InputMethod* self_of(void* p) { return static_cast<InputMethod*>(p); }

}  // namespace

// Takes what follows the first "@im=" up to the next '@': "@im=fcitx@lang=x" gives "fcitx".
// "@im=none" and "@im=local" give empty, and then nothing is opened.
std::string input_method_name(std::string_view xmodifiers) {
  const std::size_t at = xmodifiers.find("@im=");
  if (at == std::string_view::npos) return {};
  std::string_view name = xmodifiers.substr(at + 4);
  name = name.substr(0, name.find('@'));  // the next modifier's category
  if (name == "none" || name == "local") return {};
  return std::string(name);
}

InputMethod::InputMethod(Connection& x, PlainKey plain) : x_(x), plain_(std::move(plain)) {
  const char* modifiers = std::getenv("XMODIFIERS");
  const std::string name = input_method_name(modifiers != nullptr ? modifiers : "");
  if (name.empty()) return;
  // Prepares committed(), which converts compound text to UTF-8 when the method does not use UTF-8
  // strings.
  xcb_compound_text_init();
  const std::string imname = "@im=" + name;
  im_ = xcb_xim_create(x_.get(), x_.screen_number(), imname.c_str());
  if (im_ == nullptr) return;
  xcb_xim_set_use_utf8_string(im_, true);
  xcb_xim_im_callback callbacks{};
  callbacks.set_event_mask = &InputMethod::event_mask;
  callbacks.forward_event = &InputMethod::handed_back;
  callbacks.commit_string = &InputMethod::committed;
  callbacks.disconnected = &InputMethod::disconnected;
  xcb_xim_set_im_callback(im_, &callbacks, this);
  // Held across the open because the library may run opened() inside this call; the recursive
  // mutex lets that callback lock again.
  std::lock_guard lk(mu_);
  // With auto_connect the library watches XIM_SERVERS and connects to a
  // method that starts later; false here only says none runs now.
  xcb_xim_open(im_, &InputMethod::opened, true, this);
  xcb_flush(x_.get());
}

InputMethod::~InputMethod() {
  if (im_ == nullptr) return;
  std::lock_guard lk(mu_);
  xcb_xim_close(im_);
  xcb_xim_destroy(im_);
  xcb_flush(x_.get());
}

bool InputMethod::filter(xcb_generic_event_t* e) {
  if (im_ == nullptr) return false;
  std::lock_guard lk(mu_);
  const bool used = xcb_xim_filter_event(im_, e);
  if (used) xcb_flush(x_.get());
  return used;
}

bool InputMethod::forward(Hwnd hwnd, const xcb_key_press_event_t& k) {
  if (im_ == nullptr) return false;
  std::lock_guard lk(mu_);
  // Every false return means the caller sends the key down the plain path itself, so keys never
  // wait on a context.
  if (!open_) return false;
  auto it = contexts_.find(hwnd);
  if (it == contexts_.end() || !it->second.caret) return false;
  Context& c = it->second;
  if (c.window == 0) c.window = k.event;
  // The context is only requested here, and this key still goes the plain way. Later keys reach
  // the method once created() has stored the context.
  if (c.ic == 0) {
    ensure_context_locked(hwnd, c);
    return false;
  }
  // Masking with 0x7F drops the bit that marks a sent event, so press and release are told apart
  // either way.
  const bool press = (k.response_type & 0x7F) == XCB_KEY_PRESS;
  if ((c.forward_mask & (press ? XCB_EVENT_MASK_KEY_PRESS : XCB_EVENT_MASK_KEY_RELEASE)) == 0) return false;
  if (focused_ != hwnd) focus_locked(hwnd);
  // The library takes a non-const pointer, so it is handed a local copy rather than the caller's
  // event.
  xcb_key_press_event_t copy = k;
  const bool sent = xcb_xim_forward_event(im_, c.ic, &copy);
  xcb_flush(x_.get());
  return sent;
}

void InputMethod::text_caret(Hwnd hwnd, xcb_window_t window, std::optional<Rect> caret) {
  if (im_ == nullptr) return;
  std::lock_guard lk(mu_);
  // operator[] makes an entry even before the method is open, so opened() can later request
  // contexts for windows that already have a caret.
  Context& c = contexts_[hwnd];
  if (window != 0) c.window = window;
  c.caret = caret;
  if (!open_) return;
  if (caret) {
    ensure_context_locked(hwnd, c);
    if (c.ic != 0) {
      if (focused_ != hwnd) focus_locked(hwnd);
      set_spot_locked(c);
    }
  } else if (focused_ == hwnd) {
    focus_locked(0);
  }
  xcb_flush(x_.get());
}

void InputMethod::window_destroyed(Hwnd hwnd) {
  if (im_ == nullptr) return;
  std::lock_guard lk(mu_);
  auto it = contexts_.find(hwnd);
  if (it == contexts_.end()) return;
  if (focused_ == hwnd) focus_locked(0);
  if (open_ && it->second.ic != 0) xcb_xim_destroy_ic(im_, it->second.ic, nullptr, nullptr);
  // An entry with a request in flight stays, emptied, so created() still finds it at the front of
  // the queue. Seeing no window and no caret, created() then destroys both the new context and the
  // entry.
  if (it->second.creating) {
    // Its answer still comes, in turn: the context made then is destroyed.
    it->second.caret.reset();
    it->second.window = 0;
  } else {
    contexts_.erase(it);
  }
  xcb_flush(x_.get());
}

void InputMethod::ensure_context_locked(Hwnd hwnd, Context& c) {
  // Does nothing unless the method is open, the window has an X window and a caret, and no context
  // exists, is pending or was refused.
  if (!open_ || c.ic != 0 || c.creating || c.failed || c.window == 0 || !c.caret) return;
  const std::uint32_t style = style_;
  xcb_window_t window = c.window;
  bool asked = false;
  if (style == kOverTheSpot) {
    xcb_point_t spot{static_cast<std::int16_t>(input_spot(*c.caret).x),
                     static_cast<std::int16_t>(input_spot(*c.caret).y)};
    xcb_xim_nested_list preedit = xcb_xim_create_nested_list(im_, XCB_XIM_XNSpotLocation, &spot, nullptr);
    asked = xcb_xim_create_ic(im_, &InputMethod::created, this, XCB_XIM_XNInputStyle, &style,
                              XCB_XIM_XNClientWindow, &window, XCB_XIM_XNFocusWindow, &window,
                              XCB_XIM_XNPreeditAttributes, &preedit, nullptr);
    std::free(preedit.data);
  } else {
    asked = xcb_xim_create_ic(im_, &InputMethod::created, this, XCB_XIM_XNInputStyle, &style,
                              XCB_XIM_XNClientWindow, &window, XCB_XIM_XNFocusWindow, &window, nullptr);
  }
  // This recursion happens at most once: style_ is then kRootWindow, which never takes this branch
  // again.
  if (!asked && style == kOverTheSpot) {
    // The method takes no spot: its own window shows what is composed.
    style_ = kRootWindow;
    ensure_context_locked(hwnd, c);
    return;
  }
  if (!asked) {
    c.failed = true;
    return;
  }
  // created() pops creating_ from the front, so this order must match the order in which requests
  // were sent.
  c.creating = true;
  creating_.push_back(hwnd);
}

// Focus is always unset on the old context first; focused_ stays 0 when the new window has no
// context yet.
void InputMethod::focus_locked(Hwnd hwnd) {
  if (focused_ != 0) {
    auto it = contexts_.find(focused_);
    if (it != contexts_.end() && it->second.ic != 0) xcb_xim_unset_ic_focus(im_, it->second.ic);
  }
  focused_ = 0;
  if (hwnd == 0) return;
  auto it = contexts_.find(hwnd);
  if (it == contexts_.end() || it->second.ic == 0) return;
  xcb_xim_set_ic_focus(im_, it->second.ic);
  focused_ = hwnd;
}

void InputMethod::set_spot_locked(const Context& c) {
  if (style_ != kOverTheSpot || c.ic == 0 || !c.caret) return;
  const Point p = input_spot(*c.caret);
  xcb_point_t spot{static_cast<std::int16_t>(p.x), static_cast<std::int16_t>(p.y)};
  xcb_xim_nested_list preedit = xcb_xim_create_nested_list(im_, XCB_XIM_XNSpotLocation, &spot, nullptr);
  if (preedit.data != nullptr)
    xcb_xim_set_ic_values(im_, c.ic, nullptr, nullptr, XCB_XIM_XNPreeditAttributes, &preedit, nullptr);
  std::free(preedit.data);
}

// A linear scan; ic 0 matches nothing, so callbacks for an unknown context are ignored.
Hwnd InputMethod::hwnd_of_locked(std::uint16_t ic) const {
  for (const auto& [hwnd, c] : contexts_)
    if (c.ic == ic && ic != 0) return hwnd;
  return 0;
}

void InputMethod::opened(xcb_xim_t* /*im*/, void* p) {
  InputMethod* self = self_of(p);
  std::lock_guard lk(self->mu_);
  self->open_ = true;
  // Each new connection starts again with over-the-spot. Refusals from an earlier method are
  // forgotten, so every window with a caret is asked for again.
  self->style_ = kOverTheSpot;
  for (auto& [hwnd, c] : self->contexts_) {
    c.failed = false;
    self->ensure_context_locked(hwnd, c);
  }
}

void InputMethod::created(xcb_xim_t* im, xcb_xic_t ic, void* p) {
  InputMethod* self = self_of(p);
  std::lock_guard lk(self->mu_);
  // Assumes answers arrive in the order the requests were sent, each belonging to the window at
  // the front of creating_.
  if (self->creating_.empty()) return;
  const Hwnd hwnd = self->creating_.front();
  self->creating_.pop_front();
  auto it = self->contexts_.find(hwnd);
  if (it == self->contexts_.end()) {
    if (ic != 0) xcb_xim_destroy_ic(im, ic, nullptr, nullptr);
    return;
  }
  Context& c = it->second;
  c.creating = false;
  // This is the entry window_destroyed left emptied while its request was pending.
  if (c.window == 0 && !c.caret) {  // its window went meanwhile
    if (ic != 0) xcb_xim_destroy_ic(im, ic, nullptr, nullptr);
    self->contexts_.erase(it);
    return;
  }
  if (ic == 0) {
    c.failed = true;
    return;
  }
  c.ic = ic;
  if (c.caret) {
    self->focus_locked(hwnd);
    self->set_spot_locked(c);
  }
}

void InputMethod::event_mask(xcb_xim_t* /*im*/, xcb_xic_t ic, std::uint32_t forward, std::uint32_t /*sync*/,
                             void* p) {
  InputMethod* self = self_of(p);
  std::lock_guard lk(self->mu_);
  // Keys of a kind missing from this mask are not forwarded; forward() returns false for them.
  if (Hwnd hwnd = self->hwnd_of_locked(ic)) self->contexts_[hwnd].forward_mask = forward;
}

void InputMethod::handed_back(xcb_xim_t* /*im*/, xcb_xic_t /*ic*/, xcb_key_press_event_t* event, void* p) {
  // Runs without the mutex and passes the returned event to the plain path unchanged.
  if (event != nullptr) self_of(p)->plain_(*event);
}

void InputMethod::committed(xcb_xim_t* im, xcb_xic_t ic, std::uint32_t flag, char* str, std::uint32_t length,
                            std::uint32_t* keysyms, std::size_t n_keysyms, void* p) {
  InputMethod* self = self_of(p);
  Hwnd hwnd = 0;
  {
    // The lock covers only the lookup; posting and injecting keys happen after it is released.
    std::lock_guard lk(self->mu_);
    hwnd = self->hwnd_of_locked(ic);
  }
  if (hwnd == 0) return;
  // Characters take precedence: a commit carrying text returns here and its keysyms are ignored.
  // Keysym-only commits are typed one character each, skipping control characters below 0x20 and
  // DEL.
  if ((flag & XCB_XIM_LOOKUP_CHARS) != 0 && str != nullptr && length > 0) {
    std::string text;
    if (xcb_xim_get_encoding(im) == XCB_XIM_UTF8_STRING) {
      text.assign(str, length);
    } else {
      std::size_t n = 0;
      char* utf8 = xcb_compound_text_to_utf8(str, length, &n);
      if (utf8 != nullptr) text.assign(utf8, n);
      std::free(utf8);
    }
    if (!text.empty()) post(hwnd, WM_IME_COMPOSITION, 0, GCS_RESULTSTR, Payload::from_text(std::move(text)));
    return;
  }
  // A commit of key symbols only: the characters they type.
  if ((flag & XCB_XIM_LOOKUP_KEYSYM) != 0 && keysyms != nullptr)
    for (std::size_t i = 0; i < n_keysyms; ++i)
      if (std::uint32_t ch = xkb_keysym_to_utf32(keysyms[i]); ch >= 0x20 && ch != 0x7F)
        inject_key_transition(hwnd, 0, true, 0, ch);
}

void InputMethod::disconnected(xcb_xim_t* /*im*/, void* p) {
  InputMethod* self = self_of(p);
  std::lock_guard lk(self->mu_);
  self->open_ = false;
  self->focused_ = 0;
  // Pending requests will never be answered, so the queue is dropped. Each context is reset to
  // forward both presses and releases, and entries kept only for a pending answer are removed.
  self->creating_.clear();
  for (auto it = self->contexts_.begin(); it != self->contexts_.end();) {
    Context& c = it->second;
    c.ic = 0;
    c.creating = false;
    c.failed = false;
    c.forward_mask = XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE;
    if (c.window == 0 && !c.caret)
      it = self->contexts_.erase(it);
    else
      ++it;
  }
}

}  // namespace platform::desktop::x11
