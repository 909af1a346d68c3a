// The skin folder: where skin files and their images are loaded from. Set
// once at start-up (the program folder + "skin/blue"); any thread may read it.
#pragma once

#include <filesystem>

namespace platform::kit {

void set_skin_folder(const std::filesystem::path& folder);
std::filesystem::path skin_folder();

}  // namespace platform::kit
