#pragma once
// Little-endian field codec of the frames processes exchange. The reader
// never reads past its input: a short or malformed frame sets failed() and
// every later get answers zero/empty.

#include <cstdint>
#include <string>
#include <string_view>

namespace platform::desktop {

class WireWriter {
 public:
  WireWriter& u8(std::uint8_t v);
  WireWriter& u32(std::uint32_t v);
  WireWriter& u64(std::uint64_t v);
  WireWriter& i64(std::int64_t v) { return u64(static_cast<std::uint64_t>(v)); }
  WireWriter& bytes(std::string_view v);  // u32 length + bytes
  const std::string& data() const { return data_; }

 private:
  std::string data_;
};

class WireReader {
 public:
  explicit WireReader(std::string_view data) : data_(data) {}
  std::uint8_t u8();
  std::uint32_t u32();
  std::uint64_t u64();
  std::int64_t i64() { return static_cast<std::int64_t>(u64()); }
  std::string bytes();
  bool failed() const { return failed_; }
  bool at_end() const { return pos_ == data_.size(); }
  // True when everything was read and nothing is left over.
  bool complete() const { return !failed_ && at_end(); }

 private:
  bool take(std::size_t n);
  std::string_view data_;
  std::size_t pos_ = 0;
  bool failed_ = false;
};

}  // namespace platform::desktop
