// Job threads: one new detached thread per request, running one numbered
// job (a sound, a one-off download, or the navigation of the main window's
// browser panes) and ending. Each job builds its paths in values of its own.
//
//   0 sound 127   1 sound 122   2 sound 126   3 sound 125
//   4 sound 109   5 sound 110   11-19 sounds 129-137
//   6 info/website.html for the login (WM_LOGIN_PROGRESS 1 ok, 0 failed)
//   7 temp/newsquote.xml for the login (WM_LOGIN_PROGRESS 2 ok, 3 failed)
//   8 temp/morvask.xml, then WM_UPDATE_INFO_READY on success only
//   10 the panes Website_ad, Index, Title_ad, SiteNews, navigated on the UI
//      thread
//   9 and any other number: nothing
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>

#include "client/base/downloaded_files.h"
#include "client/frame/url_table.h"
#include "platform/desktop/message.h"
#include "platform/net/download.h"

namespace tolvane {

// The block handed to a new job thread; the thread deletes it.
struct JobRequest {
  std::int32_t job = 0;
  std::int32_t file_id = 0;  // written by the calendar download, read by nobody
  platform::desktop::Hwnd window = 0;
};

// What the jobs need; lives for the process (never destroyed, since
// detached jobs may still run at exit).
struct JobContext {
  explicit JobContext(UrlTable table) : urls(std::move(table)) {}
  UrlTable urls;
  std::filesystem::path exe_folder;
  // The limits of the jobs' downloads, the speech thread's and the
  // calendar thread's (each with its file's size cap).
  platform::net::DownloadOptions options = ClientDownloadLimits();
  std::function<void(int sound_id)> play_sound;          // set before the first job
  std::atomic<platform::desktop::Hwnd> login_window{0};  // target of WM_LOGIN_PROGRESS
};

// The sound a job plays, or 0 for a job that plays none.
int JobSound(int job);

// Runs the job of the request and deletes it.
void JobThreadProc(JobRequest* request, const JobContext& context);

// Starts JobThreadProc on a new detached thread and returns at once; a
// thread that can't be made is not reported (the request is freed). A sound
// job (JobSound) runs on the calling thread: the player returns at once.
void StartJobThread(int job, platform::desktop::Hwnd window, const JobContext& context);

}  // namespace tolvane
