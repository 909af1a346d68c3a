// The reader of the economic calendar file temp/Calendar.xml (GBK, root
// Reflash): its counts, its data releases and its finance events, always
// into day 0 of the calendar days.
//
// - Counts (mode 12): Data_Amount and Fince_Amount set the counts, brought
//   into 0-100 and 0-20; a text that is not a number leaves its count as it
//   was. A count that grows empties the records it adds.
// - Releases (mode 13), walk limit the release count. A full load
//   (CalendarFullLoad set) stores every field; longtime computes eventTime
//   from date and time (0 when they don't parse) and sets both states to 2
//   when the release is past, else 0; importance "高" then arms a release
//   ahead (state 1), "中" or "低" disarms it; the true child of the last
//   record clears CalendarFullLoad. An update load reads only event (the key,
//   carried from one element to the next within one read) and true: the
//   first record with that event takes a new actual value unless it is in
//   state 2 already, and goes to state 2; when it was in state 3 and
//   OnlyAlert is set its index is reported for the published notice.
// - Finance events (mode 14), walk limit the finance-event count.
// The release walk stops at the first sibling that is not a Calendar
// element, the finance walk at the first that is not a FinceEvent.
//
// BeijingNow is the caller's clock value; the reader never reads a clock.
// A missing or malformed file, or one without the mode's element, changes
// nothing and is not reported. UI thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "client/formats/reader_mode.h"
#include "client/market/calendar_day.h"
#include "platform/xml/document.h"

namespace tolvane::market {

struct CalendarReadState {
  std::int64_t BeijingNow = 0;
  bool OnlyAlert = false;
  bool& CalendarFullLoad;
};

// One mode on a loaded document. Answers the indexes of day 0 whose actual
// value was published after their reminder, in file order.
std::vector<int> ParseCalendar(const platform::xml::Document& document, const ReaderMode& mode,
                               CalendarDays& days, CalendarReadState state);

struct CalendarRead {
  bool loaded = false;         // the file exists and is well-formed
  std::vector<int> published;  // the indexes to tell (WM_CALENDAR_REMINDER 1)
  std::string error;           // why the file did not load
};

// The calling order of a ready file: counts, then the releases when day 0
// holds any, then the finance events when it holds any, all on the one
// document (a download landing in between cannot mix two files).
CalendarRead ReadCalendarDocument(const platform::xml::Document& document, CalendarDays& days,
                                  CalendarReadState state);
CalendarRead ReadCalendarFile(const std::filesystem::path& file, CalendarDays& days, CalendarReadState state);

}  // namespace tolvane::market
