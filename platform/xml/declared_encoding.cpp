/*
 * Finds the XML declaration at the start of a file's bytes and pulls out the encoding name it
 * gives. It also tells which encoding names the library decodes as GBK.
 */
#include "platform/xml/declared_encoding.h"

#include <algorithm>
#include <cctype>
#include "platform/text/ascii.h"

namespace platform::xml::detail {
namespace {


}  // namespace

Declaration read_declaration(std::string_view bytes) {
  Declaration result;
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  if (bytes.substr(0, 5) != "<?xml") return result;
  const auto end = bytes.find("?>");
  if (end == std::string_view::npos) return result;
  // Present is set before the encoding is looked for. A declaration with no encoding, or a
  // malformed one, still counts as present with an empty name.
  result.present = true;
  const std::string_view decl = bytes.substr(0, end);
  const auto key = decl.find("encoding");
  if (key == std::string_view::npos) return result;
  // Skips the 8 letters of "encoding". For `<?xml version="1.0" encoding = 'gbk'?>`, the code
  // skips spaces, the '=' and more spaces, takes ' as the quote, and yields "gbk".
  auto pos = key + 8;
  while (pos < decl.size() && std::isspace(static_cast<unsigned char>(decl[pos]))) ++pos;
  if (pos >= decl.size() || decl[pos] != '=') return result;
  ++pos;
  while (pos < decl.size() && std::isspace(static_cast<unsigned char>(decl[pos]))) ++pos;
  if (pos >= decl.size() || (decl[pos] != '"' && decl[pos] != '\'')) return result;
  const char quote = decl[pos++];
  const auto close = decl.find(quote, pos);
  if (close == std::string_view::npos) return result;
  result.encoding = std::string(decl.substr(pos, close - pos));
  return result;
}

bool is_gbk_family(std::string_view encoding) {
  const std::string e = platform::text::to_lower_ascii(encoding);
  // Names are compared after ASCII lowering, so "GB2312" and "gb2312" both match.
  return e == "gb2312" || e == "gbk" || e == "cp936" || e == "x-gbk" || e == "gb_2312-80";
}

}  // namespace platform::xml::detail
