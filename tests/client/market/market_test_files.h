#pragma once
// Test helpers of the market readers: files read back strictly, fixtures and
// text replacement, over the shared temporary folder (tests/support).

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "tests/support/temp_folder.h"

namespace tolvane::market::test {

using tolvane_test::TempFolder;

inline void WriteFile(const std::filesystem::path& file, std::string_view bytes) {
  tolvane_test::write_file(file, bytes);
}

inline std::string ReadFile(const std::filesystem::path& file) {
  if (!std::filesystem::exists(file)) throw std::runtime_error("cannot read " + file.string());
  return tolvane_test::read_file(file);
}

inline std::filesystem::path Fixture(std::string_view name) {
  return std::filesystem::path(TOLVANE_TEST_SOURCE_DIR) / "fixtures" / name;
}

inline std::string Replace(std::string text, std::string_view from, std::string_view to) {
  for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

}  // namespace tolvane::market::test
