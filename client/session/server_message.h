#pragma once
// Messages from the server, classified into typed events.
//
// A message is a UTF-8 text (already reassembled and converted from GBK):
// type and sub-type first, both decimal digits only, then the fields of its
// kind. A message whose header does not parse, and every type or sub-type the
// protocol does not name, gives no event. A missing field is left empty (or
// nullopt where "missing" must leave a value unchanged), never guessed.
//
// Received text is data only: it is carried as it came, never used as a format.

#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace tolvane::session {

struct ServerHeader {
  long long type = 0;
  long long sub_type = 0;
};

// Type and sub-type of a message; nullopt when either is missing or is not
// made of decimal digits only.
std::optional<ServerHeader> ParseServerHeader(std::string_view message);

// 0|0|no-such-user|wrong-password|already-online (flags nonzero = set).
// A missing flag is nullopt: it leaves the value of the last verdict.
struct LoginRefused {
  std::optional<long long> no_such_user;
  std::optional<long long> wrong_password;
  std::optional<long long> already_online;
};

// 0|1|member-status[|system trader|validity|own trader|validity|chat&notice].
// The trade-master fields and the texts are read only for member status 1.
// A trade-master field that is "0" or missing is nullopt: it leaves the
// value as it was. The chat line is the text up to the first "&", the notice
// the text after it; each is nullopt when absent or empty.
struct LoginAccepted {
  std::optional<long long> member_status;
  std::optional<std::string> system_trader_name;
  std::optional<std::string> system_trader_validity;
  std::optional<std::string> own_trader_name;
  std::optional<std::string> own_trader_validity;
  std::optional<std::string> chat_line;
  std::optional<std::string> notice;
};

// A type-0 message with another sub-type: a verdict that changes no login
// field (the previous verdict stands).
struct LoginVerdictUnchanged {
  long long sub_type = 0;
};

// 8|0: a chat line (the rest of the message, with its kind first).
struct ChatPush {
  std::string chat_line;
};

// 8|1: a notice (the rest of the message).
struct NoticePush {
  std::string notice;
};

// 8|2: the server's heartbeat.
struct HeartbeatPush {};

// 8|4: a trade master's order. `chat_head` is the chat-line head (kind, user,
// time, colour, font, size) up to the first "&"; `order_fields` is the text
// after that "&" (kind|symbol|operation|volume|...), empty when absent.
struct OrderPush {
  std::string chat_head;
  std::string order_fields;
};

// 14|sub: answer to an application for a trade master.
enum class ApplyOutcome {
  kAwaitingCertification = 1,  // "申请成功，等待交易师认证！"
  kCannotAdd = 2,              // "无法添加该交易师！"
  kNotFound = 3,               // name, text
  kTraderOffline = 4,          // name, text
  kApplicationsForbidden = 5,  // name, text
  kOther,                      // any other sub-type: a beep only
};
struct ApplyResult {
  long long sub_type = 0;
  ApplyOutcome outcome = ApplyOutcome::kOther;
  std::string trader_name;  // sub-types 3 to 5
  std::string text;         // sub-types 3 to 5: the rest
};

// 15|sub: answer to a cancellation.
enum class CancelOutcome {
  kCancelled = 1,     // one skipped field, then a text (the rest)
  kNothingToCancel = 2,
  kFailed,            // any other sub-type
};
struct CancelResult {
  long long sub_type = 0;
  CancelOutcome outcome = CancelOutcome::kFailed;
  std::string text;  // sub-type 1
};

// 16|sub|trade-master name|...: an event about the trade masters.
enum class TraderEventKind {
  kApplicationRefused = 0,
  kApplicationAccepted = 1,     // validity (Unix seconds), then a notice (the rest)
  kStopOrder = 2,               // the client must quit
  kNone = 3,
  kDuplicateApplication = 4,
  kOwnValidityChanged = 5,      // validity (the rest)
  kSystemValidityChanged = 6,   // validity (the rest)
  kSystemTraderRemoved = 7,     // text (the rest)
  kOther,                       // any other sub-type: a beep only
};
struct TraderEvent {
  long long sub_type = 0;
  TraderEventKind kind = TraderEventKind::kOther;
  std::string trader_name;
  std::string validity;  // kinds 1, 5, 6
  std::string text;      // kind 1: the notice; kind 7: the text
};

using ServerEvent = std::variant<LoginRefused, LoginAccepted, LoginVerdictUnchanged, ChatPush, NoticePush,
                                 HeartbeatPush, OrderPush, ApplyResult, CancelResult, TraderEvent>;

// Classifies one message; nullopt for a header that does not parse and for
// the types and sub-types that are ignored (8|3 and everything not named).
std::optional<ServerEvent> ParseServerMessage(std::string_view message);

}  // namespace tolvane::session
