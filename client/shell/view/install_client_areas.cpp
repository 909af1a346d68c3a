#include "client/shell/view/install_client_areas.h"

#include "client/shell/view/install_alert_timers.h"
#include "client/shell/view/install_calendar.h"
#include "client/shell/view/install_editors.h"
#include "client/shell/view/install_notices.h"
#include "client/shell/view/install_schedule.h"
#include "client/shell/view/install_speech.h"
#include "client/shell/view/install_terminal_bridge.h"
#include "client/shell/view/install_update_check.h"

namespace tolvane {

void InstallClientAreas(AreaContext& areas) {
  // Each further area registers itself here: Install<Area>(areas).
  // The schedule comes first: its minute-tick handler leaves the clock
  // values that the calendar's handler of the same tick reads.
  InstallSchedule(areas);
  InstallCalendar(areas);
  InstallUpdateCheck(areas);
  InstallSpeech(areas);
  InstallTerminalBridge(areas);
  InstallAlertTimers(areas);
  InstallNotices(areas);
  InstallEditors(areas);
}

}  // namespace tolvane
