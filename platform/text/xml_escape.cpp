/*
 * Escapes text for XML element text, XML attributes and HTML through one byte-wise switch. The
 * three entry points differ only in whether line breaks and tabs become character references and
 * in how the apostrophe is written. All other bytes, UTF-8 ones included, are copied unchanged.
 */
#include "platform/text/xml_escape.h"

namespace platform::text {

namespace {

std::string escape(std::string_view text, bool attribute, std::string_view apostrophe = "&apos;") {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += apostrophe;
        break;
      case '\n':
        out += attribute ? "&#10;" : "\n";
        break;
      case '\r':
        out += attribute ? "&#13;" : "\r";
        break;
      case '\t':
        out += attribute ? "&#9;" : "\t";
        break;
      default:
        out += c;
    }
  }
  return out;
}

}  // namespace

std::string escape_xml(std::string_view text) { return escape(text, false); }

std::string escape_xml_attribute(std::string_view text) { return escape(text, true); }

std::string escape_html(std::string_view text) { return escape(text, false, "&#39;"); }

}  // namespace platform::text
