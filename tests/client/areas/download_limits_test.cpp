// Every thread of the client that downloads, set up as the program sets it
// up (the shell context hands its limits to the download thread, the job
// threads, the calendar threads and the speech thread), against a web peer
// that trickles bytes for ever, above any low-speed limit: each request ends
// at the total limit (a test value here), the download thread goes on with
// the next request, and a body over its file's size cap is refused.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "client/areas/install_speech.h"
#include "client/base/downloaded_files.h"
#include "client/base/job_ids.h"
#include "client/base/messages.h"
#include "client/frame/calendar_download.h"
#include "platform/desktop/journal.h"
#include "platform/net/net_init.h"
#include "tests/client/main_view/view_test_support.h"
#include "tests/support/trickling_server.h"

namespace tolvane::view_test {
namespace {

using namespace std::chrono_literals;

constexpr auto kTotalLimit = 1500ms;
// A request that ends by its limit leaves well before this; one without a
// limit would stay until the test gives up on it.
constexpr auto kStayedAtMost = 8s;
constexpr auto kWait = 30s;

class DownloadLimitsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::net::initialise();
    dk::set_journal_echo(false);
    kit::set_skin_folder(SkinFolder());
    tolvane_test::write_file(folder_ / "hosts.ini",
                             "[Hosts]\nWebServer=" + web_.host() + "\nAnalysisFeed=" + web_.host() +
                                 "\nViewsFeed=" + web_.host() + "\nNewsFeed=" + web_.host() + "\n");
    std::filesystem::create_directories(folder_ / "temp");
    std::filesystem::create_directories(folder_ / "info");
    platform::net::DownloadOptions limits = ClientDownloadLimits();
    limits.total_timeout = kTotalLimit;
    context_ = new ShellContext(folder_.path(), limits);  // lives for the process, like the program's
    std::string error;
    frame_ = TolvaneFrameWnd::Create(*context_, &error);
    ASSERT_NE(frame_, nullptr) << error;
    host_ = std::make_unique<TestHost>(folder_.path());
    host_->main_hwnd = frame_->hwnd();
    view_ = std::make_unique<MainView>(*host_);
    areas_ = std::make_unique<AreaContext>(
        AreaContext{*frame_, *context_, *view_, important_, login_, host_->prices});
    InstallSpeech(*areas_);
  }
  void TearDown() override {
    if (frame_ != nullptr) dk::destroy_window(frame_->hwnd());
    dk::pump();
  }
  // The request for `path` ended, by the client, within the limit.
  void ExpectLeftInTime(const std::string& path) {
    const tolvane::testing::TricklingServer::Visit visit = web_.WaitForLeave(path, kWait);
    EXPECT_EQ(visit.path, path) << "the request for " << path << " did not end";
    EXPECT_LT(visit.stayed, kStayedAtMost) << path;
  }

  tolvane::testing::TricklingServer web_;
  tolvane_test::TempFolder folder_;
  ShellContext* context_ = nullptr;
  TolvaneFrameWnd* frame_ = nullptr;
  std::unique_ptr<TestHost> host_;
  std::unique_ptr<MainView> view_;
  market::PopImportantInstance important_;
  LoginWindowHandle login_;
  std::unique_ptr<AreaContext> areas_;
};

TEST_F(DownloadLimitsTest, TheDownloadThreadEndsEachRequestAtItsLimitAndServesTheNext) {
  // The minute's quote file first, then a feed behind it in the queue.
  ASSERT_TRUE(dk::post_thread(frame_->download_thread(), TM_DOWNLOAD_NEWSQUOTE));
  ASSERT_TRUE(dk::post_thread(frame_->download_thread(), TM_DOWNLOAD_FILE, kUrlAnalysisFeed, 0,
                              dk::Payload::of(DownloadFileRequest{folder_ / files::kHeadNews.target, 1})));
  ExpectLeftInTime("/soft/newsquote.xml");
  ExpectLeftInTime("/rss/analysis.xml");
}

TEST_F(DownloadLimitsTest, JobCalendarAndSpeechThreadsEndAtTheirLimit) {
  frame_->StartJobThread(kJobWebsitePage);
  frame_->StartJobThread(kJobLoginQuotes);
  frame_->StartJobThread(kJobUpdateInfo);
  StartCalendarDownload(0, frame_->hwnd(), context_->jobs);
  ASSERT_TRUE(dk::post_thread(frame_->speech_thread(), TM_SPEECH_JOB, kSpeechJobAlertPanes, 0));
  for (const char* path : {"/soft/website.html", "/soft/newsquote.xml", "/soft/morvask.xml",
                           "/soft/calendar.xml", "/soft/alertbox.html"})
    ExpectLeftInTime(path);
}

TEST_F(DownloadLimitsTest, TheAlertBoxPageOverItsSizeCapIsRefused) {
  const std::filesystem::path page = folder_ / files::kAlertBox.target;
  tolvane_test::write_file(page, "<html>before</html>");
  web_.fast("/soft/alertbox.html", 2 * kMarketFileMaxBytes);
  ASSERT_TRUE(dk::post_thread(frame_->speech_thread(), TM_SPEECH_JOB, kSpeechJobAlertPanes, 0));
  ExpectLeftInTime("/soft/alertbox.html");
  EXPECT_EQ(tolvane_test::read_file(page), "<html>before</html>");
}

}  // namespace
}  // namespace tolvane::view_test
