/*
 * Exercises the peer transport in several ways. EchoServer runs a PeerListener's accept loop on a
 * thread and answers each frame with "echo:" plus the frame. Other tests cover descriptor
 * exhaustion during accept, an oversized length header, stale socket files and sockets named for
 * another pid, full backlogs, and the same-user rule. The root-only ForeignUserTest cases fork a
 * child that switches to uid kNobody to act as a real peer of another user.
 */
#include "platform/desktop/remote/peer_socket.h"

#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <atomic>
#include <cstring>
#include <future>
#include <thread>

#include <gtest/gtest.h>

#include "desktop_test_support.h"
#include "platform/desktop/journal.h"
#include "platform/desktop/remote/peer_credentials.h"
#include "platform/desktop/remote/peer_directory.h"

namespace {

using namespace platform::desktop;
using namespace std::chrono_literals;

constexpr uid_t kNobody = 65534;

class PeerSocketTest : public desktop_test::DesktopFolderTest {};

// The zeroed struct keeps the path terminated, because strncpy copies at most one byte less than
// sun_path holds. Longer paths are cut.
sockaddr_un address_of(const std::filesystem::path& p) {
  sockaddr_un a{};
  a.sun_family = AF_UNIX;
  std::strncpy(a.sun_path, p.c_str(), sizeof a.sun_path - 1);
  return a;
}

// Echo server over a PeerListener; counts the peers it admitted.
struct EchoServer {
  PeerListener listener;
  std::atomic<int> admitted{0};
  std::thread thread;
  // Connections are served one after another: each is answered until its read fails, and the loop
  // ends when accept returns a closed socket.
  void start() {
    thread = std::thread([this] {
      for (;;) {
        PeerSocket s = listener.accept();
        if (!s.is_open()) return;
        ++admitted;
        std::string frame;
        while (s.read_frame(frame) == PeerSocket::Read::ok) s.write_frame("echo:" + frame);
      }
    });
  }
  ~EchoServer() {
    // stop comes before join so a blocked accept returns and the thread can end.
    listener.stop();
    if (thread.joinable()) thread.join();
  }
};

TEST_F(PeerSocketTest, FramesTravelBothWaysIncludingEmptyAndLargeOnes) {
  EchoServer server;
  std::string error;
  ASSERT_TRUE(server.listener.listen(folder() / "echo.sock", &error)) << error;
  server.start();
  PeerSocket client;
  ASSERT_EQ(PeerSocket::connect(folder() / "echo.sock", client, &error), PeerSocket::Connect::ok) << error;
  for (std::string payload : {std::string(), std::string("hello"), std::string(300000, 'x')}) {
    ASSERT_TRUE(client.write_frame(payload));
    std::string answer;
    // The deadline is wide enough for the 300000-byte frame to be echoed back.
    ASSERT_EQ(client.read_frame(answer, std::chrono::steady_clock::now() + 30s), PeerSocket::Read::ok);
    EXPECT_EQ(answer, "echo:" + payload);
  }
  // Nothing more comes: the deadline ends the wait.
  std::string none;
  EXPECT_EQ(client.read_frame(none, std::chrono::steady_clock::now() + 50ms), PeerSocket::Read::timeout);
}

// CPU time of this process so far.
std::chrono::microseconds cpu_used() {
  rusage u{};
  ::getrusage(RUSAGE_SELF, &u);
  // Adds user and system time, seconds and microseconds separately.
  return std::chrono::seconds(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         std::chrono::microseconds(u.ru_utime.tv_usec + u.ru_stime.tv_usec);
}

// Lowers the descriptor limit so the listener's accept cannot get a descriptor. A spinning accept
// loop would burn most of the 500 ms as CPU time. The listener must note the pause once, and then
// resume once descriptors are back.
TEST_F(PeerSocketTest, OutOfDescriptorsTheListenerWaitsAndSaysSoInsteadOfSpinning) {
  EchoServer server;
  std::string error;
  ASSERT_TRUE(server.listener.listen(folder() / "echo.sock", &error)) << error;
  server.start();
  const std::size_t mark = journal_mark();

  // No descriptor left for the accepted socket: the limit is the lowest free one.
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
  // dup returns the lowest free descriptor. If 0 to 6 are in use, it is 7 and the limit becomes 8:
  // the client's socket takes 7 and the server's accept has none left.
  const int lowest_free = ::dup(0);
  ::close(lowest_free);
  rlimit tight = saved;
  tight.rlim_cur = static_cast<rlim_t>(lowest_free + 1);  // room for the client's socket only
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &tight), 0);
  PeerSocket client;
  ASSERT_EQ(PeerSocket::connect(folder() / "echo.sock", client, &error), PeerSocket::Connect::ok) << error;

  const auto cpu_before = cpu_used();
  std::this_thread::sleep_for(500ms);
  const auto cpu_spent = cpu_used() - cpu_before;
  // The limit is restored before any expectation, so a failure does not leave the process short of
  // descriptors.
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &saved), 0);

  EXPECT_LT(cpu_spent, 200ms) << "the accept loop spun";
  EXPECT_TRUE(find_journal("peer-socket: accept on", mark).has_value());
  // With descriptors again, the waiting peer is admitted.
  ASSERT_TRUE(client.write_frame("late"));
  std::string answer;
  ASSERT_EQ(client.read_frame(answer, std::chrono::steady_clock::now() + 30s), PeerSocket::Read::ok);
  EXPECT_EQ(answer, "echo:late");
  EXPECT_TRUE(find_journal("resumed", mark).has_value());
  std::size_t paused = 0;
  for (const std::string& line : journal_lines(mark)) paused += line.find("paused") != std::string::npos;
  EXPECT_EQ(paused, 1u) << "said once per shortage";
}

TEST_F(PeerSocketTest, OversizedFrameHeaderIsRejected) {
  int pair[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
  PeerSocket reader(pair[0]);
  // The header announces a length far beyond any frame the reader accepts. With no body following,
  // read_frame must fail on the header alone rather than wait.
  unsigned char head[4] = {0xFF, 0xFF, 0xFF, 0x7F};
  ASSERT_EQ(::write(pair[1], head, 4), 4);
  std::string out;
  EXPECT_EQ(reader.read_frame(out), PeerSocket::Read::failed);
  ::close(pair[1]);
}

// A socket file bound but never listened on still shows up in peers(). connect then gives
// no_listener and deletes the file, and a pid with no file at all gives the same result.
TEST_F(PeerSocketTest, StaleSocketOfADeadProcessIsRemoved) {
  PeerDirectory dir(folder());
  // A socket bound once and never listened on: what a crashed process leaves.
  auto path = dir.socket_path(999999);
  int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  auto addr = address_of(path);
  // bind creates the socket file, and closing the descriptor leaves it in place.
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  ::close(fd);
  ASSERT_EQ(dir.peers(), std::vector<std::uint32_t>{999999});
  PeerSocket s;
  EXPECT_EQ(dir.connect(999999, s, nullptr), PeerSocket::Connect::no_listener);
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_EQ(dir.connect(424242, s, nullptr), PeerSocket::Connect::no_listener);  // no file at all
}

TEST_F(PeerSocketTest, SocketNamedForAnotherProcessIsNotUsed) {
  PeerDirectory dir(folder());
  EchoServer server;
  // The listener belongs to this process but sits at the path for pid 1. The directory's connect
  // must not hand it out.
  ASSERT_TRUE(server.listener.listen(dir.socket_path(1), nullptr));  // we are not process 1
  server.start();
  PeerSocket s;
  EXPECT_EQ(dir.connect(1, s, nullptr), PeerSocket::Connect::no_listener);
  EXPECT_FALSE(s.is_open());
}

TEST_F(PeerSocketTest, PeerThatStoppedAcceptingFailsTheConnectInsteadOfHanging) {
  auto path = folder() / "stuck.sock";
  int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
  auto addr = address_of(path);
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  // A backlog of 0 is filled by nonblocking connects until one is refused. Nobody accepts, so a
  // further connect cannot complete.
  ASSERT_EQ(::listen(listener, 0), 0);
  std::vector<int> pending;  // fill the backlog; nobody ever accepts
  for (int i = 0; i < 64; ++i) {
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
    pending.push_back(fd);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) break;
  }
  auto attempt = std::async(std::launch::async, [&] {
    PeerSocket s;
    return PeerSocket::connect(path, s, nullptr);
  });
  // The attempt runs on its own thread so that a hanging connect fails the test instead of
  // blocking it.
  ASSERT_EQ(attempt.wait_for(30s), std::future_status::ready) << "connect hangs";
  EXPECT_EQ(attempt.get(), PeerSocket::Connect::failed);
  for (int fd : pending) ::close(fd);
  ::close(listener);
}

TEST(PeerCredentialsRule, OnlyTheSameUserIsAdmitted) {
  // Only equal ids pass; a mismatch in either order fails, with root gaining nothing.
  EXPECT_TRUE(peer_user_allowed(1000, 1000));
  EXPECT_FALSE(peer_user_allowed(0, 1000));
  EXPECT_FALSE(peer_user_allowed(1000, 0));
  EXPECT_FALSE(peer_user_allowed(kNobody, 0));
}

// The two directions with a real process of another user; needs root.
class ForeignUserTest : public PeerSocketTest {
 protected:
  // Skipping in SetUp also skips the test body. The scratch folder is made world-accessible so the
  // child running as nobody can reach sockets inside it.
  void SetUp() override {
    PeerSocketTest::SetUp();
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to run a process as nobody";
    open_ = scratch();
    ::chmod(open_.c_str(), 0777);  // reachable for the other user
  }
  std::filesystem::path open_;
};

TEST_F(ForeignUserTest, ListenerDropsAConnectionFromAnotherUser) {
  EchoServer server;
  auto path = open_ / "peer.sock";
  ASSERT_TRUE(server.listener.listen(path, nullptr));
  ::chmod(path.c_str(), 0777);
  server.start();
  auto addr = address_of(path);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Only async-signal-safe calls here. Exit 0: refused (closed unanswered).
    if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(3);
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) ::_exit(4);
    // A length header for four bytes, followed by "ping".
    const char frame[] = {4, 0, 0, 0, 'p', 'i', 'n', 'g'};
    (void)!::send(fd, frame, sizeof frame, MSG_NOSIGNAL);
    char buf[16];
    ::_exit(::read(fd, buf, sizeof buf) <= 0 ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: answered, 3: setuid, 4: connect";
  EXPECT_EQ(server.admitted.load(), 0);
  // A peer of our own user is still served afterwards.
  PeerSocket own;
  ASSERT_EQ(PeerSocket::connect(path, own, nullptr), PeerSocket::Connect::ok);
  ASSERT_TRUE(own.write_frame("x"));
  std::string answer;
  EXPECT_EQ(own.read_frame(answer, std::chrono::steady_clock::now() + 30s), PeerSocket::Read::ok);
  // Only the connection of this process's own user was counted.
  EXPECT_EQ(server.admitted.load(), 1);
}

TEST_F(ForeignUserTest, ConnectingToAListenerOfAnotherUserIsRefused) {
  auto path = open_ / "theirs.sock";
  auto addr = address_of(path);
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The child becomes nobody, so the listener belongs to another user. umask(0) leaves the
    // socket file open to the parent.
    if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(3);
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ::umask(0);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 4) != 0) ::_exit(4);
    (void)!::write(ready[1], "r", 1);
    int c = ::accept(fd, nullptr, nullptr);
    char buf[16];
    ::_exit(c >= 0 && ::read(c, buf, sizeof buf) > 0 ? 1 : 0);  // 1: we sent it something
  }
  ::close(ready[1]);
  char r;
  ASSERT_EQ(::read(ready[0], &r, 1), 1);
  ::close(ready[0]);
  PeerSocket s;
  std::string error;
  EXPECT_EQ(PeerSocket::connect(path, s, &error), PeerSocket::Connect::refused_peer);
  EXPECT_NE(error.find("refused"), std::string::npos) << error;
  EXPECT_FALSE(s.is_open());
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
