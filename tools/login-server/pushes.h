#pragma once
// The server's built-in pushes, by name, as UTF-8 message texts:
//
//   chat, notice, heartbeat
//   order-K-O     a trade master's order of kind K and operation O
//                 (1-0..1-5, 2-0..2-5, 3-0, 4-0, 4-1, 4-2, 5-0..5-5, 5-7)
//   trader-0 .. trader-7   trade-master events; trader-2 is the stop order
//   stop          the same as trader-2
//   all           every push above but the stop order, in this order

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tolvane::login_server {

// Texts the pushes refer to: the session's own trade master (a default one
// when the account has none).
struct PushContext {
  std::string own_trader;
};

// The messages of a named push; nullopt for an unknown name.
std::optional<std::vector<std::string>> NamedPush(std::string_view name, const PushContext& context);

}  // namespace tolvane::login_server
