/*
 * Loads the login server's accounts file into an AccountBook. LoadAccountBook reads it line by
 * line, drops a trailing carriage return, skips blank and "#" lines, splits each record on every
 * "|" and dispatches on the first field. Account and trader records go through their own parsers
 * into maps keyed by name, while login-chat and login-notice keep the raw rest of the line after
 * the first bar. The parsers report problems with std::invalid_argument, which the loader rethrows
 * as std::runtime_error carrying the path and line number, so loading stops at the first bad
 * record.
 */
#include "tools/login-server/accounts.h"

#include <fstream>
#include <stdexcept>
#include <vector>

#include "platform/text/ascii.h"
#include "tools/login-server/fields.h"

namespace tolvane::login_server {
namespace {

// Splits on every "|", keeping empty fields (unlike the wire).
std::vector<std::string> SplitKeepingEmpty(const std::string& line) {
  // Always yields at least one field, so fields[0] exists for any line; "a||b|" gives "a", "",
  // "b", "".
  std::vector<std::string> fields;
  std::size_t start = 0;
  while (true) {
    const std::size_t bar = line.find('|', start);
    fields.push_back(line.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  return fields;
}

// Accepts only lowercase; ReadAccount lowercases the digest before this check, so uppercase input
// still passes.
bool IsDigest(const std::string& text) {
  if (text.size() != 32) return false;
  for (const char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

Account ReadAccount(const std::vector<std::string>& f) {
  // Field 0 is the record kind, so 8 fields are the kind plus the seven required values.
  if (f.size() != 8 && f.size() != 9) throw std::invalid_argument("an account needs 8 fields (or 9 with \"online\")");
  Account account;
  account.name = f[1];
  account.md5 = platform::text::to_lower_ascii(f[2]);
  if (account.name.empty()) throw std::invalid_argument("empty account name");
  if (!IsDigest(account.md5)) throw std::invalid_argument("the digest is not 32 hexadecimal digits");
  // DigitsValue accepts only 1 to 18 digits, so a signed or negative status is rejected.
  const auto status = DigitsValue(f[3]);
  if (!status) throw std::invalid_argument("the member status is not a number");
  account.member_status = *status;
  account.system_trader = f[4];
  account.system_validity = f[5];
  account.own_trader = f[6];
  account.own_validity = f[7];
  if (f.size() == 9) {
    if (f[8] != "online") throw std::invalid_argument("the ninth field can only be \"online\"");
    account.online_elsewhere = true;
  }
  return account;
}

TradeMaster ReadTrader(const std::vector<std::string>& f) {
  if (f.size() < 3 || f.size() > 4) throw std::invalid_argument("a trader needs NAME|ANSWER[|TEXT]");
  TradeMaster trader;
  trader.name = f[1];
  if (trader.name.empty()) throw std::invalid_argument("empty trader name");
  const std::string& answer = f[2];
  if (answer == "accept") {
    trader.answer = TraderAnswer::kAccept;
  } else if (answer == "approve") {
    trader.answer = TraderAnswer::kApprove;
  } else if (answer == "cannot") {
    trader.answer = TraderAnswer::kCannot;
  } else if (answer == "offline") {
    trader.answer = TraderAnswer::kOffline;
  } else if (answer == "forbid") {
    trader.answer = TraderAnswer::kForbid;
  } else {
    throw std::invalid_argument("unknown trader answer \"" + answer + "\"");
  }
  if (f.size() == 4) trader.text = f[3];
  return trader;
}

}  // namespace

AccountBook LoadAccountBook(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open accounts file " + path.string());
  AccountBook book;
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    try {
      const auto fields = SplitKeepingEmpty(line);
      const std::string& kind = fields[0];
      // The chat and notice texts are the whole rest of the line, so unlike other records they may
      // contain "|".
      const std::size_t bar = line.find('|');
      const std::string rest = bar == std::string::npos ? std::string() : line.substr(bar + 1);
      if (kind == "account") {
        Account account = ReadAccount(fields);
        // A later record with the same name replaces the earlier one.
        book.accounts[account.name] = std::move(account);
      } else if (kind == "trader") {
        TradeMaster trader = ReadTrader(fields);
        book.traders[trader.name] = std::move(trader);
      } else if (kind == "login-chat") {
        book.login_chat = rest;
      } else if (kind == "login-notice") {
        book.login_notice = rest;
      } else {
        throw std::invalid_argument("unknown record \"" + kind + "\"");
      }
    } catch (const std::invalid_argument& e) {
      throw std::runtime_error(path.string() + ":" + std::to_string(number) + ": " + e.what());
    }
  }
  return book;
}

}  // namespace tolvane::login_server
