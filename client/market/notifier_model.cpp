/*
 * Drives the notifier's entries, rows and window through a NotifierSurface, using two
 * NotifierLists and State (0 hidden, 2 shown, 3 sliding). OnRelease stores an entry, fills the
 * rows when its kind is showing, and calls Show. Show places the window and arms the stay timer. A
 * stay tick either switches the rows to the other kind or starts the slide-down timer. The slide
 * moves the window by Step per tick until it is off screen, then hides it and calls Reset, as
 * OnExit also does.
 */
#include "client/market/notifier_model.h"

namespace tolvane::market {

namespace {
// Added to the stay time when the window first appears or comes back from a slide; a plain renewal
// in State 2 does not add it.
constexpr int kStayExtraMs = 30000;
constexpr int kScreenMargin = 10;
}  // namespace

void NotifierModel::OnRelease(NotifierKind kind, int day, int index) {
  NotifierList& mine = list(kind);
  const NotifierList& other =
      list(kind == NotifierKind::upcoming ? NotifierKind::published : NotifierKind::upcoming);
  // A kind takes the rows only when the other kind is not showing, so the first kind of a batch
  // keeps them until a stay tick switches.
  if (!other.showing) mine.showing = true;
  mine.pending = true;
  // Store clamps the count, so slot is 0-9 and the rows show slot + 1 entries, newest in row 0.
  const int slot = mine.Store({day, index});
  if (mine.showing) {
    if (slot == 0) SetHeader(kind);
    for (int row = 0; row <= slot; ++row) {
      if (FillRow(row, mine.AtRow(row, slot + 1), kind)) surface_.ShowRow(row, true);
    }
    // Rows past the new entries are hidden, so rows left from an earlier batch do not stay
    // visible.
    if (State == 2)
      for (int row = slot + 1; row < kNotifierRows; ++row)
        if (surface_.RowShown(row)) surface_.ShowRow(row, false);
  }
  // The count rises only after the rows are filled, because AtRow above was given slot + 1 as the
  // row count.
  ++mine.count;
  // Also while sliding down: the window comes back for the new entry.
  if ((!Started && mine.showing) || State == 3) {
    // Started keeps later entries of the batch from calling Show again, unless the window is
    // sliding down.
    Show(1000, 1000);
    Started = true;
  }
}

bool NotifierModel::FillRow(int row, NotifierEntry entry, NotifierKind kind) {
  // The entry is checked against the current days each time it is drawn, since a day's dataCount
  // may have shrunk after the entry was stored.
  const bool valid = days_ != nullptr && entry.day >= 0 && entry.day < static_cast<int>(days_->size()) &&
                     entry.index >= 0 &&
                     entry.index < (*days_)[static_cast<std::size_t>(entry.day)].dataCount;
  if (!valid) {
    surface_.ShowRow(row, false);
    return false;
  }
  const DataEvent& e =
      (*days_)[static_cast<std::size_t>(entry.day)].dataEvents[static_cast<std::size_t>(entry.index)];
  surface_.FillRow(row, NotifierRowText(e, kind, row, beijing_now_ ? beijing_now_() : 0),
                   ImportanceSprite(e.importance));
  return true;
}

void NotifierModel::SetHeader(NotifierKind kind) {
  const bool upcoming = kind == NotifierKind::upcoming;
  surface_.SetHeaderImage(upcoming ? kUpcomingHeaderImage : kPublishedHeaderImage);
  surface_.SetIconText(upcoming ? kUpcomingIcon : kPublishedIcon);
}

void NotifierModel::ShowEntries(NotifierKind kind) {
  const NotifierList& entries = list(kind);
  SetHeader(kind);
  for (int row = 0; row < entries.count; ++row)
    if (FillRow(row, entries.AtRow(row, entries.count), kind)) surface_.ShowRow(row, true);
}

void NotifierModel::Show(int stayTime, int slideDownTime) {
  StayTime = stayTime;
  SlideDownTime = slideDownTime;
  const NotifierSurface::WorkArea work = surface_.work_area();
  TaskbarHeight = surface_.screen_height() - work.bottom;
  // With Height 280 and Step 2 the slide takes 140 ticks, so a 1000 ms slide gives a period of
  // 1000/140 = 7 ms (integer division).
  SlideDownPeriod = static_cast<std::uint32_t>(SlideDownTime) / static_cast<std::uint32_t>(Height / Step);
  switch (State) {
    case 0:
      surface_.ShowWindow(true);
      LeftX = PosX = work.right - Width;
      WorkBottom = work.bottom;
      // Example: a work area right of 1920 and bottom of 1040 puts the window at x 1610 and y 760,
      // topmost.
      surface_.Place(PosX - kScreenMargin, WorkBottom - Height, true);
      State = 2;
      PosY = WorkBottom - Height;
      surface_.SetTimer(IDT_NOTIFIER_STAY, static_cast<std::uint32_t>(StayTime + kStayExtraMs));
      break;
    case 2:
      surface_.SetTimer(IDT_NOTIFIER_STAY, static_cast<std::uint32_t>(StayTime));
      break;
    case 3:
      surface_.KillTimer(IDT_NOTIFIER_SLIDE_DOWN);
      surface_.SetTimer(IDT_NOTIFIER_STAY, static_cast<std::uint32_t>(StayTime + kStayExtraMs));
      // A slide in progress is cut short: the slide timer stops and the window jumps back to its
      // place, this time without topmost.
      PosY = work.bottom - Height;
      LeftX = PosX = work.right - Width;
      WorkBottom = work.bottom;
      surface_.Place(PosX - kScreenMargin, PosY, false);
      break;
    default:
      break;
  }
}

void NotifierModel::OnTimer(std::uint32_t id) {
  if (id == IDT_NOTIFIER_STAY) {
    State = 2;
    // Only both kinds recorded force a switch. With the cursor over the window the stay timer
    // stays armed, so the check repeats on the next tick.
    const bool both = upcoming_.pending && published_.pending;
    if (!both) {
      if (!surface_.cursor_over_window()) {
        surface_.KillTimer(IDT_NOTIFIER_STAY);
        surface_.SetTimer(IDT_NOTIFIER_SLIDE_DOWN, SlideDownPeriod);
      }
      return;
    }
    for (int row = 0; row < kNotifierRows; ++row) surface_.ShowRow(row, false);
    // The rows switch to the kind that is not showing, and the command tells the main window which
    // kind is now shown.
    if (published_.showing) {
      surface_.PostMainCommand(2);
      ShowEntries(NotifierKind::upcoming);
    } else if (upcoming_.showing) {
      surface_.PostMainCommand(1);
      ShowEntries(NotifierKind::published);
    }
    // Both lists are emptied while the stay timer stays armed, so the next stay tick finds no
    // pending kind and lets the window slide.
    for (NotifierList* l : {&upcoming_, &published_}) {
      l->showing = l->pending = false;
      l->count = 0;
    }
  } else if (id == IDT_NOTIFIER_SLIDE_DOWN) {
    State = 3;
    // WorkBottom plus TaskbarHeight equals the screen height measured by the last Show, so the
    // slide ends once the window's top reaches the screen's bottom.
    if (PosY < WorkBottom + TaskbarHeight) {
      PosY += Step;
    } else {
      surface_.KillTimer(IDT_NOTIFIER_SLIDE_DOWN);
      surface_.ShowWindow(false);
      State = 0;
      Reset();
    }
    surface_.Place(PosX - kScreenMargin, PosY, false);
  }
}

void NotifierModel::OnExit() {
  surface_.ShowWindow(false);
  surface_.KillTimer(IDT_NOTIFIER_STAY);
  surface_.KillTimer(IDT_NOTIFIER_SLIDE_DOWN);
  Reset();
  // State returns to 0 after Reset, so the next entry shows the window afresh through case 0 of
  // Show.
  State = 0;
}

void NotifierModel::Reset() {
  for (int row = 0; row < kNotifierRows; ++row) surface_.ShowRow(row, false);
  Started = false;
  for (NotifierList* l : {&upcoming_, &published_}) {
    l->pending = l->showing = false;
    l->count = 0;
  }
}

}  // namespace tolvane::market
