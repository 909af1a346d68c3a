#pragma once
// The user's configuration folder: $XDG_CONFIG_HOME when it is an absolute
// path, else ~/.config.

#include <filesystem>
#include <string_view>

namespace platform::system {

std::filesystem::path user_config_folder();

// A program's own folder inside it, by the name the program gives.
std::filesystem::path program_config_folder(std::string_view program);

}  // namespace platform::system
