#pragma once
// The rules of the price-alert editor, without windows: the checks of an
// add, the entry the editor's fields make, the removal of one entry with
// the fired queue following it, and the alerts a count clearing touches.
//
// - The current price of a symbol is the bid of the last board row whose
//   name is that symbol, read with "%f" (0 when it is not a number); an
//   empty symbol matches no row.
// - An add is refused with one box while an edit is open or when ten
//   alerts exist. Otherwise every failing check gives its box, in order:
//   no board row shows the symbol (beep), an alert in use has the same
//   symbol and target (beep, one box each), the symbol is empty, the target
//   equals a current price that is not 0, the target is 0. Only with no box
//   is the entry made.
// - A removed entry's place is taken by the next one, and so on; the old
//   last entry stays behind with Rats "清空". The fired queue loses the
//   removed index and every index above it moves down by one, over the
//   places still pending and those of the last report, so that no queued
//   index names another alert or a row that is gone.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/market/alert_entry.h"
#include "client/market/alert_text.h"
#include "client/market/board_quotes.h"
#include "client/market/config_reader.h"

namespace tolvane::market {

inline constexpr std::string_view kRemovedAlertRats = "清空";

// The texts and states of the editor's controls.
struct AlertEditorFields {
  std::string Currency;  // Currency
  std::string TagPrice;
  std::string Times;
  std::string Plan;  // Alert_Content
  int SoundChoice = 1;
  bool Voice = false;
  bool Notify = false;
  bool Sms = false;
};

// The last board row whose name is the symbol; an empty symbol is on none.
std::optional<int> BoardRowOf(std::string_view symbol, const BoardQuotes& board);

struct CurrentPrice {
  float Price = 0.0f;
  bool Matched = false;  // a board row shows the symbol
};
CurrentPrice CurrentPriceOf(std::string_view symbol, const BoardQuotes& board);

// A message box of the editor; a beep comes before it when Beep is set.
struct EditorBox {
  std::string_view Text;
  std::string_view Caption;
  bool Beep = false;
};

struct AlertAddCheck {
  std::vector<EditorBox> Boxes;
  std::optional<AlertEntry> Entry;  // the new entry when nothing failed
};

AlertAddCheck CheckAlertAdd(const AlertEditorFields& fields,
                            const std::array<AlertEntry, kMaxAlerts>& entries, int count, bool editing,
                            const BoardQuotes& board, const SymbolNamer& namer);

// The editor's fields written into `entry`, with its Way against the
// current price and its Description; Alerted and Editing are left.
void FillAlertEntry(AlertEntry& entry, const AlertEditorFields& fields, float current_price,
                    const SymbolNamer& namer);

// Removes entry i (0 <= i < count) as said above.
void RemoveAlertEntry(std::array<AlertEntry, kMaxAlerts>& entries, int count, int i);

void DropFromFiredQueue(std::array<int, kMaxAlerts>& queue, int& fired_count, int& last_fired_count,
                        int removed);

// The alerts of the first last_fired_count places of the queue that are
// still in use (below count), in queue order.
std::vector<int> AlertsOfLastReport(const std::array<int, kMaxAlerts>& queue, int last_fired_count,
                                    int count);

}  // namespace tolvane::market
