// The download thread: serves TM_DOWNLOAD_FILE (the sequencer's feed files)
// and TM_DOWNLOAD_NEWSQUOTE (the minute tick's delayed-quote file) one at a
// time for the whole process. A quit message does not stop it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "client/base/downloaded_files.h"
#include "client/base/messages.h"
#include "client/frame/url_table.h"
#include "platform/desktop/message.h"
#include "platform/net/download.h"

namespace tolvane {

struct DownloadContext {
  platform::desktop::Hwnd window = 0;  // the main window
  UrlTable urls;
  std::filesystem::path exe_folder;
  // Every request ends within its limits: the thread serves one at a time,
  // so a feed host that trickles bytes must not hold the quote file back.
  platform::net::DownloadOptions options = ClientDownloadLimits();
};

// TM_DOWNLOAD_FILE: downloads the address of UrlTable id `url` (when there
// is one and a target was given), at most the size limit of the file fetched
// from there, and posts WM_DOWNLOAD_DONE (1, the request's sequence) either
// way.
void DownloadToTarget(long long url, const DownloadFileRequest* request, const DownloadContext& context);
// TM_DOWNLOAD_NEWSQUOTE: downloads UrlTable[6] to temp/newsquote.xml and
// posts WM_FILE_READY 4 on success only; a failure (a body over the file's
// size limit included) leaves the last file.
void DownloadNewsQuote(const DownloadContext& context);

// The thread body (context lives for the process).
void FeedDownloadThreadProc(const DownloadContext* context);

}  // namespace tolvane
