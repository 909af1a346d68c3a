// Round trip of the profile writer and reader on any file: a key set in the
// bytes reads back as written, and every other key reads as before.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "platform/files/profile_edit.h"
#include "platform/files/profile_lines.h"

namespace {

namespace pf = platform::system;

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// Every (section, key) the reader sees, by lowered names, with its value.
std::map<std::pair<std::string, std::string>, std::string> keys_of(std::string_view file) {
  std::map<std::pair<std::string, std::string>, std::string> keys;
  std::string section;
  for (const pf::ProfileLine& line : pf::split_profile_lines(file)) {
    const pf::ParsedProfileLine parsed = pf::parse_profile_line(line.text);
    if (parsed.kind == pf::ParsedProfileLine::Kind::section) section = lower(parsed.name);
    if (parsed.kind == pf::ParsedProfileLine::Kind::key) keys[{section, lower(parsed.name)}] = parsed.value;
  }
  return keys;
}

void check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

// The input is the file, then the section, the key and the value, each
// after a 0x01 byte.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  std::string_view parts[4];
  for (int i = 0; i < 3; ++i) {
    const std::size_t cut = rest.find('\x01');
    if (cut == std::string_view::npos) return 0;
    parts[i] = rest.substr(0, cut);
    rest.remove_prefix(cut + 1);
  }
  parts[3] = rest;
  const std::string_view file = parts[0], section = parts[1], key = parts[2], value = parts[3];
  if (!pf::is_profile_section_name(section) || !pf::is_profile_key_name(key)) return 0;

  const std::string written = pf::set_profile_value(file, section, key, value);
  check(pf::find_profile_value(written, section, key) == pf::profile_value_text(value));

  auto before = keys_of(file);
  auto after = keys_of(written);
  const std::pair<std::string, std::string> set{lower(section), lower(key)};
  before.erase(set);
  after.erase(set);
  check(before == after);
  return 0;
}
