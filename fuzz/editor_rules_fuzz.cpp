// Fuzz target: any bytes as what the editors of the alert-and-settings
// window take from the user and from config.xml. The first lines are the
// editor's fields (currency, target, count, plan), the next sixteen the
// quote board's names and bids, the rest the training text. The alert
// checks, the entry and its row texts, the removal with the fired queue and
// the training lines with their turns must hold their rules on any of it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "client/market/alert_editor.h"
#include "client/market/alert_text.h"
#include "client/market/training_cycle.h"
#include "client/market/training_lines.h"
#include "platform/text/gbk.h"

namespace market = tolvane::market;

namespace {

// The next line of the input (without its LF); the rest moves on.
std::string TakeLine(std::string_view& rest) {
  const std::size_t end = rest.find('\n');
  std::string line(rest.substr(0, end));
  rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  return line;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  market::AlertEditorFields fields;
  fields.Currency = TakeLine(rest);
  fields.TagPrice = TakeLine(rest);
  fields.Times = TakeLine(rest);
  fields.Plan = TakeLine(rest);
  fields.SoundChoice = size % 3;
  market::BoardQuotes board;
  for (market::BoardQuote& row : board) {
    row.Name = TakeLine(rest);
    row.Bid = TakeLine(rest);
  }

  std::array<market::AlertEntry, tolvane::kMaxAlerts> entries{};
  int count = 0;
  std::array<int, tolvane::kMaxAlerts> queue{};
  int fired = 0;
  int last = 0;
  for (int round = 0; round < tolvane::kMaxAlerts + 1; ++round) {
    const market::AlertAddCheck check = market::CheckAlertAdd(fields, entries, count, false, board, {});
    if (check.Entry.has_value() == !check.Boxes.empty()) std::abort();  // an entry comes only without a box
    if (!check.Entry) break;
    if (count >= tolvane::kMaxAlerts) std::abort();
    entries[static_cast<std::size_t>(count)] = *check.Entry;
    market::AlertLineText(*check.Entry);
    market::AlertReportLineText(*check.Entry);
    queue[static_cast<std::size_t>(fired)] = count;
    last = ++fired;
    ++count;
    fields.TagPrice += "1";  // another target for the next round
  }
  while (count > 0) {
    const int removed = static_cast<int>(size % static_cast<std::size_t>(count));
    market::RemoveAlertEntry(entries, count, removed);
    market::DropFromFiredQueue(queue, fired, last, removed);
    --count;
    if (fired < 0 || last < 0 || fired > count || last > count) std::abort();
    for (int p = 0; p < fired; ++p)
      if (queue[static_cast<std::size_t>(p)] < 0 || queue[static_cast<std::size_t>(p)] >= count) std::abort();
    market::AlertsOfLastReport(queue, last, count);
  }

  std::vector<std::string> lines = market::SplitTrainingLines(rest);
  for (const std::string& line : lines)
    if (line.empty() || line.find('\r') != std::string::npos) std::abort();
  int index = 0;
  const int turns = static_cast<int>(lines.size()) * 2;
  for (int turn = 0; turn < turns; ++turn) {
    const auto next = market::NextTrainingLine(lines, static_cast<int>(lines.size()), index);
    if (!next || platform::text::gbk_length(next->Line) > market::kSpokenLineBytes) std::abort();
  }
  return 0;
}
