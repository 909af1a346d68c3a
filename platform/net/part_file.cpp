/*
 * Creates a uniquely named temporary file beside a target, fills it with write(), and either
 * renames it over the target in commit() or unlinks it when destroyed uncommitted. Writes record
 * their count and error text for the caller.
 */
#include "platform/net/part_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

#include <fcntl.h>
#include <unistd.h>

namespace platform::net {
namespace {

std::string random_suffix() {
  // thread_local gives each thread its own generator, so concurrent downloads need no lock to draw
  // names.
  static thread_local std::mt19937_64 generator{std::random_device{}()};
  char text[17];
  // 16 hex digits fill the 17-byte buffer with its terminator.
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(generator()));
  return text;
}

std::string describe(const char* what, const std::filesystem::path& path, int error_number) {
  return std::string(what) + " " + path.string() + ": " + std::strerror(error_number);
}

}  // namespace

std::unique_ptr<PartFile> PartFile::create_beside(const std::filesystem::path& target, std::string& error) {
  // O_EXCL never opens an existing file, so a name collision only costs another try; after 8
  // collisions it gives up.
  for (int attempt = 0; attempt < 8; ++attempt) {
    std::filesystem::path path = target;
    path += ".part-" + random_suffix();
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) return std::unique_ptr<PartFile>(new PartFile(target, std::move(path), fd));
    // Errors other than a name collision, such as a missing folder or no permission, will not
    // change on a retry.
    if (errno != EEXIST) {
      error = describe("cannot create", path, errno);
      return nullptr;
    }
  }
  error = "cannot find a free temporary name beside " + target.string();
  return nullptr;
}

PartFile::PartFile(std::filesystem::path target, std::filesystem::path path, int fd)
    : target_(std::move(target)), path_(std::move(path)), fd_(fd) {}

PartFile::~PartFile() {
  // Runs also after a failed commit(), so a file left behind by a failed flush or rename is
  // removed.
  if (!committed_) discard();
}

void PartFile::discard() {
  fd_.reset();
  ::unlink(path_.c_str());
}

bool PartFile::write(const char* data, std::size_t size) {
  // write may store only part of the data, so the loop resumes after the part written and retries
  // when interrupted.
  while (size > 0) {
    const ssize_t n = ::write(fd_.get(), data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      error_ = describe("cannot write", path_, errno);
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
    written_ += static_cast<std::uint64_t>(n);
  }
  return true;
}

bool PartFile::commit() {
  // Flushed before the rename so that the target never names a file whose data has not reached the
  // disk.
  if (::fsync(fd_.get()) != 0) {
    error_ = describe("cannot flush", path_, errno);
    return false;
  }
  if (fd_.close() != 0) {
    error_ = describe("cannot close", path_, errno);
    return false;
  }
  // rename replaces the target in one step, so readers see either the old file or the complete new
  // one.
  if (::rename(path_.c_str(), target_.c_str()) != 0) {
    error_ = describe("cannot rename over", target_, errno);
    return false;
  }
  committed_ = true;
  return true;
}

}  // namespace platform::net
