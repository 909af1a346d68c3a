// What one page may cost a pane: past a limit the page shows what it has
// (the markup up to the limit, the resources taken so far) and the pane
// journals "error: page <pane>: <what>".
#pragma once

#include <chrono>
#include <cstddef>

namespace platform::html {

// Markup and text of a page, in UTF-8 bytes.
inline constexpr std::size_t kMaxMarkupBytes = 1u << 20;
// Elements taken from a page, and how deep they may nest (deeper elements
// are left out, their text kept, as browsers stop nesting).
inline constexpr std::size_t kMaxElements = 10000;
inline constexpr std::size_t kMaxDepth = 256;
// Table cells, as browsers clamp them.
inline constexpr int kMaxColspan = 1000;
inline constexpr int kMaxRowspan = 65534;
// Tables inside tables (elements or styles): deeper ones are left out (the
// page library lays nested tables out in time that doubles with each level).
inline constexpr int kMaxTableDepth = 5;
// Cells of the tables of one page (rows times columns): the rest of a table
// past them is left out.
inline constexpr std::size_t kMaxTableCells = 200000;
// Style sheets: each taken once per page, imports at most this deep, at most
// this many in all.
inline constexpr int kMaxImportDepth = 4;
inline constexpr std::size_t kMaxStyleSheets = 32;
inline constexpr std::size_t kMaxStyleBytes = 1u << 20;
// Time one layout of a page may take; a page past it is left blank.
inline constexpr std::chrono::milliseconds kMaxLayoutTime{1000};

}  // namespace platform::html
