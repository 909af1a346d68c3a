/*
 * Defines the base stylesheet as one raw string literal; the header declares the pointer extern,
 * and nothing in this file parses or applies it.
 */
#include "platform/html/default_style.h"

namespace platform::html {

// Gives elements the styling they need when a page sets none: head-only elements hidden, block
// elements and their vertical margins, heading sizes, lists indented 40px with disc or decimal
// markers, linked anchors blue and underlined, table parts with table display, and br as a block.
// The raw string's leading newline is part of the text.
const char* const kDefaultStyle = R"(
html { display: block; }
head, script, style, title, meta, link, noscript { display: none; }
body { display: block; margin: 8px; }
div, p, h1, h2, h3, h4, h5, h6, ul, ol, dl, dt, dd, pre, blockquote, form, center, hr, address,
header, footer, section, article, nav, aside, main, figure, figcaption { display: block; }
p, dl, blockquote, figure, pre, ul, ol { margin-top: 1em; margin-bottom: 1em; }
h1 { font-size: 2em; margin: 0.67em 0; font-weight: bold; }
h2 { font-size: 1.5em; margin: 0.75em 0; font-weight: bold; }
h3 { font-size: 1.17em; margin: 0.83em 0; font-weight: bold; }
h4, h5, h6 { margin: 1.12em 0; font-weight: bold; }
b, strong, th { font-weight: bold; }
i, em, cite, var, address { font-style: italic; }
u, ins { text-decoration: underline; }
s, strike, del { text-decoration: line-through; }
center { text-align: center; }
pre, code, tt, kbd, samp { font-family: monospace; }
pre { white-space: pre; }
ul, ol { padding-left: 40px; }
ul { list-style-type: disc; }
ol { list-style-type: decimal; }
li { display: list-item; }
dd { margin-left: 40px; }
hr { border: 1px inset; margin: 0.5em 0; }
a[href] { color: #0000ee; text-decoration: underline; cursor: pointer; }
table { display: table; border-collapse: separate; border-spacing: 2px; }
tr { display: table-row; }
thead { display: table-header-group; }
tbody { display: table-row-group; }
tfoot { display: table-footer-group; }
td, th { display: table-cell; padding: 1px; vertical-align: inherit; }
th { text-align: center; }
caption { display: table-caption; text-align: center; }
img { display: inline-block; }
br { display: block; }
)";

}  // namespace platform::html
