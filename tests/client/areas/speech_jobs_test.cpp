// The speech thread's work on the real thread, against a main window built
// from the main skin and the real alert-and-settings window, with the
// journal read back and, for the pane jobs, the local web peer.
#include "client/areas/speech_jobs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>

#include "client/base/messages.h"
#include "client/frame/serving_thread.h"
#include "client/frame/speech_thread.h"
#include "client/popups/pop_important_instance.h"
#include "platform/desktop/journal.h"
#include "platform/desktop/modal.h"
#include "platform/media/journal_sink.h"
#include "tests/client/main_view/view_test_support.h"
#include "tests/support/wait_until.h"
#include "tests/tools/demo-web/server_process.h"

namespace tolvane::view_test {
namespace {

using namespace std::chrono_literals;

// A main window that keeps the payload texts of what it is sent.
class RecordingMain : public SkinWindow {
 public:
  // The window is built on the main frame's skin window class.
  RecordingMain() : SkinWindow("UIMainFrame") {}
  // The text is empty when a balloon comes without a text payload.
  std::vector<std::pair<dk::LParam, std::string>> balloons;  // WM_MAIN_COMMAND 11
  int closes = 0;

 protected:
  dk::LResult on_message(const dk::Message& msg) override {
    if (msg.id == WM_MAIN_COMMAND && msg.wparam == command::kVoicePriceBalloon)
      balloons.emplace_back(msg.lparam, msg.payload.text() != nullptr ? *msg.payload.text() : "");
    // Only closes with wparam 0 are counted.
    if (msg.id == dk::WM_CLOSE && msg.wparam == 0) ++closes;
    return SkinWindow::on_message(msg);
  }
};

class SpeechJobsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dk::set_journal_echo(false);
    // No modal answers queued by an earlier test carry over.
    dk::clear_modal_answers();
    kit::set_skin_folder(SkinFolder());
    // Routes the media output into the journal so spoken texts show as "speak:" lines; TearDown
    // resets it.
    platform::media::set_journal_sink(
        [](std::string_view kind, std::string_view text) { dk::journal(kind, text); });
    std::filesystem::create_directories(folder_ / "info");
  }
  void TearDown() override {
    if (market::PopImportant* w = important_.window()) dk::destroy_window(w->hwnd());
    dk::pump();
    platform::media::set_journal_sink({});
  }
  // The main window (from the main skin, or the given skin text), the
  // alert-and-settings window and the speech thread with its handler; the
  // URLs point at `web`.
  void Start(const std::string& web = "http://127.0.0.1:9", std::string_view main_skin = {}) {
    // With no skin text given, the main skin file is loaded.
    if (main_skin.empty()) {
      ASSERT_TRUE(main_.LoadFile("UISkin_main.xml"));
    } else {
      ASSERT_TRUE(main_.LoadText(main_skin, "UISkin_main.xml"));
    }
    market::PopImportantLinks links;
    links.main_window = main_.hwnd();
    ASSERT_TRUE(important_.Create(std::move(links)));
    HostSettings hosts;
    hosts.web_server = web;
    // The thread never ends (it ignores a quit, as in the client): what it
    // reads lives on after the test.
    jobs_ = new JobContext(UrlTable(hosts));
    jobs_->exe_folder = folder_.path();
    auto* speech = new SpeechJobs(
        ClientSpeechWindows(main_.hwnd(), important_,
                            [this](SpeechJob job) { pages_done_.push_back(static_cast<int>(job)); }),
        *jobs_, platform::media::make_null_output());
    context_ = new SpeechContext;
    context_->window = main_.hwnd();
    // Each message the thread takes goes to SpeechJobs::Handle on that thread.
    context_->handle = [speech](const dk::Message& msg) { speech->Handle(msg); };
    // Captured as a plain pointer, so the thread proc never touches the fixture.
    const SpeechContext* context = context_;
    auto thread = StartServingThread("speech", [context] { SpeechThreadProc(context); });
    ASSERT_TRUE(thread);
    thread_ = *thread;
    // Lines and WaitLine read only what comes after the start.
    mark_ = dk::journal_mark();
  }
  void Post(std::uint32_t id, dk::WParam w, dk::LParam l, std::string text = {}) {
    ASSERT_TRUE(dk::post_thread(thread_, id, w, l, dk::Payload::from_text(std::move(text))));
  }
  // Serves the UI thread until the journal has the line.
  bool WaitLine(std::string_view needle) {
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (std::chrono::steady_clock::now() < deadline) {
      dk::pump();
      if (dk::find_journal(needle, mark_)) return true;
      std::this_thread::sleep_for(2ms);
    }
    return false;
  }
  // Lets everything posted so far be served: a marker text goes last.
  void Drain() {
    // The counter lives for the process, so each marker is new and a marker from an earlier Drain
    // can't be mistaken for this one. Waiting on it relies on the thread serving its messages in
    // order.
    static int n = 0;
    const std::string marker = "marker " + std::to_string(++n);
    Post(TM_SPEAK_ALERT, 1, 0, marker);
    ASSERT_TRUE(WaitLine("speak: " + marker));
    dk::pump();
  }
  // Lines keep their prefix and leave out marker lines.
  std::vector<std::string> Lines(std::string_view kind) {
    std::vector<std::string> out;
    for (const std::string& line : dk::journal_lines(mark_))
      if (line.starts_with(kind) && line.find("marker") == std::string::npos) out.push_back(line);
    return out;
  }
  market::PopImportant& Pop() { return *important_.window(); }

  tolvane_test::TempFolder folder_;
  RecordingMain main_;
  market::PopImportantInstance important_;
  JobContext* jobs_ = nullptr;
  SpeechContext* context_ = nullptr;
  dk::ThreadId thread_ = 0;
  std::size_t mark_ = 0;
  std::vector<int> pages_done_;
};

// Repeats "价" `n` times; in UTF-8 each one is three bytes, so Cjk(75) is 225 bytes.
std::string Cjk(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "价";
  return s;
}

TEST_F(SpeechJobsTest, VoiceRowsShowTheWholeTextAndSpeakItsFirstHundredBytes) {
  Start();
  // The balloon gets lparam 2 and all 75 characters; only the first 50 are spoken.
  Post(TM_SPEAK_VOICE_ROW, 1, 2, Cjk(75));
  Drain();
  ASSERT_EQ(main_.balloons.size(), 1u);
  EXPECT_EQ(main_.balloons[0], std::make_pair(dk::LParam{2}, Cjk(75)));
  EXPECT_EQ(Lines("speak:"), std::vector<std::string>{"speak: " + Cjk(50)});
}

TEST_F(SpeechJobsTest, PreviewButtonWaitsWhileSpeaking) {
  Start();
  kit::Control* button = Pop().controls().ButtonVoice_Apply;
  // While the text is spoken, the speech thread waits until the UI thread
  // has seen the button waiting.
  std::atomic<bool> seen_waiting{false};
  // The observer runs when the line is journaled, before speaking ends, and holds it for at most
  // 10 s until the UI thread has seen the button waiting.
  const std::size_t observer = dk::add_journal_observer([&](std::size_t, const std::string& line) {
    if (line.starts_with("speak: 美日")) tolvane_test::WaitUntil([&] { return seen_waiting.load(); }, 10s);
  });
  Post(TM_SPEAK_VOICE_ROW, 0, 0, "美日,98.15,上涨,5点");
  EXPECT_TRUE(tolvane_test::WaitUntil([&] {
    dk::pump();
    // Waiting means the button shows "请等待..." and is disabled.
    if (button->text() == "请等待..." && !button->enabled()) seen_waiting = true;
    return seen_waiting.load();
  }));
  // Drain lets the speaking end before the button's return to "试听" and enabled is checked.
  Drain();
  dk::remove_journal_observer(observer);
  EXPECT_EQ(button->text(), "试听");
  EXPECT_TRUE(button->enabled());
  ASSERT_EQ(main_.balloons.size(), 1u);
  EXPECT_EQ(main_.balloons[0].second, "美日,98.15,上涨,5点");
}

TEST_F(SpeechJobsTest, AlertsAreSpokenWholeInTurnAndTrainingTextsCut) {
  Start();
  const std::string long_alert = "黄金目前上涨已突破:1650.50," + Cjk(60);
  // Alerts are spoken whole and in the order posted.
  Post(TM_SPEAK_ALERT, 0, 1, long_alert);
  Post(TM_SPEAK_ALERT, 0, 2, "欧美目前下跌已突破:1.3050");
  Pop().records().TrainPreviewActive = true;
  Pop().controls().ButtonTrain_Apply->set_enabled(false);
  // This training text is spoken as its 90 letters plus the first 5 of the 10 characters.
  Post(TM_SPEECH_JOB, 0, 0, std::string(90, 'a') + Cjk(10));
  Post(TM_SPEECH_JOB, 1, 0, "顺势而为");
  // Job 8, alert 5 and voice row 2 produce no line.
  Post(TM_SPEECH_JOB, 8, 0, "nothing");
  Post(TM_SPEAK_ALERT, 5, 0, "nothing");
  Post(TM_SPEAK_VOICE_ROW, 2, 0, "nothing");
  Drain();
  EXPECT_EQ(Lines("speak:"),
            (std::vector<std::string>{"speak: " + long_alert, "speak: 欧美目前下跌已突破:1.3050",
                                      "speak: " + std::string(90, 'a') + Cjk(5), "speak: 顺势而为"}));
  // A training text clears the preview flag and re-enables the button with "试听".
  EXPECT_FALSE(Pop().records().TrainPreviewActive);
  EXPECT_TRUE(Pop().controls().ButtonTrain_Apply->enabled());
  EXPECT_EQ(Pop().controls().ButtonTrain_Apply->text(), "试听");
  EXPECT_TRUE(main_.balloons.empty());
}

TEST_F(SpeechJobsTest, AlertPanesAndTheAlertBoxPage) {
  demo_web_test::ServerProcess web({});
  ASSERT_NE(web.port(), 0);
  const std::string address = "http://127.0.0.1:" + std::to_string(web.port());
  Start(address);
  // Job 3 points two panes at their pages and stores the alert box page. Navigation lines may
  // arrive after the marker, so they are waited for separately.
  Post(TM_SPEECH_JOB, 3, 0);
  Drain();
  EXPECT_TRUE(WaitLine("navigate: Alert_Ad " + address + "/soft/setup_ad.html"));
  EXPECT_TRUE(WaitLine("navigate: Active_LeftAd " + address + "/soft/setup_lfad.html"));
  const std::string page = tolvane_test::read_file(folder_ / "info/alertbox.html");
  EXPECT_FALSE(page.empty());
}

TEST_F(SpeechJobsTest, AFailedAlertBoxFetchKeepsThePreviousPage) {
  // The server fails this one path, and the page already on disk must stay as it was.
  demo_web_test::ServerProcess web({"--fail", "/soft/alertbox.html"});
  ASSERT_NE(web.port(), 0);
  tolvane_test::write_file(folder_ / "info/alertbox.html", "<html>old</html>");
  Start("http://127.0.0.1:" + std::to_string(web.port()));
  Post(TM_SPEECH_JOB, 3, 0);
  Drain();
  EXPECT_EQ(tolvane_test::read_file(folder_ / "info/alertbox.html"), "<html>old</html>");
}

TEST_F(SpeechJobsTest, MainPanesAndThePageFlagsEvenWithoutABrowser) {
  // The "stduy" browser is marked browser="false", so jobs 4 to 7 journal only three navigations.
  Start("http://web", R"(<?xml version="1.0" encoding="UTF-8"?>
<Window size="600,400"><VerticalLayout>
  <WebBrowser name="Index"/><WebBrowser name="SiteNews"/>
  <WebBrowser name="stduy" browser="false"/><WebBrowser name="Talk"/>
</VerticalLayout></Window>)");
  for (dk::WParam job : {4, 5, 6, 7}) Post(TM_SPEECH_JOB, job, 0);
  Drain();
  EXPECT_EQ(Lines("navigate:"),
            (std::vector<std::string>{"navigate: Index http://web/soft/index.html",
                                      "navigate: SiteNews http://web/index.php?m=special&id=2",
                                      "navigate: Talk http://web/soft/cal.html"}));
  // Jobs 6 and 7 report their pages done even where no navigation happened.
  EXPECT_EQ(pages_done_, (std::vector<int>{6, 7}));
}

TEST_F(SpeechJobsTest, UpdaterStartsFromTheProgramFolderOrTheClientCloses) {
  Start();
  // No updater in the program folder: the box, then the saving exit.
  Post(TM_SPEECH_JOB, 2, 0);
  ASSERT_TRUE(WaitLine("box: 升级失败 | 找不到升级程序，请登录我们的网站重新下载安装版本！"));
  Drain();
  EXPECT_EQ(main_.closes, 1);

  // A stand-in updater that notes each start beside itself.
  const auto updater = folder_ / "morvask";
  // The script appends a line to started.txt beside itself, so exactly one line means one start.
  tolvane_test::write_file(updater, "#!/bin/sh\necho started >> \"$(dirname \"$0\")/started.txt\"\n");
  // Owner-only read, write and execute, so the job can start the file.
  ASSERT_EQ(::chmod(updater.c_str(), 0700), 0);
  Post(TM_SPEECH_JOB, 2, 0);
  Drain();
  EXPECT_TRUE(tolvane_test::WaitUntil(
      [&] { return tolvane_test::read_file(folder_ / "started.txt") == "started\n"; }));
  // A started updater adds no close and no further box.
  EXPECT_EQ(main_.closes, 1);
  EXPECT_EQ(Lines("box:").size(), 1u);
}

}  // namespace
}  // namespace tolvane::view_test
