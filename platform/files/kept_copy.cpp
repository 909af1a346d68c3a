#include "platform/files/kept_copy.h"

#include <fstream>
#include <iterator>
#include <system_error>

namespace platform::system {
namespace {

std::optional<std::string> bytes_of(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

// A copy of the family with the same bytes as `file`.
std::optional<std::filesystem::path> same_copy(const std::filesystem::path& file, const std::string& prefix) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(file, ec);
  if (ec) return std::nullopt;
  std::optional<std::string> bytes;
  for (const auto& entry : std::filesystem::directory_iterator(file.parent_path(), ec)) {
    const std::string name = entry.path().filename().string();
    if (!name.starts_with(prefix) || !entry.is_regular_file(ec) || entry.file_size(ec) != size) continue;
    if (std::filesystem::equivalent(entry.path(), file, ec)) return entry.path();
    if (!bytes) bytes = bytes_of(file);
    if (bytes && bytes_of(entry.path()) == bytes) return entry.path();
  }
  return std::nullopt;
}

}  // namespace

std::optional<KeptCopy> keep_copy_beside(const std::filesystem::path& file, std::string_view family,
                                         std::string_view tag, std::string& error) {
  const std::string name = file.filename().string();
  if (auto earlier = same_copy(file, name + "." + std::string(family))) return KeptCopy{*earlier, true};
  std::error_code ec;
  for (int n = 1; n < 1000; ++n) {
    std::filesystem::path copy = file;
    copy.replace_filename(name + "." + std::string(tag) + (n == 1 ? "" : "-" + std::to_string(n)));
    if (std::filesystem::exists(copy, ec) || std::filesystem::is_symlink(copy, ec)) continue;
    // copy_options::none: an existing file is never replaced.
    std::error_code copy_ec;
    if (std::filesystem::copy_file(file, copy, std::filesystem::copy_options::none, copy_ec))
      return KeptCopy{copy, false};
    if (copy_ec == std::errc::file_exists) continue;
    std::filesystem::remove(copy, ec);  // a part of a copy
    // No room for the bytes (a full disk): a second name for the file
    // itself, which the program's saves never write into (they replace it).
    std::error_code link_ec;
    std::filesystem::create_hard_link(file, copy, link_ec);
    if (!link_ec) return KeptCopy{copy, false};
    if (link_ec == std::errc::file_exists) continue;
    error = "cannot keep " + file.string() + " as " + copy.string() + ": " + copy_ec.message();
    return std::nullopt;
  }
  error = "cannot keep " + file.string() + ": every name is taken";
  return std::nullopt;
}

}  // namespace platform::system
