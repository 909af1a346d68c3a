/*
 * Writes and reads the install record: a magic line, then zero-terminated text fields naming the
 * way, the version, the staging folder and the set-aside folder, followed by pairs of an item kind
 * and a relative path. Reading checks every field, so a damaged or altered record yields nullopt
 * with a reason instead of a record. InstallPlaces names the record and scratch entries that sit
 * beside the program folder.
 */
#include "platform/package/install_record.h"

#include "platform/package/unzip.h"

namespace platform::system {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kMagic = "package install record 1\n";

// The next field ended by a zero byte; nothing at the end of the text.
std::optional<std::string_view> next_field(std::string_view& text) {
  const std::size_t end = text.find('\0');
  // A field without its terminating zero counts as missing, so a record cut short is refused, not
  // read with a short last field.
  if (end == std::string_view::npos) return std::nullopt;
  const std::string_view field = text.substr(0, end);
  text.remove_prefix(end + 1);
  return field;
}

// A plain name beside the folder: no separator, not "." or "..".
bool plain_name(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos;
}

std::optional<InstallRecord> refuse(std::string* error, std::string why) {
  if (error) *error = "the install record " + why;
  return std::nullopt;
}

}  // namespace

fs::path InstallPlaces::record() const {
  std::string name = ".";  // appended, not "." + name: see atomic_file.cpp
  name += folder.filename().string();
  name += ".install";
  return parent() / name;
}

std::string InstallPlaces::scratch_prefix(std::string_view kind) const {
  std::string prefix = ".";
  prefix += folder.filename().string();
  prefix += '.';
  prefix += kind;
  prefix += '-';
  return prefix;
}

bool InstallPlaces::is_scratch(std::string_view name) const {
  const std::string record_temp = "." + record().filename().string() + ".tmp-";
  // The size test requires text after the prefix, so a name equal to a bare prefix is not scratch.
  for (const std::string& prefix : {scratch_prefix("unzip"), scratch_prefix("replaced"), record_temp}) {
    if (name.size() > prefix.size() && name.starts_with(prefix)) return true;
  }
  return false;
}

InstallPlaces PlacesOf(const fs::path& folder) {
  std::error_code ec;
  fs::path absolute = fs::absolute(folder, ec).lexically_normal();
  // A trailing separator leaves an empty file name: "/opt/app/" becomes "/opt/app", so
  // folder.filename() is "app".
  if (!absolute.has_filename() && absolute.has_parent_path()) absolute = absolute.parent_path();
  return {absolute};
}

std::string write_install_record(const InstallRecord& record) {
  std::string text(kMagic);
  auto field = [&](std::string_view value) {
    text += value;
    text += '\0';
  };
  field(record.way == InstallRecord::Way::forward ? "forward" : "back");
  field(record.version);
  field(record.staging);
  field(record.set_aside);
  for (const auto& item : record.items) {
    switch (item.kind) {
      case InstallRecord::Item::Kind::replace:
        field("replace");
        break;
      case InstallRecord::Item::Kind::add:
        field("add");
        break;
      case InstallRecord::Item::Kind::folder:
        field("folder");
        break;
    }
    field(item.relative.generic_string());
  }
  return text;
}

std::optional<InstallRecord> read_install_record(std::string_view text, std::string* error) {
  if (!text.starts_with(kMagic)) return refuse(error, "does not start with its magic line");
  text.remove_prefix(kMagic.size());
  InstallRecord record;
  const auto way = next_field(text);
  const auto version = next_field(text);
  const auto staging = next_field(text);
  const auto set_aside = next_field(text);
  // The fields are read in order and a missing one leaves every later one missing, so if set_aside
  // is present way, version and staging are present too.
  if (!set_aside) return refuse(error, "ends before its folders");
  if (*way == "forward") {
    record.way = InstallRecord::Way::forward;
  } else if (*way == "back") {
    record.way = InstallRecord::Way::back;
  } else {
    return refuse(error, "names no way (forward or back)");
  }
  // The two scratch folders must be distinct single names, so the record cannot point them outside
  // the parent or at the same folder.
  if (!plain_name(*staging) || !plain_name(*set_aside) || *staging == *set_aside)
    return refuse(error, "names scratch folders that are not plain names");
  record.version = std::string(*version);
  record.staging = std::string(*staging);
  record.set_aside = std::string(*set_aside);
  while (!text.empty()) {
    const auto kind = next_field(text);
    const auto path = next_field(text);
    // kind is missing only when path is also missing, so this one test covers a record cut inside
    // an item.
    if (!path) return refuse(error, "ends inside an item");
    InstallRecord::Item item;
    if (*kind == "replace") {
      item.kind = InstallRecord::Item::Kind::replace;
    } else if (*kind == "add") {
      item.kind = InstallRecord::Item::Kind::add;
    } else if (*kind == "folder") {
      item.kind = InstallRecord::Item::Kind::folder;
    } else {
      return refuse(error, "holds an item of no known kind");
    }
    const auto relative = safe_entry_path(std::string(*path));
    // The path must come back from safe_entry_path unchanged, so a path that is not already in
    // normalized form is refused along with one that escapes the folder.
    if (!relative || relative->generic_string() != *path)
      return refuse(error, "names a path outside the program folder: " + std::string(*path));
    item.relative = *relative;
    record.items.push_back(std::move(item));
  }
  return record;
}

}  // namespace platform::system
