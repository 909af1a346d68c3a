/*
 * Reads server notices and chat messages field by field with FieldReader, putting defaults in
 * place of missing or unreadable fields, and chooses a balloon's text by the body's GBK length.
 */
#include "client/session/notice_lines.h"

#include <limits>

#include "client/session/field_reader.h"
#include "platform/text/gbk.h"
#include "platform/text/number_parse.h"

namespace tolvane::session {

namespace {

// The name line " 说：%s\n" in 50 bytes with its terminator.
constexpr std::size_t kNameLineBytes = 49;
constexpr std::string_view kSaysText = " 说：";

// A missing field and a text that parse_int rejects both give nullopt, so callers fall back to
// their defaults.
std::optional<long long> Number(std::optional<std::string_view> field) {
  if (!field) return std::nullopt;
  const auto parsed = platform::text::parse_int(*field);
  if (!parsed.ok) return std::nullopt;
  return parsed.value;
}

std::uint32_t Colour(session::FieldReader& fields) {
  std::uint32_t colour = 0;
  for (int shift : {0, 8, 16}) {
    const long long part = Number(fields.Next()).value_or(0);
    // Only each part's low byte counts: "30|70|200" gives 0x00C8461E, and -1 gives 0xFF.
    colour |= (static_cast<std::uint32_t>(static_cast<unsigned long long>(part) & 0xFF)) << shift;
  }
  return colour;
}

std::optional<int> Height(std::optional<long long> size) {
  if (!size || *size == 0) return std::nullopt;
  constexpr long long kMax = std::numeric_limits<int>::max();
  // 46340² is 2147395600, the largest square that fits in int; a size of 14 gives 196 twips.
  if (*size > 46340 || *size < -46340) return std::nullopt;  // the square would pass kMax
  const long long square = *size * *size;
  if (square > kMax) return std::nullopt;
  return static_cast<int>(square);
}

std::string FieldText(std::optional<std::string_view> field) { return std::string(field.value_or("")); }

}  // namespace

ServerNotice ParseServerNotice(std::string_view text) {
  session::FieldReader fields(text);
  ServerNotice notice;
  notice.title = FieldText(fields.Next());
  notice.color = Colour(fields);
  fields.Next();  // font, not used
  fields.Next();  // size, not used
  notice.body = std::string(fields.Tail());
  return notice;
}

ChatMessage ParseChatMessage(std::string_view text) {
  session::FieldReader fields(text);
  ChatMessage chat;
  chat.user = FieldText(fields.Next());
  // The time gets 49 bytes less the GBK length of " 说：" (5) and one byte for the newline, so at
  // most 43.
  const std::size_t time_room = kNameLineBytes - platform::text::gbk_length(kSaysText) - 1;
  chat.name_line =
      std::string(kSaysText) + platform::text::cut_gbk(FieldText(fields.Next()), time_room) + "\n";
  chat.color = Colour(fields);
  const long long font = Number(fields.Next()).value_or(0);
  // Font 21 sets both flags; any other value, including a missing one read as 0, sets neither.
  chat.bold = font == 11 || font == 21;
  chat.bold_face = font == 20 || font == 21;
  chat.height = Height(Number(fields.Next()));
  chat.body = std::string(fields.Tail());
  return chat;
}

std::string BalloonBody(std::string_view body, std::size_t limit) {
  // Against a limit of 120, a body of 119 GBK bytes is shown whole and one of 120 gives
  // kNewMessageText.
  if (platform::text::gbk_length(body) < limit) return std::string(body);
  return std::string(kNewMessageText);
}

}  // namespace tolvane::session
