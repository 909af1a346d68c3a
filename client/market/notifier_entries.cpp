/*
 * Builds the parts of one data-release notifier row. Store picks the list slot for a new entry.
 * FlagMarkup chooses a flag frame from the first country name found in the event text.
 * ImportanceSprite maps the importance text to a sprite. NotifierRowText joins the release's
 * values with the flag markup, and for upcoming rows it adds the minutes left.
 */
#include "client/market/notifier_entries.h"

namespace tolvane::market {

namespace {

// The frames of currecy.png, in the order they are tested.
constexpr std::array<std::string_view, 14> kFlagCountries = {"中国", "美国",     "欧元区", "日本",   "英国",
                                                             "瑞士", "澳大利亚", "加拿大", "新西兰", "韩国",
                                                             "德国", "意大利",   "台湾",   "法国"};

bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

}  // namespace

int NotifierList::Store(NotifierEntry entry) {
  // Clamping keeps the slot inside the array. After ten entries the count is 10, so the eleventh
  // entry overwrites slot 9 and the count drops to 9; the caller then raises it back to 10.
  if (count > kNotifierRows - 1) count = kNotifierRows - 1;
  entries[static_cast<std::size_t>(count)] = entry;
  return count;
}

std::string FlagMarkup(std::string_view event, int row) {
  std::string flag = "<x 24>";
  // The scan stops at the first match in kFlagCountries order, so an event naming two countries
  // gets the earlier one's frame; k is also the frame number within currecy.png.
  for (std::size_t k = 0; k < kFlagCountries.size(); ++k) {
    if (Contains(event, kFlagCountries[k])) {
      flag = "<i currecy.png 14 " + std::to_string(k) + ">";
      break;
    }
  }
  flag += row == 0 ? "<x 25>" : "<x 60>";
  return flag;
}

std::optional<std::string_view> ImportanceSprite(std::string_view importance) {
  if (Contains(importance, "高")) return "file='softleft.png' source='0,248,30,278'";
  if (Contains(importance, "中")) return "file='softleft.png' source='31,248,61,278'";
  if (Contains(importance, "低")) return "file='softleft.png' source='63,248,93,278'";
  return std::nullopt;
}

std::string NotifierRowText(const DataEvent& e, NotifierKind kind, int row, std::int64_t BeijingNow) {
  std::string text = "<c #0x4e4e4e>" + e.time + e.event + "</c><n><c #0x51a3de>前值：" + e.before +
                     "预期值：" + e.after + "</c><n>" + FlagMarkup(e.event, row);
  if (kind == NotifierKind::upcoming) {
    // Example: an eventTime 600 s ahead gives 10, 59 s ahead gives 0, and 90 s past gives -1.
    const std::int64_t minutes = (e.eventTime - BeijingNow) / 60;  // C++ division truncates toward zero
    text += "还有 <c #0xff0000><f 0>" + std::to_string(minutes) + "分钟 </f></c>公布";
  } else {
    text += "<i actual.png> <c #0xff0000><f 0>" + e.actual + "</f></c>";
  }
  return text;
}

}  // namespace tolvane::market
