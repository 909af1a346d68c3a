/*
 * Tests TcpClient against raw POSIX sockets on loopback. Listener binds an ephemeral port and
 * accepts the far end. The fixture connects the client and then accepts, so each test holds both
 * ends. Tests cover receiving, two threads sending at once, shutdown and close waking a blocked
 * receive, calls after close, sending to a departed peer, connect failures and address checks.
 * TearDown closes the peer only while peer_ is non-negative, so a test that closes the peer itself
 * sets peer_ to -1.
 */
#include "platform/net/tcp_client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using platform::net::TcpClient;
using namespace std::chrono_literals;

namespace {

// A listening socket on 127.0.0.1 with an ephemeral port.
class Listener {
public:
    explicit Listener(int backlog = 8) {
        // The address's zeroed port lets bind pick a free one; getsockname then reads back which.
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        EXPECT_EQ(::listen(fd_, backlog), 0);
        socklen_t length = sizeof address;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
    }
    ~Listener() { ::close(fd_); }
    std::uint16_t port() const { return port_; }
    // Returns -1 on failure; the peer's address is not wanted.
    int accept() { return ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC); }

private:
    int fd_ = -1;
    std::uint16_t port_ = 0;
};

// Reads everything until the peer closes, in small slow steps.
std::string read_slowly(int fd) {
    std::string received;
    char buffer[16 * 1024];
    for (;;) {
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        received.append(buffer, static_cast<size_t>(n));
        // Pauses 1 ms about each time the total crosses a 256 KiB boundary, so the reader lags and
        // the senders' socket buffers fill.
        if (received.size() % (256 * 1024) < sizeof buffer) std::this_thread::sleep_for(1ms);
    }
    return received;
}

class TcpClientTest : public ::testing::Test {
protected:
    void connect_client() {
        // Allows up to 10 seconds to connect.
        const auto result = client_.connect("127.0.0.1", listener_.port(), 10s);
        ASSERT_TRUE(result) << result.error;
        peer_ = listener_.accept();
        ASSERT_GE(peer_, 0);
    }
    void TearDown() override {
        client_.close();
        if (peer_ >= 0) ::close(peer_);
    }
    Listener listener_;
    TcpClient client_;
    int peer_ = -1;
};

TEST_F(TcpClientTest, ReceivesWhatThePeerSendsAndZeroOnClose) {
    connect_client();
    // sizeof includes the terminating NUL, so five bytes are sent and compared.
    const char message[] = "8|2|";
    ASSERT_EQ(::send(peer_, message, sizeof message, 0), static_cast<ssize_t>(sizeof message));
    char buffer[1024];
    const long n = client_.receive(buffer);
    ASSERT_EQ(n, static_cast<long>(sizeof message));
    EXPECT_EQ(std::string(buffer, static_cast<size_t>(n)), std::string(message, sizeof message));
    ::close(peer_);
    peer_ = -1;
    // Once the peer has closed, receive reports 0.
    EXPECT_EQ(client_.receive(buffer), 0);
}

// Two senders with long messages: each message arrives whole, never interleaved.
TEST_F(TcpClientTest, SendAllDeliversLongMessagesWhole) {
    connect_client();
    const std::string first(4 * 1024 * 1024, 'A');
    const std::string second(3 * 1024 * 1024 + 17, 'B');
    // The reader starts first so the peer drains while both senders write; the 7 MiB and 17 bytes
    // in total exceed the socket buffers.
    auto reader = std::async(std::launch::async, [this] { return read_slowly(peer_); });
    auto other = std::async(std::launch::async, [&] { return client_.send_all(second); });
    EXPECT_TRUE(client_.send_all(first));
    EXPECT_TRUE(other.get());
    // The shutdown lets the peer see end of stream, which ends read_slowly.
    client_.shutdown();
    const std::string received = reader.get();
    ASSERT_EQ(received.size(), first.size() + second.size());
    // The two messages may arrive in either order; neither may be split by the other.
    EXPECT_TRUE(received == first + second || received == second + first)
        << "messages interleaved";
}

TEST_F(TcpClientTest, ShutdownWakesABlockedReceiver) {
    connect_client();
    auto receiver = std::async(std::launch::async, [this] {
        char buffer[1024];
        return client_.receive(buffer);
    });
    // Still running after 200 ms shows that receive is blocked.
    ASSERT_EQ(receiver.wait_for(200ms), std::future_status::timeout) << "receive did not block";
    client_.shutdown();
    ASSERT_EQ(receiver.wait_for(30s), std::future_status::ready);
    EXPECT_EQ(receiver.get(), 0);
    // Unlike close, shutdown leaves the client open.
    EXPECT_TRUE(client_.is_open());
}

TEST_F(TcpClientTest, CloseWakesABlockedReceiverAndWaitsForIt) {
    connect_client();
    auto receiver = std::async(std::launch::async, [this] {
        char buffer[1024];
        return client_.receive(buffer);
    });
    ASSERT_EQ(receiver.wait_for(200ms), std::future_status::timeout);
    client_.close();
    ASSERT_EQ(receiver.wait_for(30s), std::future_status::ready);
    // Either 0 or -1 is accepted from a receive ended by close.
    EXPECT_LE(receiver.get(), 0);
    EXPECT_FALSE(client_.is_open());
}

TEST_F(TcpClientTest, EverythingAfterCloseIsAHarmlessNoOp) {
    connect_client();
    client_.close();
    client_.close();
    EXPECT_FALSE(client_.is_open());
    EXPECT_FALSE(client_.send_all("19|1|user"));
    char buffer[16];
    // After close, receive gives -1, unlike the 0 that a peer's close gives.
    EXPECT_EQ(client_.receive(buffer), -1);
    client_.shutdown();
    // A descriptor opened now may take the old number; the client must not touch it.
    int pipe_fds[2];
    // The pipe may reuse the freed descriptor number; the write and read check that the later
    // close and send_all left it alone.
    ASSERT_EQ(::pipe(pipe_fds), 0);
    client_.close();
    EXPECT_FALSE(client_.send_all("x"));
    EXPECT_EQ(::write(pipe_fds[1], "y", 1), 1);
    char c = 0;
    EXPECT_EQ(::read(pipe_fds[0], &c, 1), 1);
    EXPECT_EQ(c, 'y');
    ::close(pipe_fds[0]);
    ::close(pipe_fds[1]);
}

TEST_F(TcpClientTest, SendToAPeerThatLeftFailsWithoutSignal) {
    connect_client();
    ::close(peer_);
    peer_ = -1;
    // The first sends may still be accepted by the kernel; keep going until the reset shows.
    bool failed = false;
    const std::string chunk(64 * 1024, 'x');
    // Up to 1000 × 64 KiB; the loop ends at the first failed send, and the process must not be
    // killed by a signal.
    for (int i = 0; i < 1000 && !failed; ++i) failed = !client_.send_all(chunk);
    EXPECT_TRUE(failed);
}

TEST_F(TcpClientTest, ConnectToAClosedPortFailsAtOnce) {
    std::uint16_t port;
    {
        // The listener closes at the end of this scope, leaving its port with nobody listening.
        Listener gone;
        port = gone.port();
    }
    TcpClient client;
    const auto result = client.connect("127.0.0.1", port, 60s);
    EXPECT_FALSE(result);
    EXPECT_NE(result.error.find("refused"), std::string::npos) << result.error;
    EXPECT_FALSE(client.is_open());
}

// A listener whose accept queue is full drops new connection requests, so
// the connect can only end by its time limit.
TEST(TcpClientConnect, GivesUpAtTheTimeLimit) {
    // Backlog 0 lets the queue fill after very few connections.
    Listener full(0);
    std::vector<std::unique_ptr<TcpClient>> waiting;
    for (int i = 0; i < 4; ++i) {
        auto filler = std::make_unique<TcpClient>();
        // Fillers connect until one times out; at least one must have got in for the queue to
        // count as full.
        if (!filler->connect("127.0.0.1", full.port(), 300ms)) break;
        waiting.push_back(std::move(filler));
    }
    ASSERT_FALSE(waiting.empty());
    TcpClient client;
    const auto result = client.connect("127.0.0.1", full.port(), 300ms);
    EXPECT_FALSE(result);
    EXPECT_NE(result.error.find("timed out"), std::string::npos) << result.error;
    EXPECT_FALSE(client.is_open());
}

TEST_F(TcpClientTest, SecondConnectWhileOpenIsRefused) {
    connect_client();
    const auto result = client_.connect("127.0.0.1", listener_.port(), 10s);
    EXPECT_FALSE(result);
    EXPECT_NE(result.error.find("already connected"), std::string::npos) << result.error;
    EXPECT_TRUE(client_.is_open());
}

TEST(TcpClientAddress, OnlyDottedIpv4IsAccepted) {
    for (const char* address :
         {"localhost", "127.1", "0x7f.0.0.1", "::1", "1.2.3.4.5", "", "127.0.0.1 ", " 127.0.0.1", "256.0.0.1"}) {
        TcpClient client;
        const auto result = client.connect(address, 2422, 1s);
        EXPECT_FALSE(result) << address;
        EXPECT_NE(result.error.find("not a dotted IPv4 address"), std::string::npos) << result.error;
    }
    TcpClient client;
    // Eleven bytes with an embedded NUL: a parse that stops at the NUL would see a valid address,
    // so the whole string must be refused.
    const std::string with_nul("127.0.0.1\0x", 11);
    EXPECT_FALSE(client.connect(with_nul, 2422, 1s));
}

}  // namespace
