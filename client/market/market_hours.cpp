/*
 * Looks up fixed reminder texts by Beijing hour and minute, and formats the clock line. Each table
 * row carries a time, the market whose winter flag decides it, and whether it holds always, in
 * winter only or in summer only. Holds checks a row against the caller's WinterFlags, and
 * MarketHoursReminders collects every row that matches, in table order.
 */
#include "client/market/market_hours.h"

#include <array>
#include <cstdio>

namespace tolvane::market {

namespace {

enum class When { Always, Winter, Summer };
enum class Flag { None, Frankfurt, NewYork, London };

struct Reminder {
  int hour, minute;
  Flag flag;
  When when;
  std::string_view text;
};

// Some rows share a time and differ only in season, such as the two Frankfurt rows at 15:59; the
// flag lets at most one of such a pair through.
constexpr std::array<Reminder, 16> kReminders = {{
    {0, 29, Flag::London, When::Winter, "请注意，伦敦外汇市场即将在北京时间凌晨0点30分收盘！"},
    {2, 59, Flag::NewYork, When::Summer, "请注意，纽约外汇市场即将在北京时间凌晨3点收盘！"},
    {3, 59, Flag::NewYork, When::Winter, "请注意，纽约外汇市场即将在北京时间凌晨4点收盘！"},
    {4, 59, Flag::None, When::Always, "请注意，惠灵顿外汇市场即将在北京时间5点开盘！"},
    {6, 59, Flag::None, When::Always, "请注意，悉尼外汇市场即将在北京时间上午7点开盘！"},
    {8, 59, Flag::None, When::Always, "请注意，香港和新加坡外汇市场即将在北京时间上午9点开盘！"},
    {12, 59, Flag::None, When::Always, "请注意，惠灵顿外汇市场即将在北京时间13点收盘！"},
    {13, 59, Flag::None, When::Always, "请注意，悉尼外汇市场即将在北京时间下午14点收盘！"},
    {14, 59, Flag::Frankfurt, When::Summer, "请注意，伦敦和法兰克褔外汇市场即将在北京时间下午15点开盘！"},
    {15, 59, Flag::Frankfurt, When::Winter,
     "请注意，香港和新加坡外汇市场即将在北京时间下午16点收盘,同时德国法兰克福外汇市场即将开盘！"},
    {15, 59, Flag::Frankfurt, When::Summer, "请注意，香港和新加坡外汇市场即将在北京时间下午16点收盘！"},
    {16, 29, Flag::London, When::Winter, "请注意，伦敦外汇市场即将在北京时间下午16点30分开盘！"},
    {20, 19, Flag::NewYork, When::Summer, "请注意，纽约外汇市场即将在北京时间晚上20点20分开盘！"},
    {21, 19, Flag::NewYork, When::Winter, "请注意，纽约外汇市场即将在北京时间晚上21点20分开盘！"},
    {23, 29, Flag::London, When::Summer, "请注意，法兰克褔和伦敦外汇市场即将在北京时间晚上11点30分收盘！"},
    {23, 59, Flag::Frankfurt, When::Winter, "请注意，法兰克褔外汇市场即将在北京时间晚上12点收盘！"},
}};

constexpr std::array<std::string_view, 7> kWeekdayNames = {"星期日", "星期一", "星期二", "星期三",
                                                           "星期四", "星期五", "星期六"};

bool Holds(const Reminder& r, const WinterFlags& flags) {
  bool winter = false;
  switch (r.flag) {
    case Flag::None:
      return true;
    case Flag::Frankfurt:
      winter = flags.WinterFrankfurt;
      break;
    case Flag::NewYork:
      winter = flags.WinterNewYork;
      break;
    case Flag::London:
      winter = flags.WinterLondon;
      break;
  }
  // For a seasonal row the chosen flag must match the season: a NewYork Summer row holds when
  // WinterNewYork is false, and a Winter row holds when it is true. Flag::None returns earlier, so
  // its when is never read.
  return r.when == When::Always || winter == (r.when == When::Winter);
}

}  // namespace

std::vector<std::string_view> MarketHoursReminders(int hour, int minute, const WinterFlags& flags) {
  std::vector<std::string_view> texts;
  for (const Reminder& r : kReminders)
    if (r.hour == hour && r.minute == minute && Holds(r, flags)) texts.push_back(r.text);
  return texts;
}

std::string ClockLineText(const platform::time::BeijingTime& time) {
  char date[64];
  std::snprintf(date, sizeof date, "%d年%02d月%02d日 %02d:%02d ", time.year, time.month, time.day, time.hour,
                time.minute);
  // The modulo keeps any weekday value inside the seven names, so an out-of-range weekday picks
  // some name rather than reading past the array.
  const std::size_t weekday = static_cast<std::size_t>(time.weekday) % kWeekdayNames.size();
  return std::string("北京时间：{c #F27D30}") + date + std::string(kWeekdayNames[weekday]) + "{/c}";
}

}  // namespace tolvane::market
