// The tolvane program: the client shell with the main view and every area
// wired in.
#include "client/shell/frame/client_main.h"
#include "client/shell/view/install_calendar.h"
#include "client/shell/view/install_main_view.h"
#include "client/shell/view/install_schedule.h"

int main() {
  tolvane::RunClient([](tolvane::TolvaneFrameWnd& frame, tolvane::ShellContext& context) {
    tolvane::AreaContext& areas = tolvane::InstallMainView(frame, context);
    // Each further area registers itself here: tolvane::Install<Area>(areas).
    // The schedule comes first: its minute-tick handler leaves the clock
    // values that the calendar's handler of the same tick reads.
    tolvane::InstallSchedule(areas);
    tolvane::InstallCalendar(areas);
  });
}
