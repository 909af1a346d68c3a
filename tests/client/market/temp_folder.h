/*
 * TempFolder makes a unique folder under the system temporary directory when constructed and
 * removes it with all its contents when destroyed. WriteFile and ReadFile handle whole files in
 * binary mode and throw on failure. Fixture points into the fixtures folder of the test source
 * tree, and Replace substitutes every occurrence of a text.
 */
#pragma once
// A fresh temporary folder per test, removed afterwards, and file helpers.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tolvane::market::test {

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tolvane-market-XXXXXX").string();
    // mkdtemp fills in the X characters in place, which is why the pattern is passed through
    // data(). A failure throws, so a test never runs without its folder.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed for " + pattern);
    path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ec;
    // Owner permissions are added back first, so a folder a test made unreadable can still be
    // removed; the error_code forms keep the destructor from throwing.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

inline void WriteFile(const std::filesystem::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

inline std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::filesystem::path Fixture(std::string_view name) {
  return std::filesystem::path(TOLVANE_TEST_SOURCE_DIR) / "fixtures" / name;
}

inline std::string Replace(std::string text, std::string_view from, std::string_view to) {
  // The search resumes after the inserted text, so a replacement that contains the searched text
  // is not replaced again: Replace("aa", "a", "ab") gives "abab".
  for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

}  // namespace tolvane::market::test
