// The tolvane program: the client shell with the main view and every area
// wired in.
#include "client/shell/frame/client_main.h"
#include "client/shell/view/install_main_view.h"
#include "client/shell/view/install_schedule.h"
#include "platform/desktop/journal.h"
#include "client/shell/view/install_update_check.h"
#include "client/shell/view/install_notices.h"

int main() {
  // A long run keeps no journal in memory beyond what its script waits for.
  platform::desktop::set_journal_keeping(platform::desktop::JournalKeeping::for_script);
  tolvane::RunClient([](tolvane::TolvaneFrameWnd& frame, tolvane::ShellContext& context) {
    tolvane::AreaContext& areas = tolvane::InstallMainView(frame, context);
    // Each further area registers itself here: tolvane::Install<Area>(areas).
    // The schedule comes first: its minute-tick handler leaves the clock
    // values that the calendar's handler of the same tick reads.
    tolvane::InstallSchedule(areas);
    tolvane::InstallUpdateCheck(areas);
    tolvane::InstallNotices(areas);
  });
}
