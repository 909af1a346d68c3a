#pragma once
// The encoding named in the XML declaration at the start of a file.

#include <optional>
#include <string>
#include <string_view>

namespace platform::xml::detail {

struct Declaration {
  bool present = false;        // the bytes start with "<?xml" (after a UTF-8 BOM)
  std::string encoding;        // as written, "" when not named
};

Declaration read_declaration(std::string_view bytes);

// True for the names that this library decodes as GBK.
bool is_gbk_family(std::string_view encoding);

}  // namespace platform::xml::detail
