// The data-release notifier's behaviour, apart from its window: entries,
// rows, placement and the two timers of its window, IDT_NOTIFIER_STAY and
// IDT_NOTIFIER_SLIDE_DOWN. The window implements NotifierSurface and hands
// its messages and ticks to the model.
//
// - The first entry of a batch shows the window at once, topmost, at
//   (work-area right - 310, work-area bottom - 280), and arms the stay timer
//   (1 s + 30 s). Entries of the kind shown go to the rows at once, newest
//   in row 0; the other kind is only recorded.
// - A stay tick with both kinds recorded switches the rows to the other
//   kind, whatever the cursor, and asks the main window for its sound
//   (command 2 for upcoming, 1 for published). Otherwise, with the cursor
//   off the window, the window slides down by 2 px every 7 ms until it is
//   below the taskbar, then hides and forgets its entries.
// - An entry that arrives while the window slides down brings it back in
//   place with a new stay time, so no entry is lost to the slide.
// - A row whose release no longer exists (index past the day's count) is
//   left out and hidden.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "client/market/calendar_day.h"
#include "client/market/notifier_entries.h"
#include "client/base/timer_ids.h"

namespace tolvane::market {

class NotifierSurface {
 public:
  virtual ~NotifierSurface() = default;
  struct WorkArea {
    int right = 0;
    int bottom = 0;
  };
  virtual WorkArea work_area() const = 0;
  virtual int screen_height() const = 0;
  virtual bool cursor_over_window() const = 0;

  virtual void ShowWindow(bool shown) = 0;  // shown without taking the focus
  virtual void Place(int x, int y, bool topmost) = 0;
  virtual void SetTimer(std::uint32_t id, std::uint32_t ms) = 0;
  virtual void KillTimer(std::uint32_t id) = 0;
  virtual void SetHeaderImage(std::string_view image) = 0;
  virtual void SetIconText(std::string_view text) = 0;
  // The row's text, its importance sprite when there is one, its separator.
  virtual void FillRow(int row, const std::string& text, std::optional<std::string_view> sprite) = 0;
  virtual void ShowRow(int row, bool shown) = 0;
  virtual bool RowShown(int row) const = 0;
  // WM_MAIN_COMMAND (command, 0) to the main window.
  virtual void PostMainCommand(std::uint32_t command) = 0;
};

class NotifierModel {
 public:
  NotifierModel(NotifierSurface& surface, const CalendarDays* days, std::function<std::int64_t()> beijing_now)
      : surface_(surface), days_(days), beijing_now_(std::move(beijing_now)) {}

  void OnReleaseUpcoming(int day, int index) { OnRelease(NotifierKind::upcoming, day, index); }
  void OnReleasePublished(int day, int index) { OnRelease(NotifierKind::published, day, index); }
  void Show(int stayTime, int slideDownTime);
  void OnTimer(std::uint32_t id);
  // Exit_btn: hidden at once, entries forgotten.
  void OnExit();

  const NotifierList& upcoming() const { return upcoming_; }
  const NotifierList& published() const { return published_; }

  int StayTime = 0;
  int SlideDownTime = 0;
  std::uint32_t SlideDownPeriod = 0;
  bool Started = false;
  int LeftX = 0;
  int PosX = 0;
  int WorkBottom = 0;
  int PosY = 0;
  int Step = 2;
  int State = 0;  // 0 hidden, 2 shown, 3 sliding down
  int Width = 300;
  int Height = 280;
  int TaskbarHeight = 0;

 private:
  void OnRelease(NotifierKind kind, int day, int index);
  // False (and the row hidden) when the entry's release is gone.
  bool FillRow(int row, NotifierEntry entry, NotifierKind kind);
  void ShowEntries(NotifierKind kind);
  void SetHeader(NotifierKind kind);
  void Reset();
  NotifierList& list(NotifierKind kind) { return kind == NotifierKind::upcoming ? upcoming_ : published_; }

  NotifierSurface& surface_;
  const CalendarDays* days_;
  std::function<std::int64_t()> beijing_now_;
  NotifierList upcoming_;
  NotifierList published_;
};

}  // namespace tolvane::market
