/*
 * Reads profile text by one shared line grammar. split_profile_lines cuts a file into lines and
 * keeps each line ending apart from its text. parse_profile_line sorts a single line into a
 * section header, a key or nothing, and same_profile_name compares names without regard to ASCII
 * case. find_profile_value runs these over a whole file in order, tracking the current section.
 * The name checks and profile_value_text tell what a writer can put in so that reading gives it
 * back unchanged.
 */
#include "platform/files/profile_lines.h"

#include "platform/text/ascii.h"
namespace platform::system {
namespace {

// Blanks inside a line (its line break is no blank here).
std::string_view trim(std::string_view s) { return platform::text::trim(s, " \t\v\f"); }

// Used by the name checks: a '\r' or '\n' inside a name would make split_profile_lines cut it into
// two lines.
bool has_line_break(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

}  // namespace

std::vector<ProfileLine> split_profile_lines(std::string_view file) {
  std::vector<ProfileLine> lines;
  std::size_t pos = 0;
  while (pos < file.size()) {
    const std::size_t brk = file.find_first_of("\r\n", pos);
    if (brk == std::string_view::npos) {
      lines.push_back({file.substr(pos), {}});
      break;
    }
    // A "\r\n" pair is one ending of two bytes; a lone '\r' or '\n', or a '\r' as the last byte,
    // is one byte. For "a\r\nb", brk is 1 and len is 2, giving the lines "a" and "b". A file
    // ending in "\n" adds no empty last line, because the loop stops when pos reaches the size.
    const std::size_t len = (file[brk] == '\r' && brk + 1 < file.size() && file[brk + 1] == '\n') ? 2 : 1;
    lines.push_back({file.substr(pos, brk - pos), file.substr(brk, len)});
    pos = brk + len;
  }
  return lines;
}

ParsedProfileLine parse_profile_line(std::string_view line) {
  const std::string_view t = trim(line);
  if (t.empty() || t.front() == ';' || t.front() == '#') return {};
  if (t.front() == '[') {
    const std::size_t close = t.find(']');
    if (close == std::string_view::npos) return {};
    // The name is what lies between '[' and the first ']', trimmed, so "[ x ]y" names section "x".
    return {ParsedProfileLine::Kind::section, trim(t.substr(1, close - 1)), {}};
  }
  const std::size_t eq = t.find('=');
  if (eq == std::string_view::npos) return {};
  const std::string_view key = trim(t.substr(0, eq));
  if (key.empty()) return {};
  return {ParsedProfileLine::Kind::key, key, trim(t.substr(eq + 1))};
}

bool same_profile_name(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (platform::text::to_lower_ascii(a[i]) != platform::text::to_lower_ascii(b[i])) return false;
  return true;
}

std::optional<std::string> find_profile_value(std::string_view file, std::string_view section,
                                              std::string_view key) {
  std::optional<std::string_view> found;
  // Keys before any header belong to section "", so the search starts inside a section only when
  // "" is the section asked for.
  bool in_section = same_profile_name(section, "");
  for (const ProfileLine& line : split_profile_lines(file)) {
    const ParsedProfileLine parsed = parse_profile_line(line.text);
    if (parsed.kind == ParsedProfileLine::Kind::section) {
      in_section = same_profile_name(parsed.name, section);
    } else if (parsed.kind == ParsedProfileLine::Kind::key && in_section &&
               same_profile_name(parsed.name, key)) {
      found = parsed.value;
    }
  }
  if (!found) return std::nullopt;
  return std::string(*found);
}

bool is_profile_section_name(std::string_view name) {
  return name.find(']') == std::string_view::npos && !has_line_break(name) && trim(name) == name;
}

bool is_profile_key_name(std::string_view name) {
  return !name.empty() && name.find('=') == std::string_view::npos && !has_line_break(name) &&
         trim(name) == name && name.front() != ';' && name.front() != '#' && name.front() != '[';
}

std::string profile_value_text(std::string_view value) {
  std::string one_line(value);
  for (char& c : one_line)
    if (c == '\n' || c == '\r') c = ' ';
  // Trimming comes after the replacement, so "a\nb\n" becomes "a b " and then "a b".
  return std::string(trim(one_line));
}

}  // namespace platform::system
