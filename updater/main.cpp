// The morvask program: the client's updater. Started by the client (or by
// hand) from the client's folder, without arguments. It is steered by its
// own MORVASK_* variables (script, journal, headless, no opener): the
// client's TOLVANE_* ones, inherited with the rest of its environment,
// belong to the client.
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "client/folder/exe_folder.h"
#include "client/folder/host_settings.h"
#include "client/folder/shared_names.h"
#include "platform/desktop/app_identity.h"
#include "platform/desktop/display_choice.h"
#include "platform/desktop/journal.h"
#include "platform/desktop/message_loop.h"
#include "platform/desktop/remote/remote_desktop.h"
#include "platform/desktop/remote/remote_server.h"
#include "platform/desktop/script.h"
#include "platform/net/net_init.h"
#include "platform/time/test_clock.h"
#include "updater/ui/main_dialog.h"
#include "updater/ui/updater_instance.h"

namespace {

namespace dk = platform::desktop;

// Ends the process without static destructors: detached workers may still
// be downloading. Answers owed to other processes go out first.
[[noreturn]] void EndProcess(int code) {
  dk::wait_for_remote_answers(std::chrono::seconds(1));
  dk::disable_cross_process();
  std::_Exit(code);
}

}  // namespace

int main() {
  // Its own MORVASK_* variables; the client's desktop and clock (TOLVANE_DESKTOP, TOLVANE_CLOCK), where
  // it finds the client's window and lock.
  dk::set_app_identity({"Morvask", "morvask", "MORVASK", std::string(tolvane::kSuite)});
  platform::net::initialise();
  dk::choose_display_backend();
  std::string error;
  if (!dk::enable_cross_process(&error)) dk::journal("error", error);
  if (!morvask::TakeUpdaterLock()) {
    morvask::BringRunningUpdaterForward();
    EndProcess(0);
  }

  const std::filesystem::path own_folder = tolvane::FindExeFolder();
  const tolvane::HostSettings hosts = tolvane::ReadHostSettings(own_folder / tolvane::kHostSettingsFile);
  morvask::UpdaterSettings settings;
  settings.own_folder = own_folder;
  settings.package_key = hosts.package_key;
  // The pauses between the install's steps, on the program's clock (shorter
  // on a faster test clock).
  settings.timing.pause = [](std::chrono::milliseconds pause) {
    std::this_thread::sleep_for(
        std::chrono::duration<double, std::milli>(pause.count() / platform::time::clock_rate()));
  };

  // Lives for the process; the program ends with the dialog.
  auto* dialog = new morvask::MainDialog(settings, hosts.web_server);
  if (!dialog->Create()) {
    dk::journal("error", "the updater's dialog could not be made");
    EndProcess(1);
  }
  dk::start_script_from_env();
  dialog->Start();
  EndProcess(dk::run());
}
