/*
 * Validates one UTF-8 sequence by narrowing the allowed range of the second byte for the lead
 * bytes that need it; later bytes need only be continuations. pos must lie inside text, because
 * the lead byte is read unchecked.
 */
#include "platform/text/utf8_sequence.h"

namespace platform::text::detail {

Sequence utf8_sequence_at(std::string_view text, std::size_t pos) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(pos);
  if (lead < 0x80) return {SequenceKind::valid, 1};

  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
  // C0, C1 and F5 to FF never start a sequence and fall through to invalid.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // overlong
    if (lead == 0xED) high = 0x9F;  // surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;   // overlong
    if (lead == 0xF4) high = 0x8F;  // above U+10FFFF
  } else {
    return {SequenceKind::invalid, 1};
  }

  for (std::size_t i = 1; i < length; ++i) {
    // Reached only while every earlier byte was in range, so the tail is a true prefix; E0 80 at
    // the end is invalid, not incomplete.
    if (pos + i >= text.size()) return {SequenceKind::incomplete_at_end, text.size() - pos};
    const unsigned char b = byte(pos + i);
    const unsigned char lo = (i == 1) ? low : 0x80;
    const unsigned char hi = (i == 1) ? high : 0xBF;
    if (b < lo || b > hi) return {SequenceKind::invalid, 1};
  }
  return {SequenceKind::valid, length};
}

}  // namespace platform::text::detail
