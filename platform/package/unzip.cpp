#include "platform/package/unzip.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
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

struct Entry {
  zip_uint64_t index;
  std::string name;
  fs::path relative;
  bool folder;
  std::optional<mode_t> mode;  // permission bits from the archive
};

// The entry's relative path, or nothing when it must be refused. Backslashes
// count as separators, as archives made on other systems use them.
std::optional<fs::path> safe_relative_path(std::string name) {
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

std::string errno_text(const char* what, const fs::path& path) {
  return std::string(what) + " " + path.string() + ": " + std::strerror(errno);
}

bool write_entry(zip_t* archive, const Entry& entry, const fs::path& target, mode_t mode, std::string& error) {
  EntryFile in(zip_fopen_index(archive, entry.index, 0));
  if (!in) {
    error = "cannot open entry " + entry.name + ": " + zip_strerror(archive);
    return false;
  }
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
  if (good && fchmod(fd, mode) != 0) {
    error = errno_text("cannot set the mode of", target);
    good = false;
  }
  if (good && fsync(fd) != 0) {
    error = errno_text("cannot flush", target);
    good = false;
  }
  if (close(fd) != 0 && good) {
    error = errno_text("cannot close", target);
    good = false;
  }
  return good;
}

// A folder beside the destination, removed with everything in it at the end.
class ScratchFolder {
 public:
  explicit ScratchFolder(const fs::path& beside, const char* kind) {
    std::string hidden = ".";  // appended, not "." + name: see atomic_file.cpp
    hidden += beside.filename().string();
    hidden += '.';
    hidden += kind;
    hidden += "-XXXXXX";
    std::string pattern = (beside.parent_path() / hidden).string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

struct Move {
  fs::path target;
  fs::path staged;
  std::optional<fs::path> backup;
};

// Moves the staged files into place; on a failure, undoes the moves made.
bool move_into_place(const std::vector<fs::path>& files, const fs::path& staging, const fs::path& backup_folder,
                     const fs::path& destination, std::string& error) {
  std::vector<Move> done;
  auto undo = [&] {
    std::error_code ec;
    for (auto it = done.rbegin(); it != done.rend(); ++it) {
      fs::rename(it->target, it->staged, ec);
      if (it->backup) fs::rename(*it->backup, it->target, ec);
    }
  };
  for (const auto& relative : files) {
    Move move{destination / relative, staging / relative, std::nullopt};
    std::error_code ec;
    fs::create_directories(move.target.parent_path(), ec);
    if (ec) {
      error = "cannot create " + move.target.parent_path().string() + ": " + ec.message();
      undo();
      return false;
    }
    const auto status = fs::symlink_status(move.target, ec);
    if (fs::exists(status)) {
      if (fs::is_directory(status)) {
        error = "cannot replace the folder " + move.target.string() + " by a file";
        undo();
        return false;
      }
      const fs::path backup = backup_folder / relative;
      fs::create_directories(backup.parent_path(), ec);
      if (!ec) fs::rename(move.target, backup, ec);
      if (ec) {
        error = "cannot set aside " + move.target.string() + ": " + ec.message();
        undo();
        return false;
      }
      move.backup = backup;
    }
    fs::rename(move.staged, move.target, ec);
    if (ec) {
      error = "cannot move " + move.target.string() + " into place: " + ec.message();
      if (move.backup) fs::rename(*move.backup, move.target, ec);
      undo();
      return false;
    }
    done.push_back(move);
  }
  return true;
}

}  // namespace

UnzipResult unzip_archive(const fs::path& archive_path, const fs::path& destination) {
  UnzipResult result;
  int code = 0;
  Archive archive(zip_open(archive_path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code));
  if (!archive) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    result.error = "cannot open the archive " + archive_path.string() + ": " + zip_error_strerror(&error);
    zip_error_fini(&error);
    return result;
  }

  // Check every entry before anything is written.
  std::vector<Entry> entries;
  const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const auto index = static_cast<zip_uint64_t>(i);
    const char* raw = zip_get_name(archive.get(), index, ZIP_FL_ENC_GUESS);
    const std::string name = raw ? raw : "";
    Entry entry{index, name, {}, !name.empty() && (name.back() == '/' || name.back() == '\\'), std::nullopt};

    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    bool special = false;
    if (zip_file_get_external_attributes(archive.get(), index, 0, &system, &attributes) == 0 &&
        system == ZIP_OPSYS_UNIX) {
      const mode_t mode = static_cast<mode_t>(attributes >> 16);
      const mode_t type = mode & S_IFMT;
      if (type == S_IFDIR) entry.folder = true;
      special = type != 0 && type != S_IFREG && type != S_IFDIR;
      if ((mode & 0777) != 0) entry.mode = mode & 0777;
    }
    const auto relative = safe_relative_path(name);
    if (!relative || special) {
      result.refused.push_back(name);
      continue;
    }
    entry.relative = *relative;
    entries.push_back(std::move(entry));
  }
  if (!result.refused.empty()) {
    result.error = "refused " + std::to_string(result.refused.size()) + " unsafe entries of " + archive_path.string() +
                   " (first: \"" + result.refused.front() + "\"); nothing was unpacked";
    return result;
  }

  std::error_code ec;
  fs::create_directories(destination, ec);
  if (ec) {
    result.error = "cannot create " + destination.string() + ": " + ec.message();
    return result;
  }
  const fs::path target_folder = fs::absolute(destination, ec).lexically_normal();
  const fs::path anchor = target_folder.has_filename() ? target_folder : target_folder.parent_path();
  ScratchFolder staging(anchor, "unzip");
  ScratchFolder backup(anchor, "replaced");
  if (staging.path().empty() || backup.path().empty()) {
    result.error = errno_text("cannot create a staging folder beside", anchor);
    return result;
  }

  std::vector<fs::path> files;
  for (const auto& entry : entries) {
    const fs::path staged = staging.path() / entry.relative;
    if (entry.folder) {
      fs::create_directories(staged, ec);
      if (ec) {
        result.error = "cannot create " + staged.string() + ": " + ec.message();
        return result;
      }
      continue;
    }
    fs::create_directories(staged.parent_path(), ec);
    if (ec) {
      result.error = "cannot create " + staged.parent_path().string() + ": " + ec.message();
      return result;
    }
    if (std::find(files.begin(), files.end(), entry.relative) != files.end()) {
      result.error = "the archive " + archive_path.string() + " holds " + entry.name + " twice";
      return result;
    }
    mode_t mode = 0644;
    struct stat old {};
    if (entry.mode) {
      mode = *entry.mode;
    } else if (stat((target_folder / entry.relative).c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
      mode = old.st_mode & 0777;
    }
    if (!write_entry(archive.get(), entry, staged, mode, result.error)) return result;
    files.push_back(entry.relative);
  }

  // Folders of the archive that hold no file are made too.
  for (const auto& entry : entries) {
    if (!entry.folder) continue;
    fs::create_directories(target_folder / entry.relative, ec);
    if (ec) {
      result.error = "cannot create " + (target_folder / entry.relative).string() + ": " + ec.message();
      return result;
    }
  }
  if (!move_into_place(files, staging.path(), backup.path(), target_folder, result.error)) return result;
  result.files_written = files.size();
  result.ok = true;
  return result;
}

}  // namespace platform::system
