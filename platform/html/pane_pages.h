// Browser panes drawn with their page: registers the kit's pane-content
// painter. A pane's local page is read, laid out for the pane's width and
// kept until the pane navigates elsewhere. Pages inside an "info" folder
// (generated from downloaded feeds) may load resources from that folder
// only; other local pages from their own folder. Web addresses are not
// fetched here and leave the pane blank. UI thread only.
#pragma once

namespace platform::html {

// Registers the painter (once per process; later calls do nothing).
void install_pane_pages();

}  // namespace platform::html
