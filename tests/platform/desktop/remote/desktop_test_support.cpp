/*
 * A base test fixture gives each test its own folder under /tmp, exports it as TOLVANE_DESKTOP and
 * removes it afterwards. Processes started through start are remembered so TearDown can kill any
 * still running and reap them. Extra scratch folders are also removed at the end. write_file
 * writes to a temporary name and renames it, so a reader that polls with wait_until sees either no
 * file or the whole text.
 */
#include "desktop_test_support.h"

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/desktop/remote/process_start.h"
#include "tests/support/client_suite.h"

namespace desktop_test {
namespace {

// mkdtemp fills in the XXXXXX in place in the string's buffer. An empty path signals failure,
// which SetUp asserts against.
std::filesystem::path make_temp(const char* pattern) {
  std::string p = std::string("/tmp/") + pattern;
  if (!::mkdtemp(p.data())) return {};
  return p;
}

}  // namespace

void DesktopFolderTest::SetUp() {
  folder_ = make_temp("tolvane-desk-XXXXXX");
  ASSERT_FALSE(folder_.empty());
  tolvane_test::JoinClientSuite();
  ::setenv("TOLVANE_DESKTOP", folder_.c_str(), 1);
}

void DesktopFolderTest::TearDown() {
  // Only children still alive are killed, but each one is waited for, for up to 10 s, so processes
  // that ended on their own are reaped too.
  for (pid_t pid : started_) {
    if (platform::desktop::is_process_alive(pid)) ::kill(pid, SIGKILL);
    platform::desktop::wait_for_process_end(pid, std::chrono::seconds(10));
  }
  // Removal errors are collected in ec and ignored, so a missing folder does not fail the test.
  std::error_code ec;
  std::filesystem::remove_all(folder_, ec);
  for (auto& s : scratch_) std::filesystem::remove_all(s, ec);
  ::unsetenv("TOLVANE_DESKTOP");
}

std::filesystem::path DesktopFolderTest::scratch() {
  auto p = make_temp("tolvane-scratch-XXXXXX");
  scratch_.push_back(p);
  return p;
}

pid_t DesktopFolderTest::start(const std::string& program, const std::vector<std::string>& args,
                               const std::filesystem::path& working_folder) {
  // Only a successful start is remembered for TearDown. A failure is reported as a test failure
  // with the error text.
  auto result = platform::desktop::start_process({program, args, working_folder});
  EXPECT_TRUE(result) << result.error;
  if (result) started_.push_back(result.pid);
  return result.pid;
}

// Checks cond first, then the deadline, sleeping 5 ms between rounds. The default limit is 30 s.
bool wait_until(const std::function<bool()>& cond, std::chrono::milliseconds limit) {
  auto deadline = std::chrono::steady_clock::now() + limit;
  while (!cond()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Renaming replaces the target in one step, so a reader never sees a half-written file.
void write_file(const std::filesystem::path& path, const std::string& text) {
  auto tmp = path;
  tmp += ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary);
    out << text;
  }
  std::filesystem::rename(tmp, path);
}

}  // namespace desktop_test
