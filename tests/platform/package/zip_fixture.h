/*
 * Helpers to build zip archives with libzip from Member lists and to inspect what extraction left
 * behind. file and folder make members. make_archive writes them in list order, giving each entry
 * Unix or DOS external attributes. mode_of and names_in read back permission bits and sorted
 * folder listings.
 */
#pragma once
// Test support of the package layer: archives built with libzip, entries
// stored uncompressed so a test can find and damage their bytes.

#include <sys/stat.h>
#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

namespace zip_fixture {

struct Member {
  std::string name;
  std::string content;
  int unix_mode = -1;  // full st_mode with type bits; -1: no Unix attributes
  bool folder = false;
};

inline Member file(std::string name, std::string content, int mode = -1) {
  return {std::move(name), std::move(content), mode, false};
}
// A folder always gets 040755, the directory type bits plus 0755.
inline Member folder(std::string name) { return {std::move(name), "", 040755, true}; }

inline void make_archive(const std::filesystem::path& path, const std::vector<Member>& members) {
  int error = 0;
  // ZIP_TRUNCATE lets a test rebuild the same archive path on each loop pass.
  zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!z) throw std::runtime_error("zip_open failed");
  for (const auto& m : members) {
    zip_int64_t index;
    if (m.folder) {
      index = zip_dir_add(z, m.name.c_str(), ZIP_FL_ENC_UTF_8);
    } else {
      // libzip reads the buffer only at zip_close and does not free it, so each member's content
      // must stay alive until then; the members vector does.
      zip_source_t* src = zip_source_buffer(z, m.content.data(), m.content.size(), 0);
      index = zip_file_add(z, m.name.c_str(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
      if (index >= 0) zip_set_file_compression(z, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
    }
    if (index < 0) throw std::runtime_error("cannot add " + m.name + ": " + zip_strerror(z));
    const auto i = static_cast<zip_uint64_t>(index);
    if (m.unix_mode >= 0) {
      // Unix modes go in the upper 16 bits of the external attributes, for example 0100755 shifted
      // left by 16. A DOS entry with 0 gives the extractor no Unix mode.
      zip_file_set_external_attributes(z, i, 0, ZIP_OPSYS_UNIX, static_cast<zip_uint32_t>(m.unix_mode) << 16);
    } else {
      zip_file_set_external_attributes(z, i, 0, ZIP_OPSYS_DOS, 0);
    }
  }
  if (zip_close(z) != 0) throw std::runtime_error("zip_close failed");
}

inline mode_t mode_of(const std::filesystem::path& p) {
  // st starts zeroed and stat's result is not looked at, so a missing path reads as mode 0.
  struct stat st {};
  stat(p.c_str(), &st);
  return st.st_mode & 0777;
}

inline std::vector<std::string> names_in(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder))
    names.push_back(e.path().filename().string());
  // Sorting gives a fixed order, since directory_iterator yields entries in no set order.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace zip_fixture
