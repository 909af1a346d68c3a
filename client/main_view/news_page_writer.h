// The local news pages written after a feed load that changed them:
// info/headnews.html from the head items, shown in the pane HeadNews, and
// info/fastnews.html from the views items, shown in FastNews. A page is
// replaced atomically (a failed write leaves the old page, and reports what
// failed on stderr); only http and https links enter its hrefs. The pane is
// navigated to the page whether or not the write worked, when the pane is
// in the skin and has a browser.
#pragma once

#include "client/main_view/main_view.h"
#include "client/main_view/schedule_host.h"

namespace tolvane {

void WriteHeadNewsPage(MainView& view, ScheduleHost& host);
void WriteFastNewsPage(MainView& view, ScheduleHost& host);

}  // namespace tolvane
