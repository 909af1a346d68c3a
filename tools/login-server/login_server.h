#pragma once
// A local stand-in for the maker's login server.
//
// One thread, one poll loop: it accepts clients, reassembles their
// NUL-terminated GBK messages, answers logins from the account book, sends
// heartbeats, answers trade-master applications and cancellations, runs
// control commands from stdin and from a per-session script, and writes
// every outgoing message through a per-connection queue so that split sends
// keep their order. What it receives is logged to stderr, the password
// digest of a login masked.

#include <chrono>
#include <deque>
#include <list>
#include <string>
#include <string_view>
#include <vector>

#include "tools/login-server/accounts.h"
#include "tools/login-server/nul_framing.h"
#include "tools/login-server/options.h"

namespace tolvane::login_server {

class LoginServer {
 public:
  LoginServer(Options options, AccountBook book, std::vector<ScriptLine> script);
  ~LoginServer();
  LoginServer(const LoginServer&) = delete;
  LoginServer& operator=(const LoginServer&) = delete;

  // Binds and listens; returns the port. Throws std::runtime_error.
  int Listen();
  // Serves until a stop request, "quit" or --quit-after.
  void Run();
  // Safe to call from a signal handler.
  static void RequestStop();

 private:
  using Clock = std::chrono::steady_clock;
  struct PendingWrite {
    Clock::time_point due;
    std::string bytes;
  };
  struct ScheduledCommand {
    Clock::time_point due;
    std::string command;
  };
  struct Connection {
    int fd = -1;
    std::string peer;
    NulFramer framer;
    std::deque<PendingWrite> writes;
    bool logged_in = false;
    std::string user;
    std::string own_trader;
    Clock::time_point next_heartbeat;
    Clock::time_point drop_at = Clock::time_point::max();
    std::vector<ScheduledCommand> script;
    bool closed = false;
  };

  void Accept();
  void ReadFrom(Connection& connection);
  void HandleMessage(Connection& connection, const std::string& message);
  void HandleLogin(Connection& connection, std::string_view name, std::string_view digest);
  void HandleApply(Connection& connection, std::string_view trader_name);
  void HandleCancel(Connection& connection, std::string_view trader_name);
  void ReadControl();
  void Execute(std::string_view command, Connection* only);
  void Send(Connection& connection, const std::vector<std::string>& messages, bool together, bool split);
  void Flush(Connection& connection, Clock::time_point now);
  void RunTimers(Clock::time_point now);
  int NextTimeoutMs(Clock::time_point now) const;
  void Close(Connection& connection, std::string_view why);

  Options options_;
  AccountBook book_;
  std::vector<ScriptLine> script_;
  int listen_fd_ = -1;
  bool stdin_open_ = true;
  std::string control_pending_;
  bool heartbeats_on_ = true;
  bool stopping_ = false;
  Clock::time_point quit_at_ = Clock::time_point::max();
  std::list<Connection> connections_;
};

}  // namespace tolvane::login_server
