#include "platform/files/profile_file.h"

// Byte strings only: the file is GBK and no wide-character form is wanted.
// The packaged header keeps its template bodies behind SI_IMPLEMENTATION;
// this file instantiates them for the byte-string form it uses.
#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/files/atomic_file.h"
#include "platform/files/profile_edit.h"
#include "platform/text/gbk.h"

namespace platform::system {
namespace {

// SimpleIni in byte mode reads the file: the GBK bytes are kept as they are,
// and only the names and values this code handles are converted. Writes edit
// the one line in place (profile_edit.h), since a SimpleIni save would drop
// comments that follow the last key and re-format every line.
struct Profile {
  CSimpleIniA ini{false, false, false};
  Profile() { ini.SetSpaces(false); }
};

enum class LoadOutcome { loaded, missing, failed };

LoadOutcome load(const std::filesystem::path& file, Profile& profile, std::string& error) {
  std::error_code ec;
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
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (profile.ini.LoadData(bytes) < 0) {
    error = "cannot read " + file.string() + " as a profile file";
    return LoadOutcome::failed;
  }
  return LoadOutcome::loaded;
}

}  // namespace

std::string read_profile_string(const std::filesystem::path& file, std::string_view section, std::string_view key,
                                std::size_t max_bytes, std::string_view fallback) {
  Profile profile;
  std::string error;
  if (load(file, profile, error) == LoadOutcome::loaded) {
    const std::string gbk_section = text::utf8_to_gbk(section);
    const std::string gbk_key = text::utf8_to_gbk(key);
    if (const char* value = profile.ini.GetValue(gbk_section.c_str(), gbk_key.c_str(), nullptr)) {
      return text::gbk_to_utf8(text::cut_gbk_bytes(value, max_bytes));
    }
  }
  return text::cut_gbk(fallback, max_bytes);
}

bool write_profile_string(const std::filesystem::path& file, std::string_view section, std::string_view key,
                          std::string_view value, std::string* error) {
  std::string bytes;
  std::error_code ec;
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
  // A line break would start a new line of the file; it cannot be a value.
  std::string one_line(value);
  for (char& c : one_line) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  const std::string edited = set_profile_value(bytes, text::utf8_to_gbk(section), text::utf8_to_gbk(key),
                                               text::utf8_to_gbk(one_line));
  std::string why;
  if (!replace_file_atomically(file, edited, why)) {
    if (error) *error = "profile: " + why;
    return false;
  }
  return true;
}

}  // namespace platform::system
