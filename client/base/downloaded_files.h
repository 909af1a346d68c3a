// The files the client downloads: the address each comes from (its UrlTable
// id), where it goes, relative to the program folder, and the largest body
// taken for it. Every reader, writer and download names a file by its entry
// here.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>

#include "client/base/file_ids.h"
#include "platform/net/download.h"

namespace tolvane {

// The market files are a few kilobytes; a larger body is refused and the
// previous file stays, so no reader holds the UI thread over a huge one.
inline constexpr std::uint64_t kMarketFileMaxBytes = 1024 * 1024;

struct DownloadedFile {
  UrlId url;
  std::string_view target;  // relative to the program folder, '/' separated
  std::uint64_t max_bytes = kMarketFileMaxBytes;
};

namespace files {
inline constexpr DownloadedFile kHeadNews{kUrlAnalysisFeed, "temp/headnews.xml"};
inline constexpr DownloadedFile kNewNews{kUrlViewsFeed, "temp/newnews.xml"};
inline constexpr DownloadedFile kNewsQuote{kUrlNewsQuote, "temp/newsquote.xml"};
inline constexpr DownloadedFile kFxNews{kUrlFxNewsFeed, "temp/Fxnews.xml"};
inline constexpr DownloadedFile kUpdateInfo{kUrlUpdateInfo, "temp/morvask.xml"};
inline constexpr DownloadedFile kWebsitePage{kUrlWebsitePage, "info/website.html"};
inline constexpr DownloadedFile kAlertBox{kUrlAlertBox, "info/alertbox.html"};
inline constexpr DownloadedFile kCalendar{kUrlCalendarFile, "temp/Calendar.xml"};
}  // namespace files

inline constexpr std::array<DownloadedFile, 8> kDownloadedFiles = {
    files::kHeadNews,   files::kNewNews,     files::kNewsQuote, files::kFxNews,
    files::kUpdateInfo, files::kWebsitePage, files::kAlertBox,  files::kCalendar,
};

// The file fetched from that address, or nothing for an address that is
// shown in a pane or fetched by nobody.
constexpr std::optional<DownloadedFile> DownloadedFileOf(int url) {
  for (const DownloadedFile& f : kDownloadedFiles)
    if (f.url == url) return f;
  return std::nullopt;
}

// The limits of every download the client makes: the connection within
// 15 s, no 30 s below one byte a second, the whole request within 60 s (so
// a host that trickles bytes never holds a thread that serves others), and
// the size cap of the file fetched (OptionsFor). Made once by the shell
// context and handed to every thread that downloads.
inline platform::net::DownloadOptions ClientDownloadLimits() {
  platform::net::DownloadOptions o;
  o.connect_timeout = std::chrono::seconds(15);
  o.low_speed_bytes = 1;
  o.low_speed_time = std::chrono::seconds(30);
  o.total_timeout = std::chrono::seconds(60);
  o.max_size = kMarketFileMaxBytes;
  return o;
}

// The download options for a file: the base ones with the file's size limit.
inline platform::net::DownloadOptions OptionsFor(const DownloadedFile& file,
                                                 platform::net::DownloadOptions base) {
  base.max_size = file.max_bytes;
  return base;
}

}  // namespace tolvane
