#pragma once
// The lines the client sends to the server, composed in wire form: GBK bytes
// followed by the terminating NUL, ready for one whole send.
//
//   login       "0|<user>|<password digest>"  followed at once by  "0|0|check"
//   heartbeat   "19|1|<user>"
//   apply       "4|0|<trade-master name>"      (an empty name ends the line at "|")
//   cancel      "5|1|<own trade-master name>"
//
// Names are inserted as plain text. The server splits on "|" and "&" with no
// escape, so a name holding either, or a control character, would add or
// break fields: such a name is refused (nullopt) and the caller shows
// kNameRefusedText. The login line carries the password digest in clear, as
// the server requires: it must never be logged.

#include <optional>
#include <string>
#include <string_view>

namespace tolvane::session {

inline constexpr std::string_view kNameRefusedText = "用户名不能包含|或&字符！";

// True when the UTF-8 name holds no "|", "&" or control character (C0, DEL, C1).
bool IsProtocolSafeName(std::string_view utf8);

// The digest the server expects: MD5 of the password's GBK bytes.
std::string PasswordMd5Of(std::string_view password_utf8);

struct LoginLines {
  std::string login;  // "0|user|digest" + NUL
  std::string check;  // "0|0|check" + NUL
};

// nullopt when the name is refused or the digest is not 32 hexadecimal
// digits; digits of either case are sent in lowercase.
std::optional<LoginLines> ComposeLoginLines(std::string_view user_name, std::string_view password_md5);
std::optional<std::string> ComposeHeartbeatReply(std::string_view user_name);
std::optional<std::string> ComposeApplyTrader(std::string_view trader_name);
std::optional<std::string> ComposeCancelTrader(std::string_view own_trader_name);

}  // namespace tolvane::session
