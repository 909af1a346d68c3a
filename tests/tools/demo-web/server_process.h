#pragma once
// Runs the demo web server as a child process on a free port: reads the
// port from its first stdout line and keeps its stderr (the request log) in
// a file. The destructor ends a child that is still running.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace demo_web_test {

class ServerProcess {
 public:
  // Starts DEMO_WEB_EXE with the arguments (plus "--port 0" unless given).
  explicit ServerProcess(std::vector<std::string> args);
  ~ServerProcess();
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  // 0 when the server printed no port (it failed to start).
  int port() const { return port_; }
  pid_t pid() const { return pid_; }
  const std::string& first_line() const { return first_line_; }

  void signal(int sig) const;
  // The exit code, or nullopt if it has not ended within the limit (or was
  // killed by a signal).
  std::optional<int> wait_exit(std::chrono::seconds limit);
  std::string log() const;

 private:
  pid_t pid_ = -1;
  bool reaped_ = false;
  int exit_code_ = -1;
  int port_ = 0;
  std::string first_line_;
  std::filesystem::path log_path_;
};

}  // namespace demo_web_test
