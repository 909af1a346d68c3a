#pragma once
// The login server run as a child process for a test: stdin is a pipe for
// control commands, stderr goes to a log file in a fresh temporary folder,
// and the first stdout line gives the port.

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

class LoginServerProcess {
 public:
  // Starts the server with --port 0 and the given extra arguments; fails the
  // test (ADD_FAILURE) when it does not report its port.
  explicit LoginServerProcess(std::vector<std::string> args);
  ~LoginServerProcess();

  int port() const { return port_; }
  int pid() const { return pid_; }
  const std::filesystem::path& folder() const { return folder_; }

  void Command(const std::string& line);
  std::string Log() const;
  // Waits until the log holds `text`.
  bool WaitForLog(const std::string& text, std::chrono::seconds limit = std::chrono::seconds(30)) const;
  // Sends a signal and waits for the exit; the exit status, or -1.
  int SignalAndWait(int signal_number, std::chrono::seconds limit = std::chrono::seconds(30));
  int WaitForExit(std::chrono::seconds limit = std::chrono::seconds(30));

 private:
  std::filesystem::path folder_;
  int pid_ = -1;
  int stdin_fd_ = -1;
  int port_ = 0;
};
