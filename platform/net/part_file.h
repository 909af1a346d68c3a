#pragma once

// A file written beside its target under a unique temporary name
// (target + ".part-<random>") and renamed over the target by commit().
// Destroyed without a commit, it removes the temporary file, leaving the
// target untouched.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/os/unique_fd.h"

namespace platform::net {

class PartFile {
 public:
  // Creates the temporary file; on failure returns null and says why.
  static std::unique_ptr<PartFile> create_beside(const std::filesystem::path& target, std::string& error);
  ~PartFile();
  PartFile(const PartFile&) = delete;
  PartFile& operator=(const PartFile&) = delete;

  bool write(const char* data, std::size_t size);
  // Flushes to disk, closes and renames over the target.
  bool commit();

  std::uint64_t written() const { return written_; }
  const std::string& error() const { return error_; }
  const std::filesystem::path& path() const { return path_; }

 private:
  PartFile(std::filesystem::path target, std::filesystem::path path, int fd);
  void discard();

  std::filesystem::path target_;
  std::filesystem::path path_;
  os::UniqueFd fd_;
  bool committed_ = false;
  std::uint64_t written_ = 0;
  std::string error_;
};

}  // namespace platform::net
