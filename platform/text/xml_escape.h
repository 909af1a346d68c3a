// Text made safe for XML and markup: the five markup characters as entities.
#pragma once

#include <string>
#include <string_view>

namespace platform::text {

// Element text: & < > " ' as entities.
std::string escape_xml(std::string_view text);
// An attribute value: the same, and line breaks and tabs as character
// references so they survive attribute normalisation.
std::string escape_xml_attribute(std::string_view text);
// Page text: & < > " as entities, ' as "&#39;" (which every page reader
// knows).
std::string escape_html(std::string_view text);

}  // namespace platform::text
