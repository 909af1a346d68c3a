// The GBK/UTF-8 text functions on any bytes, read both as GBK and as UTF-8.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/text/gbk.h"
#include "platform/text/utf8_sequence.h"

namespace {

namespace text = platform::text;

bool ValidUtf8(std::string_view s) {
  for (std::size_t pos = 0; pos < s.size();) {
    if (static_cast<unsigned char>(s[pos]) < 0x80) {
      ++pos;
      continue;
    }
    const auto seq = text::detail::utf8_sequence_at(s, pos);
    if (seq.kind != text::detail::SequenceKind::valid) return false;
    pos += seq.length;
  }
  return true;
}

// True when the GBK bytes are whole characters: no lead byte is left alone
// at the end.
bool WholeGbk(std::string_view gbk) {
  std::size_t pos = 0;
  while (pos < gbk.size()) {
    const unsigned char b = static_cast<unsigned char>(gbk[pos]);
    pos += (b >= 0x81 && b <= 0xFE) ? 2 : 1;
  }
  return pos == gbk.size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::size_t limit = size == 0 ? 0 : data[0] % 64;

  // As GBK.
  const std::string utf8 = text::gbk_to_utf8(bytes);
  if (!ValidUtf8(utf8)) std::abort();
  // A converted text converts back and forth unchanged.
  if (text::gbk_to_utf8(text::utf8_to_gbk(utf8)) != utf8) std::abort();
  const std::string cut_bytes = text::cut_gbk_bytes(bytes, limit);
  if (cut_bytes.size() > limit || bytes.substr(0, cut_bytes.size()) != cut_bytes || !WholeGbk(cut_bytes))
    std::abort();

  // As UTF-8.
  const std::string gbk = text::utf8_to_gbk(bytes);
  if (text::gbk_length(bytes) != gbk.size()) std::abort();
  if (!ValidUtf8(text::gbk_to_utf8(gbk))) std::abort();
  const std::string cut = text::cut_gbk(bytes, limit);
  if (text::gbk_length(cut) > limit || bytes.substr(0, cut.size()) != cut) std::abort();
  return 0;
}
