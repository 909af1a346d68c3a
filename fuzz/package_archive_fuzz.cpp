// The update package's archive reader: any bytes are refused or staged, and
// whatever is staged lies inside the staging folder.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/package/unzip.h"

namespace {

namespace fs = std::filesystem;

// Creates one unique folder under the system temp directory per process with mkdtemp and aborts if
// it cannot; the path is heap-held and never freed, and every input reuses it.
const fs::path& scratch() {
  static const fs::path* folder = [] {
    std::string pattern = (fs::temp_directory_path() / "package-archive-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    return new fs::path(pattern);
  }();
  return *folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fs::path staging = scratch() / "staging";
  std::error_code ec;
  // Staging is wiped and made again before each input, so files left by an earlier input cannot
  // pass or spoil the checks below; errors go to ec and are ignored.
  fs::remove_all(staging, ec);
  fs::create_directory(staging, ec);
  platform::system::StagedArchive staged;
  const auto result =
      platform::system::stage_archive(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.zip",
                                      staging, scratch() / "app", staged);
  if (result.ok) {
    for (const auto& file : staged.files) {
      if (file.is_absolute() || file.empty()) std::abort();
      for (const auto& part : file)
        if (part == "..") std::abort();
      // weakly_canonical resolves links and dot parts, so a file that reaches outside through a
      // link, with no ".." part, still fails the prefix test.
      const fs::path inside = fs::weakly_canonical(staging / file, ec);
      if (inside.string().rfind(staging.string(), 0) != 0) std::abort();
    }
  }
  // Only the staging folder may exist in scratch; anything else, an app folder included, means the
  // archive wrote outside staging.
  for (const auto& entry : fs::directory_iterator(scratch(), ec))
    if (entry.path().filename() != "staging") std::abort();  // nothing written beside
  return 0;
}
