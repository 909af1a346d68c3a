// The file-ready dispatcher of the main view: which files a file id leads
// to, read with the reader of each mode, and what is done around the reads.
#include "client/base/messages.h"
#include "client/main_view/main_view.h"
#include "client/market/config_reports.h"
#include "client/market/delayed_quote_reader.h"
#include "client/market/rss_reader.h"
#include "platform/desktop/timer.h"
#include "platform/kit/label.h"

namespace tolvane {

namespace dk = platform::desktop;
namespace kit = platform::kit;

namespace {
// NewsItem slots 0 to 10: the news balloons never index past the last one.
constexpr int kLastNewsItem = 10;
constexpr int kFirstFxNewsItem = 4;
}  // namespace

void MainView::OnFileReady(int id) {
  market::DispatchFlags flags;
  flags.NewsKey = host_.settings().NewsKey;
  flags.SoftPer = host_.settings().SoftPer;
  flags.Mt4Attached = Mt4Attached;
  const market::FileReadyPlan plan = market::PlanFileReady(id, flags);

  if (plan.ReadSettings) {
    ReadSettings();
    return;
  }
  if (plan.HeadNews) {
    News.HeadNewsChanged = false;
    News.FirstHeadItemNew = false;
    News.NewsBalloonCount = 0;
  }
  if (plan.NewNews) News.NewNewsChanged = false;
  if (plan.ClearNoDelayedQuotes) NoDelayedQuotesYet = false;

  // Both reads of the delayed-quote file work on one load of it.
  std::optional<platform::xml::Document> quotes;
  bool quotes_loaded = false;
  for (const market::PlannedRead& read : plan.Reads) {
    if (read.Mode.number == market::kModeFlashNews.number || read.Mode.number == market::kModeRates.number) {
      if (!quotes_loaded) {
        quotes = platform::xml::Document::load(host_.exe_folder() / read.File);
        quotes_loaded = true;
      }
      if (quotes) ReadDelayedQuotes(read, *quotes);
    } else {
      market::ReadFeed(host_.exe_folder() / read.File, read.Mode, News);
    }
  }

  if (plan.HeadNews && News.HeadNewsChanged) {
    if (steps_.write_head_news_page) steps_.write_head_news_page();
    if (!FirstNewsLoad) StartNewsBalloons(News.NewsBalloonCount);
    FirstNewsLoad = false;
  }
  if (plan.NewNews && News.NewNewsChanged && steps_.write_fast_news_page) steps_.write_fast_news_page();
}

void MainView::ReadSettings() {
  // config.xml is read once, at the start-up step; a second dispatch of
  // id 0 would duplicate the alert rows.
  if (settings_read_) return;
  settings_read_ = true;
  // The alerts are described by their symbols' display names.
  market::PopImportantHandle& important = host_.important();
  std::optional<market::ConfigReadResult> result = host_.config().Load(
      host_.settings(), [&important](std::string_view symbol) { return important.SymbolName(symbol); });
  if (!result) return;
  if (const auto& unreadable = host_.config().unreadable())
    market::ReportUnreadableConfig(host_.main_window(), host_.config().file(), *unreadable);
  if (result->VerRead)
    if (auto* ver = Find("softver")) ver->set_text(host_.settings().Ver);
  // The alert-and-settings window takes the settings, its alert rows and
  // the pending board setup.
  host_.important().ApplyLoadedSettings(*result);
}

void MainView::ReadDelayedQuotes(const market::PlannedRead& read, const platform::xml::Document& file) {
  if (read.Mode.number == market::kModeFlashNews.number) {
    const market::FlashNewsPass pass = market::ReadFlashNews(file, flash_items_, FlashNewsShown != 0);
    if (pass.has_new) {
      FlashNewsHasNew = true;
      FlashBalloonCount = pass.balloon_count;
    }
    return;
  }
  // The records are kept also before the board exists; the board shows them
  // from its first read on.
  if (market::ReadRateRecords(file, rates_) && board_[0].RowBox != nullptr) ApplyRates();
}

// The rule of WM_FILE_READY 4: file id 9 reads the flash news and the
// rates, then the flash-news list is rendered.
void MainView::OnNewsQuoteReady() {
  FlashNewsHasNew = false;
  OnFileReady(kReadNewsQuote);
  if (!MainViewBuilt) return;
  if (FlashNewsShown == 0) {
    FlashNewsShown = 1;
    RenderFlashNews(flash_rows_, flash_items_);
  }
  if (FlashNewsHasNew) {
    RenderFlashNews(flash_rows_, flash_items_);
    host_.StartFlashBalloons(FlashBalloonCount);
  }
}

void MainView::StartNewsBalloons(int count) {
  if (count < 1) return;
  // The countdown c shows NewsItem 4 + c (4 + c - 1 when the first head item
  // is new, which takes the last balloon); neither may pass the last item.
  const int most = kLastNewsItem - kFirstFxNewsItem + (News.FirstHeadItemNew ? 1 : 0);
  NewsBalloonCountdown = std::min(count - 1, most);
  ArmMainTimer(main(), IDT_NEWS_BALLOONS);
}

}  // namespace tolvane
