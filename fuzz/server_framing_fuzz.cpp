// The server protocol core: the bytes of a connection, reassembled into
// messages and classified. The same bytes split into receives at places the
// input chooses must give the same messages as one receive, and no message
// is ever empty.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "client/session/server_framing.h"
#include "client/session/server_message.h"

using tolvane::session::ServerMessageReassembler;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view wire(reinterpret_cast<const char*>(data), size);

  ServerMessageReassembler whole;
  const std::vector<std::string> expected = whole.Feed(wire);

  // Receive lengths from 1 to 16 bytes, drawn from the bytes themselves.
  ServerMessageReassembler split;
  std::vector<std::string> got;
  std::uint32_t state = static_cast<std::uint32_t>(size) * 2654435761u + 1;
  for (std::size_t at = 0; at < size;) {
    state = state * 1103515245u + 12345u + static_cast<std::uint8_t>(wire[at]);
    const std::size_t length = 1 + (state >> 16) % 16;
    for (std::string& m : split.Feed(wire.substr(at, length))) got.push_back(std::move(m));
    at += length;
  }
  if (got != expected || split.pending_bytes() != whole.pending_bytes() ||
      split.dropped_messages() != whole.dropped_messages())
    std::abort();
  if (whole.pending_bytes() > tolvane::session::kMaxServerMessageBytes) std::abort();

  for (const std::string& message : expected) {
    if (message.empty()) std::abort();
    (void)tolvane::session::ParseServerMessage(message);
    // What the client sends back must frame as exactly one message.
    const std::string framed = tolvane::session::FrameForWire(message);
    if (framed.empty() || framed.back() != '\0' || framed.find('\0') != framed.size() - 1) std::abort();
  }
  return 0;
}
