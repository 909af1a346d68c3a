// The calendar download: one detached thread per fetch of the calendar file
// (UrlTable entry 18) into temp/Calendar.xml, which posts WM_FILE_READY 5 to
// the main window on success only. Several may run at once; each thread
// owns its request, and the download layer replaces the file atomically, so
// none tears what another wrote. The file id is kept in the request and read
// by nobody: every fetch brings the same file and reports 5.
#pragma once

#include "client/shell/frame/job_thread.h"

namespace tolvane {

inline constexpr char kCalendarFileName[] = "Calendar.xml";

// Starts the thread and returns at once; a thread that can't be made is not
// reported (the calendar stays as it was).
void StartCalendarDownload(int id, platform::desktop::Hwnd main, const JobContext& context);

}  // namespace tolvane
