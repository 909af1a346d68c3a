/*
 * Runs the download thread's message loop. TM_DOWNLOAD_FILE becomes a download to the request's
 * target and TM_DOWNLOAD_NEWSQUOTE a download of the quote file. Each file request is answered
 * with WM_DOWNLOAD_DONE carrying its sequence, so the main window learns it ended. The quote
 * download posts only on success.
 */
#include "client/frame/download_thread.h"

#include "client/base/downloaded_files.h"
#include "platform/desktop/message_loop.h"

namespace tolvane {

namespace dk = platform::desktop;

void DownloadToTarget(long long url, const DownloadFileRequest* request, const DownloadContext& context) {
  const auto address = context.urls.at(url);
  if (address && request != nullptr && !request->target.empty()) {
    // Ids outside 0 to kUrlCount - 1 have no downloaded file and use the context's plain options.
    const auto file = url >= 0 && url < kUrlCount ? DownloadedFileOf(static_cast<int>(url)) : std::nullopt;
    platform::net::download_to_file(*address, request->target,
                                    file ? OptionsFor(*file, context.options) : context.options);
  }
  // Posted even when nothing was downloaded; a missing request gives sequence 0.
  dk::post(context.window, WM_DOWNLOAD_DONE, 1, request != nullptr ? request->sequence : 0);
}

void DownloadNewsQuote(const DownloadContext& context) {
  auto address = context.urls.at(files::kNewsQuote.url);
  auto result = platform::net::download_to_file(*address, context.exe_folder / files::kNewsQuote.target,
                                                OptionsFor(files::kNewsQuote, context.options));
  if (result.ok()) dk::post(context.window, WM_FILE_READY, kNewsQuoteReady, 0);
}

void FeedDownloadThreadProc(const DownloadContext* context) {
  for (;;) {
    dk::Message msg;
    if (!dk::get_message(msg)) continue;  // a quit message is ignored
    if (msg.id == TM_DOWNLOAD_FILE) {
      DownloadToTarget(static_cast<long long>(msg.wparam), msg.payload.get<DownloadFileRequest>(), *context);
    } else if (msg.id == TM_DOWNLOAD_NEWSQUOTE) {
      DownloadNewsQuote(*context);
    }
  }
}

}  // namespace tolvane
