/*
 * Converts one argument to and from the Exec text of a desktop entry, so that first_exec_argument,
 * reading what quote_exec_argument wrote, gives the argument back.
 */
#include "platform/system/desktop_entry_exec.h"

namespace platform::system {

// Example: /opt/a b/x$y becomes "/opt/a b/x\$y" with the quotes included, while any control
// character gives nothing.
std::optional<std::string> quote_exec_argument(std::string_view argument) {
  std::string quoted = "\"";
  for (const char c : argument) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return std::nullopt;
    switch (c) {
      case '"':
      case '`':
      case '$':
        quoted += '\\';
        quoted += c;
        break;
      case '\\':
        quoted += "\\\\\\\\";  // "\\" for the quoting, doubled again for the file
        break;
      case '%':
        quoted += "%%";
        break;
      default:
        quoted += c;
    }
  }
  quoted += '"';
  return quoted;
}

std::optional<std::string> first_exec_argument(std::string_view exec_value) {
  // String-value escapes of the file first.
  std::string value;
  for (std::size_t i = 0; i < exec_value.size(); ++i) {
    const char c = exec_value[i];
    // A backslash that ends the value is kept as it is.
    if (c != '\\' || i + 1 == exec_value.size()) {
      value += c;
      continue;
    }
    const char next = exec_value[++i];
    switch (next) {
      case 's': value += ' '; break;
      case 'n': value += '\n'; break;
      case 't': value += '\t'; break;
      case 'r': value += '\r'; break;
      case '\\': value += '\\'; break;
      default:
        value += '\\';
        value += next;
    }
  }

  // Example: the file text "/opt/a\\\\b" %u first becomes "/opt/a\\b" %u, and the quoted parse
  // then gives /opt/a\b.
  std::string argument;
  std::size_t i = 0;
  while (i < value.size() && value[i] == ' ') ++i;
  if (i < value.size() && value[i] == '"') {
    for (++i; i < value.size(); ++i) {
      const char c = value[i];
      if (c == '"') return argument;
      if (c == '\\') {
        if (++i == value.size()) return std::nullopt;
        argument += value[i];
      } else if (c == '%') {
        if (i + 1 < value.size() && value[i + 1] == '%') ++i;
        argument += '%';
      } else {
        argument += c;
      }
    }
    return std::nullopt;  // no closing quote
  }
  // Unquoted, the argument runs to the next space, with %% read as one %. An empty or all-space
  // value gives nothing.
  for (; i < value.size() && value[i] != ' '; ++i) {
    if (value[i] == '%' && i + 1 < value.size() && value[i + 1] == '%') ++i;
    argument += value[i];
  }
  if (argument.empty()) return std::nullopt;
  return argument;
}

}  // namespace platform::system
