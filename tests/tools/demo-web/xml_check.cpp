/*
 * Wraps libxml2 so tests can parse response bytes into an owned document, read its declared
 * encoding and walk element children by name, and separately converts GB2312 bytes to UTF-8 with
 * iconv. parse_xml returns the XmlDocPtr that owns the whole tree. root, element_children,
 * children_named, child_names and child_text hand out raw node pointers into that tree, so those
 * pointers are usable only while the XmlDocPtr lives.
 */
#include "tests/tools/demo-web/xml_check.h"

#include <iconv.h>
#include <libxml/parser.h>

#include <cerrno>
#include <stdexcept>

namespace demo_web_test {

XmlDocPtr parse_xml(const std::string& bytes) {
  // NONET keeps libxml2 from fetching anything over the network, NOERROR and NOWARNING silence its
  // reports, and NOBLANKS drops whitespace-only text nodes so child lists hold only meaningful
  // nodes.
  return XmlDocPtr(xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr,
                                 XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_NOBLANKS));
}

std::string declared_encoding(const xmlDoc* doc) {
  return doc != nullptr && doc->encoding != nullptr ? reinterpret_cast<const char*>(doc->encoding) : "";
}

xmlNode* root(const xmlDoc* doc) { return xmlDocGetRootElement(const_cast<xmlDoc*>(doc)); }

std::vector<xmlNode*> element_children(const xmlNode* node) {
  std::vector<xmlNode*> out;
  if (node == nullptr) return out;
  // Only element nodes are kept; text, comment and other node kinds between them are skipped.
  for (xmlNode* c = node->children; c != nullptr; c = c->next) {
    if (c->type == XML_ELEMENT_NODE) out.push_back(c);
  }
  return out;
}

std::string name_of(const xmlNode* node) { return reinterpret_cast<const char*>(node->name); }

std::vector<xmlNode*> children_named(const xmlNode* node, const std::string& name) {
  std::vector<xmlNode*> out;
  for (xmlNode* c : element_children(node)) {
    if (name_of(c) == name) out.push_back(c);
  }
  return out;
}

std::vector<std::string> child_names(const xmlNode* node) {
  std::vector<std::string> out;
  for (xmlNode* c : element_children(node)) out.push_back(name_of(c));
  return out;
}

std::string child_text(const xmlNode* node, const std::string& name) {
  const auto found = children_named(node, name);
  if (found.empty()) return "<missing>";
  // Only the first match is read, and its content joins the text of all its descendants; the
  // returned buffer belongs to the caller and is released with xmlFree.
  xmlChar* text = xmlNodeGetContent(found.front());
  std::string out = text != nullptr ? reinterpret_cast<const char*>(text) : "";
  xmlFree(text);
  return out;
}

std::string gb2312_to_utf8(const std::string& bytes) {
  iconv_t cd = iconv_open("UTF-8", "GB2312");
  if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv cannot convert from GB2312");
  // iconv is called once with no retry, so the buffer must fit the whole result. GB2312 turns a
  // 2-byte Chinese character into 3 UTF-8 bytes and keeps ASCII at 1 byte, so twice the input
  // always fits; for example, 4 input bytes give 6 output bytes in a 24-byte buffer.
  std::string out(bytes.size() * 2 + 16, '\0');
  char* in = const_cast<char*>(bytes.data());
  std::size_t in_left = bytes.size();
  char* dst = out.data();
  std::size_t out_left = out.size();
  const std::size_t rc = iconv(cd, &in, &in_left, &dst, &out_left);
  // errno is saved here because iconv_close could overwrite it before the error is reported.
  const int err = errno;
  iconv_close(cd);
  if (rc == static_cast<std::size_t>(-1)) {
    // in_left counts the bytes not yet consumed, so the reported offset is the first byte iconv
    // could not convert, which includes a truncated trailing character.
    throw std::runtime_error("not GB2312 at byte " + std::to_string(bytes.size() - in_left) + " (errno " +
                             std::to_string(err) + ")");
  }
  // Trims the unused tail of the buffer, leaving exactly the converted bytes.
  out.resize(out.size() - out_left);
  return out;
}

}  // namespace demo_web_test
