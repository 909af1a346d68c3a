#pragma once
// What a Document owns; shared with its Node handles through a weak link.

#include <libxml/tree.h>

#include <string>
#include <vector>

namespace platform::xml::detail {

struct DocumentState {
  xmlDocPtr doc = nullptr;
  std::string encoding = "UTF-8";   // the name written in the declaration
  bool write_declaration = false;
  bool keep_entity_references = false;  // texts read "&name;" for a reference
  std::vector<xmlNodePtr> detached;  // nodes unlinked by edits, freed with the document

  DocumentState() = default;
  DocumentState(const DocumentState&) = delete;
  DocumentState& operator=(const DocumentState&) = delete;
  ~DocumentState() {
    for (xmlNodePtr node : detached) xmlFreeNode(node);
    if (doc) xmlFreeDoc(doc);
  }

  // Unlinks a node and keeps it alive until the document goes, so handles
  // to it stay valid.
  void detach(xmlNodePtr node) {
    xmlUnlinkNode(node);
    detached.push_back(node);
  }
};

// Initialises libxml2 once per process and makes it refuse every external
// resource (DTDs, entities) whatever the parse options say.
void ensure_library();

}  // namespace platform::xml::detail
