#pragma once
// Unpacking of a zip archive (the update package) into a folder.
//
// Every entry is checked before anything is written: an entry with an
// absolute path, a ".." component, or a link or other special file is
// refused, and then nothing is unpacked. The entries are unpacked into a
// staging folder beside the destination and moved into place only when all
// of them were written; a failure while moving puts the old files back. So
// a failed unpacking leaves the old files.
//
// Files take the Unix mode stored in the archive when there is one (so the
// program's executables keep their run bits); otherwise a replaced file
// keeps the mode of the file it replaces and a new file gets 0644.

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace platform::system {

struct UnzipResult {
  bool ok = false;                   // every entry was written and moved into place
  std::size_t files_written = 0;
  std::vector<std::string> refused;  // names of the refused entries
  std::string error;                 // what failed and where, when !ok
};

UnzipResult unzip_archive(const std::filesystem::path& archive, const std::filesystem::path& destination);

}  // namespace platform::system
