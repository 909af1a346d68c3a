// What the client keeps of the server session, read by other windows (the
// alert-and-settings window shows the trade masters when it is made). Lives
// on the UI thread; written only by the login window.
#pragma once

#include <string>

namespace tolvane::shell {

struct SessionState {
  std::string user_name;      // LoginUserName (at most 19 GBK bytes)
  std::string password_md5;   // PasswordMd5 (32 lowercase hexadecimal digits or empty)
  long long member_status = 0;
  std::string system_trader_name;      // SystemTraderName
  std::string system_trader_validity;  // SystemTraderValidity (a date once formatted)
  std::string own_trader_name;         // OwnTraderName
  std::string own_trader_validity;     // OwnTraderValidity
  // Flags of the last refusal, and whether the last verdict accepted.
  long long no_such_user = 0;
  long long wrong_password = 0;
  long long already_online = 0;
  bool login_accepted = false;
};

}  // namespace tolvane::shell
