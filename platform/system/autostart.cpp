/*
 * Keeps one XDG autostart desktop entry for a program in a folder fixed at construction. query
 * inspects the folder and the entry file, and set rewrites the whole file atomically with the
 * program's absolute path quoted for Exec. remove deletes the file, and program reads the Exec
 * value back through first_exec_argument, so a path written by set comes back unchanged.
 */
#include "platform/system/autostart.h"

#include <unistd.h>

#include <fstream>
#include <string>
#include <system_error>

#include "platform/files/atomic_file.h"
#include "platform/system/config_folder.h"
#include "platform/system/desktop_entry_exec.h"

namespace platform::system {
namespace {

bool is_folder(const std::filesystem::path& p) {
  std::error_code ec;
  return std::filesystem::is_directory(p, ec);
}

}  // namespace

std::filesystem::path Autostart::default_folder() { return user_config_folder() / "autostart"; }

// AutostartEntry holds string views, so the text they point to must outlive this object.
Autostart::Autostart(AutostartEntry entry, std::filesystem::path folder)
    : entry_(entry), folder_(std::move(folder)) {}

std::filesystem::path Autostart::entry_file() const {
  return folder_ / (std::string(entry_.file_name) + ".desktop");
}

AutostartQuery Autostart::query() const {
  std::error_code ec;
  // A missing folder means no entry rather than an error. A path that is not a readable,
  // searchable folder gives cannot_open.
  if (!std::filesystem::exists(folder_, ec)) return AutostartQuery::absent;
  if (!is_folder(folder_) || access(folder_.c_str(), R_OK | X_OK) != 0) return AutostartQuery::cannot_open;
  const auto file = entry_file();
  return std::filesystem::is_regular_file(file, ec) && access(file.c_str(), R_OK) == 0 ? AutostartQuery::present
                                                                                        : AutostartQuery::absent;
}

AutostartSet Autostart::set(const std::filesystem::path& program) const {
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  if (ec || !is_folder(folder_)) return AutostartSet::cannot_open;

  const auto absolute = std::filesystem::absolute(program, ec);
  if (ec) return AutostartSet::cannot_write;
  const auto exec = quote_exec_argument(absolute.string());
  if (!exec) return AutostartSet::cannot_write;

  std::string entry = "[Desktop Entry]\nType=Application\n";
  entry += "Name=" + std::string(entry_.name) + "\n";
  entry += "Exec=" + *exec + "\n";
  entry += "Terminal=false\nX-GNOME-Autostart-enabled=true\n";
  std::string error;
  return replace_file_atomically(entry_file(), entry, error) ? AutostartSet::written : AutostartSet::cannot_write;
}

AutostartDelete Autostart::remove() const {
  if (!is_folder(folder_) || access(folder_.c_str(), W_OK | X_OK) != 0) return AutostartDelete::cannot_open;
  std::error_code ec;
  // filesystem::remove returns false when there is no file, and that is reported as cannot_delete.
  return std::filesystem::remove(entry_file(), ec) && !ec ? AutostartDelete::deleted : AutostartDelete::cannot_delete;
}

std::optional<std::filesystem::path> Autostart::program() const {
  std::ifstream in(entry_file());
  if (!in) return std::nullopt;
  std::string line;
  bool in_entry = false;
  // Only the first Exec line of the [Desktop Entry] group counts, and Exec keys in other groups
  // are skipped. A malformed first value gives nothing, and later lines are not tried.
  while (std::getline(in, line)) {
    if (!line.empty() && line[0] == '[') {
      in_entry = line == "[Desktop Entry]";
      continue;
    }
    if (in_entry && line.rfind("Exec=", 0) == 0) {
      if (auto argument = first_exec_argument(std::string_view(line).substr(5))) return std::filesystem::path(*argument);
      return std::nullopt;
    }
  }
  return std::nullopt;
}

}  // namespace platform::system
