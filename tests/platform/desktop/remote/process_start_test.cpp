/*
 * Tests process starting and watching. The argv echo helper reports its working folder, arguments
 * and open descriptors, which shows that start_process passes arguments without a shell and closes
 * inherited descriptors. /bin/sleep shows that waits keep their limits and that ended children are
 * reaped. Started children go through the fixture, so TearDown kills any left running.
 */
#include "platform/desktop/remote/process_start.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <sstream>

#include <gtest/gtest.h>

#include "desktop_test_support.h"

namespace {

using namespace platform::desktop;
using namespace std::chrono_literals;

class ProcessStartTest : public desktop_test::DesktopFolderTest {};

// A trailing newline does not produce an empty last line.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

TEST_F(ProcessStartTest, ArgumentsReachTheProgramLiterallyInItsWorkingFolder) {
  auto work = scratch() / "folder with spaces";
  std::filesystem::create_directory(work);
  auto out = work / "echo.txt";
  // A descriptor the child must not inherit, deliberately without close-on-exec.
  int leaked = ::open("/dev/null", O_RDONLY);
  // Descriptors 0 to 2 are already open, so the new one is at least 3.
  ASSERT_GE(leaked, 3);
  const std::vector<std::string> args = {out.string(), "two words", "$(touch pwned)", "`touch pwned`", "*",
                                         "a;b|c",      ""};
  // The arguments contain shell substitutions, a glob, separators and an empty string. Each must
  // arrive word for word, and no "pwned" file may appear.
  pid_t pid = start(ARGV_ECHO, args, work);
  ::close(leaked);
  ASSERT_GT(pid, 0);
  ASSERT_TRUE(wait_for_process_end(pid, 30s));
  auto status = child_exit_status(pid);
  ASSERT_TRUE(status);
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);

  auto lines = lines_of(desktop_test::read_file(out));
  // One line for the folder, one per argument, and the descriptor line.
  ASSERT_EQ(lines.size(), args.size() + 2);
  EXPECT_EQ(lines[0], "cwd " + work.string());
  for (std::size_t i = 0; i < args.size(); ++i) EXPECT_EQ(lines[i + 1], "arg " + args[i]);
  // The helper leaves out its own directory descriptor, so only the standard three may remain.
  EXPECT_EQ(lines.back(), "fds 0 1 2");
  EXPECT_FALSE(std::filesystem::exists(work / "pwned"));
}

TEST_F(ProcessStartTest, FailuresToStartAreReported) {
  struct Case {
    ProcessStart start;
    const char* needle;
  };
  const Case cases[] = {
      {{"relative/program", {}, {}}, "not absolute"},
      {{"/nonexistent/program", {}, {}}, "cannot execute"},
      {{ARGV_ECHO, {"/dev/null"}, "/nonexistent/folder"}, "working folder"},
  };
  for (const Case& c : cases) {
    auto r = start_process(c.start);
    EXPECT_FALSE(r) << c.needle;
    // Each case must fail with an error text containing its needle.
    EXPECT_NE(r.error.find(c.needle), std::string::npos) << r.error;
  }
}

TEST_F(ProcessStartTest, WaitHonoursItsLimitAndEndedChildrenAreReaped) {
  pid_t pid = start("/bin/sleep", {"60"});
  ASSERT_GT(pid, 0);
  EXPECT_TRUE(is_process_alive(pid));
  // The 200 ms limit passes while sleep is still running, and no exit status exists yet.
  EXPECT_FALSE(wait_for_process_end(pid, 200ms));
  EXPECT_FALSE(child_exit_status(pid));
  ASSERT_EQ(::kill(pid, SIGTERM), 0);
  ASSERT_TRUE(wait_for_process_end(pid, 30s));
  EXPECT_FALSE(is_process_alive(pid));
  auto status = child_exit_status(pid);
  ASSERT_TRUE(status);
  // The status records death by SIGTERM.
  EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGTERM);
  // Nobody waited with waitpid, yet no zombie is left behind.
  EXPECT_TRUE(
      desktop_test::wait_until([&] { return !std::filesystem::exists("/proc/" + std::to_string(pid)); }));
}

TEST_F(ProcessStartTest, ProcessesThatAreNotOursCanBeWatched) {
  EXPECT_TRUE(is_process_alive(::getpid()));
  EXPECT_FALSE(wait_for_process_end(::getpid(), 50ms));
  EXPECT_FALSE(is_process_alive(0));
  // Pid 1 is alive unless this test itself runs as pid 1.
  EXPECT_TRUE(is_process_alive(1) || ::getpid() == 1);
}

}  // namespace
