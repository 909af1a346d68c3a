#pragma once
// Writer of config.xml (SaveConfig): the whole file from the settings model,
// in the layout of config_layout.h, UTF-8 without declaration, replaced
// atomically.

#include <filesystem>
#include <string>

#include "client/market/settings.h"
#include "platform/xml/document.h"

namespace tolvane::market {

// The document SaveConfig writes; SoftPath is the folder's SoftPathText.
platform::xml::Document BuildConfigDocument(const Settings& settings, const std::filesystem::path& exe_folder);

// Writes exe_folder/config.xml; false with what failed in *error.
bool WriteConfig(const Settings& settings, const std::filesystem::path& exe_folder, std::string* error = nullptr);

}  // namespace tolvane::market
