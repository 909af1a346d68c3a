#pragma once
// Framing of the server connection.
//
// Both directions carry GBK texts, each ended by one NUL byte. The network
// may split a message over several receives or deliver several in one, so
// the receiver reassembles by NUL across receives and yields every complete
// message. A message longer than kMaxServerMessageBytes (without its NUL) is
// dropped whole; reading resumes after its NUL. An empty text (two NULs in a
// row, or a text that converts to nothing, such as one lone GBK lead byte)
// is no message.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tolvane::session {

inline constexpr std::size_t kMaxServerMessageBytes = 1023;

class ServerMessageReassembler {
 public:
  // Takes the bytes of one receive; returns the messages it completed, in
  // order, converted from GBK to UTF-8.
  std::vector<std::string> Feed(std::string_view received);

  // Bytes of an unfinished message held for the next receive.
  std::size_t pending_bytes() const { return pending_.size(); }
  // Messages dropped so far for being too long.
  std::size_t dropped_messages() const { return dropped_; }

 private:
  std::string pending_;   // GBK bytes of the message in progress
  bool skipping_ = false; // inside an oversize message, until its NUL
  std::size_t dropped_ = 0;
};

// The wire form of a UTF-8 text: its GBK bytes and the terminating NUL.
// A NUL inside the text would end the message early, so the text is cut there.
std::string FrameForWire(std::string_view utf8);

}  // namespace tolvane::session
