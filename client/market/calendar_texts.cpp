/*
 * Builds the markup texts of the economic calendar from the day's data. Finance events become one
 * paragraph whose height grows with the number and length of lines, and each release row is built
 * with RowText, which pads fields and cuts them to fit kRowTextBytes. ColoursOf picks a release's
 * colour tags, which BuildCalendarRowTexts then wraps around its fields. OptionLookOf and
 * CalendarRowBackground map the release states to how a row looks.
 */
#include "client/market/calendar_texts.h"

#include <vector>

#include "platform/text/gbk.h"

namespace tolvane::market {

namespace {

using platform::text::cut_gbk;
using platform::text::gbk_length;

// "<year>-": the date shown without its first five bytes, never cutting
// into a character; a date of five bytes or fewer shows nothing.
std::string_view DateWithoutYear(std::string_view date) {
  std::string head = cut_gbk(date, 5);
  // If a double-byte character straddles byte 5, the cut at 5 stops short of it, so the cut is
  // retried at 6 to drop that character whole; for "2024-05-01" the head is "2024-" and "05-01" is
  // shown.
  if (gbk_length(head) < 5) head = cut_gbk(date, 6);
  return date.substr(head.size());
}

// A printf-like text of literal parts and left-aligned fields, each field
// padded to its width in GBK bytes. The whole stays within kRowTextBytes:
// the literals are kept, the fields are cut (the first one first) on
// character boundaries.
class RowText {
 public:
  RowText& Literal(std::string_view s) {
    parts_.push_back({std::string(s), 0, false});
    return *this;
  }
  RowText& Field(std::string_view s, std::size_t width = 0) {
    parts_.push_back({std::string(s), width, true});
    return *this;
  }
  std::string str() const {
    std::size_t literal = 0;
    for (const Part& p : parts_)
      if (!p.field) literal += gbk_length(p.text);
    // Literals are counted first so they are always kept; when they alone reach 299 bytes, every
    // field gets no room and is emptied.
    std::size_t room = literal < kRowTextBytes ? kRowTextBytes - literal : 0;
    std::string out;
    for (const Part& p : parts_) {
      if (!p.field) {
        out += p.text;
        continue;
      }
      // Fields take room in order, so a long early field can leave later fields cut or empty.
      std::string text = cut_gbk(p.text, room);
      std::size_t used = gbk_length(text);
      // Padding spaces use up room as well, and padding stops once room runs out.
      for (; used < p.width && used < room; ++used) text += ' ';
      room -= used;
      out += text;
    }
    return out;
  }

 private:
  struct Part {
    std::string text;
    std::size_t width;
    bool field;
  };
  std::vector<Part> parts_;
};

}  // namespace

FinanceBlock BuildFinanceBlock(const CalendarDay& day) {
  const int n = day.financeCount;
  // Each line takes 17 and the frame 26; with no events one line of placeholder text gives 17 + 26
  // = 43, set explicitly below.
  FinanceBlock block{"<p 3>", 17 * n + 26};
  if (n == 0) {
    block.text += kNoFinanceEventsText;
    block.height = 43;
  }
  for (int i = 0; i < n; ++i) {
    const FinanceEvent& f = day.financeEvents[static_cast<std::size_t>(i)];
    std::string line = "<i cjsjbk_bz.png> ";
    line += DateWithoutYear(f.date);
    line += " <c #0000ff>";
    // Six blanks keep the event text in the same column when the time is missing.
    line += f.time.empty() ? std::string(6, ' ') : f.time;
    line += "</c>  ";
    line += f.event;
    // Lines are separated by <n>, so the last line has none.
    if (i < n - 1) line += "<n>";
    const std::size_t length = gbk_length(line);
    // Wrapped lines add height: a 300-byte line adds 300 / 135 = 2 rows, that is 34; lines of 150
    // bytes or fewer add nothing.
    if (length > 150) block.height += static_cast<int>(length / 135) * 17;
    block.text += line;
  }
  block.text += "</p>";
  return block;
}

ImportanceColours ColoursOf(std::string_view importance, ImportanceColours before) {
  // The checks run in order, so a text holding both 高 and 低 is shown as high.
  if (importance.find("高") != std::string_view::npos) return {"<c #ff0000>", "<c #ff0000> "};
  if (importance.find("中") != std::string_view::npos) return {"<c #8a5114>", "<c #8a5114> "};
  // Low importance keeps a black name with a green value.
  if (importance.find("低") != std::string_view::npos) return {"<c #009f3c>", "<c #000000> "};
  return before;
}

CalendarRowTexts BuildCalendarRowTexts(const DataEvent& e, ImportanceColours colours) {
  CalendarRowTexts t;
  // The date is padded to 10 bytes and the time to 5, so the rows line up.
  t.DateTime = RowText().Field(e.date, 10).Literal(" ").Field(e.time, 5).str();
  t.Time = RowText().Field(e.time).str();
  t.Event = RowText().Literal(colours.value).Field(e.event).Literal("</c>").str();
  t.Values = RowText().Field(e.before, 10).Literal(" ").Field(e.after, 11).Literal("</c>").str();
  t.Actual = RowText().Literal(colours.value).Field(e.actual).Literal("</c>").str();
  t.Importance = RowText().Literal(colours.name).Literal("<b>").Field(e.importance).Literal("</b></c>").str();
  return t;
}

OptionLook OptionLookOf(int state) {
  switch (state) {
    case 0:
      // change true with enabled true and selected false; the default result has change false, so
      // the caller leaves the option untouched.
      return {true, true, false};
    case 1:
      return {true, true, true};
    case 2:
      return {true, false, false};
    default:
      return {};
  }
}

std::uint32_t CalendarRowBackground(int row, int alertState) {
  // A release that has been reminded keeps this colour whatever its row parity.
  if (alertState == kReminderSent) return 0xFFFFCCFF;
  return row % 2 == 0 ? 0xFFF3F3F3 : 0xFFFFFFFF;
}

}  // namespace tolvane::market
