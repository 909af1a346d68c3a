/*
 * Builds the display texts of an alert: its sound and direction words, its balloon description,
 * and fixed-width list lines padded on the left by their 8-bit code page length.
 */
#include "client/market/alert_text.h"

#include "platform/text/gbk.h"

namespace tolvane::market {
namespace {

void AppendRight(std::string& out, std::string_view text, std::size_t width) {
  const std::size_t length = platform::text::gbk_length(text);
  // Text wider than the column is appended whole and pushes later columns right. For example,
  // "EURUSD" in 7 columns gets one space.
  if (length < width) out.append(width - length, ' ');
  out += text;
}

struct LineWidths {
  std::size_t rats, price, num, sound;
};

std::string Line(const AlertEntry& entry, LineWidths w) {
  std::string line;
  AppendRight(line, entry.Rats, w.rats);
  AppendRight(line, entry.Price, w.price);
  AppendRight(line, std::to_string(entry.Num), w.num);
  // These two spaces are the gap before the sound column.
  line += "  ";
  AppendRight(line, AlertSoundText(entry), w.sound);
  return line;
}

}  // namespace

std::string AlertSoundText(const AlertEntry& entry) {
  std::string text;
  // Any SoundType other than 1 or 2 leaves the text empty, so it can start with "+语音".
  if (entry.SoundType == 1) text = "Mt4报警音1";
  if (entry.SoundType == 2) text = "Mt4报警音2";
  if (entry.Voice) text += "+语音";
  if (entry.Notify) text += "+气泡";
  if (entry.Sms) text += "+短信";
  return text;
}

std::string_view AlertDirectionText(int way) { return way > 0 ? "目前上涨已突破" : "目前下跌已突破"; }

std::string AlertDescription(std::string_view display_name, const AlertEntry& entry) {
  std::string text(display_name);
  text += AlertDirectionText(entry.Way);
  text += ':';
  text += entry.Price;
  // Example: name EURUSD, Way 1, Price 1.2 and Plan "计划:buy" give "EURUSD目前上涨已突破:1.2,计划:buy".
  if (entry.Plan != kEmptyPlanText) {
    text += ',';
    text += entry.Plan;
  }
  return text;
}

std::string AlertLineText(const AlertEntry& entry) { return Line(entry, {7, 10, 7, 16}); }

std::string AlertReportLineText(const AlertEntry& entry) {
  return "<b>" + Line(entry, {7, 9, 5, 16}) + "</b>";
}

}  // namespace tolvane::market
