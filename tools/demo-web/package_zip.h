#pragma once
// The update package: a zip archive built once from a folder (its files,
// with paths relative to the folder) or from a single file.

#include <filesystem>
#include <string>

namespace tools::demo_web {

// The archive's bytes; throws std::runtime_error naming what failed.
std::string build_package_zip(const std::filesystem::path& source);

}  // namespace tools::demo_web
