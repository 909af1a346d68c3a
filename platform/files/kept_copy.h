#pragma once
// A damaged file kept beside itself before the program replaces it: the
// copy is "<name>.<tag>" (then "<name>.<tag>-2", ...), never written over:
// a copy of the bytes, or, when there is no room for one (a full disk), a
// hard link to the file, which the program only ever replaces whole.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform::system {

struct KeptCopy {
  std::filesystem::path path;
  // An earlier copy with the same bytes was found (its name starts with
  // "<name>.<family>"), so none was made.
  bool already = false;
};

// Nothing, with what failed and where in error, when no copy could be made.
std::optional<KeptCopy> keep_copy_beside(const std::filesystem::path& file, std::string_view family,
                                         std::string_view tag, std::string& error);

}  // namespace platform::system
