/*
 * Shows balloons as desktop notifications over a private session-bus connection. connect finds the
 * bus, registers, subscribes to the server's signals and starts a reader thread. That thread
 * dispatches incoming messages to filter, which hands them to on_signal. show sends Notify with
 * the last shown id as the one to replace, then records the new id and click callback under mu_.
 * on_signal runs the callback for a default action on that id and forgets the id when the
 * notification closes, while close asks the server to close it. The destructor stops and joins the
 * reader before it tears the connection down.
 */
#include "platform/desktop/notifications/desktop_notifications.h"

#include <dbus/dbus.h>

#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "platform/text/xml_escape.h"

namespace platform::desktop {
namespace {

constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
constexpr int kCallLimitMs = 2000;

// An explicit address is used first. Otherwise the "bus" socket in XDG_RUNTIME_DIR is used, but
// only if it exists. An empty result makes connect give up instead of starting a bus.
std::string bus_address() {
  if (const char* a = std::getenv("DBUS_SESSION_BUS_ADDRESS"); a != nullptr && *a != '\0') return a;
  if (const char* run = std::getenv("XDG_RUNTIME_DIR"); run != nullptr && *run != '\0') {
    std::error_code ec;
    std::filesystem::path socket = std::filesystem::path(run) / "bus";
    if (std::filesystem::exists(socket, ec)) return "unix:path=" + socket.string();
  }
  return {};
}

// It returns NOT_YET_HANDLED, so other filters and handlers still see every message.
DBusHandlerResult filter(DBusConnection*, DBusMessage* message, void* self) {
  if (dbus_message_get_type(message) == DBUS_MESSAGE_TYPE_SIGNAL &&
      dbus_message_has_interface(message, kService)) {
    static_cast<DesktopNotifications*>(self)->on_signal(message);
  }
  return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
}

}  // namespace

std::unique_ptr<DesktopNotifications> DesktopNotifications::connect() {
  const std::string address = bus_address();
  if (address.empty()) return nullptr;
  // This makes libdbus lock its objects, which is needed because the reader thread and callers of
  // show and close use one connection at once.
  dbus_threads_init_default();
  DBusError err;
  dbus_error_init(&err);
  // A private connection is owned here alone, so it must be closed before its last unref, as the
  // destructor and the failure path below do.
  DBusConnection* bus = dbus_connection_open_private(address.c_str(), &err);
  if (bus == nullptr) {
    dbus_error_free(&err);
    return nullptr;
  }
  // Without this, libdbus would end the process when the bus goes away.
  dbus_connection_set_exit_on_disconnect(bus, FALSE);
  // A private connection does not say Hello by itself. Without registering, the bus refuses
  // further calls.
  if (!dbus_bus_register(bus, &err)) {
    dbus_error_free(&err);
    dbus_connection_close(bus);
    dbus_connection_unref(bus);
    return nullptr;
  }
  // A failed match only loses click and close signals, so its error is dropped and notifications
  // still show.
  dbus_bus_add_match(bus, "type='signal',interface='org.freedesktop.Notifications'", &err);
  dbus_error_free(&err);
  std::unique_ptr<DesktopNotifications> n(new DesktopNotifications(bus));
  // The filter receives the raw object pointer. It stays valid because the destructor joins the
  // reader and removes the filter before the object is gone.
  dbus_connection_add_filter(bus, filter, n.get(), nullptr);
  // The reader wakes at least every 100 ms to check stop_. It also ends once read_write_dispatch
  // reports the connection closed.
  n->reader_ = std::thread([p = n.get()] {
    while (!p->stop_.load() && dbus_connection_read_write_dispatch(p->bus_, 100)) {
    }
  });
  return n;
}

// Joining first means no filter call is running while the filter is removed and the connection
// closed.
DesktopNotifications::~DesktopNotifications() {
  stop_ = true;
  if (reader_.joinable()) reader_.join();
  dbus_connection_remove_filter(bus_, filter, this);
  dbus_connection_close(bus_);
  dbus_connection_unref(bus_);
}

bool DesktopNotifications::markup_read() {
  {
    std::lock_guard lk(mu_);
    // mu_ is not held across the blocking call, so two threads may both ask the server. Each then
    // stores the answer it got.
    if (markup_known_) return markup_;
  }
  DBusMessage* call = dbus_message_new_method_call(kService, kPath, kService, "GetCapabilities");
  DBusError err;
  dbus_error_init(&err);
  DBusMessage* reply = dbus_connection_send_with_reply_and_block(bus_, call, kCallLimitMs, &err);
  dbus_message_unref(call);
  bool markup = false;
  // The answer is cached only when a reply arrives. A call that fails answers false now and is
  // asked again next time.
  if (reply != nullptr) {
    DBusMessageIter it, items;
    if (dbus_message_iter_init(reply, &it) && dbus_message_iter_get_arg_type(&it) == DBUS_TYPE_ARRAY) {
      dbus_message_iter_recurse(&it, &items);
      while (dbus_message_iter_get_arg_type(&items) == DBUS_TYPE_STRING) {
        const char* cap = nullptr;
        dbus_message_iter_get_basic(&items, &cap);
        if (cap != nullptr && std::string_view(cap) == "body-markup") markup = true;
        dbus_message_iter_next(&items);
      }
    }
    dbus_message_unref(reply);
    std::lock_guard lk(mu_);
    markup_known_ = true;
    markup_ = markup;
  }
  dbus_error_free(&err);
  return markup;
}

bool DesktopNotifications::show(const std::string& app, const std::string& title, const std::string& text,
                                std::int32_t timeout_ms, const std::string& icon_path,
                                std::function<void()> on_click) {
  // Text is escaped only for a server that parses markup, so characters such as < and & show as
  // written either way.
  const std::string body = markup_read() ? platform::text::escape_xml(text) : text;
  // An id of 0 asks for a new notification. The last shown id makes the server replace that one
  // instead.
  std::uint32_t replaces = 0;
  {
    std::lock_guard lk(mu_);
    replaces = shown_id_;
  }
  DBusMessage* call = dbus_message_new_method_call(kService, kPath, kService, "Notify");
  DBusMessageIter args, array, dict;
  dbus_message_iter_init_append(call, &args);
  const char* app_c = app.c_str();
  const char* icon_c = icon_path.c_str();
  const char* title_c = title.c_str();
  const char* body_c = body.c_str();
  dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &app_c);
  // The arguments follow the order Notify takes: app, replaced id, icon, summary, body, actions,
  // hints, timeout.
  dbus_message_iter_append_basic(&args, DBUS_TYPE_UINT32, &replaces);
  dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &icon_c);
  dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &title_c);
  dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &body_c);
  // The default action is a click on the notification itself.
  dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "s", &array);
  // Actions go as a flat list of key and label pairs. on_signal reacts only to the key "default".
  const char* action[] = {"default", "打开"};
  for (const char* a : action) dbus_message_iter_append_basic(&array, DBUS_TYPE_STRING, &a);
  dbus_message_iter_close_container(&args, &array);
  // The hints dictionary is sent empty but must be present for the call's signature.
  dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "{sv}", &dict);
  dbus_message_iter_close_container(&args, &dict);
  dbus_message_iter_append_basic(&args, DBUS_TYPE_INT32, &timeout_ms);

  DBusError err;
  dbus_error_init(&err);
  // This blocks for up to 2 s. With no reply, show answers false and the previous id and callback
  // stay as they were.
  DBusMessage* reply = dbus_connection_send_with_reply_and_block(bus_, call, kCallLimitMs, &err);
  dbus_message_unref(call);
  dbus_error_free(&err);
  if (reply == nullptr) return false;
  std::uint32_t id = 0;
  DBusError parse;
  dbus_error_init(&parse);
  const bool ok = dbus_message_get_args(reply, &parse, DBUS_TYPE_UINT32, &id, DBUS_TYPE_INVALID);
  dbus_error_free(&parse);
  dbus_message_unref(reply);
  if (!ok) return false;
  std::lock_guard lk(mu_);
  shown_id_ = id;
  // The new callback replaces the earlier one, which can then no longer fire.
  on_click_ = std::move(on_click);
  return true;
}

void DesktopNotifications::close() {
  std::uint32_t id = 0;
  {
    // State is cleared before the call, so a later click signal for the old id finds no callback.
    std::lock_guard lk(mu_);
    id = shown_id_;
    shown_id_ = 0;
    on_click_ = nullptr;
  }
  if (id == 0) return;
  DBusMessage* call = dbus_message_new_method_call(kService, kPath, kService, "CloseNotification");
  dbus_message_append_args(call, DBUS_TYPE_UINT32, &id, DBUS_TYPE_INVALID);
  // The close is sent without waiting for a reply. The flush pushes it out now rather than at the
  // reader's next turn.
  dbus_connection_send(bus_, call, nullptr);
  dbus_connection_flush(bus_);
  dbus_message_unref(call);
}

// This runs on the reader thread, so the click callback runs there too. It is called after mu_ is
// released, so it may call show or close.
void DesktopNotifications::on_signal(DBusMessage* message) {
  std::uint32_t id = 0;
  DBusError err;
  dbus_error_init(&err);
  std::function<void()> click;
  if (dbus_message_is_signal(message, kService, "ActionInvoked")) {
    const char* action = nullptr;
    if (dbus_message_get_args(message, &err, DBUS_TYPE_UINT32, &id, DBUS_TYPE_STRING, &action,
                              DBUS_TYPE_INVALID) &&
        action != nullptr && std::string_view(action) == "default") {
      std::lock_guard lk(mu_);
      // Only a click on the notification shown now fires, and only once, since the callback is
      // moved out.
      if (id != 0 && id == shown_id_) {
        click = std::move(on_click_);
        on_click_ = nullptr;
      }
    }
  } else if (dbus_message_is_signal(message, kService, "NotificationClosed")) {
    std::uint32_t reason = 0;
    if (dbus_message_get_args(message, &err, DBUS_TYPE_UINT32, &id, DBUS_TYPE_UINT32, &reason,
                              DBUS_TYPE_INVALID)) {
      std::lock_guard lk(mu_);
      // Only the id is forgotten here; the callback stays until the next show or close replaces or
      // clears it.
      if (id == shown_id_) shown_id_ = 0;
    }
  }
  dbus_error_free(&err);
  if (click) click();
}

}  // namespace platform::desktop
