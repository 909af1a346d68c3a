/*
 * Turns the fields of a trade master's order into a notice line and a sound command.
 * FormatTradeOrderNotice reads eight positional fields plus a risk tail, and reads kind and
 * operation as bounded integers. It then takes the kRows entry with that pair, picks the fields
 * its Shows value names, substitutes them into the row's format with Fill, and cuts the result to
 * kOrderLineBytes. OrderChatLine joins a chat head with such a line for the chat display. No state
 * is kept between calls; the table is constant.
 */
#include "client/session/order_notice.h"

#include <array>
#include <vector>

#include "client/session/field_reader.h"
#include "platform/text/gbk.h"
#include "platform/text/number_parse.h"

namespace tolvane::session {

namespace {

// Which fields a line shows after the symbol.
enum class Shows {
  kOpenFields,   // volume, open, stop loss, take profit, risk
  kCloseFields,  // volume, open, close price, profit
  kOrderFields,  // volume, open, stop loss, take profit
};

// One table entry: an order with this kind and operation gets this format and sound, and the
// format holds as many "%s" marks as its Shows case builds arguments (six for kOpenFields, five
// for the others).
struct OrderRow {
  int kind;
  int operation;
  Shows shows;
  std::uint32_t sound;
  std::string_view format;  // "%s" marks where a field goes
};

// Each kind/operation pair appears once, so the first match is the only match; kind 3 has no rows
// at all.
constexpr std::array<OrderRow, 20> kRows = {{
    {1, 0, Shows::kOpenFields, 46,
     "货币名：%s  操作：买入(BUY)  下单量：%s\n开仓价：%s  止损：%s  止盈：%s  仓位风险：%s"},
    {1, 1, Shows::kOpenFields, 45,
     "货币名：%s  操作：卖出(SELL)  下单量：%s\n开仓价：%s  止损：%s  止盈：%s  仓位风险：%s"},
    {1, 2, Shows::kOpenFields, 49,
     "货币名：%s  操作：买入挂单(BUYLIMIT)  下单量：%s\n开仓价：%s  止损：%s  止盈：%s  仓位风险：%s"},
    {1, 3, Shows::kOpenFields, 49,
     "货币名：%s  操作：卖出挂单(SELLLIMIT)  下单量：%s\n开仓价：%s  止损：%s  止盈：%s  仓位风险：%s"},
    {1, 4, Shows::kOpenFields, 49,
     "货币名：%s  操作：买停挂单(BUYSTOP)  下单量：%s\n开仓价：%s  止损：%s  止盈：%s  仓位风险：%s"},
    {1, 5, Shows::kOpenFields, 49,
     "货币名：%s  操作：卖停挂单(SELLSTOP)  下单量：%s\n开仓价：%s  止损：%s  止盈：%s  仓位风险：%s"},
    {2, 0, Shows::kCloseFields, 42,
     "货币名：%s  操作：多单平仓  平仓量：%s\n开仓价：%s  平仓价：%s  盈亏：%s"},
    {2, 1, Shows::kCloseFields, 44,
     "货币名：%s  操作：空单平仓  平仓量：%s\n开仓价：%s  平仓价：%s  盈亏：%s"},
    {2, 2, Shows::kOrderFields, 47,
     "货币名：%s  操作：删除买入挂单(BUYLIMIT)  下单量：%s\n开仓价：%s  止损：%s  止盈：%s"},
    {2, 3, Shows::kOrderFields, 47,
     "货币名：%s  操作：删除卖出挂单(SELLLIMIT)  下单量：%s\n开仓价：%s  止损：%s  止盈：%s"},
    {2, 4, Shows::kOrderFields, 47,
     "货币名：%s  操作：删除买停挂单(BUYSTOP)  下单量：%s\n开仓价：%s  止损：%s  止盈：%s\n"},
    {2, 5, Shows::kOrderFields, 47,
     "货币名：%s  操作：删除卖停挂单(SELLSTOP)  下单量：%s\n开仓价：%s  止损：%s  止盈：%s\n"},
    {4, 0, Shows::kCloseFields, 41,
     "货币名：%s  操作：多单减仓  减仓量：%s\n开仓价：%s  平仓价：%s  成交盈亏：%s"},
    {4, 1, Shows::kCloseFields, 43,
     "货币名：%s  操作：空单减仓  减仓量：%s\n开仓价：%s  平仓价：%s  成交盈亏：%s"},
    {5, 0, Shows::kOpenFields, 48,
     "货币名：%s  操作：修改多单止盈止损  持仓量：%s\n开仓价：%s  止损：%s  止盈：%s  仓位风险：%s"},
    {5, 1, Shows::kOpenFields, 48,
     "货币名：%s  操作：修改空单止盈止损  持仓量：%s\n开仓价：%s  止损：%s  止盈：%s  仓位风险：%s"},
    {5, 2, Shows::kOpenFields, 48,
     "货币名：%s  操作：修改买入挂单(BUYLIMIT)  持仓量：%s\n开仓价：%s  止损：%s  止盈：%s  仓位风险：%s"},
    {5, 3, Shows::kOpenFields, 48,
     "货币名：%s  操作：修改卖出挂单(SELLLIMIT)  持仓量：%s\n开仓价：%s  止损：%s  止盈：%s  仓位风险：%s"},
    {5, 4, Shows::kOpenFields, 48,
     "货币名：%s  操作：修改买停挂单(BUYSTOP)  持仓量：%s\n开仓价：%s  止损：%s  止盈：%s  仓位风险：%s"},
    {5, 5, Shows::kOpenFields, 48,
     "货币名：%s  操作：修改卖停挂单(SELLSTOP)  持仓量：%s\n开仓价：%s  止损：%s  止盈：%s  仓位风险：%s"},
}};

// Used only when no row matched: kind 5 with an operation outside 0 to 5 still sounds the
// modification command, with empty text.
constexpr int kModifyKind = 5;
constexpr std::uint32_t kModifySound = 48;

// The format with each "%s" replaced by the next argument, as plain text.
std::string Fill(std::string_view format, const std::vector<std::string_view>& args) {
  std::string out;
  std::size_t next = 0;
  // Each pass copies the text before the next "%s", then one argument, then drops the copied text
  // and the marker; markers beyond the arguments get nothing and spare arguments are ignored.
  // Example: "a%sb%s" with {"X"} gives "aXb".
  for (std::size_t at = format.find("%s"); at != std::string_view::npos; at = format.find("%s")) {
    out.append(format.substr(0, at));
    if (next < args.size()) out.append(args[next++]);
    format.remove_prefix(at + 2);
  }
  out.append(format);
  return out;
}

// The range check keeps the cast to int from overflowing: "2000000" or "x" gives nullopt.
std::optional<int> Decimal(std::string_view field) {
  const auto parsed = platform::text::parse_int(field);
  if (!parsed.ok || parsed.value < -1000000 || parsed.value > 1000000) return std::nullopt;
  return static_cast<int>(parsed.value);
}

std::string RiskText(std::string_view risk) {
  // Only the exact text "0" takes the unset wording; "0.0" becomes "0.0%" and an empty risk
  // becomes "%".
  if (risk == "0") return "没有设定";
  return platform::text::cut_gbk(std::string(risk) + "%", kOrderRiskBytes);
}

}  // namespace

OrderNotice FormatTradeOrderNotice(std::string_view order_fields) {
  FieldReader reader(order_fields);
  std::array<std::string_view, 8> field{};  // 1-based positions 1-8 at 0-7
  // A missing field becomes an empty view instead of stopping the read, so every index used below
  // is valid.
  for (auto& f : field) f = reader.Next().value_or(std::string_view());
  const std::string_view risk = reader.Tail();

  // Kind is position 1 and operation position 3. A bad kind ends with no text and no sound; a bad
  // operation only fails to match rows.
  const std::optional<int> kind = Decimal(field[0]);
  const std::optional<int> operation = Decimal(field[2]);
  if (!kind) return {};
  for (const OrderRow& row : kRows) {
    // An int compared with an empty optional is always unequal, so a non-numeric operation skips
    // every row.
    if (row.kind != *kind || row.operation != operation) continue;
    const std::string_view symbol = field[1], volume = field[3], open = field[4];
    std::string risk_text;
    std::vector<std::string_view> args;
    switch (row.shows) {
      case Shows::kOpenFields:
        // risk_text owns the string that args views, and it lives until the return below, past the
        // Fill call.
        risk_text = RiskText(risk);
        args = {symbol, volume, open, field[5], field[6], risk_text};
        break;
      case Shows::kCloseFields:
        // Close rows skip the stop loss: position 7 is the close price and position 8 the profit.
        args = {symbol, volume, open, field[6], field[7]};
        break;
      case Shows::kOrderFields:
        args = {symbol, volume, open, field[5], field[6]};
        break;
    }
    // Example: "1|EURUSD|0|0.10|1.10|1.09|1.12|0|2" matches row (1, 0); the risk "2" shows as
    // "2%", and the sound is 46.
    return {platform::text::cut_gbk(Fill(row.format, args), kOrderLineBytes), row.sound};
  }
  if (*kind == kModifyKind) return {{}, kModifySound};
  return {};
}

std::string OrderChatLine(std::string_view chat_head, std::string_view order_text) {
  std::string line(chat_head);
  line += '|';
  line += order_text;
  // The cut applies to head and text together, so a long head leaves less room for the order text.
  return platform::text::cut_gbk(line, kOrderChatLineBytes);
}

}  // namespace tolvane::session
