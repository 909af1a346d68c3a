/*
 * Carries out one tick of each balloon timer and of the loading animation. The flash countdown
 * lives in the host, while the news countdown and the loading frame live in the view. Each tick
 * picks its item from the count, shows it, then steps the count.
 */
#include "client/main_view/news_balloons.h"

#include "client/base/job_ids.h"
#include "client/main_view/loading_frames.h"
#include "platform/desktop/timer.h"

namespace tolvane {

namespace dk = platform::desktop;

namespace {

constexpr int kLastFlashBalloon = 2;

void BalloonSound(ScheduleHost& host) {
  if (host.balloon_sound()) host.StartJob(kJobBalloonSound);
}

}  // namespace

void OnFlashBalloonTick(MainView& view, ScheduleHost& host) {
  const int countdown = host.flash_balloon_countdown();
  // The countdown indexes flash_items, so an out-of-range value ends the timer before any indexing
  // happens.
  if (countdown < 0 || countdown > kLastFlashBalloon) {
    dk::kill_timer(host.main_window(), IDT_FLASH_BALLOONS);
    return;
  }
  // At count 0 the timer is stopped, but this tick's balloon is still shown.
  if (countdown == 0) dk::kill_timer(host.main_window(), IDT_FLASH_BALLOONS);
  host.ShowBalloon(kFlashBalloonTitle, view.flash_items()[static_cast<std::size_t>(countdown)].Title,
                   BalloonClick::kFlashTab);
  host.CountDownFlashBalloon();
  BalloonSound(host);
}

void OnNewsBalloonTick(MainView& view, ScheduleHost& host) {
  int& countdown = view.NewsBalloonCountdown;
  // As with the flash timer, count 0 stops the timer yet still shows a balloon below.
  if (countdown <= 0) dk::kill_timer(host.main_window(), IDT_NEWS_BALLOONS);
  const market::HeadItems& head = view.News.Head;
  std::size_t slot = market::kFirstFxItem;
  std::string_view title = kFxNewsBalloonTitle;
  if (countdown > 0) {
    // While the first head item is new its own balloon takes the last tick,
    // so the foreign-exchange items start one lower.
    slot += static_cast<std::size_t>(countdown) - (view.News.FirstHeadItemNew ? 1 : 0);
    if (slot >= head.size()) slot = head.size() - 1;
    --countdown;
  } else if (view.News.FirstHeadItemNew) {
    slot = 0;
    title = kAnalysisBalloonTitle;
  }
  host.ShowBalloon(title, head[slot].title, BalloonClick::kOpenLink, head[slot].link);
  BalloonSound(host);
}

void OnLoadingAnimationTick(MainView& view) {
  // The modulo keeps any stored LoadingFrame inside the table, and the next frame wraps to 0 after
  // the last one.
  const std::size_t frame = static_cast<std::size_t>(view.LoadingFrame) % kLoadingFrames.size();
  if (auto* text = view.loading_text()) text->set_text(kLoadingFrames[frame].text);
  if (auto* image = view.loading_image()) image->set_bk_image(kLoadingFrames[frame].image);
  view.LoadingFrame = static_cast<int>((frame + 1) % kLoadingFrames.size());
}

}  // namespace tolvane
