/*
 * Records a version in the config file. A missing file gets a fresh minimal document. An existing
 * file is loaded, its General is found or added, and its Ver children are set or one is appended
 * before the file is saved back.
 */
#include "client/market/installed_version.h"

#include <system_error>

#include "client/market/config_layout.h"
#include "client/market/reader_mode.h"
#include "platform/xml/document.h"

namespace tolvane::market {
namespace {

// Sets the text of every child of that name; false when there is none.
bool SetChildTexts(const platform::xml::Node& parent, std::string_view name, std::string_view text) {
  bool found = false;
  for (platform::xml::Node n = parent.first_child(); n; n = n.next_sibling()) {
    if (!n.is_element() || n.name() != name) continue;
    n.set_text(text);
    found = true;
  }
  return found;
}

}  // namespace

bool WriteInstalledVersion(const std::filesystem::path& file, std::string_view version, std::string* error) {
  std::error_code ec;
  // exists with an error code also returns false on a query error, so such a path is treated as
  // missing and a fresh document is saved over it.
  if (!std::filesystem::exists(file, ec)) {
    auto fresh = platform::xml::Document::create();
    fresh.create_root(kConfigRoot).append_element(kConfigGeneral).append_element("Ver").set_text(version);
    return fresh.save(file, error);
  }
  auto document = platform::xml::Document::load(file, error);
  if (!document) return false;
  platform::xml::Node general = document->select_first(kModeGeneral.xpath);
  if (!general) general = document->root().append_element(kConfigGeneral);
  // A Ver is appended only when none exists, so repeated installs never add duplicates.
  if (!SetChildTexts(general, "Ver", version)) general.append_element("Ver").set_text(version);
  return document->save(file, error);
}

}  // namespace tolvane::market
