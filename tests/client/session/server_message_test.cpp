/*
 * Tests ParseServerMessage. It reads a strict decimal type and sub-type and maps each known pair
 * to one alternative of an event variant: login refused or accepted, verdict unchanged, chat,
 * notice, heartbeat and order pushes, and apply, cancel and trader results. Anything unreadable or
 * unnamed gives no event. Fields split on "|" and keep their positions even when empty. "&" splits
 * the remainder of a login answer into chat and notice, and an order push into chat head and order
 * fields; later "&" stay in the second part.
 */
#include "client/session/server_message.h"

#include <gtest/gtest.h>

#include <string>

namespace tolvane::shell {
namespace {

// Expects the message to parse as Event and returns it. After a recorded failure it returns a
// default-constructed Event instead, so the caller's checks compare against defaults rather than
// crash.
template <typename Event>
Event ParseAs(const std::string& message) {
  const auto event = ParseServerMessage(message);
  EXPECT_TRUE(event.has_value()) << message;
  if (!event) return {};
  EXPECT_TRUE(std::holds_alternative<Event>(*event)) << message << " gave alternative " << event->index();
  if (!std::holds_alternative<Event>(*event)) return {};
  return std::get<Event>(*event);
}

TEST(ParseServerHeader, AcceptsDecimalDigitsOnly) {
  // Leading zeros are plain digits, so "07" reads as 7.
  const auto header = ParseServerHeader("16|07|name");
  ASSERT_TRUE(header);
  EXPECT_EQ(header->type, 16);
  EXPECT_EQ(header->sub_type, 7);
  // Every field keeps its place: an empty one is no number.
  EXPECT_FALSE(ParseServerHeader("||8||2"));
  EXPECT_FALSE(ParseServerHeader("8||2"));
}

TEST(ParseServerMessage, IgnoresMessagesWhoseHeaderDoesNotParse) {
  // Tails of split messages and lax numbers must never pass for a verdict.
  for (const char* message : {"", "|", "8", "0", "x|1|1", "0|x", " 0|1|1", "0 |1|1", "-0|1|1", "+0|1|1",
                              "0|-1|1", "0|1a|1", "0x8|2", "1234567890123456789|2", "\xe7\xb3\xbb|0|0"}) {
    EXPECT_FALSE(ParseServerMessage(message).has_value()) << '"' << message << '"';
  }
}

TEST(ParseServerMessage, IgnoresTypesAndSubTypesNotNamed) {
  // Known types with unnamed sub-types are ignored, as are types 1, 4, 17, 19 and 99. The last
  // group includes the client's own heartbeat reply line.
  for (const char* message : {"8|3", "8|3|text", "8|5|text", "1|0|x", "4|0|x", "19|1|alice", "17|1|x", "99|99"}) {
    EXPECT_FALSE(ParseServerMessage(message).has_value()) << message;
  }
}

TEST(ParseServerMessage, ReadsTheRefusalFlagsInOrder) {
  // After "0|0" the flags are no-such-user, wrong-password and already-online, in that order.
  const auto wrong_password = ParseAs<LoginRefused>("0|0|0|1|0");
  EXPECT_EQ(wrong_password.no_such_user, 0);
  EXPECT_EQ(wrong_password.wrong_password, 1);
  EXPECT_EQ(wrong_password.already_online, 0);

  // Flags the message leaves out test false.
  const auto partial = ParseAs<LoginRefused>("0|0|1");
  EXPECT_EQ(partial.no_such_user, 1);
  EXPECT_FALSE(partial.wrong_password);
  EXPECT_FALSE(partial.already_online);
}

TEST(ParseServerMessage, ReadsAnAcceptedLoginWithTradeMastersChatAndNotice) {
  // After "0|1" come the member status, the system trader's name and validity, and the own
  // trader's name and validity. The rest is cut at the first "&" into the chat line and the
  // notice.
  const auto accepted =
      ParseAs<LoginAccepted>("0|1|1|系统信息|1356969599|0|0|3|系统|10:00|0|0|0|10|15|早安&公告|255|0|70|10|220|正文&更多");
  EXPECT_EQ(accepted.member_status, 1);
  EXPECT_EQ(accepted.system_trader_name, "系统信息");
  EXPECT_EQ(accepted.system_trader_validity, "1356969599");
  EXPECT_FALSE(accepted.own_trader_name);  // "0" keeps the field as it was
  EXPECT_FALSE(accepted.own_trader_validity);
  EXPECT_EQ(accepted.chat_line, "3|系统|10:00|0|0|0|10|15|早安");
  EXPECT_EQ(accepted.notice, "公告|255|0|70|10|220|正文&更多");
}

TEST(ParseServerMessage, AnAcceptedLoginWithZeroFieldsAndNoTextChangesNothing) {
  // Four "0" trade-master fields and no remainder give only the member status.
  const auto accepted = ParseAs<LoginAccepted>("0|1|1|0|0|0|0");
  EXPECT_EQ(accepted.member_status, 1);
  EXPECT_FALSE(accepted.system_trader_name || accepted.system_trader_validity || accepted.own_trader_name ||
               accepted.own_trader_validity || accepted.chat_line || accepted.notice);
}

TEST(ParseServerMessage, AnAcceptedLoginReadsTradeMastersOnlyForMemberStatusOne) {
  // With a member status other than 1, neither the trade-master fields nor the chat and notice are
  // read.
  const auto other = ParseAs<LoginAccepted>("0|1|2|名|1356969599|名|1356969599|聊天&公告");
  EXPECT_EQ(other.member_status, 2);
  EXPECT_FALSE(other.system_trader_name || other.chat_line || other.notice);

  // A message that ends after the system trader's name leaves every later field absent.
  const auto truncated = ParseAs<LoginAccepted>("0|1|1|系统信息");
  EXPECT_EQ(truncated.system_trader_name, "系统信息");
  EXPECT_FALSE(truncated.system_trader_validity || truncated.own_trader_name || truncated.chat_line);

  // Without an "&", the whole remainder after the four trade-master fields is the chat line and
  // there is no notice.
  const auto chat_only = ParseAs<LoginAccepted>("0|1|1|0|0|王|1356969599|0|甲|1|1|1|10|15|你好");
  EXPECT_EQ(chat_only.own_trader_name, "王");
  EXPECT_EQ(chat_only.chat_line, "0|甲|1|1|1|10|15|你好");
  EXPECT_FALSE(chat_only.notice);
}

// Empty fields keep their place: a login answer whose chat part is empty
// before the "&" still has its notice, and an empty trade-master field is
// an empty name, not the next field moved up.
TEST(ParseServerMessage, EmptyFieldsOfALoginAnswerKeepTheirPlace) {
  const auto notice_only = ParseAs<LoginAccepted>("0|1|1|系统信息|1356969599|0|0|&公告|255|0|70|10|220|正文");
  EXPECT_FALSE(notice_only.chat_line);
  EXPECT_EQ(notice_only.notice, "公告|255|0|70|10|220|正文");

  // An empty field is an empty name, unlike "0", which leaves the field absent.
  const auto empty_name = ParseAs<LoginAccepted>("0|1|1||1356969599|0|0|聊天&公告");
  EXPECT_EQ(empty_name.system_trader_name, "");
  EXPECT_EQ(empty_name.system_trader_validity, "1356969599");
  EXPECT_FALSE(empty_name.own_trader_name);
  EXPECT_EQ(empty_name.chat_line, "聊天");
  EXPECT_EQ(empty_name.notice, "公告");

  // An "&" with nothing after it gives no notice.
  const auto chat_only = ParseAs<LoginAccepted>("0|1|1|0|0|0|0|聊天&");
  EXPECT_EQ(chat_only.chat_line, "聊天");
  EXPECT_FALSE(chat_only.notice);
}

TEST(ParseServerMessage, ATypeZeroWithAnotherSubTypeLeavesTheVerdict) {
  // Sub-type 2 of type 0 is neither a refusal nor an acceptance; the event only carries the
  // sub-type.
  EXPECT_EQ(ParseAs<LoginVerdictUnchanged>("0|2|1|1|1").sub_type, 2);
}

TEST(ParseServerMessage, ClassifiesThePushes) {
  // A chat or notice push keeps everything after its two header fields as one text, including "|".
  // A bare "8|0" gives an empty chat line.
  EXPECT_EQ(ParseAs<ChatPush>("8|0|0|甲|10:00|0|0|0|10|15|a|b").chat_line, "0|甲|10:00|0|0|0|10|15|a|b");
  EXPECT_EQ(ParseAs<NoticePush>("8|1|标题|1|2|3|4|5|正文").notice, "标题|1|2|3|4|5|正文");
  EXPECT_EQ(ParseAs<ChatPush>("8|0").chat_line, "");
  ParseAs<HeartbeatPush>("8|2");
  // A heartbeat push ignores any fields after its header.
  ParseAs<HeartbeatPush>("8|2|anything");

  const auto order = ParseAs<OrderPush>("8|4|6|王|10:01|0|0|255|0|12&1|EURUSD|0|0.10|1.1|1.0|1.2|0|0");
  EXPECT_EQ(order.chat_head, "6|王|10:01|0|0|255|0|12");
  EXPECT_EQ(order.order_fields, "1|EURUSD|0|0.10|1.1|1.0|1.2|0|0");
  // Without an "&" the whole text is the chat head and the order fields are empty.
  const auto headless = ParseAs<OrderPush>("8|4|6|王");
  EXPECT_EQ(headless.chat_head, "6|王");
  EXPECT_EQ(headless.order_fields, "");
}

// Sub-types 1 to 5 map to named outcomes. Only 3 to 5 carry the trader name, and the text after it
// keeps its "|" separators. An unnamed sub-type is kOther with name and text left empty.
TEST(ParseServerMessage, ClassifiesEveryApplyResult) {
  const struct {
    const char* message;
    ApplyOutcome outcome;
    const char* name;
    const char* text;
  } cases[] = {
      {"14|1", ApplyOutcome::kAwaitingCertification, "", ""},
      {"14|2", ApplyOutcome::kCannotAdd, "", ""},
      {"14|3|张三|没有此人|再试", ApplyOutcome::kNotFound, "张三", "没有此人|再试"},
      {"14|4|张三|不在线", ApplyOutcome::kTraderOffline, "张三", "不在线"},
      {"14|5|张三|%s%n", ApplyOutcome::kApplicationsForbidden, "张三", "%s%n"},
      {"14|9|张三|x", ApplyOutcome::kOther, "", ""},
  };
  for (const auto& c : cases) {
    const auto result = ParseAs<ApplyResult>(c.message);
    EXPECT_EQ(result.outcome, c.outcome) << c.message;
    EXPECT_EQ(result.trader_name, c.name) << c.message;
    EXPECT_EQ(result.text, c.text) << c.message;
  }
}

TEST(ParseServerMessage, ClassifiesEveryCancelResult) {
  // The third field is skipped; the text is everything after it.
  const auto cancelled = ParseAs<CancelResult>("15|1|王|已解除|谢谢");
  EXPECT_EQ(cancelled.outcome, CancelOutcome::kCancelled);
  EXPECT_EQ(cancelled.text, "已解除|谢谢");
  EXPECT_EQ(ParseAs<CancelResult>("15|2").outcome, CancelOutcome::kNothingToCancel);
  // An unnamed sub-type is kFailed, keeps its number and drops the text.
  const auto failed = ParseAs<CancelResult>("15|7|x|y");
  EXPECT_EQ(failed.outcome, CancelOutcome::kFailed);
  EXPECT_EQ(failed.sub_type, 7);
  EXPECT_EQ(failed.text, "");
}

// The third field is always the trader name, read as empty when absent. Validity is read for
// sub-types 1, 5 and 6. The text follows the validity for sub-type 1 and the name for sub-type 7.
// Sub-type 3 is kNone, and an unnamed sub-type is kOther with its extra fields ignored.
TEST(ParseServerMessage, ClassifiesEveryTraderEvent) {
  const struct {
    const char* message;
    TraderEventKind kind;
    const char* name;
    const char* validity;
    const char* text;
  } cases[] = {
      {"16|0|王", TraderEventKind::kApplicationRefused, "王", "", ""},
      {"16|1|王|1356969599|欢迎|加入", TraderEventKind::kApplicationAccepted, "王", "1356969599", "欢迎|加入"},
      {"16|2|王", TraderEventKind::kStopOrder, "王", "", ""},
      {"16|3|王", TraderEventKind::kNone, "王", "", ""},
      {"16|4|王", TraderEventKind::kDuplicateApplication, "王", "", ""},
      {"16|5|王|1356969600", TraderEventKind::kOwnValidityChanged, "王", "1356969600", ""},
      {"16|6|系统信息|1356969600", TraderEventKind::kSystemValidityChanged, "系统信息", "1356969600", ""},
      {"16|7|系统信息|已解除", TraderEventKind::kSystemTraderRemoved, "系统信息", "", "已解除"},
      {"16|8|王|1|2", TraderEventKind::kOther, "王", "", ""},
      {"16|2", TraderEventKind::kStopOrder, "", "", ""},
  };
  for (const auto& c : cases) {
    const auto event = ParseAs<TraderEvent>(c.message);
    EXPECT_EQ(event.kind, c.kind) << c.message;
    EXPECT_EQ(event.trader_name, c.name) << c.message;
    EXPECT_EQ(event.validity, c.validity) << c.message;
    EXPECT_EQ(event.text, c.text) << c.message;
  }
}

}  // namespace
}  // namespace tolvane::shell
