#include "client/areas/install_client_areas.h"

#include "client/areas/install_alert_timers.h"
#include "client/areas/install_calendar.h"
#include "client/areas/install_editors.h"
#include "client/areas/install_notices.h"
#include "client/areas/install_schedule.h"
#include "client/areas/install_speech.h"
#include "client/areas/install_terminal_bridge.h"
#include "client/areas/install_update_check.h"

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
