// ExeFolder: the folder of the running executable. Every temp/ and info/
// path, the skins, the sounds and the settings files are built on it.
#pragma once

#include <filesystem>
#include <string>

namespace tolvane {

// The folder holding the running executable (from /proc/self/exe).
std::filesystem::path FindExeFolder();

// Creates ExeFolder/temp and ExeFolder/info when missing. False with what
// failed in *error.
bool EnsureWorkFolders(const std::filesystem::path& exe_folder, std::string* error = nullptr);

}  // namespace tolvane
