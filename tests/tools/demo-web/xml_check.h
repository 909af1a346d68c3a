#pragma once
// XML helpers for the demo web tests, straight on libxml2: parse a document
// (libxml2 honours its declared encoding), walk element children by name,
// and check that bytes are valid GB2312 with iconv.

#include <libxml/tree.h>

#include <memory>
#include <string>
#include <vector>

namespace demo_web_test {

struct XmlDocDeleter {
  void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
using XmlDocPtr = std::unique_ptr<xmlDoc, XmlDocDeleter>;

// Null when the bytes are not well-formed.
XmlDocPtr parse_xml(const std::string& bytes);

// The declared encoding, empty when none.
std::string declared_encoding(const xmlDoc* doc);

xmlNode* root(const xmlDoc* doc);
std::vector<xmlNode*> element_children(const xmlNode* node);
std::vector<xmlNode*> children_named(const xmlNode* node, const std::string& name);
std::vector<std::string> child_names(const xmlNode* node);
// Text of the first child element of that name; "<missing>" when none.
std::string child_text(const xmlNode* node, const std::string& name);
std::string name_of(const xmlNode* node);

// Converts strictly; throws std::runtime_error at the first invalid byte.
std::string gb2312_to_utf8(const std::string& bytes);

}  // namespace demo_web_test
