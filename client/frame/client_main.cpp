#include "client/frame/client_main.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>

#include "client/folder/exe_folder.h"
#include "client/folder/interrupted_install.h"
#include "client/frame/frame_wnd.h"
#include "platform/desktop/journal.h"
#include "platform/desktop/message_loop.h"
#include "platform/desktop/modal.h"
#include "platform/desktop/remote/named_lock.h"
#include "platform/desktop/remote/remote_desktop.h"
#include "platform/desktop/remote/remote_server.h"
#include "platform/desktop/script.h"
#include "platform/desktop/x11/x11_backend.h"
#include "platform/files/atomic_file.h"
#include "platform/html/pane_pages.h"
#include "platform/kit/modal_presenter.h"
#include "platform/kit/skin_folder.h"
#include "platform/media/journal_sink.h"
#include "platform/media/wave_player.h"
#include "platform/net/net_init.h"

namespace tolvane {

namespace dk = platform::desktop;

namespace {

// Ends the process without running static destructors: detached workers
// may still be downloading or speaking. A close sent by another process
// gets its answer first.
[[noreturn]] void EndProcess(int code) {
  dk::wait_for_remote_answers(std::chrono::seconds(1));
  dk::disable_cross_process();
  std::_Exit(code);
}

// Runs the program file of the folder in this process again, with no
// arguments and the same environment (the lock goes with this image).
void StartAfresh(const std::filesystem::path& folder) {
  const std::string program = (folder / "tolvane").string();
  char* const arguments[] = {const_cast<char*>(program.c_str()), nullptr};
  ::execv(program.c_str(), arguments);
  dk::journal("error",
              "the client could not start again after the install: " + program + ": " + std::strerror(errno));
}

}  // namespace

void RunClient(ClientInstaller install) {
  platform::net::initialise();
  // The display first: the box of a second start is seen too.
  dk::choose_display_backend();
  platform::kit::install_modal_presenter();
  auto lock = dk::NamedLock::acquire("tolvane");
  if (lock.status == dk::NamedLock::Status::failed) std::_Exit(0);
  if (lock.status == dk::NamedLock::Status::taken) {
    dk::message_box(0, "程序已经在运行了!", "小提示");
    std::_Exit(0);
  }
  // Held until the process ends; the kernel releases it.
  new dk::NamedLock(std::move(lock.lock));

  const std::filesystem::path folder = FindExeFolder();
  // An update install that ended half way is finished before anything is
  // read; a finished one may have replaced this program, so it starts anew.
  if (FinishInterruptedInstall(folder).outcome == platform::system::Recovery::Outcome::finished)
    StartAfresh(folder);
  platform::kit::set_skin_folder(folder / "skin" / "blue");
  platform::html::install_pane_pages(folder);
  // The login's saves of Setup.ini, killed half way, left their temporary
  // files (config.xml's went with the install check); with the lock held no
  // other writer of the file runs.
  platform::system::remove_stale_temporaries(folder / "Setup.ini");
  std::string error;
  if (!EnsureWorkFolders(folder, &error)) dk::journal("error", error);
  platform::media::set_journal_sink(
      [](std::string_view kind, std::string_view text) { dk::journal(kind, text); });
  if (!dk::enable_cross_process(&error)) dk::journal("error", error);

  auto* context = new ShellContext(folder);
  auto* player = new platform::media::WavePlayer(folder / "sounds", platform::media::open_sound_device());
  context->jobs.play_sound = [player](int id) { player->play(id); };

  TolvaneFrameWnd* frame = TolvaneFrameWnd::Create(*context, &error);
  if (frame == nullptr) {
    if (!error.empty()) dk::message_box(0, error, "error");
    EndProcess(0);
  }
  if (install) install(*frame, *context);
  dk::start_script_from_env();
  EndProcess(dk::run());
}

}  // namespace tolvane
