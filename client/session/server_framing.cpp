/*
 * Converts between the server's NUL-framed GBK byte stream and UTF-8 texts. Feed cuts each receive
 * at its NULs and collects pieces in pending_ until a NUL completes a message. An unfinished tail
 * and the skipping_ flag carry over to the next call, so one reassembler must see one connection's
 * receives in order.
 */
#include "client/session/server_framing.h"

#include "platform/text/gbk.h"

namespace tolvane::session {

std::vector<std::string> ServerMessageReassembler::Feed(std::string_view received) {
  std::vector<std::string> messages;
  while (!received.empty()) {
    const std::size_t nul = received.find('\0');
    const std::string_view piece = received.substr(0, nul);
    if (!skipping_) {
      // Example: 1000 pending bytes plus a 30-byte piece exceed 1023, so the message is counted
      // once as dropped, and its later pieces are ignored until its NUL.
      if (pending_.size() + piece.size() > kMaxServerMessageBytes) {
        pending_.clear();
        skipping_ = true;
        ++dropped_;
      } else {
        pending_.append(piece);
      }
    }
    if (nul == std::string_view::npos) break;
    if (!skipping_) {
      // A lone GBK lead byte converts to nothing: no message either.
      std::string text = platform::text::gbk_to_utf8(pending_);
      if (!text.empty()) messages.push_back(std::move(text));
    }
    // Reset at every NUL, whether the message was emitted or skipped, so the next message starts
    // clean.
    pending_.clear();
    skipping_ = false;
    received.remove_prefix(nul + 1);
  }
  return messages;
}

std::string FrameForWire(std::string_view utf8) {
  std::string wire = platform::text::utf8_to_gbk(utf8.substr(0, utf8.find('\0')));
  wire.push_back('\0');
  return wire;
}

}  // namespace tolvane::session
