#pragma once
// The reads a file id (FileReadyId) leads to, for the main window's file-ready
// dispatcher (OnFileReady). The window builds each path on the program
// folder, runs the read with the mode's reader and does what the plan flags
// ask around the reads. Any other id plans nothing.
//
//   0   config.xml: the start-up settings read, ConfigStore::Load (modes 8
//       and 9; it runs once)
//   2   temp/headnews.xml mode 0, then temp/Fxnews.xml mode 10; before them
//       clear HeadNewsChanged and FirstHeadItemNew and set NewsBalloonCount
//       to 0, after them the head-news page and balloons
//   3   temp/newnews.xml mode 3; before it clear NewNewsChanged, after it the
//       fast-news page
//   9   temp/newsquote.xml mode 4 when NewsKey or SoftPer, then mode 41 when
//       no trading terminal is attached
//   10  clear NoDelayedQuotesYet, then temp/newsquote.xml mode 41 when no
//       trading terminal is attached

#include <string_view>
#include <vector>

#include "client/base/downloaded_files.h"
#include "client/formats/reader_mode.h"

namespace tolvane::market {

inline constexpr std::string_view kHeadNewsFile = files::kHeadNews.target;
inline constexpr std::string_view kFxNewsFile = files::kFxNews.target;
inline constexpr std::string_view kNewNewsFile = files::kNewNews.target;
inline constexpr std::string_view kNewsQuoteFile = files::kNewsQuote.target;
inline constexpr std::string_view kUpdateInfoFile = files::kUpdateInfo.target;

struct DispatchFlags {
  bool NewsKey = false;
  bool SoftPer = false;
  bool Mt4Attached = false;
};

struct PlannedRead {
  std::string_view File;  // relative to the program folder
  ReaderMode Mode;
};

struct FileReadyPlan {
  bool ReadSettings = false;          // id 0
  bool HeadNews = false;              // id 2: the head-news steps around the reads
  bool NewNews = false;               // id 3: the fast-news steps around the read
  bool ClearNoDelayedQuotes = false;  // id 10
  std::vector<PlannedRead> Reads;     // in this order
};

FileReadyPlan PlanFileReady(int id, const DispatchFlags& flags);

}  // namespace tolvane::market
