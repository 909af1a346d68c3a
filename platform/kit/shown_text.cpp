/*
 * Without showhtml the text stays unparsed as one default-styled run over all its bytes; with it,
 * markup is parsed against the skin folder.
 */
#include "platform/kit/shown_text.h"

#include "platform/kit/skin_folder.h"

namespace platform::kit {

MarkupText shown_markup(const Control& control) {
  std::string text = control.text();
  if (control.show_html()) return parse_markup(text, skin_folder());
  MarkupText plain;
  plain.plain = text;
  if (!text.empty()) plain.runs.push_back(MarkupRun{0, text.size(), MarkupStyle{}});
  return plain;
}

std::string shown_text(const Control& control) { return shown_markup(control).plain; }

}  // namespace platform::kit
