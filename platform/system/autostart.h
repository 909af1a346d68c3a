#pragma once
// A program's start with the user's session: an XDG autostart entry
// "<file name>.desktop" in $XDG_CONFIG_HOME/autostart (else
// ~/.config/autostart) whose Exec starts the program by its absolute path.
// The program names its entry (a program and its updater name the same).
//
// Each operation reports the outcomes its callers tell apart.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform::system {

enum class AutostartQuery {
  present,
  absent,
  cannot_open,  // the autostart folder cannot be read
};

enum class AutostartSet {
  written,
  cannot_open,   // the autostart folder cannot be made or opened
  cannot_write,  // the entry cannot be written
};

enum class AutostartDelete {
  deleted,
  cannot_open,    // the autostart folder is missing or not writable
  cannot_delete,  // no entry, or it cannot be removed
};

// The entry's file name (without ".desktop") and the program's name in it.
struct AutostartEntry {
  std::string_view file_name;
  std::string_view name;
};

class Autostart {
 public:
  static std::filesystem::path default_folder();

  explicit Autostart(AutostartEntry entry, std::filesystem::path folder = default_folder());

  std::filesystem::path entry_file() const;

  AutostartQuery query() const;
  // Writes the entry for the program (made absolute), replacing any entry.
  AutostartSet set(const std::filesystem::path& program) const;
  AutostartDelete remove() const;

  // The program that the entry starts, when there is a readable entry.
  std::optional<std::filesystem::path> program() const;

 private:
  AutostartEntry entry_;
  std::filesystem::path folder_;
};

}  // namespace platform::system
