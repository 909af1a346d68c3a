// The numbers the client passes around for its files.
//
// - UrlId: the index of an address in the UrlTable (the wParam of
//   TM_DOWNLOAD_FILE and of the download sequencer's queue).
// - FileReadyId: what the file-ready dispatcher (OnFileReady) is asked to
//   read (WM_MAIN_ACTION with a file id); any other number reads nothing.
// - CalendarFetch: the id a calendar download is started with; every
//   download fetches the same file and reports WM_FILE_READY 5.
// WM_FILE_READY's own wParam is ReadyFile (messages.h).
#pragma once

namespace tolvane {

enum UrlId : int {
  kUrlAnalysisFeed = 0,     // temp/headnews.xml
  kUrlRssType4 = 1,         // fetched by nobody
  kUrlSiteFeed = 2,         // fetched by nobody
  kUrlViewsFeed = 3,        // temp/newnews.xml
  kUrlNewsQuoteUnused = 4,  // the same file as 6; fetched by nobody
  kUrlCalendarPage = 5,     // fetched by nobody
  kUrlNewsQuote = 6,        // temp/newsquote.xml
  kUrlFxNewsFeed = 7,       // temp/Fxnews.xml
  kUrlUpdateInfo = 8,       // temp/morvask.xml
  kUrlIndexPage = 9,        // pane Index
  kUrlTitleAd = 10,         // pane Title_ad
  kUrlSiteNews = 11,        // pane SiteNews
  kUrlWebsitePage = 12,     // info/website.html, shown in pane Website_ad
  kUrlSetupAd = 13,         // pane Alert_Ad of the alert-and-settings window
  kUrlSetupLeftAd = 14,     // pane Active_LeftAd of the alert-and-settings window
  kUrlAlertBox = 15,        // info/alertbox.html
  kUrlStudyPage = 16,       // pane stduy
  kUrlTalkPage = 17,        // pane Talk
  kUrlCalendarFile = 18,    // temp/Calendar.xml
};
inline constexpr int kUrlCount = 19;

enum FileReadyId : int {
  kReadSettings = 0,   // config.xml, once at start-up
  kReadHeadNews = 2,   // temp/headnews.xml and temp/Fxnews.xml
  kReadNewNews = 3,    // temp/newnews.xml
  kReadNewsQuote = 9,  // temp/newsquote.xml: flash news, then rates
  kReadRates = 10,     // temp/newsquote.xml: rates only
};

enum CalendarFetch : int {
  kCalendarFetchDay0 = 5,     // the start-up step and the minute tick
  kCalendarFetchWeekday = 7,  // a weekday tab
};

}  // namespace tolvane
