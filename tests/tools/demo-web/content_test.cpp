// The file builders of the demo web server, called directly at fixed times.

#include <gtest/gtest.h>
#include <zip.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <stdexcept>

#include "platform/time/beijing_clock.h"
#include "tests/tools/demo-web/xml_check.h"
#include "tools/demo-web/calendar_file.h"
#include "tools/demo-web/demo_data.h"
#include "tools/demo-web/package_zip.h"
#include "tools/demo-web/quote_book.h"
#include "tools/demo-web/quote_file.h"
#include "tools/demo-web/rss_feed.h"
#include "tools/demo-web/server_options.h"
#include "tools/demo-web/update_descriptor.h"

namespace {

using namespace tools::demo_web;
using namespace demo_web_test;
namespace fs = std::filesystem;
using platform::time::beijing_seconds;

// Loads the demo data folder on the first call and hands every later caller the same instance, so
// the folder is read once per test run however many tests use it.
const DemoData& demo_data() {
  static const DemoData data = load_demo_data(DEMO_DATA_DIR);
  return data;
}

// 10:00:00 Beijing time on a Wednesday.
const std::int64_t morning = beijing_seconds(2026, 12, 16, 10, 0, 0);

// Decimals the client expects for each symbol's quotes.
const std::map<std::string, int> expected_decimals = {
    {"EURUSD", 5}, {"AUDUSD", 5}, {"GBPUSD", 5}, {"USDJPY", 3}, {"USDCHF", 5}, {"GBPJPY", 3},
    {"EURGBP", 5}, {"EURJPY", 3}, {"XAUUSD", 1}, {"USDCAD", 5}, {"EURCHF", 5}, {"EURCAD", 5},
    {"EURAUD", 5}, {"GBPCHF", 5}, {"CHFJPY", 3}, {"XAGUSD", 2}, {"CADJPY", 3}, {"AUDJPY", 3}};

// Counts the digits after the first dot, e.g. "1.08652" has size 7 and dot at 1, giving 7 - 1 - 1
// = 5; a string without a dot gives 0.
int decimals_of(const std::string& price) {
  const auto dot = price.find('.');
  return dot == std::string::npos ? 0 : static_cast<int>(price.size() - dot - 1);
}

// Turns a symbol's integer points back into a price by dividing by ten to its decimals, e.g.
// 108652 points at 5 decimals gives 1.08652; a symbol absent from the demo table throws, so a rate
// with an unknown symbol fails the test instead of being skipped.
double level_of(const std::string& symbol) {
  for (const auto& l : demo_data().symbols) {
    if (l.symbol == symbol) return static_cast<double>(l.points) / std::pow(10.0, l.decimals);
  }
  throw std::runtime_error("no level for " + symbol);
}

// Makes a fresh uniquely named folder under the system temp directory and removes it with
// everything inside when the object goes out of scope.
struct TempDir {
  fs::path path;
  TempDir() {
    // mkdtemp rewrites the trailing X characters in place, so the pattern must be a writable
    // buffer; path then takes a copy of the created name.
    std::string pattern = (fs::temp_directory_path() / "demo-web-test-XXXXXX").string();
    path = mkdtemp(pattern.data());
  }
  ~TempDir() { fs::remove_all(path); }
  // Creates any missing parent folders of the relative path before writing, and writes the text
  // byte for byte, replacing a file that is already there.
  void write(const fs::path& rel, const std::string& text) const {
    fs::create_directories((path / rel).parent_path());
    std::ofstream(path / rel, std::ios::binary) << text;
  }
};

// ---- delayed-quote file -------------------------------------------------

TEST(DemoWebQuoteFile, IsGbkDeclaredWithTenNewsThenAllEighteenRatesInTableOrder) {
  QuoteBook book(demo_data().symbols, 7);
  book.advance(morning);
  // Builds the file from the flash news pool, the book's current quotes and the fixed morning
  // time; the host string ends up in the news links, as the flash news test checks.
  const std::string bytes = build_quote_file(demo_data().flash_news, book.quotes(), morning, "127.0.0.1:1");
  // Decoding the whole body as GB2312 must not throw, which proves the bytes really are in the
  // encoding the XML declaration names below.
  EXPECT_NO_THROW(gb2312_to_utf8(bytes));
  const auto doc = parse_xml(bytes);
  ASSERT_TRUE(doc);
  EXPECT_EQ(declared_encoding(doc.get()), "gb2312");
  const xmlNode* top = root(doc.get());
  EXPECT_EQ(name_of(top), "Reflash");

  // The reader walks siblings from the first match: kinds must not mix.
  const auto names = child_names(top);
  // The 28 children are the 10 news items followed by one rate for each of the 18 symbols.
  ASSERT_EQ(names.size(), 28u);
  for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(names[i], i < 10 ? "News" : "Rate") << i;

  const auto rates = children_named(top, "Rate");
  for (std::size_t i = 0; i < rates.size(); ++i) {
    const std::string symbol = child_text(rates[i], "Symbol");
    // The same index walks the rates and symbol_list, so rates must come in exactly the table's
    // order with none skipped.
    EXPECT_EQ(symbol, symbol_list[i]);
    const std::string bid = child_text(rates[i], "Bid"), high = child_text(rates[i], "High"),
                      low = child_text(rates[i], "Low");
    for (const auto& price : {bid, high, low}) {
      EXPECT_EQ(decimals_of(price), expected_decimals.at(symbol)) << symbol << " " << price;
      // Each price text, dot included, has 3 to 10 characters, e.g. "1.08652" has 7.
      EXPECT_GE(price.size(), 3u);
      EXPECT_LE(price.size(), 10u);
    }
    EXPECT_LE(std::stod(low), std::stod(bid)) << symbol;
    EXPECT_LE(std::stod(bid), std::stod(high)) << symbol;
    // One advance from construction keeps each bid within 1 percent of its table level, e.g. a
    // level of 1.08652 allows about 0.01087 either way.
    EXPECT_NEAR(std::stod(bid), level_of(symbol), level_of(symbol) * 0.01) << symbol;
    const std::string direction = child_text(rates[i], "Direction");
    // Only "1" and "-1" are accepted, never "0", which fits the book moving every bid on every
    // step.
    EXPECT_TRUE(direction == "1" || direction == "-1") << direction;
  }
}

TEST(DemoWebQuoteBook, EveryStepMovesEveryBidAndTheWalkStaysNearItsLevel) {
  QuoteBook book(demo_data().symbols, 11);
  book.advance(morning);
  // 3000 one-minute steps cover 50 hours from 10:00, so the walk crosses two Beijing midnights and
  // their range resets.
  for (int step = 1; step <= 3000; ++step) {
    const auto before = book.quotes();
    book.advance(morning + step * 60);
    for (std::size_t i = 0; i < before.size(); ++i) {
      const auto& q = book.quotes()[i];
      // Every advance must change every bid; an unchanged bid would leave the direction below
      // without a meaning.
      ASSERT_NE(q.bid, before[i].bid) << q.symbol << " step " << step;
      // direction must be 1 when the bid rose against the previous step and -1 when it fell.
      ASSERT_EQ(q.direction, q.bid > before[i].bid ? 1 : -1) << q.symbol;
      ASSERT_LE(q.low, q.bid);
      ASSERT_GE(q.high, q.bid);
    }
  }
  for (std::size_t i = 0; i < book.quotes().size(); ++i) {
    const auto& q = book.quotes()[i];
    // Both sides are in integer points here, so the table level is used unscaled; 5 percent bounds
    // how far the walk may drift over all the steps.
    const double level = static_cast<double>(demo_data().symbols[i].points);
    EXPECT_NEAR(static_cast<double>(q.bid), level, level * 0.05) << q.symbol;
  }
}

TEST(DemoWebQuoteBook, ANewBeijingDayStartsANewRange) {
  QuoteBook book(demo_data().symbols, 3);
  // One minute before Beijing midnight, so the repeated advances below all stay on the first day.
  book.advance(beijing_seconds(2026, 12, 16, 23, 59, 0));
  // A reference into the book's own quotes, so it shows the values after each later advance rather
  // than a snapshot.
  auto& q0 = book.quotes()[0];
  // Drive a wide range on the first day.
  for (int i = 0; i < 500; ++i) book.advance(beijing_seconds(2026, 12, 16, 23, 59, 30));
  // Range in points at the end of the first day; it must be positive for the narrower range after
  // midnight to show a reset.
  const auto range_before = q0.high - q0.low;
  // Ten seconds into the next Beijing day, which must start a new high and low around the current
  // bid.
  book.advance(beijing_seconds(2026, 12, 17, 0, 0, 10));
  EXPECT_LE(q0.low, q0.bid);
  EXPECT_GE(q0.high, q0.bid);
  // A fresh range is at most the opening span around the bid (0.6 % of the level).
  EXPECT_LE(book.quotes()[0].high - book.quotes()[0].low, demo_data().symbols[0].points * 6 / 1000 + 1);
  EXPECT_GT(range_before, 0);
}

TEST(DemoWebQuoteBook, FormatsPointsWithExactDecimals) {
  const struct {
    std::int64_t points;
    int decimals;
    const char* text;
  } cases[] = {{108652, 5, "1.08652"}, {149520, 3, "149.520"}, {23514, 1, "2351.4"}, {2846, 2, "28.46"},
               {5, 3, "0.005"},        {42, 0, "42"},          {-1234, 2, "-12.34"}};
  // The cases cover zero padding (5 at 3 decimals gives "0.005"), zero decimals with no dot, and a
  // negative value keeping its sign before the whole part.
  for (const auto& c : cases) EXPECT_EQ(format_points(c.points, c.decimals), c.text);
}

// ---- flash news ------------------------------------------------------------

std::vector<std::map<std::string, std::string>> flash_items(std::int64_t now) {
  // Builds a quote file at the given time and reads each News element back as a map of its five
  // fields in document order, so tests can compare whole item lists.
  QuoteBook book(demo_data().symbols, 1);
  book.advance(now);
  const auto doc = parse_xml(build_quote_file(demo_data().flash_news, book.quotes(), now, "h:1"));
  std::vector<std::map<std::string, std::string>> items;
  for (xmlNode* news : children_named(root(doc.get()), "News")) {
    std::map<std::string, std::string> item;
    for (const char* field : {"Time", "Title", "NewsContent", "Link", "New"}) item[field] = child_text(news, field);
    items.push_back(item);
  }
  return items;
}

TEST(DemoWebFlashNews, ANewItemComesInFrontEveryPeriodFlaggedNewForItsFirstMinute) {
  // Rounds morning down to the start of its flash news period, e.g. with a period of 600 a time of
  // 36005 would give 36000.
  const std::int64_t slot_start = morning - morning % flash_news_period;
  // Ten seconds into the period lies inside the new window, so only the front item carries New set
  // to 1.
  const auto fresh = flash_items(slot_start + 10);
  ASSERT_EQ(fresh.size(), 10u);
  EXPECT_EQ(fresh[0].at("New"), "1");
  for (std::size_t k = 1; k < fresh.size(); ++k) EXPECT_EQ(fresh[k].at("New"), "0") << k;
  for (const auto& item : fresh) {
    EXPECT_FALSE(item.at("Title").empty());
    EXPECT_FALSE(item.at("NewsContent").empty());
    // rfind starting at position 0 is a prefix test: it returns 0 only when the link begins with
    // the given text.
    EXPECT_EQ(item.at("Link").rfind("http://h:1/article/flash/", 0), 0u) << item.at("Link");
    // Time is hours and minutes as "HH:MM", five characters.
    EXPECT_EQ(item.at("Time").size(), 5u);
  }
  EXPECT_EQ(fresh[0].at("Time"), "10:00");

  // Five seconds past the new window the same slot must give the same ten items, differing only in
  // the front item's New flag, as the lambda builds the expected list.
  const auto later = flash_items(slot_start + flash_news_new_window + 5);
  for (const auto& item : later) EXPECT_EQ(item.at("New"), "0");
  EXPECT_EQ(later, [&] { auto f = fresh; f[0]["New"] = "0"; return f; }());

  // One second into the next period a different item is pushed to the front and the previous front
  // item moves to second place unchanged.
  const auto next = flash_items(slot_start + flash_news_period + 1);
  EXPECT_EQ(next[0].at("New"), "1");
  EXPECT_NE(next[0].at("Link"), fresh[0].at("Link"));
  EXPECT_NE(next[0].at("Title"), fresh[0].at("Title"));
  EXPECT_EQ(next[1].at("Link"), fresh[0].at("Link"));
  EXPECT_EQ(next[1].at("Title"), fresh[0].at("Title"));
}

// ---- calendar --------------------------------------------------------------

TEST(DemoWebCalendarFile, HoldsTodaysReleasesInReaderOrderWithActualsOncePast) {
  const std::int64_t now = morning + 30;  // 10:00:30
  // With 600 as the anchor, each release is expected at morning plus its offset in minutes, as
  // checked below; now is 10:00:30.
  const std::string bytes = build_calendar_file(demo_data(), 600, now);
  EXPECT_NO_THROW(gb2312_to_utf8(bytes));
  const auto doc = parse_xml(bytes);
  ASSERT_TRUE(doc);
  EXPECT_EQ(declared_encoding(doc.get()), "gb2312");
  const xmlNode* top = root(doc.get());
  EXPECT_EQ(name_of(top), "Reflash");

  const auto& cal = demo_data().calendar;
  const auto names = child_names(top);
  // One Counts element, then one Calendar per release and one FinceEvent per finance entry, e.g. 3
  // releases and 2 events give 6 children.
  ASSERT_EQ(names.size(), 1 + cal.size() + demo_data().finance.size());
  for (std::size_t i = 0; i < names.size(); ++i) {
    // Index 0 must be Counts, indexes 1 to cal.size() Calendar and the rest FinceEvent, so the
    // three kinds never interleave.
    EXPECT_EQ(names[i], i == 0 ? "Counts" : i <= cal.size() ? "Calendar" : "FinceEvent") << i;
  }
  const xmlNode* counts = children_named(top, "Counts").front();
  EXPECT_EQ(child_text(counts, "Data_Amount"), std::to_string(cal.size()));
  EXPECT_EQ(child_text(counts, "Fince_Amount"), std::to_string(demo_data().finance.size()));

  const auto releases = children_named(top, "Calendar");
  const std::vector<std::string> order = {"date", "time", "longtime", "event", "importance", "before", "after", "true"};
  std::set<std::string> importances;
  int past = 0, ahead = 0;
  for (std::size_t i = 0; i < releases.size(); ++i) {
    EXPECT_EQ(child_names(releases[i]), order);
    EXPECT_EQ(child_text(releases[i], "date"), "2026-12-16");
    const std::string time = child_text(releases[i], "time");
    int h = -1, m = -1;
    // sscanf returns how many fields it converted; 2 means both hour and minute were read.
    ASSERT_EQ(std::sscanf(time.c_str(), "%d:%d", &h, &m), 2) << time;
    const std::int64_t at = beijing_seconds(2026, 12, 16, h, m);
    // Release i lies offset_minutes after morning, e.g. an offset of 20 must appear as 10:20.
    EXPECT_EQ(at, morning + cal[i].offset_minutes * 60) << time;
    EXPECT_EQ(child_text(releases[i], "event"), cal[i].event);
    EXPECT_EQ(child_text(releases[i], "before"), cal[i].before);
    EXPECT_EQ(child_text(releases[i], "after"), cal[i].after);
    importances.insert(child_text(releases[i], "importance"));
    // Times have minute resolution, so a 10:00 release counts as past at 10:00:30 and must show
    // its actual value in "true", while a later one leaves "true" empty.
    if (at <= now) {
      EXPECT_EQ(child_text(releases[i], "true"), cal[i].actual) << time;
      ++past;
    } else {
      EXPECT_EQ(child_text(releases[i], "true"), "") << time;
      ++ahead;
    }
  }
  EXPECT_EQ(importances, (std::set<std::string>{"高", "中", "低"}));
  // Both counts must be positive, so the demo schedule at this anchor really straddles the current
  // time.
  EXPECT_GT(past, 0);
  EXPECT_GT(ahead, 0);

  for (xmlNode* f : children_named(top, "FinceEvent")) {
    EXPECT_EQ(child_names(f), (std::vector<std::string>{"date", "time", "address", "currency", "event"}));
    EXPECT_EQ(child_text(f, "date"), "2026-12-16");
  }
}

TEST(DemoWebCalendarFile, AScheduleThatWouldCrossMidnightIsMovedIntoTheDay) {
  const auto& cal = demo_data().calendar;
  // Anchors at both ends of the day's minute range push the schedule against either midnight.
  for (int anchor : {0, 30, 1380, 1439}) {
    const std::int64_t day = beijing_seconds(2026, 12, 16);
    // The reference time is one hour into the Beijing day, and every returned time must fall
    // inside that same day.
    const auto times = release_times(demo_data(), anchor, day + 3600);
    ASSERT_EQ(times.size(), cal.size());
    for (std::size_t i = 0; i < times.size(); ++i) {
      EXPECT_GE(times[i], day) << anchor;
      EXPECT_LT(times[i], day + 86400) << anchor;
      // The spacing of the schedule is kept.
      EXPECT_EQ(times[i] - times[0], (cal[i].offset_minutes - cal[0].offset_minutes) * 60) << anchor;
    }
  }
}

// ---- RSS feeds -------------------------------------------------------------

TEST(DemoWebRssFeed, EachFeedIsRss2WithItsItemsAndGainsANewItemEveryPeriod) {
  // Pairs each feed kind with the item pool it draws from; the site feed reuses the flash news
  // pool.
  const struct {
    const FeedKind* kind;
    const std::vector<NewsText>* pool;
  } feeds[] = {{&analysis_feed, &demo_data().analysis_feed},
               {&news_feed, &demo_data().news_feed},
               {&views_feed, &demo_data().views_feed},
               {&site_feed, &demo_data().flash_news}};
  for (const auto& f : feeds) {
    SCOPED_TRACE(std::string(f.kind->name));
    const std::string now_text = build_rss_feed(*f.kind, *f.pool, morning, "h:2");
    // Building twice with the same arguments must give identical text, so a feed depends only on
    // its inputs.
    EXPECT_EQ(now_text, build_rss_feed(*f.kind, *f.pool, morning, "h:2"));
    const auto doc = parse_xml(now_text);
    ASSERT_TRUE(doc);
    const xmlNode* rss = root(doc.get());
    EXPECT_EQ(name_of(rss), "rss");
    const auto channels = children_named(rss, "channel");
    ASSERT_EQ(channels.size(), 1u);
    const auto items = children_named(channels[0], "item");
    ASSERT_EQ(static_cast<int>(items.size()), f.kind->count);
    for (xmlNode* item : items) {
      EXPECT_FALSE(child_text(item, "title").empty());
      EXPECT_EQ(child_text(item, "link").rfind("http://h:2/article/", 0), 0u);
      EXPECT_FALSE(child_text(item, "description").empty());
      const std::string date = child_text(item, "pubDate");
      char weekday[8] = {}, month[8] = {};
      int d = 0, y = 0, h = 0, m = 0, s = 0;
      // pubDate must parse as day name, day, month name, year and a time with all seven fields
      // converted, e.g. "Wed, 16 Dec 2026 10:00:00 +0800".
      EXPECT_EQ(std::sscanf(date.c_str(), "%3s, %d %3s %d %d:%d:%d +0800", weekday, &d, month, &y, &h, &m, &s), 7)
          << date;
    }
    const std::string first_link = child_text(items[0], "link");

    // One period later the feed gains a new front item with its own link and date, and the
    // previous front item becomes second.
    const auto later = parse_xml(build_rss_feed(*f.kind, *f.pool, morning + f.kind->period, "h:2"));
    const auto later_items = children_named(children_named(root(later.get()), "channel")[0], "item");
    EXPECT_NE(child_text(later_items[0], "link"), first_link);
    EXPECT_NE(child_text(later_items[0], "pubDate"), child_text(items[0], "pubDate"));
    EXPECT_EQ(child_text(later_items[1], "link"), first_link);
  }
}

// ---- update descriptor -----------------------------------------------------

TEST(DemoWebUpdateDescriptor, NamesVersionNotesPackageAndServiceState) {
  // Fields in order: version, notes, download address and an empty package signature.
  DescriptorContent content{"1.2.3", {"第一条", "second"}, "http://h:3/soft/quillet.zip", ""};
  const std::string bytes = build_update_descriptor(content, morning - 8 * 3600);
  EXPECT_NO_THROW(gb2312_to_utf8(bytes));
  const auto doc = parse_xml(bytes);
  ASSERT_TRUE(doc);
  EXPECT_EQ(declared_encoding(doc.get()), "gb2312");
  EXPECT_EQ(name_of(root(doc.get())), "Config");
  const auto general = children_named(root(doc.get()), "General");
  ASSERT_EQ(general.size(), 1u);
  EXPECT_EQ(child_names(general[0]), (std::vector<std::string>{"Ver", "UpdataText", "Downdload", "SoftPer",
                                                               "Wintertime_Frankfurt", "Wintertime_NewYork"}));
  EXPECT_EQ(child_text(general[0], "Ver"), "1.2.3");
  // Notes are joined by a single '|' with no separator at either end.
  EXPECT_EQ(child_text(general[0], "UpdataText"), "第一条|second");
  EXPECT_EQ(child_text(general[0], "Downdload"), "http://h:3/soft/quillet.zip");
  EXPECT_EQ(child_text(general[0], "SoftPer"), "1");
  EXPECT_EQ(child_text(general[0], "Wintertime_Frankfurt"), "1");  // December
  EXPECT_EQ(child_text(general[0], "Wintertime_NewYork"), "1");

  // A non-empty signature adds PackageSign right after Downdload; the first build shows an empty
  // one leaves the element out entirely.
  content.package_signature = "c2lnbmF0dXJl";
  const auto signed_doc = parse_xml(build_update_descriptor(content, morning - 8 * 3600));
  const auto signed_general = children_named(root(signed_doc.get()), "General").at(0);
  EXPECT_EQ(child_names(signed_general), (std::vector<std::string>{"Ver", "UpdataText", "Downdload", "PackageSign",
                                                                   "SoftPer", "Wintertime_Frankfurt",
                                                                   "Wintertime_NewYork"}));
  EXPECT_EQ(child_text(signed_general, "PackageSign"), "c2lnbmF0dXJl");
}

TEST(DemoWebUpdateDescriptor, WinterTimeFollowsEachMarketsRules) {
  auto utc = [](int y, int mo, int d, int h, int mi = 0) { return beijing_seconds(y, mo, d, h, mi); };
  const struct {
    std::int64_t utc;
    bool frankfurt, new_york;
  } cases[] = {
      {utc(2026, 1, 15, 12), true, true},
      {utc(2026, 3, 8, 6, 59), true, true},    // New York changes on 2026-03-08 07:00 UTC
      {utc(2026, 3, 8, 7, 0), true, false},
      {utc(2026, 3, 29, 0, 59), true, false},  // Frankfurt changes on 2026-03-29 01:00 UTC
      {utc(2026, 3, 29, 1, 0), false, false},
      {utc(2026, 7, 1, 12), false, false},
      {utc(2026, 10, 25, 0, 59), false, false},
      {utc(2026, 10, 25, 1, 0), true, false},
      {utc(2026, 11, 1, 5, 59), true, false},  // New York changes back on 2026-11-01 06:00 UTC
      {utc(2026, 11, 1, 6, 0), true, true},
  };
  // Each instant is checked against both markets; the pairs one minute apart bracket each change,
  // so a switch off by one minute fails.
  for (const auto& c : cases) {
    EXPECT_EQ(frankfurt_winter_time(c.utc), c.frankfurt) << c.utc;
    EXPECT_EQ(new_york_winter_time(c.utc), c.new_york) << c.utc;
  }
}

// ---- update package --------------------------------------------------------

std::set<std::string> zip_names(const std::string& bytes) {
  // Opens the bytes as a read-only in-memory archive and collects its entry names; anything that
  // does not open as a zip throws.
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* src = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  // When opening fails the source still belongs to the caller and is freed below; on success
  // zip_close releases it with the archive.
  zip_t* archive = src != nullptr ? zip_open_from_source(src, ZIP_RDONLY, &error) : nullptr;
  std::set<std::string> names;
  if (archive == nullptr) {
    if (src != nullptr) zip_source_free(src);
    zip_error_fini(&error);
    throw std::runtime_error("not a zip archive");
  }
  for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) names.insert(zip_get_name(archive, i, 0));
  zip_close(archive);
  zip_error_fini(&error);
  return names;
}

TEST(DemoWebPackageZip, PacksAFolderWithRelativePathsOrASingleFile) {
  TempDir dir;
  dir.write("pkg/tolvane", "new program");
  dir.write("pkg/skin/blue/UISkin_main.xml", "<Window/>");
  // A folder is packed with paths relative to itself, '/' separated and without the folder's own
  // name; a single file is packed under its bare name.
  EXPECT_EQ(zip_names(build_package_zip(dir.path / "pkg")),
            (std::set<std::string>{"tolvane", "skin/blue/UISkin_main.xml"}));
  EXPECT_EQ(zip_names(build_package_zip(dir.path / "pkg" / "tolvane")), (std::set<std::string>{"tolvane"}));

  fs::create_directories(dir.path / "empty");
  // An empty folder and a path that does not exist are both refused with runtime_error.
  EXPECT_THROW(build_package_zip(dir.path / "empty"), std::runtime_error);
  EXPECT_THROW(build_package_zip(dir.path / "nothing-here"), std::runtime_error);
}

// ---- options and data ------------------------------------------------------

TEST(DemoWebServerOptions, ParsesFlagsAndRefusesBadOnes) {
  // Repeated --fail flags gather into a set, and --port 0 is accepted.
  const auto o = parse_server_options({"--port", "0", "--data", "/d", "--package", "/p", "--announce-version", "2.0",
                                       "--fail", "/a", "--fail", "/b", "--stall", "/c", "--cut", "/d.xml",
                                       "--quit-after", "2.5", "--sign-key", "/k"});
  EXPECT_EQ(o.port, 0);
  EXPECT_EQ(o.sign_key, "/k");
  EXPECT_EQ(o.data_folder, "/d");
  EXPECT_EQ(o.announce_version, "2.0");
  EXPECT_EQ(o.fail_paths, (std::set<std::string>{"/a", "/b"}));
  EXPECT_EQ(o.stall_paths, (std::set<std::string>{"/c"}));
  EXPECT_EQ(o.cut_paths, (std::set<std::string>{"/d.xml"}));
  EXPECT_DOUBLE_EQ(o.quit_after_seconds.value(), 2.5);
  // No arguments leave the port at default_port.
  EXPECT_EQ(parse_server_options({}).port, default_port);

  // Each list fails on its own: a flag without a value, a port above 65535 or with trailing
  // characters, a fail path without a leading slash, a zero or non-numeric quit time,
  // --announce-version or --sign-key without --package, an unknown flag, and an empty sign key.
  const std::vector<std::vector<std::string>> bad = {
      {"--port"}, {"--port", "70000"}, {"--port", "12x"}, {"--fail", "soft/x.xml"}, {"--quit-after", "0"},
      {"--quit-after", "soon"}, {"--announce-version", "2.0"}, {"--bogus"}, {"--sign-key", "/k"},
      {"--package", "/p", "--sign-key", ""}};
  // Only invalid_argument counts; args[0] names the failing case in the report.
  for (const auto& args : bad) EXPECT_THROW(parse_server_options(args), std::invalid_argument) << args[0];
}

TEST(DemoWebDemoData, AFaultyFileIsNamedWithItsLine) {
  TempDir dir;
  fs::copy(DEMO_DATA_DIR, dir.path / "data", fs::copy_options::recursive);
  // The unchanged copy must load, so a later failure can only come from the one file replaced.
  EXPECT_NO_THROW(load_demo_data(dir.path / "data"));

  const struct {
    const char* file;
    const char* text;
    const char* message;
  } faults[] = {
      {"calendar.txt", "5|事件|很高|1|2|3\n", "calendar.txt:1"},
      {"calendar.txt", "soon|事件|高|1|2|3\n", "calendar.txt:1"},
      {"symbols.txt", "EURUSD 1.08650\n", "no level for AUDUSD"},
      {"flash_news.txt", "only a title\n", "flash_news.txt:1"},
      {"version.txt", "\n", "version.txt"},
  };
  // Each fault gets its own fresh copy, so faults never combine.
  for (const auto& f : faults) {
    TempDir copy;
    fs::copy(DEMO_DATA_DIR, copy.path / "data", fs::copy_options::recursive);
    copy.write(fs::path("data") / f.file, f.text);
    try {
      load_demo_data(copy.path / "data");
      ADD_FAILURE() << f.file << " accepted";
    } catch (const std::runtime_error& e) {
      // The message must contain the expected file and line, or for the symbols file the name of a
      // symbol that has no level.
      EXPECT_NE(std::string(e.what()).find(f.message), std::string::npos) << e.what();
    }
  }
}

}  // namespace
