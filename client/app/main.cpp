// The tolvane program: the client shell with the main view and every area
// wired in.
#include "client/areas/install_client_areas.h"
#include "client/areas/install_main_view.h"
#include "client/folder/shared_names.h"
#include "client/frame/client_main.h"
#include "platform/desktop/app_identity.h"
#include "platform/desktop/journal.h"

int main() {
  // Steered by TOLVANE_HEADLESS, TOLVANE_SCRIPT, TOLVANE_JOURNAL and TOLVANE_NO_OPENER; on the
  // suite's desktop (TOLVANE_DESKTOP) and clock (TOLVANE_CLOCK).
  platform::desktop::set_app_identity({"Tolvane", "tolvane", "TOLVANE", std::string(tolvane::kSuite)});
  // A long run keeps no journal in memory beyond what its script waits for.
  platform::desktop::set_journal_keeping(platform::desktop::JournalKeeping::for_script);
  tolvane::RunClient([](tolvane::TolvaneFrameWnd& frame, tolvane::ShellContext& context) {
    tolvane::InstallClientAreas(tolvane::InstallMainView(frame, context));
  });
}
