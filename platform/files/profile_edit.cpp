#include "platform/files/profile_edit.h"

#include <optional>
#include <vector>

namespace platform::system {
namespace {

struct Line {
  std::string_view text;  // without its line ending
  std::string_view end;   // "\n", "\r\n" or "" for a last line without one
};

std::vector<Line> split_lines(std::string_view file) {
  std::vector<Line> lines;
  std::size_t pos = 0;
  while (pos < file.size()) {
    const auto nl = file.find('\n', pos);
    if (nl == std::string_view::npos) {
      lines.push_back({file.substr(pos), {}});
      break;
    }
    std::size_t text_end = nl;
    if (text_end > pos && file[text_end - 1] == '\r') --text_end;
    lines.push_back({file.substr(pos, text_end - pos), file.substr(text_end, nl + 1 - text_end)});
    pos = nl + 1;
  }
  return lines;
}

std::string_view trim(std::string_view s) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

bool same_name(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

std::optional<std::string_view> section_of(std::string_view line) {
  const auto t = trim(line);
  if (t.empty() || t.front() != '[') return std::nullopt;
  const auto close = t.find(']');
  if (close == std::string_view::npos) return std::nullopt;
  return trim(t.substr(1, close - 1));
}

std::optional<std::string_view> key_of(std::string_view line) {
  const auto t = trim(line);
  if (t.empty() || t.front() == ';' || t.front() == '#') return std::nullopt;
  const auto eq = t.find('=');
  if (eq == std::string_view::npos) return std::nullopt;
  return trim(t.substr(0, eq));
}

}  // namespace

std::string set_profile_value(std::string_view file, std::string_view section, std::string_view key,
                              std::string_view value) {
  const auto lines = split_lines(file);
  std::string_view eol = "\n";
  for (const auto& l : lines) {
    if (!l.end.empty()) {
      eol = l.end;
      break;
    }
  }

  std::optional<std::size_t> key_line;          // last line holding the key
  std::optional<std::size_t> section_last_line;  // last non-blank line of the last matching section
  bool in_section = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (const auto name = section_of(lines[i].text)) {
      in_section = same_name(*name, section);
      if (in_section) section_last_line = i;
      continue;
    }
    if (!in_section) continue;
    if (!trim(lines[i].text).empty()) section_last_line = i;
    if (const auto k = key_of(lines[i].text); k && same_name(*k, key)) key_line = i;
  }

  std::string out;
  out.reserve(file.size() + key.size() + value.size() + section.size() + 8);
  auto append_line = [&](std::string_view text, std::string_view end) {
    out += text;
    out += end;
  };
  const std::string new_line = std::string(key) + "=" + std::string(value);

  if (!key_line && !section_last_line) {
    out = std::string(file);
    if (!out.empty() && out.back() != '\n') out += eol;
    out += '[';
    out += section;
    out += ']';
    out += eol;
    out += new_line;
    out += eol;
    return out;
  }
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (key_line && i == *key_line) {
      // Keep the key as the file spells it.
      append_line(std::string(*key_of(lines[i].text)) + "=" + std::string(value), lines[i].end.empty() ? eol : lines[i].end);
      continue;
    }
    append_line(lines[i].text, lines[i].end);
    if (!key_line && i == *section_last_line) {
      if (lines[i].end.empty()) out += eol;
      append_line(new_line, eol);
    }
  }
  return out;
}

}  // namespace platform::system
