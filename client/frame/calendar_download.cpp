/*
 * StartCalendarDownload copies a JobRequest into a detached thread. The thread looks up the
 * calendar address in the URL table, downloads it into the program folder with files::kCalendar's
 * options, and posts to the request's window.
 */
#include "client/frame/calendar_download.h"

#include <thread>

#include "client/base/downloaded_files.h"
#include "client/frame/worker_thread.h"
#include "client/base/messages.h"
#include "platform/desktop/message_loop.h"

namespace tolvane {

namespace {

void CalendarDownloadThreadProc(JobRequest request, const JobContext& context) {
  const auto address = context.urls.at(files::kCalendar.url);
  // With no address for the calendar id, the thread ends without posting.
  if (!address) return;
  const auto target = context.exe_folder / files::kCalendar.target;
  if (platform::net::download_to_file(*address, target, OptionsFor(files::kCalendar, context.options)).ok())
    platform::desktop::post(request.window, WM_FILE_READY, kCalendarReady, 0);
}

}  // namespace

void StartCalendarDownload(int fetch, platform::desktop::Hwnd main, const JobContext& context) {
  const JobRequest request{0, fetch, main};
  try {
    // The context is captured by reference, so it must outlive the thread.
    std::thread([request, &context] {
      // A failing download ends its thread; nobody waits for it.
      try {
        CalendarDownloadThreadProc(request, context);
      } catch (const std::exception& e) {
        JournalThreadEnd("日历下载线程", &e);
      } catch (...) {
        JournalThreadEnd("日历下载线程", nullptr);
      }
    }).detach();
  } catch (...) {
  }
}

}  // namespace tolvane
