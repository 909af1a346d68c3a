/*
 * Reads and writes single profile keys. Section and key names are converted to GBK before the line
 * grammar sees them, and values are converted back to UTF-8 on the way out. A write edits the
 * whole file's bytes and hands them to replace_file_atomically.
 */
#include "platform/files/profile_file.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/files/atomic_file.h"
#include "platform/files/profile_edit.h"
#include "platform/files/profile_lines.h"
#include "platform/text/gbk.h"

namespace platform::system {
namespace {

enum class LoadOutcome { loaded, missing, failed };

// The file's bytes (GBK, as they are).
LoadOutcome load(const std::filesystem::path& file, std::string& bytes, std::string& error) {
  std::error_code ec;
  // exists also answers false when the check itself fails, so an unreadable path counts as
  // missing.
  if (!std::filesystem::exists(file, ec)) return LoadOutcome::missing;
  if (!std::filesystem::is_regular_file(file, ec)) {
    error = "cannot read " + file.string() + ": not a file";
    return LoadOutcome::failed;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot open " + file.string();
    return LoadOutcome::failed;
  }
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return LoadOutcome::loaded;
}

}  // namespace

std::string read_profile_string(const std::filesystem::path& file, std::string_view section, std::string_view key,
                                std::size_t max_bytes, std::string_view fallback) {
  std::string bytes, error;
  // A file that is missing or cannot be read gives the fallback; load's error is dropped.
  if (load(file, bytes, error) == LoadOutcome::loaded) {
    if (auto value = find_profile_value(bytes, text::utf8_to_gbk(section), text::utf8_to_gbk(key)))
      return text::gbk_to_utf8(text::cut_gbk_bytes(*value, max_bytes));
  }
  return text::cut_gbk(fallback, max_bytes);
}

bool write_profile_string(const std::filesystem::path& file, std::string_view section, std::string_view key,
                          std::string_view value, std::string* error) {
  std::string bytes;
  std::error_code ec;
  // A missing file leaves bytes empty, and set_profile_value then writes the section and key as
  // the file's only content.
  if (std::filesystem::exists(file, ec)) {
    if (!std::filesystem::is_regular_file(file, ec)) {
      if (error) *error = "profile: cannot write " + file.string() + ": not a file";
      return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
      if (error) *error = "profile: cannot open " + file.string();
      return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  const std::string gbk_section = text::utf8_to_gbk(section);
  const std::string gbk_key = text::utf8_to_gbk(key);
  // Checked on the GBK form the grammar sees, and checked here because set_profile_value would
  // return the bytes unchanged without saying why.
  if (!is_profile_section_name(gbk_section) || !is_profile_key_name(gbk_key)) {
    if (error)
      *error = "profile: [" + std::string(section) + "] " + std::string(key) + " cannot be a name in " +
               file.string();
    return false;
  }
  // A line break in the value would start a new line: it becomes a blank.
  const std::string edited = set_profile_value(bytes, gbk_section, gbk_key, text::utf8_to_gbk(value));
  std::string why;
  // A new file gets replace_file_atomically's default mode.
  if (!replace_file_atomically(file, edited, why)) {
    if (error) *error = "profile: " + why;
    return false;
  }
  return true;
}

}  // namespace platform::system
