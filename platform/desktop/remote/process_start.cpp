/*
 * Starts programs with fork and execv and keeps track of them. start_process enters each child in
 * a shared table while holding its mutex across fork. A detached reaper thread then waits for the
 * child and stores its waitpid status, and a close-on-exec pipe tells the parent whether exec went
 * through. is_process_alive, wait_for_process_end and child_exit_status consult the table first;
 * the first two fall back to kill and /proc for other processes.
 */
#include "platform/desktop/remote/process_start.h"

#include <fcntl.h>
#include <linux/close_range.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <thread>

namespace platform::desktop {
namespace {

// Children started here and their exit statuses once reaped.
struct ChildTable {
  std::mutex mutex;
  std::condition_variable ended;
  // nullopt while running; once reaped, the waitpid status, or -1 when waitpid did not return this
  // pid.
  std::map<pid_t, std::optional<int>> status;
};

ChildTable& children() {
  static ChildTable* table = new ChildTable;  // never destroyed: reapers may outlive main
  return *table;
}

void reap_in_background(pid_t pid) {
  std::thread([pid] {
    int status = 0;
    pid_t r;
    do {
      r = ::waitpid(pid, &status, 0);
    } while (r < 0 && errno == EINTR);
    ChildTable& table = children();
    std::lock_guard lock(table.mutex);
    table.status[pid] = r == pid ? status : -1;
    table.ended.notify_all();
  }).detach();
}

// In the child, between fork and exec: only async-signal-safe calls.
[[noreturn]] void exec_child(int report_fd, const char* folder, const char* program, char* const argv[],
                             int max_fd) {
  auto fail = [report_fd](int stage) {
    // Stage 1 is chdir and stage 2 is exec; the parent chooses its message by stage.
    int err[2] = {stage, errno};
    (void)!::write(report_fd, err, sizeof err);
    ::_exit(127);
  };
  if (folder && ::chdir(folder) != 0) fail(1);
  // Every descriptor above stderr is closed when exec succeeds; the report
  // pipe among them, which tells the parent that exec went through.
  if (::syscall(SYS_close_range, 3u, ~0u, CLOSE_RANGE_CLOEXEC) != 0) {
    // When close_range fails, each descriptor below max_fd is marked close-on-exec one at a time.
    for (int fd = 3; fd < max_fd; ++fd) ::fcntl(fd, F_SETFD, FD_CLOEXEC);
  }
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  ::execv(program, argv);
  fail(2);
  ::_exit(127);
}

}  // namespace

ProcessStartResult start_process(const ProcessStart& start) {
  ProcessStartResult result;
  if (!start.program.is_absolute()) {
    result.error = "start process: program path is not absolute: " + start.program.string();
    return result;
  }
  std::string program = start.program.string();
  std::string folder = start.working_folder.string();
  std::vector<std::string> args;
  args.push_back(program);
  args.insert(args.end(), start.arguments.begin(), start.arguments.end());
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  struct rlimit limit {};
  // This bounds the fallback loop: the soft descriptor limit when below 65536, otherwise 65536; a
  // limit of 1024 gives 1024.
  int max_fd = ::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < 65536
                   ? static_cast<int>(limit.rlim_cur)
                   : 65536;

  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) {
    result.error = std::string("start process: pipe: ") + std::strerror(errno);
    return result;
  }
  // Hold the table lock over fork so the reaper's entry exists before anyone asks.
  std::unique_lock lock(children().mutex);
  pid_t pid = ::fork();
  if (pid < 0) {
    int err = errno;
    lock.unlock();
    ::close(report[0]);
    ::close(report[1]);
    result.error = std::string("start process: fork: ") + std::strerror(err);
    return result;
  }
  if (pid == 0)
    exec_child(report[1], folder.empty() ? nullptr : folder.c_str(), program.c_str(), argv.data(), max_fd);

  children().status[pid] = std::nullopt;
  lock.unlock();
  ::close(report[1]);
  // The reaper starts before the pipe is read, so even a child whose exec failed is reaped.
  reap_in_background(pid);

  int err[2] = {0, 0};
  ssize_t n;
  do {
    n = ::read(report[0], err, sizeof err);
  } while (n < 0 && errno == EINTR);
  ::close(report[0]);
  // A full report means chdir or exec failed; end of file with nothing read means exec succeeded
  // and the pipe closed with it.
  if (n == static_cast<ssize_t>(sizeof err)) {
    result.error = std::string("start process: ") +
                   (err[0] == 1 ? "cannot enter working folder " + folder : "cannot execute " + program) +
                   ": " + std::strerror(err[1]);
    return result;
  }
  result.pid = pid;
  return result;
}

bool is_process_alive(pid_t pid) {
  if (pid <= 0) return false;
  {
    ChildTable& table = children();
    std::lock_guard lock(table.mutex);
    auto it = table.status.find(pid);
    // A recorded status means our child has already been reaped, so whatever now holds this pid is
    // not it.
    if (it != table.status.end() && it->second) return false;
  }
  // EPERM means the process exists under another user, so it still counts.
  if (::kill(pid, 0) != 0 && errno != EPERM) return false;
  // A zombie still answers kill(); its state in /proc tells it has ended.
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return true;
  auto close_paren = line.rfind(')');
  if (close_paren == std::string::npos || close_paren + 2 >= line.size()) return true;
  // The state follows the last ')' because the command name may hold parentheses: in "12 (a) b) S"
  // it is 'S'. An unreadable stat counts as alive.
  char state = line[close_paren + 2];
  return state != 'Z' && state != 'X';
}

bool wait_for_process_end(pid_t pid, std::chrono::milliseconds limit) {
  auto deadline = std::chrono::steady_clock::now() + limit;
  ChildTable& table = children();
  {
    std::unique_lock lock(table.mutex);
    auto it = table.status.find(pid);
    if (it != table.status.end()) {
      // For our own child, wait on the reaper's notification instead of polling.
      return table.ended.wait_until(lock, deadline, [&] { return table.status[pid].has_value(); });
    }
  }
  // Not ours: poll, with a step that grows to 50 ms.
  auto step = std::chrono::milliseconds(1);
  while (is_process_alive(pid)) {
    auto now = std::chrono::steady_clock::now();
    if (now >= deadline) return false;
    std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(step, deadline - now));
    // Sleeps 1, 2, 4 ... 32, then 50 ms, never past the deadline.
    step = std::min(step * 2, std::chrono::milliseconds(50));
  }
  return true;
}

std::optional<int> child_exit_status(pid_t pid) {
  ChildTable& table = children();
  std::lock_guard lock(table.mutex);
  auto it = table.status.find(pid);
  if (it == table.status.end()) return std::nullopt;
  return it->second;
}

}  // namespace platform::desktop
