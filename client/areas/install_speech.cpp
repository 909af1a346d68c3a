/*
 * Builds the speech thread's SpeechJobs, wires it in as the shell's speech handler and arms the
 * welcome balloon's handler. The page_job_done callback takes the frame's study or talk load flag
 * on the UI thread once that page's job has run.
 */
#include "client/areas/install_speech.h"

#include "client/base/messages.h"
#include "client/base/timer_ids.h"
#include "client/areas/speech_jobs.h"
#include "platform/desktop/message_loop.h"
#include "platform/desktop/timer.h"
#include "platform/media/pcm_output.h"

namespace tolvane {

namespace dk = platform::desktop;

void InstallSpeech(AreaContext& areas) {
  TolvaneFrameWnd& frame = areas.frame;
  SpeechWindows windows = ClientSpeechWindows(frame.hwnd(), areas.important, [&frame](SpeechJob job) {
    if (job == kSpeechJobStudyPage)
      frame.TakeStudyPageLoad();
    else
      frame.TakeTalkPageLoad();
  });
  // Lives for the process: the detached speech thread uses it to the end.
  auto* speech = new SpeechJobs(std::move(windows), areas.shell.jobs, platform::media::open_sound_device());
  areas.shell.speech.handle = [speech](const dk::Message& msg) { speech->Handle(msg); };

  frame.router().OnTimer(IDT_WELCOME_BALLOON, [&frame] {
    // Killed first, so the balloon and the alert-panes job happen once per arming of the timer.
    dk::kill_timer(frame.hwnd(), IDT_WELCOME_BALLOON);
    frame.ShowBalloon("Tolvane v1.0", "祝您交易顺利！");
    dk::post_thread(frame.speech_thread(), TM_SPEECH_JOB, kSpeechJobAlertPanes, 0);
  });
}

}  // namespace tolvane
