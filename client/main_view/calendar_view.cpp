/*
 * Draws one calendar day from the main view's stored records. ClearCalendarDay wipes the record
 * and shows the loading indicator until the caller renders that day. RenderCalendarDay then hides
 * the indicator, sizes the finance block against the release list and fills the release rows. For
 * day 0 only, it also fills the compact list, where only releases whose alert option is selected
 * stay visible.
 */
#include "client/main_view/calendar_view.h"

#include <algorithm>
#include <tuple>

#include "client/market/calendar_texts.h"
#include "client/main_view/timer_table.h"
#include "platform/desktop/timer.h"

namespace tolvane {

namespace dk = platform::desktop;
namespace kit = platform::kit;
namespace mk = market;

namespace {

// The indicator's enabled and visible states always change together.
void ShowLoading(kit::Control* c, bool shown) {
  if (c == nullptr) return;
  c->set_enabled(shown);
  c->set_visible(shown);
}

void ApplyLook(kit::Option* option, const mk::OptionLook& look) {
  // A look whose change flag is false leaves the option exactly as it was.
  if (option == nullptr || !look.change) return;
  option->set_enabled(look.enabled);
  option->select(look.selected);
}

// The bound comes from the size of the CalendarDays array, so growing that array needs no change
// here.
bool ValidDay(int day) { return day >= 0 && day < static_cast<int>(std::tuple_size_v<mk::CalendarDays>); }

}  // namespace

void CalendarView::ClearCalendarDay(int day) {
  // An out-of-range day does nothing, so the loading indicator is not started either.
  if (!ValidDay(day)) return;
  view_.CalendarDays[static_cast<std::size_t>(day)] = mk::CalendarDay{};
  for (std::string_view name : {"ListUI1", "H_Finance"})
    if (auto* c = Find(name)) c->set_visible(false);
  ShowLoading(view_.loading_image(), true);
  ShowLoading(view_.loading_text(), true);
  ArmMainTimer(main_, IDT_LOADING_ANIMATION);
}

void CalendarView::RenderCalendarDay(int day) {
  // The timer and indicator are stopped before the day check, so even an invalid day ends the
  // loading animation.
  dk::kill_timer(main_, IDT_LOADING_ANIMATION);
  ShowLoading(view_.loading_image(), false);
  ShowLoading(view_.loading_text(), false);
  if (!ValidDay(day)) return;
  const mk::CalendarDay& d = view_.CalendarDays[static_cast<std::size_t>(day)];
  RenderFinanceEvents(d);
  // Day 0 is treated as today, and only it updates the compact list.
  RenderDataEvents(d, day == 0);
}

void CalendarView::RenderFinanceEvents(const mk::CalendarDay& day) {
  const mk::FinanceBlock block = mk::BuildFinanceBlock(day);
  auto* finance = Find("Finance_Event");
  auto* frame = Find("V_Finance");
  auto* box = Find("H_Finance");
  auto* list = Find("ListUI1");
  if (finance != nullptr) finance->set_max_height(block.height);
  if (frame != nullptr) frame->set_max_height(block.height);
  if (list != nullptr) {
    list->set_visible(true);
    // A block taller than the pane leaves the list one pixel, not an
    // unlimited height.
    list->set_max_height(std::max(1, mk::kCalendarPaneHeight - block.height));
  }
  if (box != nullptr) {
    box->set_visible(true);
    box->set_min_height(block.height);
  }
  if (finance != nullptr) finance->set_text(block.text);
}

void CalendarView::RenderDataEvents(const mk::CalendarDay& day, bool today) {
  bool none_armed = true;
  // The colours run from row to row, since each row's ColoursOf call is given the previous row's
  // result as its second argument.
  mk::ImportanceColours colours = mk::kPlainColours;
  // A negative count draws no row, and the loop after this one then hides all 100 rows.
  const int count = std::clamp(day.dataCount, 0, kCalendarRows);
  for (int r = 0; r < count; ++r) {
    const mk::DataEvent& e = day.dataEvents[static_cast<std::size_t>(r)];
    const CalendarRow& row = view_.calendar_rows()[static_cast<std::size_t>(r)];
    const ImportantRow& compact = view_.important_rows()[static_cast<std::size_t>(r)];
    if (row.RowBox == nullptr) continue;
    colours = mk::ColoursOf(e.importance, colours);
    row.RowBox->set_bk_color(mk::CalendarRowBackground(r, e.alertState));
    const mk::CalendarRowTexts t = mk::BuildCalendarRowTexts(e, colours);
    row.DateTimeText->set_text(t.DateTime);
    row.EventText->set_text(t.Event);
    row.ValuesText->set_text(t.Values);
    row.ActualText->set_text(t.Actual);
    row.ImportanceText->set_text(t.Importance);
    row.RowBox->set_visible(true);
    ApplyLook(row.AlertOption, mk::OptionLookOf(e.alertState));
    ApplyLook(row.SmsOption, mk::OptionLookOf(e.smsState));
    if (!today || compact.RowBox == nullptr) continue;
    compact.TimeText->set_text(t.Time);
    compact.EventText->set_text(t.Event);
    compact.ValuesText->set_text(t.Values);
    compact.ImportanceText->set_text(t.Importance);
    compact.ImportanceText->set_visible(true);
    // This reads the alert option after ApplyLook has updated it, so it reflects the record's
    // alert state.
    if (row.AlertOption->selected()) {
      if (r == 0) {
        // Row 0 goes back to height 24 because the "no more" line sets it to 30.
        compact.RowBox->set_fixed_height(24);
        compact.TimeText->set_fixed_height(24);
      }
      compact.RowBox->set_visible(true);
      none_armed = false;
    } else {
      compact.RowBox->set_visible(false);
    }
  }
  for (int r = count; r < kCalendarRows; ++r) {
    if (auto* box = view_.calendar_rows()[static_cast<std::size_t>(r)].RowBox) box->set_visible(false);
    // Compact rows are hidden only when drawing today, so drawing another day leaves the compact
    // list unchanged.
    if (auto* box = view_.important_rows()[static_cast<std::size_t>(r)].RowBox; box != nullptr && today)
      box->set_visible(false);
  }
  // Reached when today has no release with its alert option selected, including a day with no
  // releases.
  if (none_armed && today) ShowNoMoreReleasesLine();
}

void CalendarView::ShowNoMoreReleasesLine() {
  // The "no more" line takes over compact row 0, which the previous loop may have just hidden.
  const ImportantRow& row = view_.important_rows()[0];
  if (row.RowBox == nullptr) return;
  row.RowBox->set_visible(true);
  row.RowBox->set_fixed_height(30);
  row.TimeText->set_fixed_height(30);
  row.TimeText->set_text(mk::kNoMoreReleasesImage);
  row.EventText->set_text(mk::kNoMoreReleasesLine);
  row.ValuesText->set_text("");
  row.ImportanceText->set_text("");
  if (!view_.NoMoreEventsBalloons) {
    if (balloon_) balloon_("Tolvane：", mk::kNoMoreReleasesText);
    // The flag is set even when no balloon callback exists, so the balloon is not tried again
    // until the flag is reset.
    view_.NoMoreEventsBalloons = true;
  }
}

}  // namespace tolvane
