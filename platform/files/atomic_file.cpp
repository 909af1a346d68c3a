/*
 * Replaces a file by writing a mkstemp temporary beside it, flushing it and renaming it over the
 * file. remove_stale_temporaries deletes leftovers with that same name shape, so any change to the
 * pattern must also change its size check.
 */
#include "platform/files/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <vector>

namespace platform::system {
namespace {

// Reads errno, so it must run right after the call that failed.
std::string failure(const char* what, const std::filesystem::path& path) {
  return std::string(what) + " " + path.string() + ": " + std::strerror(errno);
}

// ".<name>.tmp-": built by appending, as GCC 12 at -O3 reports a false
// -Wrestrict for "." + std::string (its inlined insert at the front).
std::string temporary_prefix(const std::filesystem::path& file) {
  std::string prefix = ".";
  prefix += file.filename().string();
  prefix += ".tmp-";
  return prefix;
}

}  // namespace

std::size_t remove_stale_temporaries(const std::filesystem::path& file) {
  const std::filesystem::path folder =
      file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
  const std::string prefix = temporary_prefix(file);
  std::size_t removed = 0;
  std::error_code ec;
  // A folder that cannot be listed sets ec and yields no entries, so the answer is 0.
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    // The six characters are the ones mkstemp puts in place of XXXXXX: for Setup.ini,
    // ".Setup.ini.tmp-a1b2c3" matches.
    if (name.size() == prefix.size() + 6 && name.starts_with(prefix) && unlink(entry.path().c_str()) == 0)
      ++removed;
  }
  return removed;
}

bool replace_file_atomically(const std::filesystem::path& file, std::string_view bytes, std::string& error,
                             mode_t new_mode) {
  const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
  const std::string pattern = (folder / (temporary_prefix(file) + "XXXXXX")).string();
  // mkstemp rewrites the Xs in place, so it needs a writable, NUL-ended copy of the pattern.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');

  const int fd = mkstemp(name.data());
  if (fd < 0) {
    error = failure("cannot create a temporary file in", folder);
    return false;
  }
  const std::filesystem::path temp(name.data());
  auto give_up = [&](const char* what, const std::filesystem::path& path) {
    error = failure(what, path);
    close(fd);
    unlink(temp.c_str());
    return false;
  };

  struct stat old {};
  // mkstemp creates the file owner-only, so the mode is set here: the old regular file's
  // permission bits, or new_mode.
  const mode_t mode = (stat(file.c_str(), &old) == 0 && S_ISREG(old.st_mode)) ? (old.st_mode & 07777) : new_mode;
  if (fchmod(fd, mode) != 0) return give_up("cannot set the mode of", temp);

  std::size_t done = 0;
  // write may store fewer bytes than asked or be interrupted, hence the loop.
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return give_up("cannot write", temp);
    }
    done += static_cast<std::size_t>(n);
  }
  // The data is flushed before the rename, so a crash after the rename cannot leave the name on
  // unwritten bytes.
  if (fsync(fd) != 0) return give_up("cannot flush", temp);
  // Not give_up, which would close fd a second time.
  if (close(fd) != 0) {
    error = failure("cannot close", temp);
    unlink(temp.c_str());
    return false;
  }
  if (rename(temp.c_str(), file.c_str()) != 0) {
    error = failure("cannot replace", file);
    unlink(temp.c_str());
    return false;
  }
  // Flushing the folder makes the rename durable; a failure here is ignored because the file is
  // already replaced.
  const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (dir >= 0) {
    fsync(dir);
    close(dir);
  }
  return true;
}

}  // namespace platform::system
