// The calendar download against the demo web server: the file lands in
// temp/Calendar.xml and the main window hears WM_FILE_READY 5, only on
// success; a failed or cut download keeps the previous file.
#include <gtest/gtest.h>

#include "client/base/messages.h"
#include "client/frame/calendar_download.h"
#include "client/market/calendar_reader.h"
#include "platform/net/net_init.h"
#include "platform/time/beijing_clock.h"
#include "test_support.h"
#include "tests/support/temp_folder.h"
#include "tests/tools/demo-web/server_process.h"

namespace tolvane {
namespace {

using namespace std::chrono_literals;
using testing::PumpUntil;
using tolvane_test::read_file;
using tolvane_test::write_file;

class CalendarDownload : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { platform::net::initialise(); }
  void SetUp() override { std::filesystem::create_directories(temp_.path() / "temp"); }

  // The context lives for the process, like the program's: detached
  // threads may still read it.
  const JobContext& ContextFor(const demo_web_test::ServerProcess& server) {
    HostSettings hosts;
    hosts.web_server = "http://127.0.0.1:" + std::to_string(server.port());
    auto* context = new JobContext(UrlTable(hosts));
    context->exe_folder = temp_.path();
    context->options.connect_timeout = 5s;
    return *context;
  }
  std::filesystem::path Target() const { return temp_.path() / "temp" / "Calendar.xml"; }
  // Waits until the server has answered `count` calendar requests, then a
  // little longer for a message that should not come.
  bool Answered(const demo_web_test::ServerProcess& server, const std::string& line) {
    const bool seen = PumpUntil([&] { return server.log().find(line) != std::string::npos; });
    PumpUntil([] { return false; }, 300ms);
    return seen;
  }

  tolvane_test::TempFolder temp_;
  testing::RecordingWindow window_;
};

TEST_F(CalendarDownload, TheFileArrivesAndTheMainWindowIsTold) {
  demo_web_test::ServerProcess server({"--data", DEMO_DATA_DIR});
  ASSERT_NE(server.port(), 0) << server.log();
  const JobContext& context = ContextFor(server);
  StartCalendarDownload(5, window_.hwnd(), context);
  StartCalendarDownload(7, window_.hwnd(), context);
  ASSERT_TRUE(PumpUntil([&] { return window_.count(WM_FILE_READY) == 2; })) << server.log();
  for (const auto& m : window_.messages()) EXPECT_EQ(m.wparam, 5u);  // whatever the id

  market::CalendarDays days{};
  bool full = true;
  ASSERT_TRUE(market::ReadCalendarFile(Target(), days, {platform::time::beijing_now(), false, full}).loaded);
  EXPECT_EQ(days[0].dataCount, 13);
  EXPECT_EQ(days[0].financeCount, 3);
  EXPECT_FALSE(full);
}

TEST_F(CalendarDownload, AFailedOrCutDownloadTellsNothingAndKeepsTheFile) {
  struct Case {
    const char* flag;
    const char* logged;
  };
  for (const Case& c :
       {Case{"--fail", "GET /soft/calendar.xml 404"}, Case{"--cut", "GET /soft/calendar.xml 200"}}) {
    SCOPED_TRACE(c.flag);
    demo_web_test::ServerProcess server({"--data", DEMO_DATA_DIR, c.flag, "/soft/calendar.xml"});
    ASSERT_NE(server.port(), 0) << server.log();
    write_file(Target(), "previous");
    StartCalendarDownload(5, window_.hwnd(), ContextFor(server));
    ASSERT_TRUE(Answered(server, c.logged)) << server.log();
    EXPECT_EQ(window_.count(WM_FILE_READY), 0);
    EXPECT_EQ(read_file(Target()), "previous");
  }
}

}  // namespace
}  // namespace tolvane
