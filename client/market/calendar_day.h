// The economic calendar in memory: one day's data releases and finance
// events, and the two days the client keeps. Day 0 is today's calendar, the
// one the reader fills; day 1 is the slot of another weekday, which no
// reader fills. A release's row index everywhere (the calendar views, the
// reminders, the notifier) is its index in day 0's table.
//
// The tables are value arrays: entries 0 to count - 1 are valid, and the
// entries past a count that shrank keep their contents until a reader or a
// clear reuses them.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "client/base/table_sizes.h"

namespace tolvane::market {

inline constexpr int kMaxFinanceEvents = 20;

// alertState: 0 not armed, 1 armed, 3 reminder sent, 2 published or past
// (3 is not the last state). smsState: 0 off, 1 on, 2 past.
inline constexpr int kNotArmed = 0;
inline constexpr int kArmed = 1;
inline constexpr int kPublishedOrPast = 2;
inline constexpr int kReminderSent = 3;

// One data release; texts are UTF-8 as the file gave them.
struct DataEvent {
  std::string date;  // "%d-%d-%d", year-month-day
  std::string time;  // "%d:%d", Beijing time
  std::string event;
  std::string importance;  // "高", "中" or "低"
  std::string before;      // previous value
  std::string after;       // forecast
  std::string actual;      // published value, empty until published
  int alertState = kNotArmed;
  int smsState = 0;
  std::int64_t eventTime = 0;  // Beijing wall-clock seconds; 0 when the file gave none
};

struct FinanceEvent {
  std::string date;
  std::string time;
  std::string address;  // place
  std::string currency;
  std::string event;
};

struct CalendarDay {
  std::array<DataEvent, kMaxDataEvents> dataEvents{};
  std::array<FinanceEvent, kMaxFinanceEvents> financeEvents{};
  int dataCount = 0;     // 0 to 100
  int financeCount = 0;  // 0 to 20
};

using CalendarDays = std::array<CalendarDay, 2>;

// A calendar row's option clicked: the reminder option (`alert`) sets the
// release's alertState, the SMS option its smsState. False, and nothing
// changed, when the day holds no release at that row.
inline bool SetCalendarChoice(CalendarDays& days, int day, int row, bool alert, int state) {
  if (day < 0 || day >= static_cast<int>(days.size())) return false;
  CalendarDay& d = days[static_cast<std::size_t>(day)];
  if (row < 0 || row >= d.dataCount || row >= kMaxDataEvents) return false;
  DataEvent& e = d.dataEvents[static_cast<std::size_t>(row)];
  (alert ? e.alertState : e.smsState) = state;
  return true;
}

}  // namespace tolvane::market
