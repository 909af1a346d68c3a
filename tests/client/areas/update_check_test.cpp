// The client's reading of the update descriptor on the real main window:
// WM_UPDATE_INFO_READY with a descriptor in temp/ beeps and hands job 2 to
// the speech thread, or shows the suspension box over the main window.
#include "client/areas/install_update_check.h"

#include <mutex>

#include "client/base/messages.h"
#include "tests/client/frame/frame_fixture.h"

namespace tolvane::testing {
namespace {

// Builds an UpdateCheck over the fixture's main window that reads temp/morvask.xml, records each
// message the speech thread handles, and keeps only the beep and box lines the journal gains after
// SetUp.
class UpdateCheckTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    // This runs on the speech thread, so speech_ is only touched under speech_mutex_, and
    // SpeechJobs hands the test a copy taken under the same lock.
    context_->speech.handle = [this](const dk::Message& msg) {
      std::lock_guard lock(speech_mutex_);
      speech_.push_back(msg);
    };
    check_ = std::make_unique<UpdateCheck>(
        hwnd_, frame_->speech_thread(), folder_.path() / "temp" / "morvask.xml", context_->settings, winter_);
    check_->Register(frame_->router());
    // The mark is taken after the check is built and registered, so Journal sees only what the
    // test body causes and nothing from the window's own start.
    mark_ = dk::journal_mark();
  }
  void TearDown() override {
    // The handler captures this fixture while the context outlives it, so it is cleared before the
    // base destroys the window.
    context_->speech.handle = nullptr;
    FrameTest::TearDown();
  }
  void Publish(const std::string& general) {
    tolvane_test::write_file(folder_.path() / "temp" / "morvask.xml",
                             "<Config><General>" + general + "</General></Config>");
  }
  std::vector<dk::Message> SpeechJobs() {
    std::lock_guard lock(speech_mutex_);
    return speech_;
  }
  std::vector<std::string> Journal() {
    std::vector<std::string> lines;
    for (const std::string& line : dk::journal_lines(mark_)) {
      if (line.starts_with("beep:") || line.starts_with("box:")) lines.push_back(line);
    }
    return lines;
  }

  market::WinterFlags winter_;
  std::unique_ptr<UpdateCheck> check_;
  std::mutex speech_mutex_;
  std::vector<dk::Message> speech_;
  std::size_t mark_ = 0;
};

TEST_F(UpdateCheckTest, AnotherVersionBeepsAndStartsTheUpdaterOnce) {
  Publish(
      "<Ver>9.9.9</Ver><UpdataText>a</UpdataText><UpdataText>b</UpdataText>"
      "<Wintertime_Frankfurt>1</Wintertime_Frankfurt>");
  dk::send(hwnd_, WM_UPDATE_INFO_READY);
  // The job is handled on another thread, so the test pumps until one arrives instead of checking
  // at once.
  ASSERT_TRUE(PumpUntil([&] { return !SpeechJobs().empty(); }));
  const auto jobs = SpeechJobs();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].id, TM_SPEECH_JOB);
  EXPECT_EQ(jobs[0].wparam, kSpeechJobStartUpdater);
  EXPECT_EQ(jobs[0].lparam, 0);
  EXPECT_TRUE(jobs[0].payload.empty()) << "nothing of the descriptor travels to the updater's start";
  EXPECT_EQ(Journal(), std::vector<std::string>{"beep: 0xFFFFFFFF"});
  // The descriptor names only Frankfurt, yet the check is expected to set London as well and leave
  // New York clear.
  EXPECT_TRUE(winter_.WinterFrankfurt && winter_.WinterLondon && !winter_.WinterNewYork);
}

TEST_F(UpdateCheckTest, TheInstalledVersionStartsNothing) {
  // A descriptor carrying the installed version means no update is due: no beep and no job.
  Publish("<Ver>" + context_->settings.Ver + "</Ver><UpdataText>a</UpdataText>");
  dk::send(hwnd_, WM_UPDATE_INFO_READY);
  // Drains posted work so that a job or beep sent late would still have been seen.
  dk::pump();
  EXPECT_TRUE(SpeechJobs().empty());
  EXPECT_TRUE(Journal().empty());
}

TEST_F(UpdateCheckTest, ASuspendedServiceShowsTheBoxAndClearsTheFlag) {
  // SoftPer 0 makes the check beep, show the box and clear the setting; the journal is read
  // straight after send, so the box is expected within the send itself.
  Publish("<SoftPer>0</SoftPer>");
  dk::send(hwnd_, WM_UPDATE_INFO_READY);
  EXPECT_EQ(Journal(), (std::vector<std::string>{
                           "beep: 0xFFFFFFFF",
                           "box: 系统维护声明 | 亲爱的汇友，目前此软件暂停使用！详见软件首页公告！ | 确定"}));
  EXPECT_FALSE(context_->settings.SoftPer);
  EXPECT_TRUE(SpeechJobs().empty());
}

}  // namespace
}  // namespace tolvane::testing
