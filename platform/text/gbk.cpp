#include "platform/text/gbk.h"

#include <iconv.h>

#include <array>
#include <bitset>
#include <cerrno>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "platform/text/utf8.h"
#include "platform/text/utf8_sequence.h"

namespace platform::text {
namespace {

using detail::SequenceKind;

// One iconv descriptor per thread and direction; GBK is stateless, so a
// descriptor can be reused for every call without resetting.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) {
      throw std::runtime_error(std::string("iconv_open ") + from + " -> " + to + " failed");
    }
  }
  ~Converter() { iconv_close(cd_); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  iconv_t handle() const { return cd_; }

 private:
  iconv_t cd_;
};

iconv_t to_gbk() {
  thread_local Converter converter("GBK", "UTF-8");
  return converter.handle();
}

iconv_t from_gbk() {
  thread_local Converter converter("UTF-8", "GBK");
  return converter.handle();
}

// GBK form of one valid UTF-8 character, or "?" when GBK has none.
void append_gbk_char(std::string_view ch, std::string& out) {
  char buffer[8];
  char* in = const_cast<char*>(ch.data());
  std::size_t in_left = ch.size();
  char* dst = buffer;
  std::size_t out_left = sizeof buffer;
  if (iconv(to_gbk(), &in, &in_left, &dst, &out_left) == static_cast<std::size_t>(-1) || in_left != 0) {
    out.push_back('?');
    return;
  }
  out.append(buffer, static_cast<std::size_t>(dst - buffer));
}

// The code point of one valid UTF-8 sequence.
char32_t code_point(std::string_view ch) {
  const auto b = [&](std::size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(ch[i])); };
  switch (ch.size()) {
    case 1:
      return b(0);
    case 2:
      return (b(0) & 0x1F) << 6 | (b(1) & 0x3F);
    case 3:
      return (b(0) & 0x0F) << 12 | (b(1) & 0x3F) << 6 | (b(2) & 0x3F);
    default:
      return (b(0) & 0x07) << 18 | (b(1) & 0x3F) << 12 | (b(2) & 0x3F) << 6 | (b(3) & 0x3F);
  }
}

// GBK bytes of one valid UTF-8 character without converting it: 1 for ASCII
// and for a character GBK lacks ("?"), else 2. The unified ideographs
// U+4E00-U+9FA5 are all in GBK; for the rest of the basic plane a table
// tells, filled from iconv a block of 256 code points at a time when a
// character of the block is first measured.
class GbkWidths {
 public:
  std::size_t length(std::string_view ch) {
    if (ch.size() == 1) return 1;
    const char32_t cp = code_point(ch);
    if (cp >= 0x4E00 && cp <= 0x9FA5) return 2;
    if (cp > 0xFFFF) return converted_length(ch);
    const std::size_t block = cp >> 8;
    if (!known_[block]) learn(block);
    return doubles_[cp] ? 2 : 1;
  }

 private:
  static std::size_t converted_length(std::string_view ch) {
    std::string out;
    append_gbk_char(ch, out);
    return out.size();
  }
  void learn(std::size_t block) {
    for (char32_t cp = static_cast<char32_t>(block << 8); cp < ((block + 1) << 8); ++cp) {
      if (cp < 0x80 || (cp >= 0xD800 && cp <= 0xDFFF)) continue;
      std::string utf8;
      append_utf8(utf8, cp);
      doubles_[cp] = converted_length(utf8) == 2;
    }
    known_[block] = true;
  }

  std::bitset<0x10000> doubles_;
  std::array<bool, 0x100> known_{};
};

std::size_t gbk_char_length_of_utf8(std::string_view ch) {
  thread_local GbkWidths widths;
  return widths.length(ch);
}

// Walks the UTF-8 text character by character and hands each one's GBK
// length to the visitor together with the end offset of the character
// (without converting it); the visitor returns false to stop.
template <typename Visitor>
void measure_utf8(std::string_view utf8, Visitor visit) {
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const unsigned char lead = static_cast<unsigned char>(utf8[pos]);
    std::size_t length = 1, bytes = 1;
    if (lead >= 0x80) {
      const auto seq = detail::utf8_sequence_at(utf8, pos);
      if (seq.kind == SequenceKind::incomplete_at_end) return;
      if (seq.kind == SequenceKind::valid) {
        length = seq.length;
        bytes = gbk_char_length_of_utf8(utf8.substr(pos, length));
      }
    }
    pos += length;
    if (!visit(bytes, pos)) return;
  }
}

// Walks the UTF-8 text character by character and hands each one's GBK form
// to the visitor together with the end offset of the character; the visitor
// returns false to stop.
template <typename Visitor>
void walk_utf8(std::string_view utf8, Visitor visit) {
  std::string piece;
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    piece.clear();
    const unsigned char lead = static_cast<unsigned char>(utf8[pos]);
    std::size_t length = 1;
    if (lead < 0x80) {
      piece.push_back(static_cast<char>(lead));
    } else {
      const auto seq = detail::utf8_sequence_at(utf8, pos);
      if (seq.kind == SequenceKind::incomplete_at_end) return;
      if (seq.kind == SequenceKind::invalid) {
        piece.push_back('?');
      } else {
        length = seq.length;
        append_gbk_char(utf8.substr(pos, length), piece);
      }
    }
    pos += length;
    if (!visit(piece, pos)) return;
  }
}

// Length of the GBK character starting at pos: 2 for a lead byte with a
// following byte, 0 for a lead byte at the very end, otherwise 1.
std::size_t gbk_char_length(std::string_view gbk, std::size_t pos) {
  const unsigned char b = static_cast<unsigned char>(gbk[pos]);
  if (b >= 0x81 && b <= 0xFE) return pos + 1 < gbk.size() ? 2 : 0;
  return 1;
}

}  // namespace

std::string utf8_to_gbk(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  walk_utf8(utf8, [&](const std::string& piece, std::size_t) {
    out += piece;
    return true;
  });
  return out;
}

std::string utf8_to_gbk_with_references(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t start = 0;
  walk_utf8(utf8, [&](const std::string& piece, std::size_t end) {
    // A "?" for more than one byte is a valid character without a GBK form.
    if (piece == "?" && end - start > 1)
      out += "&#" +
             std::to_string(static_cast<std::uint32_t>(from_utf8(utf8.substr(start, end - start))[0])) + ";";
    else
      out += piece;
    start = end;
    return true;
  });
  return out;
}

std::string gbk_to_utf8(std::string_view gbk) {
  // One iconv call converts the whole text; it stops only when the output is
  // full, at a byte that starts no GBK character, which becomes "?" while the
  // next byte is looked at afresh (it may be plain ASCII), and at an
  // incomplete character at the very end, which is dropped.
  std::string out(gbk.size() * 3 / 2 + 8, '\0');
  char* in = const_cast<char*>(gbk.data());
  std::size_t in_left = gbk.size();
  std::size_t used = 0;
  while (in_left > 0) {
    if (out.size() - used < 8) out.resize(out.size() * 2);
    char* dst = out.data() + used;
    std::size_t out_left = out.size() - used;
    const std::size_t result = iconv(from_gbk(), &in, &in_left, &dst, &out_left);
    used = static_cast<std::size_t>(dst - out.data());
    if (result != static_cast<std::size_t>(-1) || errno == E2BIG) continue;
    if (errno != EILSEQ) break;  // EINVAL: a lone lead byte at the end, dropped
    iconv(from_gbk(), nullptr, nullptr, nullptr, nullptr);
    if (used == out.size()) out.resize(out.size() * 2);
    out[used++] = '?';
    ++in;
    --in_left;
  }
  out.resize(used);
  return out;
}

std::size_t gbk_length(std::string_view utf8) {
  std::size_t total = 0;
  measure_utf8(utf8, [&](std::size_t bytes, std::size_t) {
    total += bytes;
    return true;
  });
  return total;
}

std::string cut_gbk(std::string_view utf8, std::size_t max_bytes) {
  std::size_t total = 0;
  std::size_t end = 0;
  measure_utf8(utf8, [&](std::size_t bytes, std::size_t char_end) {
    if (total + bytes > max_bytes) return false;
    total += bytes;
    end = char_end;
    return true;
  });
  return std::string(utf8.substr(0, end));
}

std::string cut_gbk_bytes(std::string_view gbk, std::size_t max_bytes) {
  std::size_t pos = 0;
  while (pos < gbk.size()) {
    const std::size_t length = gbk_char_length(gbk, pos);
    if (length == 0 || pos + length > max_bytes) break;
    pos += length;
  }
  return std::string(gbk.substr(0, pos));
}

}  // namespace platform::text
