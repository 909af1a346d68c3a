/*
 * Carries out the speech thread's messages: it speaks texts through one Speaker, navigates browser
 * panes, fetches the alert-box page and starts the updater. ClientSpeechWindows builds the
 * callbacks that reach the settings window and the main window. SpeechJobs runs them through OnUi
 * on the window's own thread, and drops them when the handle is 0. Handle dispatches on the
 * message id, and OnJob on wParam. Each text comes in the message's payload.
 */
#include "client/areas/speech_jobs.h"

#include "client/market/training_cycle.h"
#include "client/popups/browser_panes.h"
#include "client/base/downloaded_files.h"
#include "client/base/file_ids.h"
#include "client/base/messages.h"
#include "platform/desktop/message_loop.h"
#include "platform/desktop/modal.h"
#include "platform/desktop/remote/process_start.h"
#include "platform/kit/browser_pane.h"
#include "platform/net/download.h"
#include "platform/text/gbk.h"

namespace tolvane {

namespace dk = platform::desktop;

namespace {

// Price and training texts are spoken cut to 100 GBK bytes.
std::string Cut(const std::string& text) { return platform::text::cut_gbk(text, market::kSpokenLineBytes); }

struct MainPane {
  const char* name;
  // A kUrl id, looked up in the job context's url table each time the job runs.
  int url;
};

// Jobs 4 to 7; "stduy" is the pane's name in the main skin.
constexpr MainPane kMainPanes[] = {
    {"Index", kUrlIndexPage}, {"SiteNews", kUrlSiteNews}, {"stduy", kUrlStudyPage}, {"Talk", kUrlTalkPage}};

}  // namespace

SpeechWindows ClientSpeechWindows(dk::Hwnd main_window, market::PopImportantHandle& important,
                                  std::function<void(SpeechJob job)> page_job_done) {
  SpeechWindows w;
  w.main_window = main_window;
  // A function rather than a stored handle: the settings window's handle is read at each use and
  // is 0 while the window does not exist.
  w.settings_window = [&important] { return important.hwnd(); };
  w.voice_preview_button = [&important](bool waiting) { important.SetVoicePreviewWaiting(waiting); };
  w.training_preview_done = [&important] { important.EndTrainingPreview(); };
  w.page_job_done = std::move(page_job_done);
  return w;
}

SpeechJobs::SpeechJobs(SpeechWindows windows, const JobContext& jobs,
                       std::unique_ptr<platform::media::PcmOutput> output)
    : windows_(std::move(windows)), jobs_(jobs), speaker_(std::move(output)) {}

void SpeechJobs::OnUi(dk::Hwnd window, std::function<void()> fn) {
  if (window != 0 && fn) dk::run_on_ui(window, std::move(fn));
}

void SpeechJobs::Handle(const dk::Message& msg) {
  switch (msg.id) {
    case TM_SPEECH_JOB:
      OnJob(msg.wparam, PayloadText(msg));
      return;
    case TM_SPEAK_VOICE_ROW:
      OnVoiceRow(msg.wparam, msg.lparam, PayloadText(msg));
      return;
    case TM_SPEAK_ALERT:
      if (msg.wparam == 0 || msg.wparam == 1) speaker_.speak(PayloadText(msg));
      return;
    default:
      return;
  }
}

void SpeechJobs::OnVoiceRow(dk::WParam kind, dk::LParam row, const std::string& text) {
  // Kinds above 1 are ignored; 0 and 1 both show the price balloon, and only 0 switches the
  // preview button.
  if (kind > 1) return;
  // Posted before speaking and carrying the whole text, while only the cut text is spoken.
  dk::post(windows_.main_window, WM_MAIN_COMMAND, command::kVoicePriceBalloon, row,
           dk::Payload::from_text(text));
  const dk::Hwnd settings = windows_.settings_window ? windows_.settings_window() : 0;
  const bool preview = kind == 0 && windows_.voice_preview_button;
  // The button is set to waiting before the text is spoken and back afterwards, both on the
  // settings window's thread; with no settings window, neither change happens.
  if (preview) OnUi(settings, [f = windows_.voice_preview_button] { f(true); });
  speaker_.speak(Cut(text));
  if (preview) OnUi(settings, [f = windows_.voice_preview_button] { f(false); });
}

void SpeechJobs::OnJob(dk::WParam job, const std::string& text) {
  switch (job) {
    case kSpeechJobTrainingPreview:
      speaker_.speak(Cut(text));
      if (windows_.settings_window) OnUi(windows_.settings_window(), windows_.training_preview_done);
      return;
    case kSpeechJobTrainingLine:
      speaker_.speak(Cut(text));
      return;
    case kSpeechJobStartUpdater:
      StartUpdater();
      return;
    case kSpeechJobAlertPanes:
      LoadAlertPanes();
      return;
    case kSpeechJobIndexPane:
    case kSpeechJobSiteNewsPane:
    case kSpeechJobStudyPage:
    case kSpeechJobTalkPage: {
      // The job minus kSpeechJobIndexPane indexes kMainPanes, so the four pane jobs must stay
      // consecutive and in the table's order, e.g. kSpeechJobStudyPage picks "stduy".
      const MainPane& pane = kMainPanes[job - kSpeechJobIndexPane];
      if (auto address = jobs_.urls.at(pane.url))
        platform::kit::BrowserPane::post_navigate(windows_.main_window, pane.name, *address);
      // The done callback runs even when the url is absent, so the main window's load flag is
      // taken either way.
      if ((job == kSpeechJobStudyPage || job == kSpeechJobTalkPage) && windows_.page_job_done)
        OnUi(windows_.main_window, [f = windows_.page_job_done, job] { f(static_cast<SpeechJob>(job)); });
      return;
    }
    default:
      return;
  }
}

void SpeechJobs::StartUpdater() {
  // By its absolute path only: the search path never decides what runs.
  const dk::ProcessStartResult started = dk::start_process({jobs_.exe_folder / kUpdaterProgram, {}, {}});
  if (started) return;
  // The box comes first; the WM_CLOSE then goes to the main window once it is dismissed.
  dk::message_box(windows_.main_window, "找不到升级程序，请登录我们的网站重新下载安装版本！", "升级失败");
  dk::send(windows_.main_window, dk::WM_CLOSE, 0);
}

void SpeechJobs::LoadAlertPanes() {
  if (auto address = jobs_.urls.at(kUrlSetupAd))
    market::BrowserPanes::Navigate(market::kAlertAdSlot, *address);
  if (auto address = jobs_.urls.at(kUrlSetupLeftAd))
    market::BrowserPanes::Navigate(market::kActiveLeftAdSlot, *address);
  // The alert-box page is downloaded straight to its target file with its own download options.
  if (auto address = jobs_.urls.at(files::kAlertBox.url))
    platform::net::download_to_file(*address, jobs_.exe_folder / files::kAlertBox.target,
                                    OptionsFor(files::kAlertBox, jobs_.options));
}

}  // namespace tolvane
