#pragma once
// The folders and files of one update. Every path is built on the client's
// folder, SoftPath of config.xml; a SoftPath that is empty or not absolute
// counts as missing, and then the updater's own folder is the client's.
// Paths are never cut.

#include <filesystem>
#include <string_view>

namespace morvask {

struct UpdatePaths {
  std::filesystem::path soft_folder;  // the client's folder

  std::filesystem::path descriptor() const { return soft_folder / "temp" / "morvask.xml"; }
  std::filesystem::path package() const { return soft_folder / "temp" / "quillet.zip"; }
  std::filesystem::path client() const { return soft_folder / "tolvane"; }
  std::filesystem::path config() const { return soft_folder / "config.xml"; }
};

UpdatePaths PathsFor(std::string_view soft_path, const std::filesystem::path& own_folder);

}  // namespace morvask
