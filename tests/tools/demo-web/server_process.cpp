/*
 * Starts the demo web server as a child process with stdout on a pipe and stderr in a temporary
 * log file, reads its listening port from the first stdout line, and later reaps or kills it. The
 * constructor blocks until that line arrives, the pipe closes or 60 seconds pass; the port stays 0
 * if the line lacks the expected prefix. wait_exit records the exit once, after which signal and
 * the destructor leave the pid alone. log rereads the whole file on every call, so callers poll it
 * for lines written later.
 */
#include "tests/tools/demo-web/server_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>

namespace demo_web_test {

ServerProcess::ServerProcess(std::vector<std::string> args) {
  if (std::find(args.begin(), args.end(), "--port") == args.end()) {
    // --port 0 goes first unless the caller chose a port, so the server picks a free one and
    // reports it on its first line.
    args.insert(args.begin(), {"--port", "0"});
  }
  std::string pattern = (std::filesystem::temp_directory_path() / "demo-web-log-XXXXXX").string();
  const int log_fd = mkstemp(pattern.data());
  if (log_fd < 0) throw std::runtime_error("cannot create the server log file");
  log_path_ = pattern;
  int out[2];
  if (pipe(out) != 0) throw std::runtime_error("cannot create the server stdout pipe");

  std::vector<std::string> argv_text = {DEMO_WEB_EXE};
  argv_text.insert(argv_text.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : argv_text) argv.push_back(a.data());
  argv.push_back(nullptr);

  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("cannot fork the server");
  if (pid_ == 0) {
    // In the child, stdout becomes the pipe and stderr the log file; closing the originals leaves
    // the child's stdout as the only write end, so the parent's read sees end of file once the
    // child is gone.
    dup2(out[1], STDOUT_FILENO);
    dup2(log_fd, STDERR_FILENO);
    close(out[0]);
    close(out[1]);
    close(log_fd);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(out[1]);
  close(log_fd);

  // The first line, with a generous limit for a loaded machine.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (first_line_.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
    pollfd p{out[0], POLLIN, 0};
    if (poll(&p, 1, 1000) <= 0) continue;
    char buf[256];
    const ssize_t n = read(out[0], buf, sizeof buf);
    if (n <= 0) break;
    first_line_.append(buf, static_cast<std::size_t>(n));
  }
  close(out[0]);
  first_line_ = first_line_.substr(0, first_line_.find('\n'));
  const std::string prefix = "listening 127.0.0.1:";
  if (first_line_.rfind(prefix, 0) == 0) port_ = std::stoi(first_line_.substr(prefix.size()));
}

ServerProcess::~ServerProcess() {
  if (!reaped_ && pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  std::error_code ec;
  std::filesystem::remove(log_path_, ec);
}

void ServerProcess::signal(int sig) const {
  if (!reaped_) kill(pid_, sig);
}

std::optional<int> ServerProcess::wait_exit(std::chrono::seconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!reaped_) {
    int status = 0;
    const pid_t r = waitpid(pid_, &status, WNOHANG);
    if (r == pid_) {
      reaped_ = true;
      exit_code_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      break;
    }
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // A child ended by a signal stores -1 and is reported as nullopt, like a timeout.
  if (exit_code_ < 0) return std::nullopt;
  return exit_code_;
}

std::string ServerProcess::log() const {
  std::ifstream in(log_path_, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace demo_web_test
