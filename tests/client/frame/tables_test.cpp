// The window-free tables of the shell: host settings, UrlTable, the chat
// line of command 13 and its notice, tray and balloon texts, menu placement, job sounds.
#include <gtest/gtest.h>

#include "client/base/downloaded_files.h"
#include "client/folder/host_settings.h"
#include "client/frame/job_thread.h"
#include "client/frame/tray_menu.h"
#include "client/frame/url_table.h"
#include "client/session/chat_line.h"
#include "platform/text/gbk.h"
#include "tests/support/temp_folder.h"

namespace tolvane {
namespace {

using tolvane_test::TempFolder;
using tolvane_test::write_file;

// With no hosts.ini present, every field takes the local default, and the URL table builds its
// addresses from the default web server.
TEST(HostSettings, DefaultsPointAtTheLocalPeers) {
  TempFolder dir;
  HostSettings s = ReadHostSettings(dir.path() / "hosts.ini");
  EXPECT_EQ(s.web_server, "http://127.0.0.1:18080");
  EXPECT_EQ(s.server_address, "127.0.0.1");
  EXPECT_EQ(s.server_port, 2422);
  EXPECT_EQ(s.package_key, "") << "no built-in key";
  UrlTable urls(s);
  // Ids 0, 6 and 18 sample the table's first entry, a middle entry and the last valid id.
  EXPECT_EQ(*urls.at(6), "http://127.0.0.1:18080/soft/newsquote.xml");
  EXPECT_EQ(*urls.at(0), "http://127.0.0.1:18080/rss/analysis.xml");
  EXPECT_EQ(*urls.at(18), "http://127.0.0.1:18080/soft/calendar.xml");
}

// The file overrides most fields: a trailing slash is dropped from WebServer, a file: address for
// NewsFeed is refused and the default kept, and port 99999 falls outside the port range so 2422
// stays.
TEST(HostSettings, FileOverridesAndRejectsOtherSchemes) {
  TempFolder dir;
  write_file(dir.path() / "hosts.ini",
             "[Hosts]\nWebServer=https://web.example:8443/\nNewsFeed=file:///etc\nViewsFeed=http://views:81\n"
             "[Server]\nAddress=10.0.0.5\nPort=99999\n[Feedback]\nEmail=a@b.c\n"
             "[Update]\nPackageKey=bWFrZXIncyBwdWJsaWMga2V5IG9mIDMyIGJ5dGVzISE=\n");
  HostSettings s = ReadHostSettings(dir.path() / "hosts.ini");
  EXPECT_EQ(s.web_server, "https://web.example:8443");
  EXPECT_EQ(s.news_feed, "http://127.0.0.1:18080");  // file: refused
  EXPECT_EQ(s.server_address, "10.0.0.5");
  EXPECT_EQ(s.server_port, 2422);  // out of range
  EXPECT_EQ(s.feedback_email, "a@b.c");
  EXPECT_EQ(s.package_key, "bWFrZXIncyBwdWJsaWMga2V5IG9mIDMyIGJ5dGVzISE=");
  UrlTable urls(s);
  // Id 3 takes its base from ViewsFeed and id 11 from WebServer, so different entries draw on
  // different settings.
  EXPECT_EQ(*urls.at(3), "http://views:81/rss/whgd.xml");
  EXPECT_EQ(*urls.at(11), "https://web.example:8443/index.php?m=special&id=2");
  EXPECT_EQ(urls.web_page("/archives/2501.html"), "https://web.example:8443/archives/2501.html");
}

TEST(UrlTable, IdsOutsideTheTableHaveNoAddress) {
  UrlTable urls{HostSettings{}};
  // 19 is just past the last valid id 18; every id below kUrlCount has an http address under the
  // defaults.
  for (long long id : {-1LL, 19LL, 1000LL}) EXPECT_FALSE(urls.at(id).has_value()) << id;
  for (int id = 0; id < kUrlCount; ++id) EXPECT_TRUE(urls.at(id)->starts_with("http://")) << id;
}

// Each downloaded file's url id must resolve, and looking that id up again must give back the same
// target, so no two entries share an address.
TEST(DownloadedFiles, EachTargetComesFromItsOwnAddress) {
  UrlTable urls{HostSettings{}};
  // The feeds keep other names on the server; the maker's files keep theirs.
  for (const DownloadedFile& f : kDownloadedFiles) {
    ASSERT_TRUE(urls.at(f.url).has_value()) << f.target;
    EXPECT_EQ(DownloadedFileOf(f.url)->target, f.target) << "one target per address";
  }
  EXPECT_TRUE(urls.at(files::kNewsQuote.url)->ends_with("/newsquote.xml"));
  EXPECT_TRUE(urls.at(files::kUpdateInfo.url)->ends_with("/morvask.xml"));
  EXPECT_TRUE(urls.at(files::kCalendar.url)->ends_with("/calendar.xml"));
  // These ids have no downloaded-file entry, so DownloadedFileOf gives nothing for them.
  for (int pane : {kUrlIndexPage, kUrlTitleAd, kUrlSiteNews, kUrlSetupAd, kUrlStudyPage, kUrlNewsQuoteUnused})
    EXPECT_FALSE(DownloadedFileOf(pane).has_value()) << pane;
}

// ParseChatLine splits at the first bar: the leading number is the kind, with leading spaces
// allowed, and everything after it, bars included, is the text.
TEST(ChatLine, KindAndText) {
  struct Case {
    std::string payload;
    bool parsed;
    int kind;
    std::string text;
  };
  const Case cases[] = {
      {"0|你好", true, 0, "你好"},
      {"3|a|b", true, 3, "a|b"},
      {" 6|x", true, 6, "x"},
      {"no bar", false, 0, ""},
      {"x|line", false, 0, ""},  // no leading number: not kind 0
      {std::string("2|cut\0hidden|", 14), true, 2, "cut"},
  };
  for (const auto& c : cases) {
    auto line = session::ParseChatLine(c.payload);
    ASSERT_EQ(line.has_value(), c.parsed) << c.payload;
    if (!line) continue;
    EXPECT_EQ(line->kind, c.kind);
    EXPECT_EQ(line->text, c.text);
  }
}

// Kind 3 asks for the notice only on a system tip and kind 6 only on an own tip, while kinds such
// as 5 and -1 give nullopt.
TEST(ChatLine, NoticeByKindAndTradeTip) {
  struct Case {
    int kind;
    bool system_tip, own_tip;
    std::optional<int> notice;
  };
  const Case cases[] = {
      {0, false, false, 0},          {0, true, true, 0},  // chat never asks for the notice
      {3, true, false, 1},           {3, false, true, 0},
      {6, false, true, 1},           {6, true, false, 0},
      {5, true, true, std::nullopt}, {-1, true, true, std::nullopt},
  };
  // The last argument is 1 here; passing 0 is checked separately below.
  for (const auto& c : cases)
    EXPECT_EQ(session::ChatLineNotice(c.kind, c.system_tip, c.own_tip, 1), c.notice)
        << c.kind << " " << c.system_tip << c.own_tip;
  EXPECT_EQ(session::ChatLineNotice(3, true, false, 0), 0) << "a line sent without notify stays quiet";
}

// The balloon title keeps at most 63 bytes, the balloon text 255 and the tray tip 127, each cut
// back to a whole character.
TEST(TrayTexts, BalloonFieldsAreCutOnCharacterBoundaries) {
  EXPECT_EQ(BalloonTitle(std::string(80, 'a')), std::string(63, 'a'));
  EXPECT_EQ(BalloonText(std::string(300, 'b')), std::string(255, 'b'));
  std::string chinese;
  for (int i = 0; i < 40; ++i) chinese += "价";  // 80 GBK bytes
  // Forty characters are 80 GBK bytes, and 63 would split the 32nd, so the title keeps 31
  // characters: 62 GBK bytes, or 93 bytes in this string.
  std::string title = BalloonTitle(chinese);
  EXPECT_EQ(platform::text::gbk_length(title), 62u);
  EXPECT_EQ(title.size() % 3, 0u);  // whole characters only
  std::string tip = TrayTip(std::string(200, 'm'));
  // The tip starts with a fixed prefix that counts toward the 127 bytes, so fewer of the m's fit.
  EXPECT_EQ(platform::text::gbk_length(tip), 127u);
  EXPECT_TRUE(tip.starts_with("Tolvane,软件反馈:"));
}

// The tray menu has four entries in this order, and the third is a separator.
TEST(TrayMenu, ItemsOfMenu115) {
  auto items = TrayMenuItems();
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[0].id, 40005u);
  EXPECT_EQ(items[0].text, "关于软件");
  EXPECT_EQ(items[1].id, 40006u);
  EXPECT_EQ(items[1].text, "使用帮助");
  EXPECT_TRUE(items[2].separator);
  EXPECT_EQ(items[3].id, 40007u);
  EXPECT_EQ(items[3].text, "退出软件");
}

// JobSound gives 0 for jobs without a sound, including jobs past the table such as 20 and negative
// ones.
TEST(JobSound, SoundsOfTheJobTable) {
  const std::pair<int, int> cases[] = {{0, 127}, {1, 122}, {2, 126}, {3, 125}, {4, 109}, {5, 110}, {6, 0},
                                       {9, 0},   {10, 0},  {11, 129}, {19, 137}, {20, 0},  {-1, 0}};
  for (auto [job, sound] : cases) EXPECT_EQ(JobSound(job), sound) << job;
}

}  // namespace
}  // namespace tolvane
