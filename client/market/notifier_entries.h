// The data-release notifier's entries and row texts, without a window.
//
// The notifier keeps two lists of up to ten entries, the releases coming
// soon (upcoming) and those whose value was published; an entry is a
// calendar day and a release index, read when its row is filled. Row 0 is
// the newest entry. An eleventh entry of one kind takes slot 9, the place of
// the one that was newest before it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "client/market/calendar_day.h"

namespace tolvane::market {

inline constexpr int kNotifierRows = 10;

enum class NotifierKind { upcoming, published };

struct NotifierEntry {
  int day = 0;
  int index = 0;
};

struct NotifierList {
  std::array<NotifierEntry, kNotifierRows> entries{};
  int count = 0;
  bool pending = false;  // recorded since the last reset or switch
  bool showing = false;  // the rows show this kind

  // Stores the entry at slot min(count, 9) and answers the slot; the count
  // is raised by the caller once the rows are filled.
  int Store(NotifierEntry entry);
  // The entry of row `row` when `rows` entries are shown: newest first.
  NotifierEntry AtRow(int row, int rows) const { return entries[static_cast<std::size_t>(rows - 1 - row)]; }
};

// "<i currecy.png 14 k>" for the first country the event names (in the
// order of the flag image), "<x 24>" for none; then "<x 25>" in row 0 or
// "<x 60>" in the others.
std::string FlagMarkup(std::string_view event, int row);

// The importance sprite ("contains" 高, 中, 低); nothing for another text,
// whose row keeps the sprite it had.
std::optional<std::string_view> ImportanceSprite(std::string_view importance);

inline constexpr std::string_view kNotifierSeparatorImage = "file='softleft.png' source='2,0,298,1'";
inline constexpr std::string_view kUpcomingHeaderImage = "fina_boxalert.png";
inline constexpr std::string_view kPublishedHeaderImage = "fina_boxlogo.png";
inline constexpr std::string_view kUpcomingIcon = "<i dataalert.png> ";
inline constexpr std::string_view kPublishedIcon = "<i dataput.png> ";

// The text of a row: the release's time and event, its previous and
// forecast values, the flag, then the minutes left (upcoming, truncated
// toward zero, negative once the time has passed) or the actual value.
std::string NotifierRowText(const DataEvent& e, NotifierKind kind, int row, std::int64_t BeijingNow);

}  // namespace tolvane::market
