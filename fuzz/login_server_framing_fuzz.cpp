// The login server's framing of what a client sends: any bytes, in receives
// of any size, give only messages within the limit.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "tools/login-server/nul_framing.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using tolvane::login_server::NulFramer;
  if (size == 0) return 0;
  // The first byte chooses the receive size, the rest is the stream.
  const std::size_t chunk = 1 + data[0] % 64;
  std::string_view stream(reinterpret_cast<const char*>(data + 1), size - 1);
  NulFramer framer;
  while (!stream.empty()) {
    const std::string_view piece = stream.substr(0, chunk);
    for (const auto& message : framer.Take(piece)) {
      // A two-byte GBK character becomes at most three UTF-8 bytes.
      if (message.size() > tolvane::login_server::kMaxMessageBytes * 3 / 2) std::abort();
    }
    stream.remove_prefix(piece.size());
  }
  return 0;
}
