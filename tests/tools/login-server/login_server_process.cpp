/*
 * Starts the login server as a child process, reads its port from the first stdout line, drives it
 * by writing command lines to its stdin, and reads its stderr log from a private temporary folder.
 * The constructor must have succeeded for port() to be meaningful; on any failure it records a
 * gtest failure and returns with port_ still 0. pid_ stays positive until the child has been
 * reaped, and then becomes -1, which makes SignalAndWait, WaitForExit and the destructor's kill do
 * nothing. The destructor closes stdin, kills and reaps a child that is still running, and deletes
 * the folder.
 */
#include "login_server_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <thread>

extern char** environ;

namespace {

// mkdtemp fills in the XXXXXX in place, so the pattern becomes the real folder name; on failure
// the path is empty and the destructor removes nothing.
std::filesystem::path MakeTempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "login-server-test-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) return {};
  return pattern;
}

}  // namespace

LoginServerProcess::LoginServerProcess(std::vector<std::string> args) {
  folder_ = MakeTempFolder();
  int in_pipe[2], out_pipe[2];
  // O_CLOEXEC keeps the parent's pipe ends out of the child. The dup2 copies on stdin and stdout
  // do not inherit the flag, so the child keeps only those copies.
  if (::pipe2(in_pipe, O_CLOEXEC) != 0 || ::pipe2(out_pipe, O_CLOEXEC) != 0) {
    ADD_FAILURE() << "pipe failed";
    return;
  }
  const std::string log_path = (folder_ / "server.log").string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in_pipe[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out_pipe[1], STDOUT_FILENO);
  // The child opens its own stderr on the log file and truncates it, so Log() sees only this run's
  // output.
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);

  // --quit-after 300 is a backstop so that a test that dies never leaves the
  // server behind; a later --quit-after of the test wins.
  std::vector<std::string> argv_text = {LOGIN_SERVER_EXE, "--port", "0", "--quit-after", "300"};
  // Test arguments come after the defaults, so a repeated option given by the test overrides the
  // default.
  argv_text.insert(argv_text.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : argv_text) argv.push_back(a.data());
  argv.push_back(nullptr);
  const int spawned = posix_spawn(&pid_, LOGIN_SERVER_EXE, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(in_pipe[0]);
  ::close(out_pipe[1]);
  // stdin_fd_ is the parent's write end. Closing it in the destructor gives the server end of
  // input. The child's ends were closed just above, so the read below sees EOF once the server
  // exits.
  stdin_fd_ = in_pipe[1];
  if (spawned != 0) {
    // The value of pid_ is not relied on after a failed spawn, so it is reset; this keeps the
    // destructor from signalling anything.
    pid_ = -1;
    ::close(out_pipe[0]);
    ADD_FAILURE() << "cannot start " << LOGIN_SERVER_EXE;
    return;
  }

  std::string line;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  // The loop reads until a newline arrives or 30 s pass. Each poll waits at most 500 ms, so the
  // deadline is checked even when the server prints nothing.
  while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
    pollfd p{out_pipe[0], POLLIN, 0};
    if (::poll(&p, 1, 500) <= 0) continue;
    char c[256];
    const ssize_t got = ::read(out_pipe[0], c, sizeof c);
    // A read of 0 means the server closed stdout, usually by exiting, so waiting longer is
    // pointless.
    if (got <= 0) break;
    line.append(c, static_cast<std::size_t>(got));
  }
  ::close(out_pipe[0]);
  const std::string prefix = "listening 127.0.0.1:";
  // rfind with position 0 works as a starts-with test.
  if (line.rfind(prefix, 0) != 0) {
    ADD_FAILURE() << "no port reported; stdout \"" << line << "\", log:\n" << Log();
    return;
  }
  port_ = std::stoi(line.substr(prefix.size()));
}

LoginServerProcess::~LoginServerProcess() {
  if (stdin_fd_ >= 0) ::close(stdin_fd_);
  // stdin is closed before the kill, and SignalAndWait also reaps the child, so no zombie is left
  // behind.
  if (pid_ > 0) SignalAndWait(SIGKILL);
  std::error_code ignored;
  if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
}

void LoginServerProcess::Command(const std::string& line) {
  const std::string text = line + "\n";
  // A short write fails the assertion, and the assertion returns from this void method.
  ASSERT_EQ(::write(stdin_fd_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
}

std::string LoginServerProcess::Log() const {
  // The whole file is read again on each call, so WaitForLog rescans the complete log every 20 ms.
  std::ifstream in(folder_ / "server.log", std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

bool LoginServerProcess::WaitForLog(const std::string& text, std::chrono::seconds limit) const {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < deadline) {
    if (Log().find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

int LoginServerProcess::SignalAndWait(int signal_number, std::chrono::seconds limit) {
  // -1 when the server never started or has already been reaped.
  if (pid_ <= 0) return -1;
  ::kill(pid_, signal_number);
  return WaitForExit(limit);
}

int LoginServerProcess::WaitForExit(std::chrono::seconds limit) {
  if (pid_ <= 0) return -1;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < deadline) {
    int status = 0;
    // WNOHANG turns waitpid into a poll, so the time limit is honoured even if the child ignores
    // the signal.
    const pid_t done = ::waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
      pid_ = -1;
      // A death by signal is reported as 128 plus the signal number, so SIGKILL (9) gives 137. On
      // timeout -1 is returned and pid_ is kept, so the destructor still kills the child.
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return -1;
}
