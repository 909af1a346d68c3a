#pragma once
// Classifies the UTF-8 sequence that starts at a byte offset.

#include <cstddef>
#include <string_view>

namespace platform::text::detail {

enum class SequenceKind { valid, invalid, incomplete_at_end };

struct Sequence {
  SequenceKind kind;
  std::size_t length;  // bytes of a valid sequence; 1 for an invalid byte
};

// Rejects overlong forms, surrogates and code points above U+10FFFF.
// incomplete_at_end means the bytes from pos to the end are a proper prefix
// of a valid sequence.
Sequence utf8_sequence_at(std::string_view text, std::size_t pos);

}  // namespace platform::text::detail
