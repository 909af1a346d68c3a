/*
 * Builds the texts of the built-in pushes by name. NamedPush puts in a default trader when the
 * context has none, expands "all" into a fixed list of names, and asks SinglePush for each name.
 * Order pushes come from one template with the kind and operation filled in, and only the pairs
 * listed by OrderNames are accepted.
 */
#include "tools/login-server/pushes.h"

namespace tolvane::login_server {
namespace {

// 2030-12-31 15:59:59 UTC, the last second of 2030 in Beijing.
constexpr const char* kValidity = "1924991999";

// Only the trader, the kind after "12&" and the operation vary; every other field is fixed.
std::string OrderMessage(const std::string& trader, int kind, int operation) {
  return "8|4|6|" + trader + "|10:01:05|0|0|255|0|12&" + std::to_string(kind) + "|EURUSD|" +
         std::to_string(operation) + "|0.10|1.10250|1.09800|1.11000|35.20|2.5";
}

// Names come in the table's order, 6+6+1+3+7 = 23 in all, each in the form order-K-O.
std::vector<std::string> OrderNames() {
  std::vector<std::string> names;
  const struct {
    int kind;
    std::vector<int> operations;
  } kinds[] = {{1, {0, 1, 2, 3, 4, 5}}, {2, {0, 1, 2, 3, 4, 5}}, {3, {0}}, {4, {0, 1, 2}},
               {5, {0, 1, 2, 3, 4, 5, 7}}};
  for (const auto& k : kinds) {
    for (const int op : k.operations) names.push_back("order-" + std::to_string(k.kind) + "-" + std::to_string(op));
  }
  return names;
}

std::optional<std::string> SinglePush(std::string_view name, const std::string& trader) {
  if (name == "chat") return "8|0|0|系统|10:00:00|0|0|0|10|15|今日行情提示：欧元区数据将于17:00公布。";
  if (name == "notice") return "8|1|系统公告|255|0|70|10|220|服务器将于本周六凌晨维护两小时。";
  if (name == "heartbeat") return "8|2";
  // "stop" is renamed to trader-2 and falls through to the trader checks below.
  if (name == "stop") name = "trader-2";
  // Only one-digit kinds and operations fit the 9-character form. The digits are read first, then
  // the name must match a listed one, so "order-3-1" gives nullopt.
  if (name.starts_with("order-") && name.size() == 9 && name[7] == '-') {
    const int kind = name[6] - '0';
    const int operation = name[8] - '0';
    for (const auto& known : OrderNames()) {
      if (known == name) return OrderMessage(trader, kind, operation);
    }
    return std::nullopt;
  }
  if (name == "trader-0") return "16|0|" + trader;
  if (name == "trader-1") return "16|1|" + trader + "|" + kValidity + "|交易师公告|255|0|70|10|220|欢迎跟随" + trader + "！";
  if (name == "trader-2") return "16|2|" + trader;
  if (name == "trader-3") return "16|3|" + trader;
  if (name == "trader-4") return "16|4|" + trader;
  if (name == "trader-5") return "16|5|" + trader + "|" + kValidity;
  if (name == "trader-6") return std::string("16|6|系统信息|") + kValidity;
  if (name == "trader-7") return "16|7|系统信息|系统交易信息已停止发送。";
  return std::nullopt;
}

}  // namespace

std::optional<std::vector<std::string>> NamedPush(std::string_view name, const PushContext& context) {
  const std::string trader = context.own_trader.empty() ? "王老师" : context.own_trader;
  if (name == "all") {
    std::vector<std::string> names = {"chat", "notice", "heartbeat"};
    for (const auto& order : OrderNames()) names.push_back(order);
    for (const char* event : {"trader-0", "trader-1", "trader-3", "trader-4", "trader-5", "trader-6", "trader-7"}) {
      names.push_back(event);
    }
    std::vector<std::string> messages;
    // SinglePush answers every name in this list, so the dereference always finds a value;
    // trader-2 is not in the list.
    for (const auto& n : names) messages.push_back(*SinglePush(n, trader));
    return messages;
  }
  const auto message = SinglePush(name, trader);
  if (!message) return std::nullopt;
  return std::vector<std::string>{*message};
}

}  // namespace tolvane::login_server
