// End to end: the real tolvane program, entered as a guest, fetches the
// calendar of the local web peer, draws its releases and finance events,
// and at its first minute tick reminds the user of the important release
// due within five minutes: the reminder sound and the notifier pop-up with
// the release's texts, which slides away half a minute later.
//
// The client and the peer run on a test clock ten times as fast as real
// time (the script's times are on it), from 10:00:30 of a Wednesday. The
// peer is told to place the day's releases from 10:00 (--calendar-start),
// from a calendar of its own whose first release is at that minute: the
// important ones fall 3 and 6 minutes later.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "platform/text/gbk.h"
#include "tests/client/app/client_run.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using tolvane::testing::ClientRun;

constexpr char kCalendar[] =
    "0|日本11月贸易帐(亿日元)|中|-4580|-3900|-3720\n"
    "3|欧元区12月制造业采购经理人指数初值|高|46.9|47.0|47.2\n"
    "6|英国11月零售销售月率|高|0.2%|0.1%|-0.3%\n"
    "40|美国12月费城联储制造业指数|中|-5.9|-3.0|-2.1\n";

class CalendarRun : public ClientRun {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ClientRun::SetUp());
    fs::copy(DEMO_DATA_DIR, root_ / "data", fs::copy_options::recursive);
    std::ofstream(root_ / "data" / "calendar.txt") << kCalendar;
    fs::remove(root_ / "app" / "temp" / "Calendar.xml");
  }
};

TEST_F(CalendarRun, GuestEntryShowsTheDayAndTheFirstTickRemindsOfTheNextRelease) {
  UseTestClock("2026-12-16T10:00:30", 10);
  const std::string web = StartWebPeer({"--data", (root_ / "data").string(), "--calendar-start", "10:00"});
  ASSERT_FALSE(web.empty());
  WriteHosts(web);
  const pid_t client = Start("run",
                             "wait-journal 600000 window-shown: [login.xml]\n"
                             "click login.xml SettingBtn\n"
                             "wait-journal 1000000 window-shown: [outputdata.xml]\n"
                             "dump outputdata.xml\n"
                             "dump UISkin_main.xml\n"
                             "wait-journal 600000 window-hidden: [outputdata.xml]\n"
                             "quit 0\n",
                             {"HOME=" + root_.string()});
  ASSERT_EQ(WaitExit(client, 170s), 0) << ReadJournal("run");
  const std::string log = ReadJournal("run");
  EXPECT_EQ(log.find("script: FAILED"), std::string::npos) << log;

  // The file the client fetched is the peer's, in GBK.
  const std::string file =
      platform::text::gbk_to_utf8(tolvane_test::read_file(root_ / "app" / "temp" / "Calendar.xml"));
  EXPECT_NE(file.find("<event>欧元区12月制造业采购经理人指数初值</event>"), std::string::npos) << file;

  // One reminder sound however many releases are due (it plays on a job
  // thread of its own), and the pop-up with the release due soonest.
  const std::size_t sound = log.find("sound: 122");
  EXPECT_NE(sound, std::string::npos) << log;
  EXPECT_EQ(log.find("sound: 122", sound + 1), std::string::npos) << log;
  const std::size_t notifier = log.find("script: dump outputdata.xml");
  const std::size_t main = log.find("script: dump UISkin_main.xml");
  ASSERT_NE(notifier, std::string::npos) << log;
  ASSERT_NE(main, std::string::npos) << log;
  const std::string popup = log.substr(notifier, main - notifier);
  EXPECT_NE(popup.find("<i dataalert.png> "), std::string::npos) << popup;
  // On a slow machine the next tick may have added the following release
  // above it by the time of the dump: then it is not row 0, whose countdown
  // stands in a column of its own.
  const std::regex upcoming(
      "<c #0x4e4e4e>[0-9]{2}:[0-9]{2}欧元区12月制造业采购经理人指数初值</c><n><c "
      "#0x51a3de>前值：46.9预期值：47.0</c><n>"
      "<i currecy.png 14 2><x (25|60)>还有 <c #0xff0000><f 0>[1-4]分钟 </f></c>公布");
  EXPECT_TRUE(std::regex_search(popup, upcoming)) << popup;

  // The calendar tab: every release with its colours, the finance events.
  const std::string tree = log.substr(main);
  for (const char* text :
       {"<c #8a5114> 日本11月贸易帐(亿日元)</c>", "<c #ff0000> 欧元区12月制造业采购经理人指数初值</c>",
        "<c #ff0000> 英国11月零售销售月率</c>", "<c #8a5114> 美国12月费城联储制造业指数</c>",
        "<c #ff0000><b>高</b></c>", "-4580      -3900      </c>"})
    EXPECT_NE(tree.find(text), std::string::npos) << text << "\n" << tree;
  EXPECT_NE(tree.find("日本央行行长发表讲话"), std::string::npos) << tree;
  EXPECT_NE(tree.find("<c #0000ff>21:30</c>  美联储理事就经济前景发表讲话"), std::string::npos) << tree;
}

}  // namespace
