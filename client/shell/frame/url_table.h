// UrlTable: the 19 download and page addresses by file id. The hosts come
// from the host settings; the paths are fixed.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "client/shell/host_settings.h"

namespace tolvane {

inline constexpr int kUrlCount = 19;

// Well-known ids.
inline constexpr int kUrlNewsQuote = 6;
inline constexpr int kUrlUpdateDescriptor = 8;
inline constexpr int kUrlIndexPage = 9;
inline constexpr int kUrlTitleAd = 10;
inline constexpr int kUrlSiteNews = 11;
inline constexpr int kUrlWebsitePage = 12;
inline constexpr int kUrlCalendarFile = 18;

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
