// UrlTable: the 19 download and page addresses by file id (UrlId). The hosts come
// from the host settings; the paths are fixed.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "client/base/file_ids.h"
#include "client/folder/host_settings.h"

namespace tolvane {

class UrlTable {
 public:
  explicit UrlTable(const HostSettings& hosts);
  // The address of a file id, or nothing for an id outside 0-18.
  std::optional<std::string> at(long long id) const;
  // A page of the maker's web server ("/archives/2501.html").
  std::string web_page(std::string_view path) const;

 private:
  std::array<std::string, kUrlCount> urls_;
  std::string web_server_;
};

}  // namespace tolvane
