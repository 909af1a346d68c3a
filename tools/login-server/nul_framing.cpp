/*
 * Splits a byte stream into NUL-ended GBK messages, converts each to UTF-8, and builds the
 * outgoing wire form in the other direction. NulFramer keeps the unfinished message and a dropping
 * flag across calls, so one framer must take one connection's receives in order.
 */
#include "tools/login-server/nul_framing.h"

#include "platform/text/gbk.h"

namespace tolvane::login_server {

std::vector<std::string> NulFramer::Take(std::string_view received) {
  std::vector<std::string> messages;
  for (const char byte : received) {
    if (byte != '\0') {
      if (dropping_) continue;
      // Once 1023 bytes are held, the next non-NUL byte throws them all away and sets dropping_,
      // which skips bytes until the next NUL clears it.
      if (partial_.size() == kMaxMessageBytes) {
        partial_.clear();
        dropping_ = true;
        ++oversize_;
        continue;
      }
      partial_.push_back(byte);
      continue;
    }
    if (!dropping_ && !partial_.empty()) messages.push_back(platform::text::gbk_to_utf8(partial_));
    partial_.clear();
    dropping_ = false;
  }
  return messages;
}

std::string Framed(std::string_view utf8) {
  const std::size_t end = utf8.find('\0');
  std::string wire = platform::text::utf8_to_gbk(end == std::string_view::npos ? utf8 : utf8.substr(0, end));
  wire.push_back('\0');
  return wire;
}

}  // namespace tolvane::login_server
