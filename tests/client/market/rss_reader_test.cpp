/*
 * Tests the market feed reader by building RSS 2.0 text from item lists, writing it to a temporary
 * folder and reading it with ReadFeed into one NewsFeedState that every read in a test shares. A
 * head dispatch reads the head-news feed and then the fx-news feed. Between them the two feeds
 * fill the Head slots, set the change flags and count balloons, and each later dispatch is judged
 * against what the earlier ones stored. The free cutting functions for head descriptions, view
 * dates and view descriptions are checked on their own, without any file.
 */
#include "client/market/rss_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text/gbk.h"
#include "tests/client/market/market_test_files.h"

namespace tolvane::market {
namespace {

using test::TempFolder;
using test::WriteFile;
namespace tx = platform::text;

// One item as the test writes it; an empty description leaves the description element out of the
// XML altogether.
struct FeedItem {
  std::string title, link, pubDate, description;
};

// Replaces the three characters that would open or end markup, so a text such as "欧元区<br>通胀回落"
// reaches the reader as character data rather than as an element.
std::string XmlText(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '&')
      out += "&amp;";
    else if (c == '<')
      out += "&lt;";
    else if (c == '>')
      out += "&gt;";
    else
      out += c;
  }
  return out;
}

// The encoding only goes into the declaration, and the caller converts the bytes itself, as the
// GBK test does with utf8_to_gbk. Every item carries the same guid "g", so items differ only by
// title, link, description and pubDate.
std::string FeedXml(const std::vector<FeedItem>& items, std::string_view encoding = "utf-8") {
  std::string doc = "<?xml version=\"1.0\" encoding=\"" + std::string(encoding) +
                    "\"?><rss version=\"2.0\"><channel><title>feed</title>";
  for (const FeedItem& i : items) {
    doc += "<item><title>" + XmlText(i.title) + "</title><link>" + XmlText(i.link) + "</link>";
    if (!i.description.empty()) doc += "<description>" + XmlText(i.description) + "</description>";
    doc += "<guid>g</guid><pubDate>" + XmlText(i.pubDate) + "</pubDate></item>";
  }
  return doc + "</channel></rss>";
}

// n items; item k of stream position `first` has the pubDate "d<first + k>",
// so a larger `first` puts newer items in front.
std::vector<FeedItem> Stream(int n, int newest, std::string_view kind) {
  std::vector<FeedItem> items;
  for (int k = 0; k < n; ++k) {
    // With newest 20 and n 10 the ids run from f20 down to f11, giving "title f20", a link ending
    // in "f20" and the pubDate "df20" first.
    const std::string id = std::string(kind) + std::to_string(newest - k);
    items.push_back({"title " + id, "http://example.invalid/" + id, "d" + id, "desc " + id});
  }
  return items;
}

// Each test gets its own folder and a default NewsFeedState, and every read in the test
// accumulates into that one state.
class RssReader : public ::testing::Test {
 protected:
  // Writes the feed and reads it with the mode, as one dispatch would.
  WalkResult Read(const ReaderMode& mode, const std::string& xml) {
    // Files are named by mode number, so each mode has its own file and a read rewrites only the
    // file of its mode.
    const auto file = folder_ / ("feed" + std::to_string(mode.number) + ".xml");
    WriteFile(file, xml);
    return ReadFeed(file, mode, state_);
  }
  void ReadHeadDispatch(int head_newest, int fx_newest) {
    // Flags and count are cleared first, so the assertions after a dispatch see only what that
    // dispatch set.
    state_.HeadNewsChanged = state_.FirstHeadItemNew = false;
    state_.NewsBalloonCount = 0;
    // The head feed is read before the fx feed. Eight head items and ten fx items are written,
    // which is more than the slots they fill.
    Read(kModeHeadNews, FeedXml(Stream(8, head_newest, "h")));
    Read(kModeFxNews, FeedXml(Stream(10, fx_newest, "f")));
  }

  TempFolder folder_;
  NewsFeedState state_;
};

TEST_F(RssReader, FirstLoadChangesEverySlotAndCountsEightBalloons) {
  ReadHeadDispatch(10, 20);
  EXPECT_TRUE(state_.HeadNewsChanged);
  EXPECT_TRUE(state_.FirstHeadItemNew);
  EXPECT_EQ(state_.NewsBalloonCount, 8);
  // Slots 0 to 3 take the first four head items, h10 to h7, and slots 4 to 10 take the first seven
  // fx items, f20 to f14; the rest of both feeds is not stored.
  EXPECT_EQ(state_.Head[0].title, "title h10");
  EXPECT_EQ(state_.Head[3].title, "title h7");
  EXPECT_EQ(state_.Head[3].description, "desc h7");
  EXPECT_EQ(state_.Head[4].title, "title f20");
  EXPECT_EQ(state_.Head[4].link, "http://example.invalid/f20");
  EXPECT_EQ(state_.Head[4].description, "");  // the news feed's descriptions are not stored
  EXPECT_EQ(state_.Head[10].title, "title f14");
  EXPECT_EQ(state_.Head[10].pubDate, "df14");
  // After a load, a slot's previous pubDate equals the pubDate just stored, and later loads
  // compare against it.
  EXPECT_EQ(state_.Head[10].previousPubDate, "df14");
}

TEST_F(RssReader, LaterLoadsCountTheNewItems) {
  ReadHeadDispatch(10, 20);

  // Nothing new: no change, no count.
  ReadHeadDispatch(10, 20);
  // These are the same feeds as the first load, so every slot matches its stored pubDate.
  EXPECT_FALSE(state_.HeadNewsChanged);
  EXPECT_EQ(state_.NewsBalloonCount, 0);

  // Only the third head item differs: the news feed's items are counted
  // against the older first item again (empty since the first load).
  state_.HeadNewsChanged = state_.FirstHeadItemNew = false;
  state_.NewsBalloonCount = 0;
  std::vector<FeedItem> head = Stream(8, 10, "h");
  // Slot 2 is a head slot, so only it differs while the first head item stays as stored.
  head[2].pubDate = "changed";
  Read(kModeHeadNews, FeedXml(head));
  Read(kModeFxNews, FeedXml(Stream(10, 20, "f")));
  EXPECT_TRUE(state_.HeadNewsChanged);
  EXPECT_FALSE(state_.FirstHeadItemNew);
  EXPECT_EQ(state_.NewsBalloonCount, 7);

  // The news feed gained two items in front.
  state_.HeadNewsChanged = state_.FirstHeadItemNew = false;
  state_.NewsBalloonCount = 0;
  Read(kModeHeadNews, FeedXml(head));
  Read(kModeFxNews, FeedXml(Stream(10, 22, "f")));
  EXPECT_TRUE(state_.HeadNewsChanged);
  EXPECT_FALSE(state_.FirstHeadItemNew);
  // LastFirstFxPubDate still holds df20, the first fx date before this load, while the feed now
  // starts at df22; the two items in front of it give the count of 2.
  EXPECT_EQ(state_.LastFirstFxPubDate, "df20");
  EXPECT_EQ(state_.NewsBalloonCount, 2);

  // A new first head item counts one more.
  ReadHeadDispatch(11, 22);
  // Head item h11 now differs from h10 in slot 0, which sets FirstHeadItemNew and adds one to the
  // two counted for the fx items.
  EXPECT_TRUE(state_.FirstHeadItemNew);
  EXPECT_EQ(state_.NewsBalloonCount, 1 + 2);
}

TEST_F(RssReader, ShorterFeedKeepsTheSlotsBeyondIt) {
  ReadHeadDispatch(10, 20);
  // The three fx items f30, f29 and f28 land in slots 4 to 6. Slots 7 to 10 keep f17 to f14 from
  // the first load.
  Read(kModeFxNews, FeedXml(Stream(3, 30, "f")));
  EXPECT_EQ(state_.Head[6].title, "title f28");
  EXPECT_EQ(state_.Head[7].title, "title f17");
  EXPECT_EQ(state_.Head[10].title, "title f14");
}

TEST_F(RssReader, MissingOrBrokenFeedChangesNothing) {
  ReadHeadDispatch(10, 20);
  // This snapshot lets Head be compared after the failed reads.
  const NewsFeedState before = state_;
  state_.HeadNewsChanged = false;
  // A missing file and an unclosed document both return walked false and leave HeadNewsChanged and
  // the slots untouched.
  EXPECT_FALSE(ReadFeed(folder_ / "none.xml", kModeFxNews, state_).walked);
  EXPECT_FALSE(Read(kModeHeadNews, "<rss><channel><item><title>x</title>").walked);
  EXPECT_FALSE(state_.HeadNewsChanged);
  EXPECT_EQ(state_.Head[0].title, before.Head[0].title);
  // A mode that is not a feed reads nothing.
  EXPECT_FALSE(Read(kModeRates, FeedXml(Stream(4, 1, "h"))).loaded);
}

TEST_F(RssReader, GbkDeclaredFeedReadsBackTheSameTexts) {
  std::vector<FeedItem> items = {{"欧元兑美元日内分析", "http://example.invalid/1",
                                  "Mon, 14 Dec 2026 15:20:33 +0800", "欧元区<br>通胀回落"}};
  // The declaration says gb2312 and the whole text is converted to GBK, so the reader must decode
  // by the declared encoding to give back the UTF-8 texts; the description also loses its "<br>".
  Read(kModeHeadNews, tx::utf8_to_gbk(FeedXml(items, "gb2312")));
  EXPECT_EQ(state_.Head[0].title, "欧元兑美元日内分析");
  EXPECT_EQ(state_.Head[0].description, "欧元区通胀回落");
  EXPECT_EQ(state_.Head[0].pubDate, "Mon, 14 Dec 2026 15:20:33 +0800");
}

// CutHeadDescription keeps at most 240 GBK bytes. When the 240-byte mark falls inside a two-byte
// character, the whole character is kept, which gives 241 bytes.
TEST(RssCuts, HeadDescription) {
  const std::string ascii300(300, 'a');
  std::string one_then_chars = "a";
  // One ASCII byte comes first, then 150 two-byte characters; the 120th character spans the 240th
  // and 241st bytes, so the cut keeps it.
  for (int i = 0; i < 150; ++i) one_then_chars += "汉";
  // Nine ASCII bytes, then characters up to byte 241, then ASCII: a byte
  // count parity would cut inside the character at bytes 239-240.
  std::string mix = "abcdefghi";
  for (int i = 0; i < 116; ++i) mix += "汉";
  mix += std::string(20, 'z');
  std::string exactly241 = std::string(241, 'b');

  struct Case {
    const char* name;
    std::string in;
    std::size_t gbk_bytes;
  };
  for (const Case& c : std::vector<Case>{{"300 ASCII", ascii300, 240},
                                         {"one ASCII then characters", one_then_chars, 241},
                                         {"parity-breaking mix", mix, 241},
                                         {"241 ASCII", exactly241, 240},
                                         {"240 ASCII stays", std::string(240, 'c'), 240}}) {
    SCOPED_TRACE(c.name);
    const std::string out = CutHeadDescription(c.in);
    EXPECT_EQ(tx::gbk_length(out), c.gbk_bytes);
    // The result must be a prefix of the UTF-8 input, while its length is checked in GBK bytes.
    EXPECT_EQ(c.in.compare(0, out.size(), out), 0);  // a prefix, whole characters only
    // A '?' after converting to GBK would show a character broken by the cut.
    EXPECT_EQ(tx::utf8_to_gbk(out).find('?'), std::string::npos);
  }
  // Only the first "<br>" is removed; later ones stay.
  EXPECT_EQ(CutHeadDescription("one<br>two<br>three"), "onetwo<br>three");
  EXPECT_EQ(CutHeadDescription("no break"), "no break");
  // The cut comes first: a "<br>" beyond byte 240 stays where it is not cut off.
  EXPECT_EQ(CutHeadDescription(std::string(238, 'x') + "<br>tail"), std::string(238, 'x') + "<b");
}

TEST(RssCuts, ViewsPubDate) {
  struct Case {
    const char* in;
    const char* out;
  };
  // A full RSS date reduces to hour and minute, so "…15:20:33 +0800" gives "15:20". Texts with no
  // colon, or with nothing before it, give an empty string.
  for (const Case& c : std::vector<Case>{{"Mon, 14 Dec 2026 15:20:33 +0800", "15:20"},
                                         {"no colon here", ""},
                                         {":12", ""},
                                         {"1:23", ""},
                                         {"12:3", "12:3"},
                                         {"下午3:20", "3:20"},
                                         {"", ""}}) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(ShortViewsPubDate(c.in), c.out);
  }
}

TEST(RssCuts, ViewsDescription) {
  // ViewsDescription drops the first 130 bytes and puts four &nbsp; in front of whatever remains,
  // so 100 or 130 bytes leave only the prefix.
  EXPECT_EQ(ViewsDescription(std::string(100, 'a')), "&nbsp;&nbsp;&nbsp;&nbsp;");
  EXPECT_EQ(ViewsDescription(std::string(130, 'a')), "&nbsp;&nbsp;&nbsp;&nbsp;");
  EXPECT_EQ(ViewsDescription(std::string(130, 'a') + "rest"), "&nbsp;&nbsp;&nbsp;&nbsp;rest");
  // 129 ASCII bytes and a character across byte 130: the character goes too.
  EXPECT_EQ(ViewsDescription(std::string(129, 'a') + "汉字"), "&nbsp;&nbsp;&nbsp;&nbsp;字");
}

// A view item's pubDate is shortened only on a load where it changed, while previousPubDate keeps
// the full text for the next comparison.
TEST_F(RssReader, ViewsShortenChangedDatesOnly) {
  std::vector<FeedItem> views = {
      {"观点一", "http://example.invalid/v1", "Mon, 14 Dec 2026 15:20:33 +0800", "x"},
      {"观点二", "http://example.invalid/v2", "Mon, 14 Dec 2026 15:15:00 +0800", "y"}};
  Read(kModeNewNews, FeedXml(views));
  EXPECT_TRUE(state_.NewNewsChanged);
  EXPECT_EQ(state_.Views[0].pubDate, "15:20");
  EXPECT_EQ(state_.Views[0].previousPubDate, "Mon, 14 Dec 2026 15:20:33 +0800");
  EXPECT_EQ(state_.Views[1].pubDate, "15:15");
  EXPECT_EQ(state_.Views[0].description, "&nbsp;&nbsp;&nbsp;&nbsp;");
  // The two items fill Views 0 and 1; slot 2 stays empty.
  EXPECT_EQ(state_.Views[2].title, "");

  state_.NewNewsChanged = false;
  // Only the second item's date changes on this load.
  views[1].pubDate = "Mon, 14 Dec 2026 15:25:00 +0800";
  Read(kModeNewNews, FeedXml(views));
  EXPECT_TRUE(state_.NewNewsChanged);
  EXPECT_EQ(state_.Views[0].pubDate, "Mon, 14 Dec 2026 15:20:33 +0800");  // unchanged: the whole text
  EXPECT_EQ(state_.Views[1].pubDate, "15:25");
}

}  // namespace
}  // namespace tolvane::market
