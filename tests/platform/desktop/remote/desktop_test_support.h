#pragma once
// Shared pieces of the cross-process tests: a fresh runtime folder per test
// (TOLVANE_DESKTOP, inherited by every child), waiting on conditions with
// generous limits, and small file helpers.

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

#include <gtest/gtest.h>

namespace desktop_test {

// Creates a private folder under /tmp, points TOLVANE_DESKTOP at it, and
// removes it again; children started meanwhile are killed at the end.
class DesktopFolderTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  const std::filesystem::path& folder() const { return folder_; }
  // A second fresh folder (for files the test writes).
  std::filesystem::path scratch();
  // Starts a helper and remembers it for clean-up; fails the test when it can't.
  pid_t start(const std::string& program, const std::vector<std::string>& args,
              const std::filesystem::path& working_folder = {});

 private:
  std::filesystem::path folder_;
  std::vector<std::filesystem::path> scratch_;
  std::vector<pid_t> started_;
};

// Polls cond every few ms until true or the limit passed.
bool wait_until(const std::function<bool()>& cond, std::chrono::milliseconds limit = std::chrono::seconds(30));

std::string read_file(const std::filesystem::path& path);
void write_file(const std::filesystem::path& path, const std::string& text);

}  // namespace desktop_test
