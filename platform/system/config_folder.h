#pragma once
// The user's configuration folder: $XDG_CONFIG_HOME when it is an absolute
// path, else ~/.config.

#include <filesystem>

namespace platform::system {

std::filesystem::path user_config_folder();

// The program's own folder inside it, "tolvane".
std::filesystem::path program_config_folder();

}  // namespace platform::system
