#pragma once
// Reading a zip archive (the update package) and unpacking it into a
// staging folder; package_install.h moves what was staged into place.
//
// Every entry is checked before anything is written: an entry with an
// absolute path, a ".." component, or a link or other special file is
// refused, and then nothing is unpacked. Files take the Unix mode stored in
// the archive when there is one (so the program's executables keep their
// run bits); otherwise a file that replaces one keeps that file's mode and a
// new file gets 0644.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::system {

struct UnzipResult {
  bool ok = false;  // every entry was written (and, installing, moved into place)
  std::size_t files_written = 0;
  std::vector<std::string> refused;  // names of the refused entries
  std::string error;                 // what failed and where, when !ok
};

// What an archive holds, relative to the folder it is unpacked into.
struct StagedArchive {
  std::vector<std::filesystem::path> files;
  std::vector<std::filesystem::path> folders;  // folder entries of the archive
};

// Unpacks the archive's bytes into `staging` (an empty folder). `name`
// names the archive in errors; `destination` is the folder the files will
// replace theirs in (for their modes). `before_entry` runs before each
// entry is written.
UnzipResult stage_archive(std::string_view bytes, std::string_view name, const std::filesystem::path& staging,
                          const std::filesystem::path& destination, StagedArchive& staged,
                          const std::function<void(std::string_view entry)>& before_entry = {});

// The relative path an entry name stands for, or nothing when it must be
// refused (empty, absolute, a drive letter, a ".." component). Backslashes
// count as separators, as archives made on other systems use them.
std::optional<std::filesystem::path> safe_entry_path(std::string name);

}  // namespace platform::system
