/*
 * Renders the view's head items and views items into pages under the executable's folder and
 * points the matching browser pane at each page. Both pages go through one write-then-navigate
 * helper.
 */
#include "client/main_view/news_page_writer.h"

#include <iostream>

#include "client/market/news_pages.h"
#include "platform/kit/browser_pane.h"
#include "platform/kit/paint_manager.h"
#include "platform/files/atomic_file.h"

namespace tolvane {

namespace {

void WritePage(ScheduleHost& host, std::string_view relative, const std::string& bytes,
               std::string_view pane) {
  const std::filesystem::path page = host.exe_folder() / relative;
  std::string error;
  std::error_code ec;
  // The error_code overload keeps a failed folder creation from throwing; such a failure then
  // shows up as a failed replace below.
  std::filesystem::create_directories(page.parent_path(), ec);
  // A failed write is only logged, and the navigation still happens, so the pane shows whatever
  // page is on disk.
  if (!platform::system::replace_file_atomically(page, bytes, error))
    std::cerr << "tolvane: the news page " << page.string() << " was not written: " << error << "\n";
  auto* browser = platform::kit::find<platform::kit::BrowserPane>(host.main_window(), pane);
  // A pane that is absent from the skin, or has no browser, is skipped without error.
  if (browser != nullptr && browser->has_browser()) browser->navigate(page.string());
}

}  // namespace

void WriteHeadNewsPage(MainView& view, ScheduleHost& host) {
  WritePage(host, market::kHeadNewsPage, market::HeadNewsPageBytes(view.News.Head), "HeadNews");
}

void WriteFastNewsPage(MainView& view, ScheduleHost& host) {
  WritePage(host, market::kFastNewsPage, market::FastNewsPageBytes(view.News.Views), "FastNews");
}

}  // namespace tolvane
