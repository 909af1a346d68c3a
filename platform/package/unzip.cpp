/*
 * Unpacks a zip archive held in memory into a staging folder in two passes. The first pass checks
 * every entry's name and Unix attributes, and any unsafe entry makes the call fail before anything
 * is written. The second pass creates folders and writes files under staging in archive order,
 * adding each relative path to the caller's StagedArchive and choosing each file's mode. The
 * unique_ptr aliases close the archive and entry handles on every return path.
 */
#include "platform/package/unzip.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <set>
#include <system_error>

namespace platform::system {
namespace {

namespace fs = std::filesystem;

struct ArchiveCloser {
  void operator()(zip_t* z) const { zip_discard(z); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

struct EntryFileCloser {
  void operator()(zip_file_t* f) const { zip_fclose(f); }
};
using EntryFile = std::unique_ptr<zip_file_t, EntryFileCloser>;

// One entry that passed the checks. It counts as a folder when its name ends in a slash or
// backslash, or when its Unix type is a directory. Mode is left empty when the archive stores no
// permission bits or stores zero.
struct Entry {
  zip_uint64_t index;
  std::string name;
  fs::path relative;
  bool folder;
  std::optional<mode_t> mode;  // permission bits from the archive
};

std::string errno_text(const char* what, const fs::path& path) {
  return std::string(what) + " " + path.string() + ": " + std::strerror(errno);
}

bool write_entry(zip_t* archive, const Entry& entry, const fs::path& target, mode_t mode,
                 std::string& error) {
  EntryFile in(zip_fopen_index(archive, entry.index, 0));
  if (!in) {
    error = "cannot open entry " + entry.name + ": " + zip_strerror(archive);
    return false;
  }
  // O_EXCL makes creation fail when the path already exists in staging, so a staged file is never
  // overwritten. The file starts at 0600 and gets its final mode only after its content is
  // written.
  const int fd = open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    error = errno_text("cannot create", target);
    return false;
  }
  char buffer[65536];
  bool good = true;
  while (good) {
    const zip_int64_t n = zip_fread(in.get(), buffer, sizeof buffer);
    if (n < 0) {
      error = "cannot read entry " + entry.name + ": " + zip_file_strerror(in.get());
      good = false;
      break;
    }
    if (n == 0) break;
    std::size_t done = 0;
    // write may accept fewer bytes than asked, so this loops until the whole chunk is out and
    // retries on EINTR.
    while (done < static_cast<std::size_t>(n)) {
      const ssize_t w = write(fd, buffer + done, static_cast<std::size_t>(n) - done);
      if (w < 0 && errno == EINTR) continue;
      if (w < 0) {
        error = errno_text("cannot write", target);
        good = false;
        break;
      }
      done += static_cast<std::size_t>(w);
    }
  }
  // fchmod is not subject to the umask, so the file ends with exactly the chosen mode.
  if (good && fchmod(fd, mode) != 0) {
    error = errno_text("cannot set the mode of", target);
    good = false;
  }
  if (good && fsync(fd) != 0) {
    error = errno_text("cannot flush", target);
    good = false;
  }
  // The descriptor is closed on every path, but a close error is reported only when nothing failed
  // earlier, so the first error stays in error.
  if (close(fd) != 0 && good) {
    error = errno_text("cannot close", target);
    good = false;
  }
  return good;
}

Archive open_archive(std::string_view bytes, std::string_view name, std::string& error) {
  zip_error_t failure;
  zip_error_init(&failure);
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &failure);
  zip_t* archive = source ? zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &failure) : nullptr;
  // When opening fails, the source is freed here and the returned Archive is empty, with error
  // saying why.
  if (archive == nullptr) {
    if (source) zip_source_free(source);
    error = "cannot open the archive " + std::string(name) + ": " + zip_error_strerror(&failure);
  }
  zip_error_fini(&failure);
  return Archive(archive);
}

}  // namespace

// Example: a\b/./c// becomes a/b/./c//, whose parts a, b, ., c and two empty ones give a/b/c.
// x/../y is refused at the .. part, and ./ is refused because nothing is left.
std::optional<fs::path> safe_entry_path(std::string name) {
  std::replace(name.begin(), name.end(), '\\', '/');
  if (name.empty() || name[0] == '/') return std::nullopt;
  if (name.size() >= 2 && name[1] == ':') return std::nullopt;  // drive letter
  fs::path relative;
  std::size_t start = 0;
  while (start <= name.size()) {
    const auto end = std::min(name.find('/', start), name.size());
    const std::string part = name.substr(start, end - start);
    if (part == "..") return std::nullopt;
    if (!part.empty() && part != ".") relative /= part;
    start = end + 1;
  }
  if (relative.empty()) return std::nullopt;
  return relative;
}

UnzipResult stage_archive(std::string_view bytes, std::string_view name, const fs::path& staging,
                          const fs::path& destination, StagedArchive& staged,
                          const std::function<void(std::string_view entry)>& before_entry) {
  UnzipResult result;
  Archive archive = open_archive(bytes, name, result.error);
  if (!archive) return result;

  // Check every entry before anything is written.
  std::vector<Entry> entries;
  const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const auto index = static_cast<zip_uint64_t>(i);
    const char* raw = zip_get_name(archive.get(), index, ZIP_FL_ENC_GUESS);
    const std::string entry_name = raw ? raw : "";
    Entry entry{index,
                entry_name,
                {},
                !entry_name.empty() && (entry_name.back() == '/' || entry_name.back() == '\\'),
                std::nullopt};

    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    bool special = false;
    if (zip_file_get_external_attributes(archive.get(), index, 0, &system, &attributes) == 0 &&
        system == ZIP_OPSYS_UNIX) {
      // Archives made on Unix keep st_mode in the upper 16 bits of the external attributes. For
      // example, 0x81ED0000 gives 0100755, a regular file with mode 0755, while a symbolic link's
      // type makes the entry special and refused.
      const mode_t mode = static_cast<mode_t>(attributes >> 16);
      const mode_t type = mode & S_IFMT;
      if (type == S_IFDIR) entry.folder = true;
      special = type != 0 && type != S_IFREG && type != S_IFDIR;
      if ((mode & 0777) != 0) entry.mode = mode & 0777;
    }
    const auto relative = safe_entry_path(entry_name);
    if (!relative || special) {
      result.refused.push_back(entry_name);
      continue;
    }
    entry.relative = *relative;
    entries.push_back(std::move(entry));
  }
  if (!result.refused.empty()) {
    result.error = "refused " + std::to_string(result.refused.size()) + " unsafe entries of " +
                   std::string(name) + " (first: \"" + result.refused.front() + "\"); nothing was unpacked";
    return result;
  }

  std::set<fs::path> seen;
  std::error_code ec;
  for (const auto& entry : entries) {
    if (before_entry) before_entry(entry.name);
    const fs::path target = staging / entry.relative;
    if (entry.folder) {
      fs::create_directories(target, ec);
      if (ec) {
        result.error = "cannot create " + target.string() + ": " + ec.message();
        return result;
      }
      staged.folders.push_back(entry.relative);
      continue;
    }
    fs::create_directories(target.parent_path(), ec);
    if (ec) {
      result.error = "cannot create " + target.parent_path().string() + ": " + ec.message();
      return result;
    }
    // Only files are checked for repeats. A folder listed twice just meets an existing folder,
    // while two files with the same cleaned path, such as a/b and a\b, end the unpacking.
    if (!seen.insert(entry.relative).second) {
      result.error = "the archive " + std::string(name) + " holds " + entry.name + " twice";
      return result;
    }
    // Mode order: the bits stored in the archive, else the mode of the regular file this one
    // replaces in destination, else 0644.
    mode_t mode = 0644;
    struct stat old {};
    if (entry.mode) {
      mode = *entry.mode;
    } else if (stat((destination / entry.relative).c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
      mode = old.st_mode & 0777;
    }
    if (!write_entry(archive.get(), entry, target, mode, result.error)) return result;
    staged.files.push_back(entry.relative);
  }
  result.files_written = staged.files.size();
  result.ok = true;
  return result;
}

}  // namespace platform::system
