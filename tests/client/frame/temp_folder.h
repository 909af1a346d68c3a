// A fresh temporary folder per test, removed afterwards.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace tolvane::testing {

// Owns a folder made by mkdtemp and removes it, with everything inside, when destroyed; path_
// stays empty if mkdtemp fails.
class TempFolder {
 public:
  TempFolder() {
    // mkdtemp rewrites the six trailing X characters in place, so the pattern has to be a writable
    // array, not a string literal.
    char pattern[] = "/tmp/tolvane-frame-XXXXXX";
    if (mkdtemp(pattern) != nullptr) path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ec;
    // The error_code overload keeps the destructor from throwing, for example when the folder is
    // already gone.
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline void WriteFile(const std::filesystem::path& file, const std::string& text) {
  // Creates any missing parent folders first, so nested test paths can be written in one call.
  std::filesystem::create_directories(file.parent_path());
  // Binary mode writes the bytes unchanged; the temporary stream is flushed and closed at the end
  // of the statement.
  std::ofstream(file, std::ios::binary) << text;
}

inline std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream ss;
  // Copies the whole file through its stream buffer in a single insertion.
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace tolvane::testing
