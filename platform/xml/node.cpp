/*
 * Implements the Node handle over one libxml2 node plus a weak link to the DocumentState. Each
 * method first calls get, which locks that link: the state and its tree stay alive for the call,
 * and a handle whose document is gone throws. Reads turn libxml2 strings into std::string. Edits
 * validate names, clean texts, and add new nodes to the same document's tree.
 */
#include "platform/xml/node.h"

#include <libxml/tree.h>

#include <stdexcept>

#include "platform/xml/document_state.h"
#include "platform/xml/xml_text.h"

namespace platform::xml {
namespace {

const xmlChar* x(const std::string& s) { return reinterpret_cast<const xmlChar*>(s.c_str()); }

// Returns the name as a std::string for the libxml2 calls. It throws invalid_argument for an empty
// name or one that xmlValidateName refuses.
std::string checked_name(std::string_view name) {
  const std::string n(name);
  if (n.empty() || xmlValidateName(x(n), 0) != 0) {
    throw std::invalid_argument("xml: not a valid element or attribute name: \"" + n + "\"");
  }
  return n;
}

}  // namespace

Node::Node(std::weak_ptr<detail::DocumentState> owner, _xmlNode* node) : owner_(std::move(owner)), node_(node) {}

// hold is filled for the caller, who keeps it until returning, so the document cannot be freed
// while the raw node is in use.
xmlNodePtr Node::get(std::shared_ptr<detail::DocumentState>& hold) const {
  if (node_ == nullptr) throw std::logic_error("xml: empty node handle used");
  hold = owner_.lock();
  if (!hold) throw std::logic_error("xml: node used after its document was destroyed");
  return node_;
}

// Children and siblings share this handle's document link, and a null pointer gives an empty
// handle.
Node Node::wrap(_xmlNode* node) const { return node ? Node(owner_, node) : Node(); }

// Only checks expiry, so unlike the other methods it never throws.
Node::operator bool() const { return node_ != nullptr && !owner_.expired(); }

std::string Node::name() const {
  std::shared_ptr<detail::DocumentState> hold;
  xmlNodePtr n = get(hold);
  switch (n->type) {
    case XML_TEXT_NODE:
      return "#text";
    case XML_CDATA_SECTION_NODE:
      return "#cdata-section";
    case XML_COMMENT_NODE:
      return "#comment";
    case XML_DOCUMENT_NODE:
      return "#document";
    case XML_ELEMENT_NODE:
      // A prefixed element reads as prefix:local, for example "svg:rect". An element in a default
      // namespace has no prefix and gives its local name only.
      if (n->ns && n->ns->prefix) return detail::to_string(n->ns->prefix) + ":" + detail::to_string(n->name);
      return detail::to_string(n->name);
    default:
      return detail::to_string(n->name);
  }
}

bool Node::is_element() const {
  std::shared_ptr<detail::DocumentState> hold;
  return get(hold)->type == XML_ELEMENT_NODE;
}

std::string Node::text() const {
  std::shared_ptr<detail::DocumentState> hold;
  xmlNodePtr n = get(hold);
  std::string out;
  // An element gathers its descendant text and CDATA through collect_text. Kinds not listed, such
  // as the document node that "/" selects, give "".
  switch (n->type) {
    case XML_ELEMENT_NODE:
      detail::collect_text(n->children, out, hold->keep_entity_references);
      break;
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_COMMENT_NODE:
    case XML_PI_NODE:
      out = detail::to_string(n->content);
      break;
    default:
      break;
  }
  return out;
}

bool Node::has_children() const {
  std::shared_ptr<detail::DocumentState> hold;
  return get(hold)->children != nullptr;
}

Node Node::first_child() const {
  std::shared_ptr<detail::DocumentState> hold;
  return wrap(get(hold)->children);
}

Node Node::next_sibling() const {
  std::shared_ptr<detail::DocumentState> hold;
  return wrap(get(hold)->next);
}

Node Node::parent() const {
  std::shared_ptr<detail::DocumentState> hold;
  xmlNodePtr p = get(hold)->parent;
  // Stops at the root element. The document node above it is never handed out, so a parent walk
  // ends with an empty Node.
  return (p && p->type == XML_ELEMENT_NODE) ? wrap(p) : Node();
}

std::vector<Node> Node::children() const {
  std::shared_ptr<detail::DocumentState> hold;
  std::vector<Node> out;
  for (xmlNodePtr c = get(hold)->children; c; c = c->next) out.push_back(wrap(c));
  return out;
}

std::optional<std::string> Node::attribute(std::string_view name) const {
  std::shared_ptr<detail::DocumentState> hold;
  xmlNodePtr n = get(hold);
  if (n->type != XML_ELEMENT_NODE) return std::nullopt;
  const std::string key(name);
  // xmlHasProp can also return a DTD attribute declaration, so the type check keeps only
  // attributes present on the element.
  xmlAttrPtr attr = xmlHasProp(n, x(key));
  if (!attr || attr->type != XML_ATTRIBUTE_NODE) return std::nullopt;
  std::string value;
  detail::collect_text(attr->children, value, hold->keep_entity_references);
  return value;
}

std::vector<std::pair<std::string, std::string>> Node::attributes() const {
  std::shared_ptr<detail::DocumentState> hold;
  xmlNodePtr n = get(hold);
  std::vector<std::pair<std::string, std::string>> out;
  if (n->type != XML_ELEMENT_NODE) return out;
  for (xmlAttrPtr a = n->properties; a; a = a->next) {
    std::string value;
    detail::collect_text(a->children, value, hold->keep_entity_references);
    out.emplace_back(detail::to_string(a->name), std::move(value));
  }
  return out;
}

Node Node::append_element(std::string_view name) {
  std::shared_ptr<detail::DocumentState> hold;
  xmlNodePtr n = get(hold);
  if (n->type != XML_ELEMENT_NODE) throw std::logic_error("xml: append_element on a node that is not an element");
  const std::string element = checked_name(name);
  xmlNodePtr child = xmlNewDocNode(hold->doc, nullptr, x(element), nullptr);
  if (!child) throw std::bad_alloc();
  xmlAddChild(n, child);
  return wrap(child);
}

void Node::set_text(std::string_view text) {
  std::shared_ptr<detail::DocumentState> hold;
  xmlNodePtr n = get(hold);
  const std::string clean = detail::clean_text(text);
  switch (n->type) {
    case XML_ELEMENT_NODE: {
      while (n->children) hold->detach(n->children);
      if (!clean.empty()) {
        xmlNodePtr t = xmlNewDocTextLen(hold->doc, x(clean), static_cast<int>(clean.size()));
        if (!t) throw std::bad_alloc();
        xmlAddChild(n, t);
      }
      break;
    }
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_COMMENT_NODE:
      // Text-like nodes are changed in place, so handles to them stay valid.
      xmlNodeSetContent(n, x(clean));
      break;
    default:
      throw std::logic_error("xml: set_text on a node that holds no text");
  }
}

void Node::set_attribute(std::string_view name, std::string_view value) {
  std::shared_ptr<detail::DocumentState> hold;
  xmlNodePtr n = get(hold);
  if (n->type != XML_ELEMENT_NODE) throw std::logic_error("xml: set_attribute on a node that is not an element");
  const std::string key = checked_name(name);
  const std::string clean = detail::clean_text(value);
  // xmlSetProp replaces an attribute of that name or adds a new one. A null result becomes an
  // exception.
  if (!xmlSetProp(n, x(key), x(clean))) throw std::runtime_error("xml: cannot set attribute \"" + key + "\"");
}

}  // namespace platform::xml
