// End to end: the real tolvane program, entered as a guest, fills its quote
// board from the delayed-quote file of the local web peer; the scripted
// run's dump of the main window shows the eight symbols with their bids.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/client/app/client_run.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using tolvane::testing::ClientRun;

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class MainViewRun : public ClientRun {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ClientRun::SetUp());
    fs::remove(root_ / "app" / "temp" / "newsquote.xml");
  }

  void StartClient(const std::string& script) { client_ = Start("run", script, {"HOME=" + root_.string()}); }

  // The exit code, -1 when the program did not end in time.
  int WaitExit() { return ClientRun::WaitExit(client_, 60s); }

  fs::path journal() const { return Journal("run"); }

  pid_t client_ = 0;
};

TEST_F(MainViewRun, GuestEntryFillsTheBoardFromTheWebPeersQuotes) {
  // The entry's steps on a test clock ten times as fast as real time (the
  // script's times are on it).
  UseTestClock("2026-12-16T10:00:00", 10);
  const std::string web = StartWebPeer();
  ASSERT_FALSE(web.empty());
  // Every web address at the peer; the login server at a port nobody serves
  // (the guest entry does not connect).
  WriteHosts(web);
  StartClient(
      "wait-journal 300000 window-shown: [login.xml]\n"
      "click login.xml SettingBtn\n"
      "wait-journal 300000 window-shown: [PopPrice_UI.xml]\n"
      "dump UISkin_main.xml\n"
      "dump PopPrice_UI.xml\n"
      "quit 0\n");
  ASSERT_EQ(WaitExit(), 0) << ReadAll(journal());
  const std::string log = ReadAll(journal());

  // The file the client fetched during the login is what the board shows.
  const std::string quotes = ReadAll(root_ / "app" / "temp" / "newsquote.xml");
  std::vector<std::pair<std::string, std::string>> served;
  const std::regex rate("<Symbol>([A-Z]+)</Symbol>\\s*<Bid>([0-9.]+)</Bid>");
  for (auto it = std::sregex_iterator(quotes.begin(), quotes.end(), rate); it != std::sregex_iterator(); ++it)
    served.emplace_back((*it)[1].str(), (*it)[2].str());
  ASSERT_EQ(served.size(), 18u) << quotes;

  // The dump: each board row's name text, then its spare, bid, high and low.
  const std::size_t dump = log.find("script: dump UISkin_main.xml");
  ASSERT_NE(dump, std::string::npos) << log;
  const std::size_t price_dump = log.find("script: dump PopPrice_UI.xml");
  ASSERT_NE(price_dump, std::string::npos) << log;
  const std::string tree = log.substr(dump, price_dump - dump);
  std::size_t at = 0;
  for (int r = 0; r < 8; ++r) {
    SCOPED_TRACE(served[r].first);
    const std::string name = "TextUI - \"" + served[r].first + "\"";
    at = tree.find(name, at);
    ASSERT_NE(at, std::string::npos) << tree;
    const std::size_t bid = tree.find("TextUI - \"" + served[r].second + "\"", at);
    ASSERT_NE(bid, std::string::npos) << tree;
    EXPECT_LT(bid - at, 400u);  // in the same row
  }
  // The shown price window is row 0's: symbol, and the bid split before its
  // last digit.
  const std::string price = log.substr(price_dump);
  const std::string& bid0 = served[0].second;
  EXPECT_NE(price.find("LabelUI Rates \"" + served[0].first + "\""), std::string::npos) << price;
  EXPECT_NE(price.find("ButtonUI Price \"" + bid0.substr(0, bid0.size() - 1) + "\""), std::string::npos) << price;
  EXPECT_NE(price.find("LabelUI SmallPrice \"" + bid0.substr(bid0.size() - 1) + "\""), std::string::npos) << price;
  EXPECT_EQ(log.find("script: FAILED"), std::string::npos) << log;
}

}  // namespace
