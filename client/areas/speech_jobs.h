// The speech thread's work (its SpeechContext handler): texts to speak, the
// pages of the browser panes, the alert-box page and the updater's start.
//
//   TM_SPEAK_VOICE_ROW 0/1, row    the row's text in the payload: the price
//                                  balloon (WM_MAIN_COMMAND 11, whole text),
//                                  then the text spoken cut to 100 GBK
//                                  bytes; 0 is the voice page's preview,
//                                  whose button waits meanwhile
//   TM_SPEAK_ALERT 0/1             the alert's description / the market-
//                                  hours text in the payload, spoken whole
//   TM_SPEECH_JOB 0                the training preview (payload), cut; the
//                                  training page's button comes back after
//   TM_SPEECH_JOB 1                a training line (payload), cut
//   TM_SPEECH_JOB 2                starts ExeFolder/morvask; when it can't,
//                                  a box and the client's saving exit
//   TM_SPEECH_JOB 3                the panes Alert_Ad and Active_LeftAd, then
//                                  info/alertbox.html fetched (a failed
//                                  fetch keeps the previous page)
//   TM_SPEECH_JOB 4-7              the panes Index, SiteNews, stduy, Talk of
//                                  the main window; 6 and 7 report their
//                                  page done even when it could not be shown
//
// Anything else does nothing. One message at a time, first in first out; a
// text being spoken is never interrupted. Texts travel in the payloads, and
// every change to a window is handed to that window's thread.
#pragma once

#include <functional>
#include <memory>

#include "client/popups/pop_important_handle.h"
#include "client/frame/job_thread.h"
#include "client/base/messages.h"
#include "platform/desktop/message.h"
#include "platform/media/pcm_output.h"
#include "platform/media/speaker.h"

namespace tolvane {

inline constexpr char kUpdaterProgram[] = "morvask";

// What the speech thread reaches outside itself. The functions run on the
// UI thread.
struct SpeechWindows {
  platform::desktop::Hwnd main_window = 0;
  // The alert-and-settings window, 0 while it does not exist.
  std::function<platform::desktop::Hwnd()> settings_window;
  // The voice page's preview button: waiting ("请等待...", disabled) or back
  // ("试听", enabled).
  std::function<void(bool waiting)> voice_preview_button;
  // The training page's preview has been spoken.
  std::function<void()> training_preview_done;
  // The study (6) or talk (7) page job has run.
  std::function<void(SpeechJob job)> page_job_done;
};

// The windows of the running client: the alert-and-settings window's
// preview buttons and training record, and the main window, whose page
// flags page_job_done clears.
SpeechWindows ClientSpeechWindows(platform::desktop::Hwnd main_window, market::PopImportantHandle& important,
                                  std::function<void(SpeechJob job)> page_job_done);

class SpeechJobs {
 public:
  SpeechJobs(SpeechWindows windows, const JobContext& jobs,
             std::unique_ptr<platform::media::PcmOutput> output);

  // On the speech thread.
  void Handle(const platform::desktop::Message& msg);

 private:
  void OnJob(platform::desktop::WParam job, const std::string& text);
  void OnVoiceRow(platform::desktop::WParam kind, platform::desktop::LParam row, const std::string& text);
  void StartUpdater();
  void LoadAlertPanes();
  // Runs fn on the thread of the window (nothing when it is gone).
  void OnUi(platform::desktop::Hwnd window, std::function<void()> fn);

  SpeechWindows windows_;
  const JobContext& jobs_;
  platform::media::Speaker speaker_;
};

}  // namespace tolvane
