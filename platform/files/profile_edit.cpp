/*
 * Rewrites profile bytes by copying every line and its ending as found. It either replaces the
 * last line holding the key within a matching section, or inserts one line after that section's
 * last non-blank line, or appends a new section.
 */
#include "platform/files/profile_edit.h"

#include <optional>

#include "platform/files/profile_lines.h"

namespace platform::system {

std::string set_profile_value(std::string_view file, std::string_view section, std::string_view key,
                              std::string_view value) {
  if (!is_profile_section_name(section) || !is_profile_key_name(key)) return std::string(file);
  using Kind = ParsedProfileLine::Kind;
  const auto lines = split_profile_lines(file);
  // New lines take the file's first line ending, so a CRLF file stays CRLF; "\n" is used when no
  // line has an ending.
  std::string_view eol = "\n";
  for (const auto& l : lines) {
    if (!l.end.empty()) {
      eol = l.end;
      break;
    }
  }

  std::optional<std::size_t> key_line;           // last line holding the key
  std::optional<std::size_t> section_last_line;  // last non-blank line of the last matching section
  // Lines before any header belong to the section whose name matches the empty one.
  bool in_section = same_profile_name(section, "");
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const ParsedProfileLine parsed = parse_profile_line(lines[i].text);
    if (parsed.kind == Kind::section) {
      in_section = same_profile_name(parsed.name, section);
      // The header itself counts, so a section with no keys gets the new key right after its
      // header.
      if (in_section) section_last_line = i;
      continue;
    }
    if (!in_section) continue;
    // Blank lines are not counted, so an added key goes before a section's trailing blank lines.
    if (lines[i].text.find_first_not_of(" \t\v\f") != std::string_view::npos) section_last_line = i;
    if (parsed.kind == Kind::key && same_profile_name(parsed.name, key)) key_line = i;
  }

  const std::string text = profile_value_text(value);
  std::string out;
  out.reserve(file.size() + key.size() + text.size() + section.size() + 8);
  if (!key_line && !section_last_line) {
    out = std::string(file);
    // The last line may lack an ending: "a=1" with [S] k=v gives "a=1\n[S]\nk=v\n".
    if (!lines.empty() && lines.back().end.empty()) out += eol;
    out += '[';
    out += section;
    out += ']';
    out += eol;
    out += key;
    out += '=';
    out += text;
    out += eol;
    return out;
  }
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (key_line && i == *key_line) {
      // The key as the file spells it.
      out += parse_profile_line(lines[i].text).name;
      out += '=';
      out += text;
      out += lines[i].end.empty() ? eol : lines[i].end;
      continue;
    }
    out += lines[i].text;
    out += lines[i].end;
    if (!key_line && i == *section_last_line) {
      if (lines[i].end.empty()) out += eol;
      out += key;
      out += '=';
      out += text;
      out += eol;
    }
  }
  return out;
}

}  // namespace platform::system
