#pragma once
// A handle to one node of a platform::xml::Document.
//
// A Node does not own anything: the document owns every node. A handle keeps
// a weak link to its document, so using it after the document was destroyed
// throws std::logic_error instead of touching freed memory. Nodes replaced by
// an edit (set_text) stay alive, detached, until the document goes.
//
// Texts are UTF-8 in and out.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct _xmlNode;

namespace platform::xml {

namespace detail {
struct DocumentState;
}

class Node {
 public:
  Node() = default;

  // False for an empty handle and for one whose document is gone.
  explicit operator bool() const;

  // Element name; "#text", "#cdata-section", "#comment" for those kinds.
  std::string name() const;
  bool is_element() const;
  // Concatenated text and CDATA below the node (entity references are not
  // expanded: skipped, or "&name;" with ParseOptions::keep_entity_references);
  // the content itself for a text or comment node. Attribute values alike.
  std::string text() const;

  bool has_children() const;
  Node first_child() const;
  Node next_sibling() const;  // any kind, comments included
  Node parent() const;
  std::vector<Node> children() const;

  std::optional<std::string> attribute(std::string_view name) const;
  std::vector<std::pair<std::string, std::string>> attributes() const;

  // Editing. Names must be valid XML names (non-ASCII letters are fine);
  // an invalid one throws std::invalid_argument. Texts that are not valid
  // UTF-8, and control characters XML cannot carry, become "?".
  Node append_element(std::string_view name);
  void set_text(std::string_view text);
  void set_attribute(std::string_view name, std::string_view value);

  friend bool operator==(const Node& a, const Node& b) { return a.node_ == b.node_; }

 private:
  friend class Document;
  Node(std::weak_ptr<detail::DocumentState> owner, _xmlNode* node);

  // The node, checked against its document; throws when the document is gone.
  _xmlNode* get(std::shared_ptr<detail::DocumentState>& hold) const;
  Node wrap(_xmlNode* node) const;

  std::weak_ptr<detail::DocumentState> owner_;
  _xmlNode* node_ = nullptr;
};

}  // namespace platform::xml
