/*
 * Walks the elements a ReaderMode selects and hands each child's name, text and node to an
 * ElementVisitor. WalkXmlFile loads the document, or returns with only its error set, and passes
 * it to WalkXmlDocument. WalkXmlDocument finds the first element by XPath and steps through its
 * element siblings. It calls OnChild for each child, OnElementEnd after each element and AfterWalk
 * once. The WalkResult flags record how far it got.
 */
#include "client/formats/xml_walk.h"

#include <algorithm>

namespace tolvane::market {
namespace {

platform::xml::Node NextElement(const platform::xml::Node& node) {
  platform::xml::Node next = node.next_sibling();
  while (next && !next.is_element()) next = next.next_sibling();
  return next;
}

}  // namespace

WalkResult WalkXmlDocument(const platform::xml::Document& document, const ReaderMode& mode,
                           ElementVisitor& visitor, int limit) {
  WalkResult result;
  result.loaded = true;
  // A negative limit takes the mode's own limit; a limit of 3 in a mode of 10 walks at most 3.
  const int max = limit < 0 ? mode.element_limit : std::min(limit, mode.element_limit);

  platform::xml::Node element = document.select_first(mode.xpath);
  if (!element) return result;
  result.found = true;
  // A found element without children returns before any visitor call, with walked left unset.
  if (!element.has_children()) return result;

  int index = 0;
  for (; element && index < max; element = NextElement(element), ++index) {
    if (!mode.only_element.empty() && element.name() != mode.only_element) break;
    for (platform::xml::Node child = element.first_child(); child; child = child.next_sibling()) {
      const std::string name = child.name();
      const std::string text = child.text();
      visitor.OnChild(index, XmlChild{name, text, child});
    }
    visitor.OnElementEnd(index);
  }
  result.walked = true;
  result.visited = index;
  visitor.AfterWalk(index);
  return result;
}

WalkResult WalkXmlFile(const std::filesystem::path& file, const ReaderMode& mode, ElementVisitor& visitor,
                       int limit) {
  WalkResult result;
  auto document = platform::xml::Document::load(file, &result.error);
  if (!document) return result;
  return WalkXmlDocument(*document, mode, visitor, limit);
}

}  // namespace tolvane::market
