#pragma once
// Quoting of a program path for the Exec key of a desktop entry, following
// the desktop-entry rules: the argument is put in double quotes with '"',
// '`', '$' and '\' escaped by a backslash and '%' doubled, and then the
// string-value escapes of the file (a backslash written as "\\") apply.

#include <optional>
#include <string>
#include <string_view>

namespace platform::system {

// The Exec text for one argument, as it stands in the file; nothing for a
// text with control characters, which an Exec line cannot carry.
std::optional<std::string> quote_exec_argument(std::string_view argument);

// The first argument of an Exec value as it stands in the file, unquoted;
// nothing when the value is malformed.
std::optional<std::string> first_exec_argument(std::string_view exec_value);

}  // namespace platform::system
