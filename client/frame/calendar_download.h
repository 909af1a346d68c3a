// The calendar download: one detached thread per fetch of the calendar file
// (files::kCalendar) into temp/Calendar.xml, which posts WM_FILE_READY
// kCalendarReady to the main window on success only. Several may run at
// once; each thread owns its request, and the download layer replaces the
// file atomically, so none tears what another wrote. The fetch id is kept in
// the request and read by nobody: every fetch brings the same file.
#pragma once

#include "client/frame/job_thread.h"

namespace tolvane {

// Starts the thread and returns at once; a thread that can't be made is not
// reported (the calendar stays as it was).
void StartCalendarDownload(int fetch, platform::desktop::Hwnd main, const JobContext& context);

}  // namespace tolvane
