#pragma once
// The installed version in config.xml, as an install records it: the text
// of every Ver of the first General replaced, everything else kept, saved
// atomically in the encoding the file had. A missing file becomes a minimal
// Config/General/Ver (so the same update is not offered again); a General
// or Ver that is missing is added. False, with what failed in *error, when
// the file exists but does not load or cannot be saved.

#include <filesystem>
#include <string>
#include <string_view>

namespace tolvane::market {

bool WriteInstalledVersion(const std::filesystem::path& file, std::string_view version, std::string* error);

}  // namespace tolvane::market
