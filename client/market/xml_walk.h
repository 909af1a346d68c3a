#pragma once
// The common frame of every XML reader of the client.
//
// The frame loads a file, takes the first node at the mode's XPath and walks
// it and the elements that follow it as siblings, whatever their names, until
// the mode's element limit is reached; a mode that names its element stops
// at the first sibling element of another name. Only elements take a place
// in the walk and its limit: comments, processing instructions and text
// between them are passed over like whitespace. For each visited element it
// hands every child, in order, to the visitor with the element's index (0
// for the first).
//
// When the walk ran, the visitor's AfterWalk runs, also when the walk ended
// before the limit. It does not run when the file is missing or not
// well-formed, when no node is at the XPath, or when the first node has no
// children or only blanks (and comments) in it; the data of the mode then
// stays as it was. None of these cases
// is reported to the user.

#include <filesystem>
#include <string>
#include <string_view>

#include "client/market/reader_mode.h"
#include "platform/xml/document.h"
#include "platform/xml/node.h"

namespace tolvane::market {

// One child handed to a visitor; the texts are valid during the call only.
struct XmlChild {
  std::string_view name;  // element name, or "#text", "#comment", ...
  std::string_view text;  // the text below it, UTF-8
  platform::xml::Node node;
};

class ElementVisitor {
 public:
  virtual ~ElementVisitor() = default;
  // One child of the node at `index`. Names are matched exactly,
  // case-sensitive; a child of another name is simply ignored.
  virtual void OnChild(int index, const XmlChild& child) = 0;
  // After the last child of the node at `index`.
  virtual void OnElementEnd(int /*index*/) {}
  // The mode's pass after the walk; `visited` counts the elements walked.
  virtual void AfterWalk(int /*visited*/) {}
};

struct WalkResult {
  bool loaded = false;  // the file exists and is well-formed
  bool found = false;   // a node is at the XPath
  bool walked = false;  // the walk and the pass after it ran
  int visited = 0;      // elements visited, the first one included
  std::string error;    // why the file did not load
};

// Walks a loaded document. A limit below 0 means the mode's own limit; any
// limit is capped at the mode's.
WalkResult WalkXmlDocument(const platform::xml::Document& document, const ReaderMode& mode,
                           ElementVisitor& visitor, int limit = -1);

// Loads the file and walks it.
WalkResult WalkXmlFile(const std::filesystem::path& file, const ReaderMode& mode, ElementVisitor& visitor,
                       int limit = -1);

}  // namespace tolvane::market
