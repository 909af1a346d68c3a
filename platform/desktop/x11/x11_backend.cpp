// The X11 backend: the display seam served by the parts in this folder. Events
// are read off the connection by the event pump and handled on the main thread
// (the loop polls the pump there), turned into the runtime's injected input,
// posted closures and repaints; nothing of a window's own code runs inside the
// event dispatch.
#include "platform/desktop/x11/x11_backend.h"

#include <cstdlib>
#include <memory>
#include <mutex>

#include "platform/desktop/app_identity.h"
#include "platform/desktop/display_choice.h"
#include "platform/desktop/hotkey.h"
#include "platform/desktop/icon_file.h"
#include "platform/desktop/input.h"
#include "platform/desktop/journal.h"
#include "platform/desktop/message_loop.h"
#include "platform/desktop/monitor.h"
#include "platform/desktop/notifications/desktop_notifications.h"
#include "platform/desktop/tray.h"
#include "platform/desktop/window.h"
#include "platform/desktop/x11/x11_clipboard.h"
#include "platform/desktop/x11/x11_connection.h"
#include "platform/desktop/x11/x11_event_pump.h"
#include "platform/desktop/x11/x11_input_method.h"
#include "platform/desktop/x11/x11_keyboard.h"
#include "platform/desktop/x11/x11_screen.h"
#include "platform/desktop/x11/x11_tray.h"
#include "platform/desktop/x11/x11_windows.h"

namespace platform::desktop {
namespace {

using namespace x11;

// Implements DisplayBackend by routing each call to the part in this folder that owns that
// concern. Every part holds a reference to *x_. Members are built in declaration order and
// destroyed in reverse, so the connection outlives all of them.
class X11Backend : public DisplayBackend {
 public:
  explicit X11Backend(std::unique_ptr<Connection> x)
      : x_(std::move(x)),
        pump_(x_->get()),
        keyboard_(*x_),
        windows_(*x_),
        clipboard_(*x_),
        screen_(*x_),
        tray_(*x_, screen_) {
    // keyboard_ok_ gates every keyboard use. If open fails, hot key grabs answer false, ungrabs do
    // nothing, key events are dropped and keymap reloads are skipped.
    keyboard_ok_ = keyboard_.open();
    // The root tells of hot keys, the window manager's work area, tray
    // managers and input methods.
    std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(x_->get(), x_->root(), XCB_CW_EVENT_MASK, &mask);
    // The input method gets plain_key as its callback. A key it hands back uncomposed then takes
    // the same path as a key it never took, and does not pass through forward() again.
    input_method_ =
        std::make_unique<InputMethod>(*x_, [this](const xcb_key_press_event_t& k) { plain_key(&k); });
    // Asked once now, so painting never waits for it.
    xcb_get_maximum_request_length(x_->get());
    // Sends the root's event mask and any requests the parts queued while they were built.
    xcb_flush(x_->get());
  }

  std::string_view name() const override { return "x11"; }
  bool shows_windows() const override { return true; }

  void window_visibility(Hwnd hwnd, bool visible) override { windows_.set_visible(hwnd, visible); }
  // The input method is told first, so it can drop its state for the window while the windows part
  // still knows it.
  void window_destroyed(Hwnd hwnd) override {
    input_method_->window_destroyed(hwnd);
    windows_.destroy(hwnd);
  }
  void window_moved(Hwnd hwnd, const Rect& r) override { windows_.move(hwnd, r); }
  void window_title(Hwnd hwnd, std::string_view title) override { windows_.set_title(hwnd, title); }
  void window_topmost(Hwnd hwnd, bool topmost) override { windows_.set_topmost(hwnd, topmost); }
  void window_activated(Hwnd hwnd) override { windows_.activate(hwnd); }
  void window_minimized(Hwnd hwnd, bool minimized) override { windows_.set_minimized(hwnd, minimized); }
  void invalidate(Hwnd hwnd, const Rect& client) override { windows_.invalidate(hwnd, client); }

  bool grab_hotkey(std::uint32_t modifiers, std::uint32_t key) override {
    return keyboard_ok_ && keyboard_.grab(modifiers, key);
  }
  void ungrab_hotkey(std::uint32_t modifiers, std::uint32_t key) override {
    if (keyboard_ok_) keyboard_.ungrab(modifiers, key);
  }

  void tray_changed(const TrayIcon& icon, bool removed) override { tray_.changed(icon, removed); }
  std::optional<Rect> tray_icon_rect(Hwnd owner, std::uint32_t id) override {
    return tray_.icon_rect(owner, id);
  }

  // Answers false when no notification service could be reached. The icon path is empty unless the
  // owner still has that tray icon. Any timeout of zero or less is passed as -1; for example, 0
  // gives -1 and 5000 gives 5000.
  bool balloon(const ShownBalloon& shown) override {
    DesktopNotifications* n = notifications();
    if (n == nullptr) return false;
    std::string icon;
    if (auto ti = tray_icon(shown.owner, shown.id)) icon = icon_file(ti->icon).string();
    const std::int32_t timeout =
        shown.balloon.timeout_ms > 0 ? static_cast<std::int32_t>(shown.balloon.timeout_ms) : -1;
    return n->show(app_identity().app_name, shown.balloon.title, shown.balloon.text, timeout, icon,
                   [] { tray_click_balloon(); });
  }
  void balloon_closed() override {
    if (DesktopNotifications* n = notifications()) n->close();
  }

  void clipboard_set(std::string_view text) override { clipboard_.own(text); }
  std::optional<std::string> clipboard_get() override { return clipboard_.read(); }

  // The screen's monitors, with their work areas adjusted by the tray part.
  std::vector<Monitor> screen_monitors() override {
    return tray_.work_area_without_stand_ins(screen_.monitors());
  }

  // Position in root coordinates. The reply is malloc'ed by XCB and freed here; when it fails
  // there is no position.
  std::optional<Point> cursor_position() override {
    auto r = xcb_query_pointer_reply(x_->get(), xcb_query_pointer(x_->get(), x_->root()), nullptr);
    if (r == nullptr) return std::nullopt;
    const Point p{r->root_x, r->root_y};
    std::free(r);
    return p;
  }

  void text_caret(Hwnd hwnd, std::optional<Rect> caret) override {
    input_method_->text_caret(hwnd, windows_.window_of(hwnd), caret);
  }

  int event_fd() const override { return pump_.fd(); }

  // Drains everything the pump has queued. Each event is freed right after it is handled.
  void dispatch_events() override {
    while (xcb_generic_event_t* e = pump_.next()) {
      handle(e);
      std::free(e);
    }
  }

  // Off the display thread, it paints only what is pending for the calling thread and sends it. On
  // the display thread, each round drains events, paints and flushes, and a round that saw no
  // events ends the loop. For example, 3 events in round 0 means paint and go on, and none in
  // round 1 means paint and stop. The cap of 4 rounds keeps a steady stream of events from holding
  // the loop awake.
  void flush() override {
    const ThreadId me = current_thread_id();
    if (me != display_thread()) {
      windows_.paint_pending(me);
      xcb_flush(x_->get());
      return;
    }
    // What the events invalidate is painted before the loop sleeps.
    for (int round = 0; round < 4; ++round) {
      bool any = false;
      while (xcb_generic_event_t* e = pump_.next()) {
        handle(e);
        std::free(e);
        any = true;
      }
      windows_.paint_pending(me);
      xcb_flush(x_->get());
      if (!any) break;
    }
  }

 private:
  // The session bus's notification service, connected at the first balloon.
  DesktopNotifications* notifications() {
    // call_once makes concurrent first balloons connect only once. If connect gives nullptr, that
    // stays the answer on every later call.
    std::call_once(notifications_once_, [this] { notifications_ = DesktopNotifications::connect(); });
    return notifications_.get();
  }

  // The input method sees each event first. Masking with 0x7F drops the sent-event bit, so
  // synthetic events are handled like real ones. Unclaimed events go to screen, clipboard, tray
  // and then windows, and the first part that answers true ends the chain.
  void handle(xcb_generic_event_t* e) {
    if (input_method_->filter(e)) return;
    switch (e->response_type & 0x7F) {
      case XCB_KEY_PRESS:
      case XCB_KEY_RELEASE:
        key(reinterpret_cast<xcb_key_press_event_t*>(e), (e->response_type & 0x7F) == XCB_KEY_PRESS);
        break;
      case XCB_MAPPING_NOTIFY:
        if (keyboard_ok_) keyboard_.reload();
        break;
      default:
        if (!screen_.handle(e) && !clipboard_.handle(e) && !tray_.handle(e)) windows_.handle(e);
        break;
    }
  }

  // The event time is noted even when the keyboard is unusable, because clipboard ownership names
  // the latest time. Key events on the root come from passive grabs; only a press that translates
  // to a key fires the hot key. Events for windows the windows part does not know are dropped.
  void key(const xcb_key_press_event_t* k, bool press) {
    x_->note_time(k->time);
    if (!keyboard_ok_) return;
    if (k->event == x_->root()) {
      // A passive grab of a hot key went off.
      KeyStroke s = keyboard_.translate(k->detail, k->state);
      if (press && s.key != 0) press_hotkey(s.modifiers, s.key);
      return;
    }
    Hwnd hwnd = windows_.hwnd_of(k->event);
    if (hwnd == 0) return;
    if (input_method_->forward(hwnd, *k)) return;
    plain_key(k);
  }

  // A key of one of the windows as the keyboard types it.
  void plain_key(const xcb_key_press_event_t* k) {
    Hwnd hwnd = windows_.hwnd_of(k->event);
    if (hwnd == 0 || !keyboard_ok_) return;
    const bool press = (k->response_type & 0x7F) == XCB_KEY_PRESS;
    KeyStroke s = keyboard_.translate(k->detail, k->state);
    // The event's state is the one before it: Alt going down is already an Alt key.
    if (s.key == VK_MENU && press) s.modifiers |= MOD_ALT;
    // Alt combinations type nothing; Delete types nothing either.
    std::uint32_t ch = s.ch;
    // For example, Alt+A keeps its key code but types no character.
    if ((s.modifiers & MOD_ALT) != 0 || ch == 0x7F) ch = 0;
    // A stroke with neither a key code nor a character has nothing to inject. A release always
    // carries character 0.
    if (s.key == 0 && ch == 0) return;
    inject_key_transition(hwnd, s.key, press, s.modifiers, press ? ch : 0);
  }

  std::unique_ptr<Connection> x_;
  EventPump pump_;
  Keyboard keyboard_;
  bool keyboard_ok_ = false;
  Windows windows_;
  Clipboard clipboard_;
  Screen screen_;
  Tray tray_;
  std::unique_ptr<InputMethod> input_method_;
  std::once_flag notifications_once_;
  std::unique_ptr<DesktopNotifications> notifications_;
};

}  // namespace

// On failure, `error` holds the reason set by Connection::open.
std::unique_ptr<DisplayBackend> connect_x11(std::string& error) {
  auto x = std::make_unique<Connection>();
  if (!x->open(error)) return nullptr;
  return std::make_unique<X11Backend>(std::move(x));
}

// With DISPLAY unset or empty, this answers nullptr without touching `error`, so another display
// choice can be tried.
const DisplayBootstrap x11_display{"x11", [](std::string& error) -> std::unique_ptr<DisplayBackend> {
                                     const char* display = std::getenv("DISPLAY");
                                     if (display == nullptr || *display == '\0') return nullptr;
                                     return connect_x11(error);
                                   }};

}  // namespace platform::desktop
