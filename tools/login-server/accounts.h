#pragma once
// The login server's accounts file.
//
// A UTF-8 text file, one record per line, fields separated by "|" (the
// protocol cannot carry "|" inside a field either). Blank lines and lines
// starting with "#" are skipped.
//
//   account|NAME|MD5|STATUS|SYSTEM TRADER|VALIDITY|OWN TRADER|VALIDITY[|online]
//       MD5: the 32-digit digest of the password's GBK bytes; STATUS: the
//       member status sent with an accepted login (1 = member); trade-master
//       fields may be empty (sent as "0" = none); validities are Unix seconds;
//       "online" marks the account as logged in elsewhere (refused with the
//       already-online flag).
//   trader|NAME|ANSWER|TEXT
//       a trade master that can be applied for; ANSWER is what an application
//       gets: "accept" (waits for certification), "approve" (accepted at once,
//       then the trade master's consent follows), "cannot" (cannot be added),
//       "offline" or "forbid" (with TEXT). Unknown names get "not found".
//   login-chat|TEXT       the chat line sent with an accepted login
//   login-notice|TEXT     the notice sent with an accepted login

#include <filesystem>
#include <map>
#include <string>

namespace tolvane::login_server {

struct Account {
  std::string name;
  std::string md5;  // lowercase
  long long member_status = 1;
  std::string system_trader;
  std::string system_validity;
  std::string own_trader;
  std::string own_validity;
  bool online_elsewhere = false;
};

enum class TraderAnswer { kAccept, kApprove, kCannot, kOffline, kForbid };

struct TradeMaster {
  std::string name;
  TraderAnswer answer = TraderAnswer::kAccept;
  std::string text;
};

struct AccountBook {
  std::map<std::string, Account> accounts;
  std::map<std::string, TradeMaster> traders;
  std::string login_chat;
  std::string login_notice;
};

// Reads the file; throws std::runtime_error naming the file and line of the
// first bad record.
AccountBook LoadAccountBook(const std::filesystem::path& path);

}  // namespace tolvane::login_server
