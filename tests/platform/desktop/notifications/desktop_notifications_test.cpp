// Balloons as desktop notifications, against a private session bus with a
// notification server of the test's own (a real dbus-daemon, a real peer).
#include "platform/desktop/notifications/desktop_notifications.h"

#include <dbus/dbus.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Handed to posix_spawnp so the daemon starts with this process's own environment.
extern char** environ;

namespace {

using platform::desktop::DesktopNotifications;
using namespace std::chrono_literals;

// dbus-daemon on a socket of its own; address() is empty when it is missing.
class PrivateBus {
 public:
  // Starts the daemon with its standard output on a pipe and its errors sent to /dev/null, then
  // reads the first line it prints, which --print-address=1 sends to descriptor 1. If the pipe or
  // the spawn fails, pid_ stays 0 and the address stays empty, and the test that uses it skips.
  PrivateBus() {
    int out[2];
    if (::pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // In the child, the pipe's write end becomes standard output, where the address is printed.
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const char* argv[] = {"dbus-daemon", "--session",         "--nofork",
                          "--nopidfile", "--print-address=1", nullptr};
    // On failure pid_ is reset to 0, so the read loop below is skipped and the destructor sends no
    // signal.
    if (posix_spawnp(&pid_, "dbus-daemon", &actions, nullptr, const_cast<char**>(argv), environ) != 0)
      pid_ = 0;
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    // The parent closes its copy of the write end first, so a daemon that exits before printing a
    // newline gives end-of-file instead of a read that blocks forever. The loop then gathers bytes
    // up to the newline, which is left out.
    char c;
    while (pid_ > 0 && ::read(out[0], &c, 1) == 1 && c != '\n') address_ += c;
    ::close(out[0]);
  }
  // Sends SIGTERM and then waitpid reaps the daemon, so no zombie is left behind; it does nothing
  // when the spawn failed.
  ~PrivateBus() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      int status;
      ::waitpid(pid_, &status, 0);
    }
  }
  const std::string& address() const { return address_; }

 private:
  pid_t pid_ = 0;
  std::string address_;
};

// org.freedesktop.Notifications as a desktop's server answers it.
class FakeServer {
 public:
  // Opens a private connection, registers with the bus and asks for the well-known notifications
  // name, so calls to that name reach this object; errors are freed without being reported. The
  // filter is installed before the pump thread starts, so no message is dispatched before the
  // handler exists.
  explicit FakeServer(const std::string& address) {
    DBusError err;
    dbus_error_init(&err);
    bus_ = dbus_connection_open_private(address.c_str(), &err);
    if (bus_ != nullptr) dbus_bus_register(bus_, &err);
    if (bus_ != nullptr) dbus_bus_request_name(bus_, "org.freedesktop.Notifications", 0, &err);
    dbus_error_free(&err);
    dbus_connection_add_filter(bus_, &FakeServer::on_message, this, nullptr);
    // The pump waits at most 20 ms per round, which bounds how long the destructor waits for stop_
    // to be seen; read_write_dispatch returning false (disconnected) also ends it.
    thread_ = std::thread([this] {
      while (!stop_ && dbus_connection_read_write_dispatch(bus_, 20)) {
      }
    });
  }
  // The thread is joined before the connection is closed and released, so the pump never touches a
  // freed connection.
  ~FakeServer() {
    stop_ = true;
    thread_.join();
    dbus_connection_close(bus_);
    dbus_connection_unref(bus_);
  }
  // Emits the ActionInvoked signal with an id and an action key, as a server does when a
  // notification is clicked. The flush pushes it out before returning.
  void invoke(std::uint32_t id, const char* action) {
    DBusMessage* s = dbus_message_new_signal("/org/freedesktop/Notifications",
                                             "org.freedesktop.Notifications", "ActionInvoked");
    dbus_message_append_args(s, DBUS_TYPE_UINT32, &id, DBUS_TYPE_STRING, &action, DBUS_TYPE_INVALID);
    dbus_connection_send(bus_, s, nullptr);
    dbus_connection_flush(bus_);
    dbus_message_unref(s);
  }
  // Returns a copy under the lock because the pump thread appends to the list at the same time.
  std::vector<std::string> calls() {
    std::lock_guard lk(mu_);
    return calls_;
  }

 private:
  // Answers every method call and leaves other messages, such as bus signals, to other handlers.
  // Each call is recorded as its member name plus details. A Notify is read in argument order
  // (app, replaces id, icon, summary, body, actions, hints, timeout) and recorded as e.g. "Notify
  // app 0 icon summary | body | key;label; 5000".
  static DBusHandlerResult on_message(DBusConnection* bus, DBusMessage* m, void* self_) {
    auto* self = static_cast<FakeServer*>(self_);
    if (dbus_message_get_type(m) != DBUS_MESSAGE_TYPE_METHOD_CALL) return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
    DBusMessage* reply = dbus_message_new_method_return(m);
    std::string call = dbus_message_get_member(m);
    // Advertising body-markup is what obliges the client to escape markup characters in the body,
    // which the test checks.
    if (call == "GetCapabilities") {
      DBusMessageIter it, caps;
      dbus_message_iter_init_append(reply, &it);
      dbus_message_iter_open_container(&it, DBUS_TYPE_ARRAY, "s", &caps);
      for (const char* c : {"body", "body-markup", "actions"})
        dbus_message_iter_append_basic(&caps, DBUS_TYPE_STRING, &c);
      dbus_message_iter_close_container(&it, &caps);
    } else if (call == "Notify") {
      DBusMessageIter it;
      dbus_message_iter_init(m, &it);
      const char *app, *icon, *summary, *body;
      std::uint32_t replaces = 0;
      dbus_message_iter_get_basic(&it, &app);
      dbus_message_iter_next(&it);
      dbus_message_iter_get_basic(&it, &replaces);
      dbus_message_iter_next(&it);
      dbus_message_iter_get_basic(&it, &icon);
      dbus_message_iter_next(&it);
      dbus_message_iter_get_basic(&it, &summary);
      dbus_message_iter_next(&it);
      dbus_message_iter_get_basic(&it, &body);
      dbus_message_iter_next(&it);
      std::string actions;
      DBusMessageIter list;
      // Each action string is followed by ";", so a key and label pair becomes "key;label;".
      dbus_message_iter_recurse(&it, &list);
      while (dbus_message_iter_get_arg_type(&list) == DBUS_TYPE_STRING) {
        const char* a;
        dbus_message_iter_get_basic(&list, &a);
        actions += std::string(a) + ";";
        dbus_message_iter_next(&list);
      }
      // The first step moves past the actions to the hints, which are skipped; the second reaches
      // the timeout.
      dbus_message_iter_next(&it);
      dbus_message_iter_next(&it);
      std::int32_t timeout = 0;
      dbus_message_iter_get_basic(&it, &timeout);
      call += std::string(" ") + app + " " + std::to_string(replaces) + " " + icon + " " + summary + " | " +
              body + " | " + actions + " " + std::to_string(timeout);
      // Every Notify gets the same id, so the test can expect 42 as the replaces id and in
      // CloseNotification.
      std::uint32_t id = 42;
      dbus_message_append_args(reply, DBUS_TYPE_UINT32, &id, DBUS_TYPE_INVALID);
    } else if (call == "CloseNotification") {
      std::uint32_t id = 0;
      dbus_message_get_args(m, nullptr, DBUS_TYPE_UINT32, &id, DBUS_TYPE_INVALID);
      call += " " + std::to_string(id);
    }
    {
      // The call is recorded before the reply is sent, so once the client's blocking call returns,
      // the record is already there for calls() to see.
      std::lock_guard lk(self->mu_);
      self->calls_.push_back(call);
    }
    dbus_connection_send(bus, reply, nullptr);
    dbus_message_unref(reply);
    return DBUS_HANDLER_RESULT_HANDLED;
  }

  DBusConnection* bus_ = nullptr;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  std::mutex mu_;
  std::vector<std::string> calls_;
};

// Polls pred every 5 ms and gives up with false once 10 s have passed.
bool eventually(const std::function<bool()>& pred) {
  auto until = std::chrono::steady_clock::now() + 10s;
  while (!pred()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(5ms);
  }
  return true;
}

// This changes the environment of the whole test process. The next test sets the bus address
// itself.
TEST(DesktopNotifications, NoBusMeansNone) {
  ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
  ::setenv("XDG_RUNTIME_DIR", "/nonexistent", 1);
  EXPECT_EQ(DesktopNotifications::connect(), nullptr);
}

// The order matters: show fails before the server exists, the second show replaces the first, a
// click on an unknown id is ignored, and the close after the click sends nothing.
TEST(DesktopNotifications, ShownReplacedClickedAndClosedOnTheServer) {
  PrivateBus bus;
  if (bus.address().empty()) GTEST_SKIP() << "dbus-daemon is not available";
  ::setenv("DBUS_SESSION_BUS_ADDRESS", bus.address().c_str(), 1);
  auto n = DesktopNotifications::connect();
  ASSERT_NE(n, nullptr);
  // Connecting succeeded without a server, but showing needs an owner of the notifications name on
  // the bus.
  EXPECT_FALSE(n->show("Tolvane", "标题", "正文", -1, "", [] {})) << "no server on the bus yet";

  FakeServer server(bus.address());
  std::atomic<int> clicks{0};
  // The body's markup characters must come out escaped as &lt;, &amp; and &gt; in calls[1]. The
  // timeout and the icon path are passed through unchanged.
  ASSERT_TRUE(n->show("Tolvane", "价格提醒", "EURUSD <1.1 & up>", 5000, "/p/103.png", [&] { ++clicks; }));
  ASSERT_TRUE(n->show("Tolvane", "价格提醒", "第二条", -1, "", [&] { ++clicks; }));
  auto calls = server.calls();
  ASSERT_GE(calls.size(), 3u);
  // Capabilities are asked for once: calls[2] is already the second Notify.
  EXPECT_EQ(calls[0], "GetCapabilities");
  EXPECT_EQ(calls[1],
            "Notify Tolvane 0 /p/103.png 价格提醒 | EURUSD &lt;1.1 &amp; up&gt; | default;打开; 5000")
      << "the text stays text on a server that reads markup";
  // 42 comes from the first reply. The empty icon leaves two spaces between fields.
  EXPECT_EQ(calls[2], "Notify Tolvane 42  价格提醒 | 第二条 | default;打开; -1") << "replaces the one shown";

  // Id 7 was never returned to this client, so its callback must not fire.
  server.invoke(7, "default");  // another program's notification
  server.invoke(42, "default");
  EXPECT_TRUE(eventually([&] { return clicks == 1; }));
  // The pause gives a stray second callback, from either signal, time to arrive before the count
  // is checked again.
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(clicks, 1);

  n->close();  // nothing shown any more: the click took it
  ASSERT_TRUE(n->show("Tolvane", "标题", "正文", -1, "", [] {}));
  n->close();
  // The close goes out without the test waiting on it, so the last recorded call is polled.
  EXPECT_TRUE(eventually([&] { return server.calls().back() == "CloseNotification 42"; }));
}

}  // namespace
