// Helpers shared by the kit's tests: a fresh temporary folder and the path
// of the test skins.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "tests/support/temp_folder.h"

namespace kit_test {

inline std::filesystem::path test_skins() { return std::filesystem::path(TOLVANE_TEST_SOURCE_DIR) / "skins"; }

class TempDir : public tolvane_test::TempFolder {
 public:
  std::filesystem::path write(const std::string& name, std::string_view bytes) const {
    auto p = path() / name;
    tolvane_test::write_file(p, bytes);
    return p;
  }
};

}  // namespace kit_test
