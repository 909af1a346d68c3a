/*
 * Builds each client-to-server line in wire form. Every composer that takes a name checks it with
 * IsProtocolSafeName before appending it, then gives the UTF-8 line to FrameForWire for GBK
 * conversion and the terminating NUL. Login also normalises the digest with LowercaseDigest and
 * returns both of its lines together.
 */
#include "client/session/outgoing_lines.h"

#include "client/session/md5.h"
#include "client/session/server_framing.h"
#include "platform/text/gbk.h"

namespace tolvane::session {
namespace {

// Shared by heartbeat, apply and cancel; each head already ends in "|", so an empty name leaves
// the line ending at that "|".
std::optional<std::string> ComposeWithName(std::string_view head, std::string_view name) {
  if (!IsProtocolSafeName(name)) return std::nullopt;
  std::string line(head);
  line.append(name);
  return FrameForWire(line);
}

std::optional<std::string> LowercaseDigest(std::string_view digest) {
  // The size is checked first, and any byte that is not a hexadecimal digit refuses the whole
  // digest; "...ABCD" comes out as "...abcd".
  if (digest.size() != 32) return std::nullopt;
  std::string lowered;
  for (const char c : digest) {
    if (c >= '0' && c <= '9') {
      lowered.push_back(c);
    } else if (c >= 'a' && c <= 'f') {
      lowered.push_back(c);
    } else if (c >= 'A' && c <= 'F') {
      lowered.push_back(static_cast<char>(c - 'A' + 'a'));
    } else {
      return std::nullopt;
    }
  }
  return lowered;
}

}  // namespace

bool IsProtocolSafeName(std::string_view utf8) {
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    // Checked byte by byte: every byte of a multi-byte UTF-8 character is 0x80 or above, so a "|"
    // or "&" byte can only be that character itself.
    if (c == '|' || c == '&' || c < 0x20 || c == 0x7f) return false;
    // U+0080..U+009F are encoded as C2 80..C2 9F.
    if (c == 0xc2 && i + 1 < utf8.size()) {
      const auto next = static_cast<unsigned char>(utf8[i + 1]);
      // "C2 85" is refused as a C1 control, while "C2 A9" passes.
      if (next >= 0x80 && next <= 0x9f) return false;
    }
  }
  return true;
}

std::string PasswordMd5Of(std::string_view password_utf8) {
  // The GBK bytes are hashed, not the UTF-8 input, so a non-ASCII password yields a different
  // digest from hashing it as given.
  return Md5HexOfText(platform::text::utf8_to_gbk(password_utf8));
}

std::optional<LoginLines> ComposeLoginLines(std::string_view user_name, std::string_view password_md5) {
  const auto digest = LowercaseDigest(password_md5);
  // Either failure gives nullopt; no partial line is ever returned.
  if (!digest || !IsProtocolSafeName(user_name)) return std::nullopt;
  std::string line = "0|";
  line.append(user_name);
  line.push_back('|');
  line.append(*digest);
  return LoginLines{FrameForWire(line), FrameForWire("0|0|check")};
}

std::optional<std::string> ComposeHeartbeatReply(std::string_view user_name) {
  return ComposeWithName("19|1|", user_name);
}

std::optional<std::string> ComposeApplyTrader(std::string_view trader_name) {
  return ComposeWithName("4|0|", trader_name);
}

std::optional<std::string> ComposeCancelTrader(std::string_view own_trader_name) {
  return ComposeWithName("5|1|", own_trader_name);
}

}  // namespace tolvane::session
