/*
 * Encodes integers least-significant byte first, and byte strings as a u32 length followed by the
 * bytes, into a growing buffer. Decodes the same fields from a view with a moving cursor. Every
 * reader get goes through take(), which checks the bytes left before the cursor moves. So after
 * the first short read the reader stays failed, and each later get answers zero or empty without
 * touching the input.
 */
#include "platform/desktop/remote/remote_wire.h"

namespace platform::desktop {

WireWriter& WireWriter::u8(std::uint8_t v) {
  data_.push_back(static_cast<char>(v));
  return *this;
}

WireWriter& WireWriter::u32(std::uint32_t v) {
  // Byte i is bits 8i..8i+7, so 0x01020304 appends 04 03 02 01.
  for (int i = 0; i < 4; ++i) data_.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  return *this;
}

WireWriter& WireWriter::u64(std::uint64_t v) {
  for (int i = 0; i < 8; ++i) data_.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  return *this;
}

WireWriter& WireWriter::bytes(std::string_view v) {
  u32(static_cast<std::uint32_t>(v.size()));
  data_.append(v);
  return *this;
}

bool WireReader::take(std::size_t n) {
  // Subtracting pos_ from the size, instead of adding n to pos_, cannot overflow, because pos_
  // never passes the size; a huge length read by bytes() simply fails here.
  if (failed_ || data_.size() - pos_ < n) {
    failed_ = true;
    return false;
  }
  return true;
}

std::uint8_t WireReader::u8() {
  if (!take(1)) return 0;
  return static_cast<std::uint8_t>(data_[pos_++]);
}

std::uint32_t WireReader::u32() {
  if (!take(4)) return 0;
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= std::uint32_t{static_cast<unsigned char>(data_[pos_++])} << (8 * i);
  return v;
}

std::uint64_t WireReader::u64() {
  if (!take(8)) return 0;
  std::uint64_t v = 0;
  for (int i = 0; i < 8; ++i) v |= std::uint64_t{static_cast<unsigned char>(data_[pos_++])} << (8 * i);
  return v;
}

std::string WireReader::bytes() {
  std::uint32_t n = u32();
  // When the length prefix itself was short, u32() has already set failed_, so this take fails too
  // and nothing is copied.
  if (!take(n)) return {};
  std::string v(data_.substr(pos_, n));
  pos_ += n;
  return v;
}

}  // namespace platform::desktop
