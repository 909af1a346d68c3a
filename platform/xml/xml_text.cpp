/*
 * Moves text between libxml2 nodes and std::string. It gathers the text under a node, cleans text
 * before it goes into the tree, and converts null strings safely.
 */
#include "platform/xml/xml_text.h"

#include "platform/text/utf8_sequence.h"

namespace platform::xml::detail {

// Walks depth-first in document order. Comments and processing instructions add nothing, and
// references add nothing unless kept: `a<b>b</b>&x;` gives "ab", or "ab&x;" with keep_references.
void collect_text(xmlNodePtr first, std::string& out, bool keep_references) {
  for (xmlNodePtr n = first; n != nullptr; n = n->next) {
    if (n->type == XML_TEXT_NODE || n->type == XML_CDATA_SECTION_NODE) {
      if (n->content) out += reinterpret_cast<const char*>(n->content);
    } else if (n->type == XML_ELEMENT_NODE) {
      collect_text(n->children, out, keep_references);
    } else if (n->type == XML_ENTITY_REF_NODE && keep_references && n->name) {
      out += '&';
      out += reinterpret_cast<const char*>(n->name);
      out += ';';
    }
  }
}

std::string clean_text(std::string_view text) {
  using platform::text::detail::SequenceKind;
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    const unsigned char c = static_cast<unsigned char>(text[pos]);
    if (c < 0x80) {
      // Of the ASCII controls, only tab, LF and CR are XML characters. A NUL or ESC byte becomes
      // "?".
      const bool allowed = c >= 0x20 || c == '\t' || c == '\n' || c == '\r';
      out.push_back(allowed ? static_cast<char>(c) : '?');
      ++pos;
      continue;
    }
    const auto seq = platform::text::detail::utf8_sequence_at(text, pos);
    if (seq.kind != SequenceKind::valid) {
      out.push_back('?');
      // For an incomplete_at_end sequence, the reported length is skipped behind one "?". For any
      // other invalid byte, one byte is skipped per "?", so decoding resumes at the next byte.
      pos += seq.kind == SequenceKind::incomplete_at_end ? seq.length : 1;
      continue;
    }
    const std::string_view ch = text.substr(pos, seq.length);
    // U+FFFE and U+FFFF are not XML characters.
    if (ch == "\xEF\xBF\xBE" || ch == "\xEF\xBF\xBF") {
      out.push_back('?');
    } else {
      out += ch;
    }
    pos += seq.length;
  }
  return out;
}

std::string to_string(const xmlChar* s) { return s ? std::string(reinterpret_cast<const char*>(s)) : std::string(); }

}  // namespace platform::xml::detail
