/*
 * Turns one UTF-8 server message into a ServerEvent. ParseServerMessage validates the header,
 * moves a fresh FieldReader past type and sub-type, and hands it to one parser per type. Each
 * parser consumes the remaining fields in protocol order and takes the rest of the message where a
 * value may itself hold separators. Unnamed sub-types of types 14, 15 and 16 still give a result,
 * with kOther or kFailed; unknown types and push sub-types give nullopt.
 */
#include "client/session/server_message.h"

#include "client/session/field_reader.h"
#include "platform/text/number_parse.h"

namespace tolvane::shell {
namespace {

// A decimal body field read with the "%d" rule; nullopt when absent or not a number.
std::optional<long long> NextNumber(FieldReader& reader) {
  const auto field = reader.Next();
  if (!field) return std::nullopt;
  const auto parsed = platform::text::parse_int(*field);
  // A failed parse such as "abc" gives nullopt rather than zero, so it cannot be mistaken for a
  // real 0 flag.
  if (!parsed.ok) return std::nullopt;
  return parsed.value;
}

std::string NextText(FieldReader& reader) {
  const auto field = reader.Next();
  return field ? std::string(*field) : std::string();
}

// A trade-master field of the login answer: "0" means "keep what you have".
std::optional<std::string> NextTraderField(FieldReader& reader) {
  const auto field = reader.Next();
  // A missing field and "0" both give nullopt.
  if (!field || *field == "0") return std::nullopt;
  return std::string(*field);
}

std::optional<ServerEvent> ParseLoginVerdict(long long sub_type, FieldReader& reader) {
  if (sub_type == 0) {
    LoginRefused refused;
    refused.no_such_user = NextNumber(reader);
    refused.wrong_password = NextNumber(reader);
    refused.already_online = NextNumber(reader);
    return refused;
  }
  // Any sub-type other than 0 or 1 reads no fields.
  if (sub_type != 1) return LoginVerdictUnchanged{sub_type};

  LoginAccepted accepted;
  accepted.member_status = NextNumber(reader);
  // A missing status, or any status other than 1, returns here with all trade-master and text
  // fields nullopt.
  if (accepted.member_status != 1) return accepted;
  accepted.system_trader_name = NextTraderField(reader);
  accepted.system_trader_validity = NextTraderField(reader);
  accepted.own_trader_name = NextTraderField(reader);
  accepted.own_trader_validity = NextTraderField(reader);
  // The chat line ends at the first "&"; an empty one is no chat line, and
  // the notice after the "&" is still the notice.
  if (const auto chat = reader.Next('&'); chat && !chat->empty()) accepted.chat_line = std::string(*chat);
  if (!reader.Rest().empty()) accepted.notice = std::string(reader.Rest());
  return accepted;
}

std::optional<ServerEvent> ParsePush(long long sub_type, FieldReader& reader) {
  switch (sub_type) {
    case 0:
      // Chat and notice take everything after the header verbatim, separators included.
      return ChatPush{std::string(reader.Rest())};
    case 1:
      return NoticePush{std::string(reader.Rest())};
    case 2:
      return HeartbeatPush{};
    case 4: {
      OrderPush order;
      const std::string_view rest = reader.Rest();
      // Only the first "&" splits; later ones stay inside order_fields, and without any "&" the
      // whole rest is the head.
      const std::size_t amp = rest.find('&');
      order.chat_head = std::string(rest.substr(0, amp));
      if (amp != std::string_view::npos) order.order_fields = std::string(rest.substr(amp + 1));
      return order;
    }
    default:
      // 8|3 and every unnamed push sub-type land here.
      return std::nullopt;
  }
}

ApplyResult ParseApplyResult(long long sub_type, FieldReader& reader) {
  ApplyResult result;
  result.sub_type = sub_type;
  // The enum values 1 to 5 equal the sub-types, so the cast maps them directly; 0, 6 or larger
  // keep kOther.
  if (sub_type >= 1 && sub_type <= 5) result.outcome = static_cast<ApplyOutcome>(sub_type);
  if (sub_type >= 3 && sub_type <= 5) {
    result.trader_name = NextText(reader);
    result.text = std::string(reader.Rest());
  }
  return result;
}

CancelResult ParseCancelResult(long long sub_type, FieldReader& reader) {
  CancelResult result;
  result.sub_type = sub_type;
  if (sub_type == 1) {
    result.outcome = CancelOutcome::kCancelled;
    // The field after the header is skipped unread; the text is whatever follows it.
    reader.Next();
    result.text = std::string(reader.Rest());
  } else if (sub_type == 2) {
    result.outcome = CancelOutcome::kNothingToCancel;
  }
  return result;
}

TraderEvent ParseTraderEvent(long long sub_type, FieldReader& reader) {
  TraderEvent event;
  event.sub_type = sub_type;
  // An out-of-range sub-type keeps kOther but still consumes a trader name.
  if (sub_type >= 0 && sub_type <= 7) event.kind = static_cast<TraderEventKind>(sub_type);
  event.trader_name = NextText(reader);
  switch (event.kind) {
    case TraderEventKind::kApplicationAccepted:
      event.validity = NextText(reader);
      event.text = std::string(reader.Rest());
      break;
    case TraderEventKind::kOwnValidityChanged:
    case TraderEventKind::kSystemValidityChanged:
      // The validity takes the whole rest, so it may itself contain "|".
      event.validity = std::string(reader.Rest());
      break;
    case TraderEventKind::kSystemTraderRemoved:
      event.text = std::string(reader.Rest());
      break;
    default:
      break;
  }
  return event;
}

}  // namespace

std::optional<ServerHeader> ParseServerHeader(std::string_view message) {
  FieldReader reader(message);
  const auto type_field = reader.Next();
  const auto sub_field = reader.Next();
  if (!type_field || !sub_field) return std::nullopt;
  const auto type = ParseDigits(*type_field);
  const auto sub_type = ParseDigits(*sub_field);
  if (!type || !sub_type) return std::nullopt;
  return ServerHeader{*type, *sub_type};
}

std::optional<ServerEvent> ParseServerMessage(std::string_view message) {
  const auto header = ParseServerHeader(message);
  if (!header) return std::nullopt;
  // A second reader is needed because ParseServerHeader keeps its own; the two Next calls skip
  // exactly the fields it checked.
  FieldReader reader(message);
  reader.Next();
  reader.Next();
  switch (header->type) {
    case 0:
      return ParseLoginVerdict(header->sub_type, reader);
    case 8:
      return ParsePush(header->sub_type, reader);
    case 14:
      return ParseApplyResult(header->sub_type, reader);
    case 15:
      return ParseCancelResult(header->sub_type, reader);
    case 16:
      return ParseTraderEvent(header->sub_type, reader);
    default:
      return std::nullopt;
  }
}

}  // namespace tolvane::shell
