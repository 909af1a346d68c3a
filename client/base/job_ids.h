// The numbered jobs of the job threads (StartJobThread): each runs one job
// on a new thread and ends. WM_MAIN_COMMAND 1-7 start the job of the same
// number, 41-49 the order sounds 11-19.
#pragma once

namespace tolvane {

enum Job : int {
  kJobNoticeSound = 0,     // sound 127: a server notice or chat line with notification
  kJobReminderSound = 1,   // sound 122: a data release due soon
  kJobPublishedSound = 2,  // sound 126: a data release published
  kJobBalloonSound = 3,    // sound 125: a news or flash-news balloon
  kJobAlarmSound1 = 4,     // sound 109: a price alert with sound 1
  kJobAlarmSound2 = 5,     // sound 110: a price alert with sound 2
  kJobWebsitePage = 6,     // info/website.html for the login
  kJobLoginQuotes = 7,     // temp/newsquote.xml for the login
  kJobUpdateInfo = 8,      // temp/morvask.xml, then WM_UPDATE_INFO_READY
  kJobNothing = 9,
  kJobLoadPanes = 10,        // the panes Website_ad, Index, Title_ad, SiteNews
  kJobOrderSoundFirst = 11,  // 11-19: sounds 129-137, the order notices
  kJobOrderSoundLast = 19,
};

}  // namespace tolvane
