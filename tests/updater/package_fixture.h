#pragma once
// Test support of the updater: update packages made with libzip and signed
// with a fresh maker's key.

#include <zip.h>

#include <sys/stat.h>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/package/package_signature.h"
#include "tests/support/temp_folder.h"

namespace morvask::test {

struct Member {
  std::string name;
  std::string content;
  mode_t mode = 0644;
};

// Writes the archive and answers its bytes.
inline std::string MakeZip(const std::filesystem::path& file, const std::vector<Member>& members) {
  int error = 0;
  zip_t* z = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (z == nullptr) throw std::runtime_error("zip_open failed for " + file.string());
  for (const Member& m : members) {
    zip_source_t* src = zip_source_buffer(z, m.content.data(), m.content.size(), 0);
    const zip_int64_t index = zip_file_add(z, m.name.c_str(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    if (index < 0) throw std::runtime_error("cannot add " + m.name);
    zip_file_set_external_attributes(z, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                     static_cast<zip_uint32_t>(S_IFREG | m.mode) << 16);
  }
  if (zip_close(z) != 0) throw std::runtime_error("zip_close failed for " + file.string());
  return tolvane_test::read_file(file);
}

// A program that writes "<tag> <its working folder> <argument count>" into
// <folder>/launched (whole, through a rename).
inline std::string MarkerProgram(const std::string& tag, const std::filesystem::path& folder) {
  const std::string marker = (folder / "launched").string();
  return "#!/bin/sh\necho \"" + tag + " $(pwd) $#\" > '" + marker + ".part' && mv '" + marker + ".part' '" +
         marker + "'\n";
}

}  // namespace morvask::test
