#include "client/frame/job_thread.h"

#include <memory>
#include <thread>

#include "client/base/downloaded_files.h"
#include "client/base/job_ids.h"
#include "client/base/messages.h"
#include "client/frame/serving_thread.h"
#include "platform/desktop/journal.h"
#include "platform/desktop/message_loop.h"
#include "platform/kit/browser_pane.h"

namespace tolvane {

namespace dk = platform::desktop;

int JobSound(int job) {
  switch (job) {
    case kJobNoticeSound:
      return 127;
    case kJobReminderSound:
      return 122;
    case kJobPublishedSound:
      return 126;
    case kJobBalloonSound:
      return 125;
    case kJobAlarmSound1:
      return 109;
    case kJobAlarmSound2:
      return 110;
    default:
      break;
  }
  if (job >= kJobOrderSoundFirst && job <= kJobOrderSoundLast) return 129 + (job - kJobOrderSoundFirst);
  return 0;
}

namespace {

// A failure is journaled with what really failed: the room on the disk and
// the server are told apart, though the login's text is the same for both.
bool Fetch(const JobContext& context, const DownloadedFile& file) {
  auto address = context.urls.at(file.url);
  if (!address) return false;
  const auto result = platform::net::download_to_file(*address, context.exe_folder / file.target,
                                                      OptionsFor(file, context.options));
  if (!result.ok())
    dk::journal(result.status == platform::net::DownloadStatus::file_error ? "error" : "download-failed",
                result.error);
  return result.ok();
}

void RunJob(const JobRequest& request, const JobContext& context) {
  const int job = request.job;
  if (int sound = JobSound(job); sound != 0) {
    if (context.play_sound) context.play_sound(sound);
    return;
  }
  switch (job) {
    case kJobWebsitePage: {
      bool ok = Fetch(context, files::kWebsitePage);
      dk::send(context.login_window.load(), WM_LOGIN_PROGRESS, ok ? 1 : 0);
      break;
    }
    case kJobLoginQuotes: {
      bool ok = Fetch(context, files::kNewsQuote);
      dk::send(context.login_window.load(), WM_LOGIN_PROGRESS, ok ? 2 : 3);
      break;
    }
    case kJobUpdateInfo:
      if (Fetch(context, files::kUpdateInfo)) dk::send(request.window, WM_UPDATE_INFO_READY);
      break;
    case kJobLoadPanes:
      platform::kit::BrowserPane::post_navigate(request.window, "Website_ad",
                                                (context.exe_folder / files::kWebsitePage.target).string());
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
  // A failing job ends its thread; nobody waits for it.
  try {
    RunJob(*owned, context);
  } catch (const std::exception& e) {
    JournalThreadEnd("任务线程 " + std::to_string(owned->job), &e);
  } catch (...) {
    JournalThreadEnd("任务线程 " + std::to_string(owned->job), nullptr);
  }
}

void StartJobThread(int job, dk::Hwnd window, const JobContext& context) {
  auto* request = new JobRequest{job, 0, window};
  // A sound job only hands its sound to the player, which returns at once:
  // it runs here, so a flood of notices starts no thread per notice.
  if (JobSound(job) != 0) {
    JobThreadProc(request, context);
    return;
  }
  try {
    std::thread([request, &context] { JobThreadProc(request, context); }).detach();
  } catch (...) {
    delete request;
  }
}

}  // namespace tolvane
