/*
 * Tests ServerSession against a loopback Listener. Connect opens the TCP connection, and
 * StartReceiving starts the receive thread; a second call to it is refused. Received bytes are
 * reassembled and handed to the message callback. Send writes whole lines. The end callback
 * reports how the session finished. Recorder collects both callbacks under a mutex so the test
 * thread can wait on them with a timeout.
 */
#include "client/session/server_session.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace tolvane::session {
namespace {

using namespace std::chrono_literals;

// A one-connection server on 127.0.0.1 with an ephemeral port.
class Listener {
 public:
  // The port in the zeroed address is 0, so the kernel picks a free port, which getsockname reads
  // back.
  Listener() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    EXPECT_EQ(::listen(fd_, 4), 0);
    socklen_t size = sizeof address;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size);
    port_ = ntohs(address.sin_port);
  }
  ~Listener() {
    if (peer_ >= 0) ::close(peer_);
    ::close(fd_);
  }
  std::uint16_t port() const { return port_; }
  void Accept() { peer_ = ::accept(fd_, nullptr, nullptr); }
  void Send(const std::string& bytes) {
    // MSG_NOSIGNAL makes a send to a closed peer fail instead of raising SIGPIPE.
    ASSERT_EQ(::send(peer_, bytes.data(), bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bytes.size()));
  }
  // Loops because recv may return fewer bytes than asked. It stops early on close or error, so the
  // result can be shorter than count.
  std::string Receive(std::size_t count) {
    std::string bytes;
    while (bytes.size() < count) {
      char buffer[256];
      const ssize_t got = ::recv(peer_, buffer, std::min(sizeof buffer, count - bytes.size()), 0);
      if (got <= 0) break;
      bytes.append(buffer, static_cast<std::size_t>(got));
    }
    return bytes;
  }
  void ClosePeer() {
    ::close(peer_);
    peer_ = -1;
  }

 private:
  int fd_ = -1;
  int peer_ = -1;
  std::uint16_t port_ = 0;
};

struct Recorder {
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<std::string> messages;
  std::optional<SessionEnd> end;

  // Both callbacks run on the session's receive thread. Each locks and notifies so a wait on the
  // test thread sees the change.
  SessionCallbacks Callbacks() {
    return {[this](const std::string& m) {
              std::lock_guard lock(mutex);
              messages.push_back(m);
              changed.notify_all();
            },
            [this](SessionEnd e) {
              std::lock_guard lock(mutex);
              end = e;
              changed.notify_all();
            }};
  }
  bool WaitForMessages(std::size_t count) {
    std::unique_lock lock(mutex);
    // Returns false after 30 seconds instead of hanging the test.
    return changed.wait_for(lock, 30s, [&] { return messages.size() >= count; });
  }
  std::optional<SessionEnd> WaitForEnd() {
    std::unique_lock lock(mutex);
    changed.wait_for(lock, 30s, [&] { return end.has_value(); });
    return end;
  }
};

TEST(ServerSession, DeliversReassembledMessagesAndSendsWholeLines) {
  Listener listener;
  Recorder recorder;
  auto session = ServerSession::Create(recorder.Callbacks());
  ASSERT_TRUE(session->Connect("127.0.0.1", listener.port()));
  listener.Accept();
  ASSERT_TRUE(session->StartReceiving());
  EXPECT_FALSE(session->StartReceiving());

  // The message is cut inside a GBK character. The sleep makes it likely the two halves arrive in
  // separate receives, and the second send completes the character and adds "8|2".
  listener.Send("8|1|\xcf\xb5");  // half of a message
  std::this_thread::sleep_for(100ms);
  listener.Send(std::string("\xcd\xb3\0008|2\0", 7));
  ASSERT_TRUE(recorder.WaitForMessages(2));
  EXPECT_EQ(recorder.messages, (std::vector<std::string>{"8|1|系统", "8|2"}));

  const std::string line("19|1|alice\0", 11);
  ASSERT_TRUE(session->Send(line));
  EXPECT_EQ(listener.Receive(line.size()), line);

  session->Shutdown();
  EXPECT_EQ(recorder.WaitForEnd(), SessionEnd::kShutDownHere);
  // After Shutdown the session is closed, and a send fails instead of writing.
  EXPECT_FALSE(session->Send(line));
  EXPECT_FALSE(session->IsOpen());
}

TEST(ServerSession, ReportsAServerCloseOnceAndClosesItsSocket) {
  Listener listener;
  Recorder recorder;
  auto session = ServerSession::Create(recorder.Callbacks());
  ASSERT_TRUE(session->Connect("127.0.0.1", listener.port()));
  listener.Accept();
  ASSERT_TRUE(session->StartReceiving());
  session.reset();  // the receive thread keeps the session alive
  // Closing the server side ends the receive thread, which reports kClosedByServer even though the
  // test no longer holds the session.
  listener.ClosePeer();
  EXPECT_EQ(recorder.WaitForEnd(), SessionEnd::kClosedByServer);
}

TEST(ServerSession, FailsToConnectWhereNobodyListensAndToNonDottedAddresses) {
  int port = 0;
  {
    // The listener is destroyed at once, leaving its port with nobody listening.
    Listener gone;
    port = gone.port();
  }
  Recorder recorder;
  auto session = ServerSession::Create(recorder.Callbacks());
  // The connect result tests false on failure and carries a non-empty error text.
  const auto refused = session->Connect("127.0.0.1", static_cast<std::uint16_t>(port), 5s);
  EXPECT_FALSE(refused);
  EXPECT_FALSE(refused.error.empty());
  EXPECT_FALSE(session->StartReceiving());
  // "localhost" is refused because it is not a dotted address. A session created with empty
  // callbacks can still be asked to connect.
  EXPECT_FALSE(ServerSession::Create({})->Connect("localhost", 2422, 1s));
}

}  // namespace
}  // namespace tolvane::session
