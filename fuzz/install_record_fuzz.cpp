// The install record reader: any bytes give a record or a refusal, and a
// record read back from its own text is the same record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/package/install_record.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto record = platform::system::read_install_record(text);
  if (record) {
    for (const auto& item : record->items) {
      if (item.relative.is_absolute() || item.relative.empty()) std::abort();
      for (const auto& part : item.relative)
        if (part == "..") std::abort();
    }
    if (platform::system::read_install_record(platform::system::write_install_record(*record)) != record)
      std::abort();
  }
  return 0;
}
