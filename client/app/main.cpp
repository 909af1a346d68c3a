// The tolvane program: the client shell with the main view and every area
// wired in.
#include "client/frame/client_main.h"
#include "client/areas/install_client_areas.h"
#include "client/areas/install_main_view.h"
#include "platform/desktop/journal.h"

int main() {
  // A long run keeps no journal in memory beyond what its script waits for.
  platform::desktop::set_journal_keeping(platform::desktop::JournalKeeping::for_script);
  tolvane::RunClient([](tolvane::TolvaneFrameWnd& frame, tolvane::ShellContext& context) {
    tolvane::InstallClientAreas(tolvane::InstallMainView(frame, context));
  });
}
