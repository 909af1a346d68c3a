/*
 * Builds the update package as zip bytes in memory. It collects the regular files of a folder, or
 * the single file, each with its name in the archive. libzip writes them to a private temporary
 * file, which is then read back whole and removed on every way out. Sorting the entries by name
 * makes the same folder always give the same entry order.
 */
#include "tools/demo-web/package_zip.h"

#include <zip.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace tools::demo_web {
namespace {

std::string zip_failure(zip_t* archive, const std::string& what) {
  return "package zip: " + what + ": " + zip_strerror(archive);
}

}  // namespace

std::string build_package_zip(const std::filesystem::path& source) {
  namespace fs = std::filesystem;
  std::vector<std::pair<fs::path, std::string>> entries;  // file, name in the archive
  // Walks subfolders too; generic_string gives names with '/' separators whatever the platform.
  if (fs::is_directory(source)) {
    for (const auto& item : fs::recursive_directory_iterator(source)) {
      if (item.is_regular_file()) entries.emplace_back(item.path(), fs::relative(item.path(), source).generic_string());
    }
    // Directory iteration order is unspecified, so entries are sorted by their archive name.
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
  } else if (fs::is_regular_file(source)) {
    entries.emplace_back(source, source.filename().string());
  } else {
    throw std::runtime_error("package zip: " + source.string() + " is neither a file nor a folder");
  }
  // A folder holding only empty subfolders also ends here, since only regular files are collected.
  if (entries.empty()) throw std::runtime_error("package zip: " + source.string() + " holds no files");

  // libzip writes archives to files; build it in a private temporary file.
  std::string temp = (fs::temp_directory_path() / "demo-web-package-XXXXXX").string();
  // mkstemp rewrites the XXXXXX in temp itself, so temp then names the created file. The
  // descriptor is closed because libzip opens the file by path, and ZIP_TRUNCATE lets it overwrite
  // the empty file.
  const int fd = mkstemp(temp.data());
  if (fd < 0) throw std::system_error(errno, std::generic_category(), "package zip: cannot create " + temp);
  close(fd);
  // The destructor deletes the temporary file on the normal return and on every throw below,
  // ignoring errors.
  struct Remove {
    std::string path;
    ~Remove() { std::error_code ec; fs::remove(path, ec); }
  } remove{temp};

  int error = 0;
  zip_t* archive = zip_open(temp.c_str(), ZIP_TRUNCATE, &error);
  if (archive == nullptr) throw std::runtime_error("package zip: cannot open " + temp + " for writing");
  for (const auto& [file, name] : entries) {
    zip_source_t* data = zip_source_file(archive, file.c_str(), 0, -1);
    const zip_int64_t index =
        data == nullptr ? -1 : zip_file_add(archive, name.c_str(), data, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
      // When zip_file_add fails the source still belongs to the caller and is freed here; when it
      // succeeds libzip owns it.
      if (data != nullptr) zip_source_free(data);
      // The message is taken before zip_discard, which frees the archive and its error text.
      const std::string message = zip_failure(archive, "cannot add " + file.string());
      zip_discard(archive);
      throw std::runtime_error(message);
    }
    // The fastest deflate: a package of this build's client (tens of MB) is
    // ready in a second, not ten, so the peer starts in the run's time.
    zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 1);
  }
  // A failed zip_close leaves the archive open, so it is discarded to free it.
  if (zip_close(archive) != 0) {
    const std::string message = zip_failure(archive, "cannot write " + temp);
    zip_discard(archive);
    throw std::runtime_error(message);
  }
  std::ifstream in(temp, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.good() && !in.eof()) throw std::runtime_error("package zip: cannot read back " + temp);
  return bytes;
}

}  // namespace tools::demo_web
