/*
 * Applies the alert editor's rules to plain data. CheckAlertAdd gathers the boxes of a refused
 * add, reading the board price through CurrentPriceOf and BoardRowOf, and builds the new entry
 * with FillAlertEntry only when no box was given. A removal works on two shared arrays:
 * RemoveAlertEntry shifts the entries, and DropFromFiredQueue renumbers the fired queue so queued
 * indexes keep naming the same alerts.
 */
#include "client/market/alert_editor.h"

#include <algorithm>

#include "client/market/number_text.h"

namespace tolvane::market {

namespace {
constexpr std::string_view kError = "错误";
}  // namespace

std::optional<int> BoardRowOf(std::string_view symbol, const BoardQuotes& board) {
  std::optional<int> found;
  if (symbol.empty()) return found;
  // There is no break, so a later row with the same name overwrites found and the last matching
  // row wins.
  for (int r = 0; r < kBoardRowCount; ++r)
    if (board[static_cast<std::size_t>(r)].Name == symbol) found = r;
  return found;
}

CurrentPrice CurrentPriceOf(std::string_view symbol, const BoardQuotes& board) {
  const std::optional<int> row = BoardRowOf(symbol, board);
  if (!row) return {};
  // Matched is true even when the bid text is not a number, and Price is then 0.
  return {ReadPrice(board[static_cast<std::size_t>(*row)].Bid).value_or(0.0f), true};
}

AlertAddCheck CheckAlertAdd(const AlertEditorFields& fields,
                            const std::array<AlertEntry, kMaxAlerts>& entries, int count, bool editing,
                            const BoardQuotes& board, const SymbolNamer& namer) {
  AlertAddCheck check;
  if (editing) {
    check.Boxes.push_back({"请保存修改后再试！", kError, true});
    return check;
  }
  if (count >= kMaxAlerts) {
    check.Boxes.push_back({"软件目前最多允许设置10组提醒，请删除一些不用的提醒！", kError, true});
    return check;
  }
  // A target that does not read as a number becomes 0, which the target-not-set check below
  // catches.
  const float target = ReadPrice(fields.TagPrice).value_or(0.0f);
  const CurrentPrice current = CurrentPriceOf(fields.Currency, board);
  if (!current.Matched) check.Boxes.push_back({"找不到该货币，请重新选择！", kError, true});
  // Bounding the loop by kMaxAlerts as well keeps a count above the array size inside the array.
  for (int i = 0; i < std::min(count, kMaxAlerts); ++i) {
    const AlertEntry& e = entries[static_cast<std::size_t>(i)];
    if (e.Rats == fields.Currency && e.Target == target)
      check.Boxes.push_back({"该货币已设置的提醒价格与当前相同，请重新选择！", kError, true});
  }
  if (fields.Currency.empty()) check.Boxes.push_back({"货币名为空，请重新选择！", kError, false});
  // For example, target 1.1 against a current 1.1 gives this box. An unmatched symbol has price 0
  // and never reaches it.
  if (target == current.Price && current.Price != 0.0f)
    check.Boxes.push_back({"目标价格与当前价相同！", kError, false});
  if (target == 0.0f) check.Boxes.push_back({"目标价格没有设置！", kError, false});
  if (!check.Boxes.empty() || target == current.Price) return check;
  AlertEntry entry;
  FillAlertEntry(entry, fields, current.Price, namer);
  check.Entry = std::move(entry);
  return check;
}

void FillAlertEntry(AlertEntry& entry, const AlertEditorFields& fields, float current_price,
                    const SymbolNamer& namer) {
  entry.Rats = fields.Currency;
  entry.Price = fields.TagPrice;
  entry.Target = ReadPrice(fields.TagPrice).value_or(0.0f);
  // Way comes from the price at add time. Target 1.2 over current 1.1 gives 1 (fires on a rise),
  // and a target at or below the current price gives -1.
  entry.Way = entry.Target > current_price ? 1 : -1;
  // Times that do not read as an integer give Num 0, and such an alert never fires.
  entry.Num = ReadInt(fields.Times).value_or(0);
  entry.SoundType = fields.SoundChoice;
  entry.Voice = fields.Voice;
  entry.Notify = fields.Notify;
  entry.Sms = fields.Sms;
  entry.Plan = fields.Plan;
  // Without a namer, the symbol code itself starts the description.
  entry.Description = AlertDescription(namer ? namer(entry.Rats) : entry.Rats, entry);
}

void RemoveAlertEntry(std::array<AlertEntry, kMaxAlerts>& entries, int count, int i) {
  count = std::min(count, kMaxAlerts);
  for (int k = i; k < count - 1; ++k) {
    AlertEntry& to = entries[static_cast<std::size_t>(k)];
    AlertEntry& from = entries[static_cast<std::size_t>(k + 1)];
    // Editing belongs to the slot, not to the moved entry, so it is saved before the copy and put
    // back after it.
    const bool editing = to.Editing;
    to = from;
    to.Editing = editing;
    // The source slot is marked as removed, but the next step overwrites it, so only the old last
    // slot keeps the mark. Example: count 3 and i 0 move entries 1 and 2 into slots 0 and 1, and
    // slot 2 keeps "清空".
    from.Rats = kRemovedAlertRats;
  }
}

void DropFromFiredQueue(std::array<int, kMaxAlerts>& queue, int& fired_count, int& last_fired_count,
                        int removed) {
  // The loop covers the longer of the pending and last-report ranges, so both counts are adjusted
  // in one pass.
  const int places = std::clamp(std::max(fired_count, last_fired_count), 0, kMaxAlerts);
  int kept = 0;
  int fired = fired_count;
  int last = last_fired_count;
  for (int p = 0; p < places; ++p) {
    const int index = queue[static_cast<std::size_t>(p)];
    if (index == removed) {
      // A removed index inside a range shortens that range by one. Example: queue {4,2,5}, both
      // counts 3 and removed 2 give {3,4} and counts 2.
      if (p < fired_count) --fired;
      if (p < last_fired_count) --last;
      continue;
    }
    // The queue is compacted in place. kept never passes p, so no unread place is overwritten, and
    // the places from kept on keep their old values.
    queue[static_cast<std::size_t>(kept++)] = index > removed ? index - 1 : index;
  }
  fired_count = fired;
  last_fired_count = last;
}

std::vector<int> AlertsOfLastReport(const std::array<int, kMaxAlerts>& queue, int last_fired_count,
                                    int count) {
  std::vector<int> alerts;
  for (int p = 0; p < std::clamp(last_fired_count, 0, kMaxAlerts); ++p) {
    const int index = queue[static_cast<std::size_t>(p)];
    // Indexes at or above count are dropped, for example after a removal has shrunk the list.
    if (index >= 0 && index < count) alerts.push_back(index);
  }
  return alerts;
}

}  // namespace tolvane::market
