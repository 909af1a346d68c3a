// Balloons as freedesktop desktop notifications: org.freedesktop.Notifications
// on the session bus (libdbus). A notification replaces the one shown before;
// a click on it (its default action) calls back. A thread of its own reads the
// bus, so the program's loops never wait for it.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

struct DBusConnection;
struct DBusMessage;

namespace platform::desktop {

class DesktopNotifications {
 public:
  // Connects to the session bus named by DBUS_SESSION_BUS_ADDRESS (or the
  // user's bus socket in XDG_RUNTIME_DIR); nullptr without one. No bus is
  // ever started.
  static std::unique_ptr<DesktopNotifications> connect();
  ~DesktopNotifications();

  // Shows the notification; false when no notification server answers.
  bool show(const std::string& app, const std::string& title, const std::string& text,
            std::int32_t timeout_ms, const std::string& icon_path, std::function<void()> on_click);
  // Closes the notification shown, if any.
  void close();

  // A signal of the notification server (the bus's reading thread).
  void on_signal(DBusMessage* message);

 private:
  explicit DesktopNotifications(DBusConnection* bus) : bus_(bus) {}
  // Whether the server reads markup in the body (asked once).
  bool markup_read();

  DBusConnection* bus_;
  std::mutex mu_;
  std::uint32_t shown_id_ = 0;
  std::function<void()> on_click_;
  bool markup_known_ = false, markup_ = false;
  std::atomic<bool> stop_{false};
  std::thread reader_;
};

}  // namespace platform::desktop
