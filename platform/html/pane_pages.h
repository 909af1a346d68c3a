// Browser panes drawn with their page: registers the kit's pane-content
// factory. A local page is read and laid out for the pane's width; a web
// page is fetched off the UI thread (web_page.h). Pages inside an "info"
// folder (generated from downloaded feeds) may load resources from that
// folder only and link only inside it; other local pages load resources
// from their own folder and link inside the program folder. UI thread only.
#pragma once

#include <filesystem>

namespace platform::html {

// Registers the factory; local links must stay inside `program_folder`.
// Later calls change the folder.
void install_pane_pages(const std::filesystem::path& program_folder);

}  // namespace platform::html
