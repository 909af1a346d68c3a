#pragma once
// The login server's own framing of a client connection, written apart from
// the client's so that a framing fault on one side is caught by the other.
//
// Each message is a GBK text ended by one NUL byte; a receive may hold part
// of a message or several. A message longer than kMaxMessageBytes (without
// its NUL) is dropped whole and reading resumes after its NUL; an empty text
// (two NULs in a row) is no message.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tolvane::login_server {

inline constexpr std::size_t kMaxMessageBytes = 1023;

class NulFramer {
 public:
  // The messages one receive completes, in order, as UTF-8.
  std::vector<std::string> Take(std::string_view received);

  // Messages dropped so far for being too long.
  std::size_t oversize_messages() const { return oversize_; }

 private:
  std::string partial_;  // GBK bytes of the message not ended yet
  bool dropping_ = false;
  std::size_t oversize_ = 0;
};

// The wire form of a UTF-8 text: its GBK bytes and one NUL. A NUL inside the
// text would end the message early, so the text ends there.
std::string Framed(std::string_view utf8);

}  // namespace tolvane::login_server
