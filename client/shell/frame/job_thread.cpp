/*
 * Runs one job per detached thread. A job with a sound only plays it; the others fetch files into
 * the program folder and report to the login or request window, or queue browser navigations. The
 * starter allocates the request and the thread proc owns it, deleting it even when the job throws.
 */
#include "client/shell/frame/job_thread.h"

#include <memory>
#include <thread>

#include "client/shell/frame/messages.h"
#include "platform/desktop/message_loop.h"
#include "platform/kit/browser_pane.h"

namespace tolvane {

namespace dk = platform::desktop;

int JobSound(int job) {
  switch (job) {
    case 0: return 127;
    case 1: return 122;
    case 2: return 126;
    case 3: return 125;
    case 4: return 109;
    case 5: return 110;
    default: break;
  }
  // Jobs 11 to 19 map to sounds 129 to 137; e.g. job 14 gives 129 + 3 = 132. Any unmatched job
  // gives 0, meaning no sound.
  if (job >= 11 && job <= 19) return 129 + (job - 11);
  return 0;
}

namespace {

bool Fetch(const JobContext& context, int url_id, const std::filesystem::path& target) {
  auto address = context.urls.at(url_id);
  return address && platform::net::download_to_file(*address, target, context.options).ok();
}

void RunJob(const JobRequest& request, const JobContext& context) {
  const int job = request.job;
  if (int sound = JobSound(job); sound != 0) {
    if (context.play_sound) context.play_sound(sound);
    return;
  }
  const std::filesystem::path& folder = context.exe_folder;
  switch (job) {
    case 6: {
      bool ok = Fetch(context, kUrlWebsitePage, folder / "info" / "website.html");
      // The login window is loaded when reporting; it gets 1 or 0 here and 2 or 3 for the news
      // quote, so one message carries both jobs' results.
      dk::send(context.login_window.load(), WM_LOGIN_PROGRESS, ok ? 1 : 0);
      break;
    }
    case 7: {
      bool ok = Fetch(context, kUrlNewsQuote, folder / "temp" / "newsquote.xml");
      dk::send(context.login_window.load(), WM_LOGIN_PROGRESS, ok ? 2 : 3);
      break;
    }
    case 8:
      if (Fetch(context, kUrlUpdateDescriptor, folder / "temp" / "morvask.xml"))
        dk::send(request.window, WM_UPDATE_INFO_READY);
      break;
    case 10:
      platform::kit::BrowserPane::post_navigate(request.window, "Website_ad", (folder / "info" / "website.html").string());
      // The ids are constants within 0 to 18, so at() has an address for each.
      platform::kit::BrowserPane::post_navigate(request.window, "Index", *context.urls.at(kUrlIndexPage));
      platform::kit::BrowserPane::post_navigate(request.window, "Title_ad", *context.urls.at(kUrlTitleAd));
      platform::kit::BrowserPane::post_navigate(request.window, "SiteNews", *context.urls.at(kUrlSiteNews));
      break;
    default:
      break;
  }
}

}  // namespace

void JobThreadProc(JobRequest* request, const JobContext& context) {
  std::unique_ptr<JobRequest> owned(request);
  try {
    RunJob(*owned, context);
  } catch (...) {
    // A failing job ends its thread; nobody waits for it.
  }
}

void StartJobThread(int job, dk::Hwnd window, const JobContext& context) {
  auto* request = new JobRequest{job, 0, window};
  try {
    std::thread([request, &context] { JobThreadProc(request, context); }).detach();
  } catch (...) {
    // Only reached when the thread could not start, so the request has no other owner.
    delete request;
  }
}

}  // namespace tolvane
