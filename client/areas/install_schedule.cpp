/*
 * Adapts the main window and the shell context to the ScheduleHost interface, then builds
 * MainSchedule on the main router. FrameScheduleHost only forwards calls. Balloons, the
 * flash-balloon countdown, job starts, the last download sequence and the posts to the download
 * and speech threads go to the frame. The exe folder comes from the shell.
 */
#include "client/areas/install_schedule.h"

#include "client/main_view/main_schedule.h"
#include "platform/desktop/message_loop.h"

namespace tolvane {

namespace dk = platform::desktop;

namespace {

class FrameScheduleHost : public ScheduleHost {
 public:
  FrameScheduleHost(TolvaneFrameWnd& frame, ShellContext& shell) : frame_(frame), shell_(shell) {}

  dk::Hwnd main_window() const override { return frame_.hwnd(); }
  const std::filesystem::path& exe_folder() const override { return shell_.exe_folder; }
  void ShowBalloon(std::string_view title, std::string_view text, BalloonClick click,
                   std::string link) override {
    frame_.ShowBalloon(title, text, click, std::move(link));
  }
  bool balloon_sound() const override { return frame_.BalloonSound; }
  int flash_balloon_countdown() const override { return frame_.FlashBalloonCountdown(); }
  void CountDownFlashBalloon() override { frame_.CountDownFlashBalloon(); }
  void StartJob(int job) override { frame_.StartJobThread(job); }
  // The post carries lParam 0; the payload moves into the message for the receiving thread.
  void PostToDownloadThread(std::uint32_t id, dk::WParam w, dk::Payload payload) override {
    dk::post_thread(frame_.download_thread(), id, w, 0, std::move(payload));
  }
  void PostToSpeechThread(std::uint32_t id, dk::WParam w, dk::Payload payload) override {
    dk::post_thread(frame_.speech_thread(), id, w, 0, std::move(payload));
  }
  std::int64_t last_download_done() const override { return frame_.LastDownloadSequence; }

 private:
  TolvaneFrameWnd& frame_;
  ShellContext& shell_;
};

}  // namespace

void InstallSchedule(AreaContext& areas) {
  // Both live for the process, like the view and the window they serve.
  auto* host = new FrameScheduleHost(areas.frame, areas.shell);
  // Neither pointer is kept or deleted, so the host stays valid for as long as the schedule may
  // call it.
  new MainSchedule(areas.frame.router(), areas.view, *host);
}

}  // namespace tolvane
