/*
 * Runs the local login server as one poll loop. Each round of Run waits on a wake pipe, the
 * listener, stdin and every connection; received bytes pass through the connection's NulFramer,
 * and each complete message reaches HandleMessage, which dispatches by its first two fields. Every
 * reply goes through Send, which queues framed chunks with due times that Flush writes in order.
 * RunTimers drives heartbeats, drop times and script commands, and script and stdin commands share
 * Execute. Closing only marks a connection; marked ones leave the list at the end of a round, so
 * references taken during a round stay valid.
 */
#include "tools/login-server/login_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <limits>
#include <stdexcept>

#include "tools/login-server/fields.h"
#include "platform/time/beijing_clock.h"
#include "platform/time/test_clock.h"
#include "tools/login-server/pushes.h"

namespace tolvane::login_server {
namespace {

using namespace std::chrono_literals;

constexpr auto kSplitGap = 200ms;

// At file scope so that the static RequestStop can reach it from a signal handler; created by the
// first LoginServer and never drained, since any byte on it ends Run.
int g_wake_pipe[2] = {-1, -1};

std::string SystemError(const std::string& what) { return what + ": " + std::strerror(errno); }

void Log(std::string_view line) { std::cerr << "login-server: " << line << std::endl; }

// Seconds of the clock in real time: shorter on a test clock that runs
// faster (TOLVANE_CLOCK, shared with the client).
std::chrono::steady_clock::duration Seconds(double s) {
  // For example, 30 seconds on a clock whose rate is 10 becomes 3 real seconds.
  return std::chrono::duration_cast<std::chrono::steady_clock::duration>(
      std::chrono::duration<double>(s / platform::time::clock_rate()));
}

// The login line carries the password digest; the log never shows it.
std::string MaskedForLog(const std::string& message) {
  // Reads the line the same way HandleMessage does; "0|0|check" is left as is, and for other
  // logins everything after the name is replaced, not only the digest.
  Fields reader(message);
  const auto type = reader.Next();
  const auto name = reader.Next();
  const auto third = reader.Next();
  if (type == "0" && name && third && !(name == "0" && third == "check")) {
    return "0|" + std::string(*name) + "|<digest withheld>";
  }
  return message;
}

std::string OrZero(const std::string& field) { return field.empty() ? "0" : field; }

// Loops because send may take only part of the bytes. MSG_NOSIGNAL turns a vanished peer into an
// error rather than SIGPIPE, and the send timeout set in Accept turns a peer that stops reading
// into a failure after 5 seconds.
bool SendAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(sent));
  }
  return true;
}

}  // namespace

LoginServer::LoginServer(Options options, AccountBook book, std::vector<ScriptLine> script)
    : options_(std::move(options)), book_(std::move(book)), script_(std::move(script)) {
  // The pipe is made once per process and reused by any later server; it is non-blocking so that a
  // write from a signal handler never waits.
  if (g_wake_pipe[0] < 0 && ::pipe2(g_wake_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    throw std::runtime_error(SystemError("login-server: pipe"));
  }
}

LoginServer::~LoginServer() {
  for (auto& connection : connections_) {
    if (connection.fd >= 0) ::close(connection.fd);
  }
  if (listen_fd_ >= 0) ::close(listen_fd_);
}

void LoginServer::RequestStop() {
  // Uses nothing but write(), which a signal handler may call; if the pipe is full the write fails
  // unnoticed, but a byte is then already waiting.
  const char byte = 1;
  if (g_wake_pipe[1] >= 0) {
    [[maybe_unused]] const ssize_t ignored = ::write(g_wake_pipe[1], &byte, 1);
  }
}

int LoginServer::Listen() {
  listen_fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listen_fd_ < 0) throw std::runtime_error(SystemError("login-server: socket"));
  const int yes = 1;
  ::setsockopt(listen_fd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(options_.port));
  if (::inet_pton(AF_INET, options_.bind_address.c_str(), &address.sin_addr) != 1) {
    throw std::runtime_error("login-server: not a dotted IPv4 address: " + options_.bind_address);
  }
  if (::bind(listen_fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    throw std::runtime_error(SystemError("login-server: bind " + options_.bind_address + ":" +
                                         std::to_string(options_.port)));
  }
  if (::listen(listen_fd_, 16) != 0) throw std::runtime_error(SystemError("login-server: listen"));
  // Reads the bound port back, so a port of 0 in the options reports the one the system chose.
  socklen_t size = sizeof address;
  ::getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&address), &size);
  return ntohs(address.sin_port);
}

void LoginServer::Run() {
  if (options_.quit_after_seconds) quit_at_ = Clock::now() + Seconds(*options_.quit_after_seconds);
  while (!stopping_) {
    // The poll set is rebuilt each round: index 0 is the wake pipe, 1 the listener, 2 stdin (fd -1
    // after end of input, which poll ignores), then the connections in list order.
    std::vector<pollfd> fds;
    fds.push_back({g_wake_pipe[0], POLLIN, 0});
    fds.push_back({listen_fd_, POLLIN, 0});
    fds.push_back({stdin_open_ ? STDIN_FILENO : -1, POLLIN, 0});
    for (const auto& connection : connections_) fds.push_back({connection.fd, POLLIN, 0});

    const int ready = ::poll(fds.data(), fds.size(), NextTimeoutMs(Clock::now()));
    if (ready < 0 && errno != EINTR) throw std::runtime_error(SystemError("login-server: poll"));
    if (ready > 0) {
      if (fds[0].revents != 0) {
        Log("stop requested");
        break;
      }
      if (fds[1].revents & POLLIN) Accept();
      if (fds[2].revents != 0) ReadControl();
      std::size_t index = 3;
      for (auto& connection : connections_) {
        // Accept may have appended a connection that has no entry in this round's poll set.
        if (index >= fds.size()) break;
        if (fds[index++].revents != 0 && !connection.closed) ReadFrom(connection);
      }
    }
    const auto now = Clock::now();
    RunTimers(now);
    for (auto& connection : connections_) {
      if (!connection.closed) Flush(connection, now);
    }
    connections_.remove_if([](const Connection& c) { return c.closed; });
    if (now >= quit_at_) {
      Log("quit time reached");
      break;
    }
  }
  for (auto& connection : connections_) Close(connection, "server ends");
  connections_.clear();
}

// Returns the poll timeout: the earliest of the quit time and, per connection, its first queued
// write (queue due times never decrease), next heartbeat when one would be sent, drop time and
// script times. With none it returns -1 so poll waits forever; the added millisecond keeps poll
// from waking just early, e.g. 0.4 ms left truncates to 0 and becomes 1.
int LoginServer::NextTimeoutMs(Clock::time_point now) const {
  // Only what is due wakes the server: with nothing due it sleeps in poll.
  Clock::time_point next = quit_at_;
  for (const auto& c : connections_) {
    if (!c.writes.empty()) next = std::min(next, c.writes.front().due);
    if (c.logged_in && heartbeats_on_ && options_.heartbeat_seconds > 0) next = std::min(next, c.next_heartbeat);
    next = std::min(next, c.drop_at);
    for (const auto& s : c.script) next = std::min(next, s.due);
  }
  if (next == Clock::time_point::max()) return -1;
  if (next <= now) return 0;
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(next - now).count() + 1;
  return static_cast<int>(std::min<long long>(ms, std::numeric_limits<int>::max()));
}

void LoginServer::Accept() {
  sockaddr_in address{};
  socklen_t size = sizeof address;
  const int fd = ::accept4(listen_fd_, reinterpret_cast<sockaddr*>(&address), &size, SOCK_CLOEXEC);
  if (fd < 0) {
    Log(SystemError("accept"));
    return;
  }
  // A client that stops reading must not hang the whole server.
  timeval limit{5, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
  char text[INET_ADDRSTRLEN] = {};
  ::inet_ntop(AF_INET, &address.sin_addr, text, sizeof text);
  Connection& connection = connections_.emplace_back();
  connection.fd = fd;
  connection.peer = std::string(text) + ":" + std::to_string(ntohs(address.sin_port));
  Log(connection.peer + " connected");
}

// At most 4096 bytes per poll round; the framer keeps partial messages between reads, and a
// zero-byte receive is the client's orderly close.
void LoginServer::ReadFrom(Connection& connection) {
  char buffer[4096];
  const ssize_t received = ::recv(connection.fd, buffer, sizeof buffer, 0);
  if (received < 0 && errno == EINTR) return;
  if (received <= 0) {
    Close(connection, received == 0 ? "closed by the client" : SystemError("receive failed"));
    return;
  }
  const std::size_t dropped_before = connection.framer.oversize_messages();
  for (const auto& message :
       connection.framer.Take(std::string_view(buffer, static_cast<std::size_t>(received)))) {
    // A failed write inside Send may have closed the connection; its remaining messages are then
    // dropped.
    if (connection.closed) break;
    HandleMessage(connection, message);
  }
  // Compared with the count before this read, so one log line covers all oversize messages of the
  // read.
  if (connection.framer.oversize_messages() != dropped_before)
    Log(connection.peer + " sent an oversize message");
}

void LoginServer::HandleMessage(Connection& connection, const std::string& message) {
  Log(connection.peer + " sent: " + MaskedForLog(message));
  // Empty fields do not count, so "0||x" reads as name "x" with no digest and is logged as
  // incomplete.
  Fields reader(message);
  const auto type = reader.Next();
  const auto second = reader.Next();
  if (type == "0") {
    const auto third = reader.Next();
    // The "0|0|check" line gets no answer at all.
    if (second == "0" && third == "check") return;
    if (!second || !third) {
      Log(connection.peer + " sent a login without name or digest");
      return;
    }
    HandleLogin(connection, *second, *third);
  } else if (!connection.logged_in) {
    Log(connection.peer + " is not logged in; message ignored");
  } else if (type == "19" && second == "1") {
    const auto user = reader.Next();
    if (user != connection.user) Log(connection.peer + " answered the heartbeat for another name");
  } else if (type == "4" && second == "0") {
    HandleApply(connection, reader.Next().value_or(""));
  } else if (type == "5" && second == "1") {
    HandleCancel(connection, reader.Next().value_or(""));
  } else {
    Log(connection.peer + " sent a message of an unknown type");
  }
}

void LoginServer::HandleLogin(Connection& connection, std::string_view name, std::string_view digest) {
  // Stored digests are lowercase, so the client's digest is compared in lowercase.
  std::string lowered(digest);
  for (char& c : lowered) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  const auto found = book_.accounts.find(std::string(name));
  std::string verdict;
  // Each refusal sets one flag of three: unknown name "0|0|1|0|0", wrong digest "0|0|0|1|0",
  // already online "0|0|0|0|1".
  if (found == book_.accounts.end()) {
    verdict = "0|0|1|0|0";
  } else if (found->second.md5 != lowered) {
    verdict = "0|0|0|1|0";
  } else {
    bool online = found->second.online_elsewhere;
    for (const auto& other : connections_) {
      if (&other != &connection && !other.closed && other.logged_in && other.user == name) online = true;
    }
    if (online) verdict = "0|0|0|0|1";
  }
  if (!verdict.empty()) {
    Log(connection.peer + " login of \"" + std::string(name) + "\" refused: " + verdict);
    connection.logged_in = false;
    Send(connection, {verdict}, false, false);
    return;
  }

  const Account& account = found->second;
  // A status other than 1 still logs in but gets only "0|1|STATUS"; a member with no trade masters
  // and no texts gets "0|1|1|0|0|0|0".
  if (account.member_status != 1) {
    verdict = "0|1|" + std::to_string(account.member_status);
  } else {
    verdict = "0|1|1|" + OrZero(account.system_trader) + "|" + OrZero(account.system_validity) + "|" +
              OrZero(account.own_trader) + "|" + OrZero(account.own_validity);
    if (!book_.login_chat.empty() || !book_.login_notice.empty()) {
      verdict += "|" + book_.login_chat + "&" + book_.login_notice;
    }
  }
  Log(connection.peer + " logged in as \"" + account.name + "\"");
  const auto now = Clock::now();
  connection.logged_in = true;
  connection.user = account.name;
  connection.own_trader = account.own_trader;
  connection.next_heartbeat = now + Seconds(options_.heartbeat_seconds);
  if (options_.drop_after_seconds) connection.drop_at = now + Seconds(*options_.drop_after_seconds);
  // Each login restarts the session: heartbeat and drop timers and the script's times count from
  // now, and the script is copied afresh.
  connection.script.clear();
  for (const auto& line : script_) connection.script.push_back({now + Seconds(line.at_seconds), line.command});

  std::vector<std::string> answer = {verdict};
  // With coalesced sends the first heartbeat travels in the same chunk as the verdict, and the
  // next comes one full period later.
  if (options_.coalesce_sends && heartbeats_on_ && options_.heartbeat_seconds > 0) {
    answer.push_back("8|2");
    connection.next_heartbeat = now + Seconds(options_.heartbeat_seconds);
  }
  Send(connection, answer, false, false);
}

void LoginServer::HandleApply(Connection& connection, std::string_view trader_name) {
  const std::string name(trader_name);
  if (name.empty()) {
    Send(connection, {"14|2"}, false, false);
    return;
  }
  if (!connection.own_trader.empty()) {
    Send(connection, {"16|4|" + name}, false, false);
    return;
  }
  const auto found = book_.traders.find(name);
  if (found == book_.traders.end()) {
    Send(connection, {"14|3|" + name + "|请检查交易师的名称。"}, false, false);
    return;
  }
  const TradeMaster& trader = found->second;
  switch (trader.answer) {
    case TraderAnswer::kAccept:
      Send(connection, {"14|1"}, false, false);
      break;
    case TraderAnswer::kApprove: {
      connection.own_trader = name;
      // Beijing wall-clock seconds minus the Beijing offset give Unix seconds, as validities are,
      // plus 24 × 30 × 3600 = 2,592,000 seconds.
      const std::int64_t validity = platform::time::beijing_now() - platform::time::beijing_offset_seconds +
                                    std::int64_t{24 * 30} * 3600;
      Send(connection,
           {"14|1", "16|1|" + name + "|" + std::to_string(validity) + "|交易师公告|255|0|70|10|220|" + trader.text},
           false, false);
      break;
    }
    case TraderAnswer::kCannot:
      Send(connection, {"14|2"}, false, false);
      break;
    case TraderAnswer::kOffline:
      Send(connection, {"14|4|" + name + "|" + trader.text}, false, false);
      break;
    case TraderAnswer::kForbid:
      Send(connection, {"14|5|" + name + "|" + trader.text}, false, false);
      break;
  }
}

void LoginServer::HandleCancel(Connection& connection, std::string_view trader_name) {
  if (connection.own_trader.empty()) {
    Send(connection, {"15|2"}, false, false);
  } else if (trader_name == connection.own_trader) {
    Send(connection, {"15|1|" + connection.own_trader + "|已解除与" + connection.own_trader + "的跟随关系。"}, false,
         false);
    connection.own_trader.clear();
  } else {
    Send(connection, {"15|3"}, false, false);
  }
}

// Keeps partial lines in control_pending_ across reads, drops a trailing carriage return and skips
// empty lines; end of input or an error stops stdin from being polled for the rest of the run.
void LoginServer::ReadControl() {
  char buffer[1024];
  const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
  if (got < 0 && errno == EINTR) return;
  if (got <= 0) {
    stdin_open_ = false;
    return;
  }
  control_pending_.append(buffer, static_cast<std::size_t>(got));
  std::size_t newline;
  while ((newline = control_pending_.find('\n')) != std::string::npos) {
    std::string line = control_pending_.substr(0, newline);
    control_pending_.erase(0, newline + 1);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) Execute(line, nullptr);
  }
}

// Runs one command line. only is null for stdin, which targets every live connection, and is the
// connection itself for a script line. The heartbeat switch acts on all connections whatever only
// is, moving every timer to one period from now.
void LoginServer::Execute(std::string_view command, Connection* only) {
  const std::size_t space = command.find(' ');
  const std::string_view verb = command.substr(0, space);
  const std::string_view argument = space == std::string_view::npos ? std::string_view() : command.substr(space + 1);
  Log("command: " + std::string(command));

  std::vector<Connection*> targets;
  for (auto& c : connections_) {
    if (!c.closed && (only ? &c == only : true)) targets.push_back(&c);
  }
  if (verb == "quit") {
    stopping_ = true;
  } else if (verb == "drop") {
    for (auto* c : targets) Close(*c, "dropped on command");
  } else if (verb == "heartbeat" && (argument == "off" || argument == "on")) {
    heartbeats_on_ = argument == "on";
    const auto next = Clock::now() + Seconds(options_.heartbeat_seconds);
    for (auto& c : connections_) c.next_heartbeat = next;
  } else if (verb == "send" && !argument.empty()) {
    for (auto* c : targets) {
      if (c->logged_in) Send(*c, {std::string(argument)}, false, false);
    }
  } else if (verb == "push" || verb == "together" || verb == "split") {
    for (auto* c : targets) {
      if (!c->logged_in) continue;
      std::vector<std::string> messages;
      Fields names(argument, ' ');
      while (const auto name = names.Next()) {
        const auto push = NamedPush(*name, PushContext{c->own_trader});
        // An unknown push name abandons the whole command, also for targets not yet served.
        if (!push) {
          Log("unknown push \"" + std::string(*name) + "\"");
          return;
        }
        messages.insert(messages.end(), push->begin(), push->end());
      }
      if (messages.empty()) Log("no push named");
      Send(*c, messages, verb == "together", verb == "split");
    }
  } else {
    Log("unknown command \"" + std::string(command) + "\"");
  }
}

// Frames each message and merges them into one chunk when together or coalesce_sends is set.
// Chunks are queued no earlier than the last queued write, so order holds; when splitting, an
// 11-byte chunk becomes 5 bytes at that due time and 6 bytes 200 ms later, with the next chunk
// another 200 ms on. One-byte chunks are not split.
void LoginServer::Send(Connection& connection, const std::vector<std::string>& messages, bool together, bool split) {
  std::vector<std::string> chunks;
  for (const auto& message : messages) {
    std::string wire = Framed(message);
    if ((together || options_.coalesce_sends) && !chunks.empty()) {
      chunks.back() += wire;
    } else {
      chunks.push_back(std::move(wire));
    }
  }
  auto due = Clock::now();
  if (!connection.writes.empty()) due = std::max(due, connection.writes.back().due);
  for (auto& chunk : chunks) {
    if ((split || options_.split_sends) && chunk.size() > 1) {
      const std::size_t half = chunk.size() / 2;
      connection.writes.push_back({due, chunk.substr(0, half)});
      due += kSplitGap;
      connection.writes.push_back({due, chunk.substr(half)});
      due += kSplitGap;
    } else {
      connection.writes.push_back({due, std::move(chunk)});
    }
  }
  // Whatever is already due goes out now; later halves wait for the loop's Flush.
  Flush(connection, Clock::now());
}

void LoginServer::Flush(Connection& connection, Clock::time_point now) {
  while (!connection.closed && !connection.writes.empty() && connection.writes.front().due <= now) {
    if (!SendAll(connection.fd, connection.writes.front().bytes)) {
      Close(connection, SystemError("send failed"));
      return;
    }
    connection.writes.pop_front();
  }
}

// A reached drop time closes the connection and skips the rest. Heartbeats are rescheduled from
// now, not from the missed time, so a late round sends one rather than a burst.
void LoginServer::RunTimers(Clock::time_point now) {
  for (auto& c : connections_) {
    if (c.closed) continue;
    if (now >= c.drop_at) {
      Close(c, "dropped after its time");
      continue;
    }
    if (c.logged_in && heartbeats_on_ && options_.heartbeat_seconds > 0 && now >= c.next_heartbeat) {
      c.next_heartbeat = now + Seconds(options_.heartbeat_seconds);
      Send(c, {"8|2"}, false, false);
    }
    std::vector<std::string> due;
    // Due commands are taken out first so each runs once, and each runs only while the connection
    // is still open, since a "drop" among them closes it.
    for (auto it = c.script.begin(); it != c.script.end();) {
      if (it->due <= now) {
        due.push_back(it->command);
        it = c.script.erase(it);
      } else {
        ++it;
      }
    }
    for (const auto& command : due) {
      if (!c.closed) Execute(command, &c);
    }
  }
}

void LoginServer::Close(Connection& connection, std::string_view why) {
  // A second call does nothing; the marked entry stays in the list until the end of the round in
  // Run.
  if (connection.closed) return;
  Log(connection.peer + " closed: " + std::string(why));
  ::shutdown(connection.fd, SHUT_RDWR);
  ::close(connection.fd);
  connection.fd = -1;
  connection.closed = true;
  connection.logged_in = false;
}

}  // namespace tolvane::login_server
