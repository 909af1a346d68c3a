#pragma once
// The record of an install in progress and the names an install uses
// beside the program folder <parent>/<name>:
//   <parent>/.<name>.install           the record, written atomically
//   <parent>/.<name>.unzip-XXXXXX      the staging folder (the new files)
//   <parent>/.<name>.replaced-XXXXXX   the files set aside (the old files)
//
// The record holds the way the install goes (forward: the new files are
// being moved in; back: the old files are being put back), the version to
// record at its end, the names of its two scratch folders and every item in
// the order they are moved in: files that replace a file, files that are
// added, and folders the install makes. Its text is a magic line and then
// fields each ended by a zero byte, so any name fits.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::system {

struct InstallRecord {
  enum class Way { forward, back };
  struct Item {
    enum class Kind { replace, add, folder };
    Kind kind = Kind::add;
    std::filesystem::path relative;  // inside the program folder
    friend bool operator==(const Item&, const Item&) = default;
  };
  Way way = Way::forward;
  std::string version;  // empty: none to record
  std::string staging;  // folder names beside the program folder
  std::string set_aside;
  std::vector<Item> items;
  friend bool operator==(const InstallRecord&, const InstallRecord&) = default;
};

// The names beside a program folder (absolute, without a trailing separator).
struct InstallPlaces {
  std::filesystem::path folder;

  std::filesystem::path parent() const { return folder.parent_path(); }
  std::filesystem::path record() const;
  // ".<name>.<kind>-": the start of a scratch folder's name ("unzip", "replaced").
  std::string scratch_prefix(std::string_view kind) const;
  // Whether a name beside the folder is one of its scratch folders, or a
  // temporary file of its record.
  bool is_scratch(std::string_view name) const;
};

InstallPlaces PlacesOf(const std::filesystem::path& folder);

std::string write_install_record(const InstallRecord& record);
// Nothing, with what is wrong in *error, for a text that is not a whole
// record or names a path outside the folder.
std::optional<InstallRecord> read_install_record(std::string_view text, std::string* error = nullptr);

}  // namespace platform::system
