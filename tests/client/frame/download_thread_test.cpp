// The download thread and the job threads against a local web server.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "client/base/downloaded_files.h"
#include "client/base/job_ids.h"
#include "client/base/messages.h"
#include "client/frame/download_thread.h"
#include "client/frame/job_thread.h"
#include "client/frame/serving_thread.h"
#include "platform/desktop/journal.h"
#include "platform/net/net_init.h"
#include "test_support.h"
#include "tests/support/temp_folder.h"

namespace tolvane {
namespace {

namespace dk = platform::desktop;
using namespace std::chrono_literals;
using testing::PumpUntil;
using tolvane_test::read_file;
using tolvane_test::write_file;

// Points every host of the table at one server, so each URL id resolves against it.
HostSettings HostsAt(const std::string& host) {
  HostSettings h;
  h.web_server = h.analysis_feed = h.views_feed = h.news_feed = h.calendar_page = host;
  return h;
}

// A port that is bound but never listened on, so connections to it are
// refused; kept bound so that no connection can take it as its own port.
class ClosedPort {
 public:
  // Binding to port 0 lets the system choose a free loopback port, and getsockname then reads back
  // which port was chosen.
  ClosedPort() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
  }
  // The port is released only when the fixture ends, after the threads have made their connection
  // attempts.
  ~ClosedPort() { ::close(fd_); }
  std::string host() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  int fd_ = -1;
  int port_ = 0;
};

// Each test gets a folder with temp and info, a local web server, a window that records what it is
// sent, and a port that refuses connections.
class DownloadThread : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::net::initialise();
    std::filesystem::create_directories(temp_.path() / "temp");
    std::filesystem::create_directories(temp_.path() / "info");
  }

  // Starts a download thread for the given hosts; the context lives for the
  // process, like the program's.
  dk::ThreadId Start(const HostSettings& hosts) {
    // The serving thread holds this pointer for as long as it runs, so the context is never freed;
    // the 5 s connect timeout bounds each attempt.
    auto* context = new DownloadContext{window_.hwnd(), UrlTable(hosts), temp_.path(), {}};
    context->options.connect_timeout = 5s;
    auto id = StartServingThread("下载线程", [context] { FeedDownloadThreadProc(context); });
    EXPECT_TRUE(id.has_value());
    // Yields 0 when no thread started; the EXPECT above has already recorded that failure.
    return id.value_or(0);
  }
  // The request carries its target path and a sequence number, which WM_DOWNLOAD_DONE returns to
  // the window as its lParam.
  void PostFile(dk::ThreadId thread, dk::WParam id, const std::filesystem::path& target, std::int64_t seq) {
    ASSERT_TRUE(
        dk::post_thread(thread, TM_DOWNLOAD_FILE, id, 0, dk::Payload::of(DownloadFileRequest{target, seq})));
  }
  // Waits for at least count done reports, since every request reports done whatever its outcome.
  bool WaitDone(int count) {
    return PumpUntil([&] { return window_.count(WM_DOWNLOAD_DONE) >= count; });
  }

  tolvane_test::TempFolder temp_;
  testing::LocalWebServer web_;
  testing::RecordingWindow window_;
  ClosedPort closed_;
};

// Ids 0 and 3 go to the analysis and views feeds. Each file lands at its own request's target, and
// the done reports arrive in order, the first with wParam 1 and sequence 7, the second with
// sequence 8.
TEST_F(DownloadThread, FileGoesToTheTargetOfItsOwnRequest) {
  web_.set("/rss/analysis.xml", 200, "<rss>analysis</rss>");
  web_.set("/rss/whgd.xml", 200, "<rss>views</rss>");
  dk::ThreadId thread = Start(HostsAt(web_.host()));
  PostFile(thread, 0, temp_.path() / "temp" / "headnews.xml", 7);
  PostFile(thread, 3, temp_.path() / "temp" / "newnews.xml", 8);
  ASSERT_TRUE(WaitDone(2));
  EXPECT_EQ(read_file(temp_.path() / "temp" / "headnews.xml"), "<rss>analysis</rss>");
  EXPECT_EQ(read_file(temp_.path() / "temp" / "newnews.xml"), "<rss>views</rss>");
  EXPECT_EQ(window_.messages()[0].wparam, 1u);
  EXPECT_EQ(window_.messages()[0].lparam, 7);
  EXPECT_EQ(window_.messages()[1].lparam, 8);
}

TEST_F(DownloadThread, FailedDownloadStillReportsDoneAndKeepsThePreviousFile) {
  web_.set("/rss/analysis.xml", 500, "error page");
  const auto target = temp_.path() / "temp" / "headnews.xml";
  write_file(target, "previous");
  dk::ThreadId thread = Start(HostsAt(web_.host()));
  PostFile(thread, 0, target, 1);      // server error
  PostFile(thread, 7, target, 2);      // 404
  PostFile(thread, 19, target, 3);     // no such id
  PostFile(thread, ~0ull, target, 4);  // no such id either
  // Four done reports, the last carrying sequence 4, show that each failed request still reports
  // done, in order, and that the previous file stays as it was.
  ASSERT_TRUE(WaitDone(4));
  EXPECT_EQ(read_file(target), "previous");
  EXPECT_EQ(window_.messages()[3].lparam, 4);
}

TEST_F(DownloadThread, UnreachableServerStillReportsDone) {
  dk::ThreadId thread = Start(HostsAt(closed_.host()));
  PostFile(thread, 0, temp_.path() / "temp" / "headnews.xml", 5);
  ASSERT_TRUE(WaitDone(1));
  // A refused connection leaves no file behind, not even an empty one.
  EXPECT_FALSE(std::filesystem::exists(temp_.path() / "temp" / "headnews.xml"));
}

// The newsquote fetch sends WM_FILE_READY with wParam 4 only when it succeeds. After the 503, the
// done report of the marker request shows the failed fetch was handled first, and still only one
// ready message exists.
TEST_F(DownloadThread, NewsQuoteReportsSuccessOnly) {
  const auto target = temp_.path() / "temp" / "newsquote.xml";
  web_.set("/soft/newsquote.xml", 200, "<quotes>1</quotes>");
  dk::ThreadId thread = Start(HostsAt(web_.host()));
  dk::post_thread(thread, TM_DOWNLOAD_NEWSQUOTE, 4);
  ASSERT_TRUE(PumpUntil([&] { return window_.count(WM_FILE_READY) == 1; }));
  EXPECT_EQ(window_.messages().back().wparam, 4u);
  EXPECT_EQ(read_file(target), "<quotes>1</quotes>");

  web_.set("/soft/newsquote.xml", 503, "busy");
  dk::post_thread(thread, TM_DOWNLOAD_NEWSQUOTE, 4);
  PostFile(thread, 99, {}, 1);  // a marker served after the failed fetch
  ASSERT_TRUE(WaitDone(1));
  EXPECT_EQ(window_.count(WM_FILE_READY), 1);
  EXPECT_EQ(read_file(target), "<quotes>1</quotes>");
}

// A body of kMarketFileMaxBytes + 1 bytes is refused for both the feed and the quotes, leaving
// both earlier files. A body of exactly kMarketFileMaxBytes is taken, so the limit includes its
// own size.
TEST_F(DownloadThread, AFileOverItsSizeLimitIsRefusedAndThePreviousOneStays) {
  const auto feed = temp_.path() / "temp" / "headnews.xml";
  const auto quotes = temp_.path() / "temp" / "newsquote.xml";
  write_file(feed, "previous feed");
  write_file(quotes, "previous quotes");
  web_.set("/rss/analysis.xml", 200, std::string(kMarketFileMaxBytes + 1, 'x'));
  web_.set("/soft/newsquote.xml", 200, std::string(kMarketFileMaxBytes + 1, 'y'));
  dk::ThreadId thread = Start(HostsAt(web_.host()));
  PostFile(thread, kUrlAnalysisFeed, feed, 1);
  dk::post_thread(thread, TM_DOWNLOAD_NEWSQUOTE, 4);
  PostFile(thread, 99, {}, 2);  // a marker served after both
  ASSERT_TRUE(WaitDone(2));
  EXPECT_EQ(read_file(feed), "previous feed");
  EXPECT_EQ(read_file(quotes), "previous quotes");
  EXPECT_EQ(window_.count(WM_FILE_READY), 0);

  // At the limit it is taken.
  web_.set("/soft/newsquote.xml", 200, std::string(kMarketFileMaxBytes, 'z'));
  dk::post_thread(thread, TM_DOWNLOAD_NEWSQUOTE, 4);
  ASSERT_TRUE(PumpUntil([&] { return window_.count(WM_FILE_READY) == 1; }));
  EXPECT_EQ(std::filesystem::file_size(quotes), kMarketFileMaxBytes);
}

// Neither a posted WM_QUIT nor a quit raised by post_quit on the thread itself ends its loop; a
// later request is still served and written.
TEST_F(DownloadThread, QuitMessageDoesNotStopIt) {
  web_.set("/rss/analysis.xml", 200, "x");
  dk::ThreadId thread = Start(HostsAt(web_.host()));
  dk::post_thread(thread, dk::WM_QUIT);
  ASSERT_TRUE(dk::run_on_thread(thread, [] { dk::post_quit(0); }));
  PostFile(thread, 0, temp_.path() / "a.xml", 1);
  ASSERT_TRUE(WaitDone(1));
  EXPECT_EQ(read_file(temp_.path() / "a.xml"), "x");
}

// Job contexts live for the process, as in the program: a job may still run
// after its test has ended.
JobContext* KeepForTheProcess(JobContext* context) {
  // The vector is never freed, so every context it holds outlives all the tests.
  static auto* kept = new std::vector<JobContext*>;
  kept->push_back(context);
  return context;
}

// Adds a login window that records WM_LOGIN_PROGRESS and a recorder of played sounds to the
// download fixture.
class JobThreads : public DownloadThread {
 protected:
  JobContext& Context(const HostSettings& hosts) {
    auto* context = KeepForTheProcess(new JobContext(UrlTable(hosts)));
    context->exe_folder = temp_.path();
    context->options.connect_timeout = 5s;
    context->login_window = login_.hwnd();
    context->play_sound = [this](int id) { sounds_.push_back(id); };
    return *context;
  }
  // The progress codes, in the order the login window received them.
  std::vector<int> ProgressCodes() const {
    std::vector<int> codes;
    for (const auto& m : login_.messages())
      if (m.id == WM_LOGIN_PROGRESS) codes.push_back(static_cast<int>(m.wparam));
    return codes;
  }
  testing::RecordingWindow login_;
  std::vector<int> sounds_;  // written on job threads; read after they ended
};

// Job 6 fetches website.html into info and job 7 fetches newsquote.xml into temp. Against the
// server the codes are 1 and 2; against the refused port they are 0 and 3. Each start waits for
// its code, so the order is fixed, and the failed job 7 leaves the earlier newsquote in place.
TEST_F(JobThreads, LoginDownloadsReportBothOutcomes) {
  web_.set("/soft/website.html", 200, "<html>site</html>");
  web_.set("/soft/newsquote.xml", 200, "<q/>");
  JobContext& ok = Context(HostsAt(web_.host()));
  StartJobThread(6, window_.hwnd(), ok);
  ASSERT_TRUE(PumpUntil([&] { return ProgressCodes().size() == 1; }));
  StartJobThread(7, window_.hwnd(), ok);
  ASSERT_TRUE(PumpUntil([&] { return ProgressCodes().size() == 2; }));
  EXPECT_EQ(ProgressCodes(), (std::vector<int>{1, 2}));
  EXPECT_EQ(read_file(temp_.path() / "info" / "website.html"), "<html>site</html>");

  JobContext& failing = Context(HostsAt(closed_.host()));
  StartJobThread(6, window_.hwnd(), failing);
  ASSERT_TRUE(PumpUntil([&] { return ProgressCodes().size() == 3; }));
  StartJobThread(7, window_.hwnd(), failing);
  ASSERT_TRUE(PumpUntil([&] { return ProgressCodes().size() == 4; }));
  EXPECT_EQ(ProgressCodes(), (std::vector<int>{1, 2, 0, 3}));
  EXPECT_EQ(read_file(temp_.path() / "temp" / "newsquote.xml"), "<q/>");
}

// Job 8 fetches the update descriptor, and a 404 must send nothing. Job 6 is waited on and then
// another 200 ms passes, so a late WM_UPDATE_INFO_READY would have been seen; a 200 then sends it
// once and writes the file.
TEST_F(JobThreads, UpdateDescriptorReportsSuccessOnly) {
  web_.set("/soft/morvask.xml", 404, "");
  JobContext& context = Context(HostsAt(web_.host()));
  StartJobThread(8, window_.hwnd(), context);
  web_.set("/soft/website.html", 200, "w");
  StartJobThread(6, window_.hwnd(), context);  // ends after job 8 has failed
  ASSERT_TRUE(PumpUntil([&] { return ProgressCodes().size() == 1; }));
  PumpUntil([] { return false; }, 200ms);
  EXPECT_EQ(window_.count(WM_UPDATE_INFO_READY), 0);

  web_.set("/soft/morvask.xml", 200, "<update/>");
  StartJobThread(8, window_.hwnd(), context);
  ASSERT_TRUE(PumpUntil([&] { return window_.count(WM_UPDATE_INFO_READY) == 1; }));
  EXPECT_EQ(read_file(temp_.path() / "temp" / "morvask.xml"), "<update/>");
}

// A serving thread ended by an exception is journaled with its name and the exception's message. A
// job whose sound throws a value that is not an exception is journaled with the job's number.
TEST(WorkerThreads, AnExceptionThatEndsAThreadIsJournaled) {
  const std::size_t mark = dk::journal_mark();
  auto id = StartServingThread("下载线程", [] { throw std::runtime_error("no queue"); });
  ASSERT_TRUE(id.has_value());
  EXPECT_TRUE(dk::wait_for_journal("error: 下载线程意外结束：no queue", 5s, mark).has_value());

  auto* context = KeepForTheProcess(new JobContext(UrlTable(HostSettings{})));
  context->play_sound = [](int) { throw 7; };
  // Called directly rather than through StartJobThread, so the journal line already exists once
  // the call returns.
  JobThreadProc(new JobRequest{kJobAlarmSound1, 0, 0}, *context);
  EXPECT_TRUE(dk::find_journal("error: 任务线程 4意外结束", mark).has_value());
  context->play_sound = nullptr;
}

// Sound jobs start no thread: StartJobThread plays them on the calling thread before it returns,
// so the vector can be checked at once and play_sound cleared straight after.
TEST(JobThreadProc, ASoundJobPlaysOnTheCallingThreadAtOnce) {
  auto* context = KeepForTheProcess(new JobContext(UrlTable(HostSettings{})));
  std::vector<std::pair<int, std::thread::id>> played;
  context->play_sound = [&played](int id) { played.emplace_back(id, std::this_thread::get_id()); };
  StartJobThread(kJobNoticeSound, 0, *context);
  StartJobThread(kJobOrderSoundFirst, 0, *context);
  context->play_sound = nullptr;
  EXPECT_EQ(played, (std::vector<std::pair<int, std::thread::id>>{{127, std::this_thread::get_id()},
                                                                  {129, std::this_thread::get_id()}}));
}

TEST(JobThreadProc, EveryJobFreesItsRequest) {
  auto* context = KeepForTheProcess(new JobContext(UrlTable(HostSettings{})));
  std::atomic<int> played{0};
  context->play_sound = [&played](int) { ++played; };
  // Each request is made here and handed to the proc, which frees it whether the job is known, too
  // large or negative.
  for (int job : {9, 20, 100, -3, 1}) JobThreadProc(new JobRequest{job, 0, 0}, *context);
  EXPECT_EQ(played.load(), 1);  // only job 1 plays; the rest do nothing (ASan checks the frees)
  context->play_sound = nullptr;
}

}  // namespace
}  // namespace tolvane
