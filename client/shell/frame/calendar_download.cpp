/*
 * Each calendar fetch runs on its own detached thread, which downloads into temp under the program
 * folder and posts to the request's window only on success.
 */
#include "client/shell/frame/calendar_download.h"

#include <thread>

#include "client/shell/frame/messages.h"
#include "platform/desktop/message_loop.h"

namespace tolvane {

namespace {

void CalendarDownloadThreadProc(JobRequest request, const JobContext& context) {
  const auto address = context.urls.at(kUrlCalendarFile);
  if (!address) return;
  const auto target = context.exe_folder / "temp" / kCalendarFileName;
  if (platform::net::download_to_file(*address, target, context.options).ok())
    platform::desktop::post(request.window, WM_FILE_READY, 5, 0);
}

}  // namespace

void StartCalendarDownload(int id, platform::desktop::Hwnd main, const JobContext& context) {
  const JobRequest request{0, id, main};
  try {
    // context is captured by reference, so it must outlive every thread started here.
    std::thread([request, &context] {
      try {
        CalendarDownloadThreadProc(request, context);
      } catch (...) {
        // A failing download ends its thread; nobody waits for it.
      }
    }).detach();
  } catch (...) {
  }
}

}  // namespace tolvane
