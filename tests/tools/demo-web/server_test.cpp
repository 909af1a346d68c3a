// The demo web server as a real child process on a free port, fetched over
// real sockets.

#include <gtest/gtest.h>
#include <httplib.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include "client/folder/shared_names.h"
#include "platform/package/package_signature.h"
#include "platform/time/beijing_clock.h"
#include "tests/support/thread_wakeups.h"
#include "tests/tools/demo-web/server_process.h"
#include "tests/tools/demo-web/xml_check.h"
#include "tools/demo-web/demo_data.h"

namespace {

using namespace demo_web_test;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

const std::vector<std::string> data_args = {"--data", DEMO_DATA_DIR};

// Appends --data with the checked-in demo folder after the given arguments, so a server started
// with it reads the test data.
std::vector<std::string> with_data(std::vector<std::string> args) {
  args.insert(args.end(), data_args.begin(), data_args.end());
  return args;
}

struct Fetched {
  int status = 0;
  std::string body, content_type;
};

// Fetches one path with 30-second connect and read timeouts; a transport failure records a test
// failure and returns status 0 with empty body and type, so the caller's own checks fail too.
Fetched get(int port, const std::string& path) {
  httplib::Client client("127.0.0.1", port);
  client.set_connection_timeout(30, 0);
  client.set_read_timeout(30, 0);
  auto res = client.Get(path.c_str());
  if (!res) {
    ADD_FAILURE() << "GET " << path << " failed: " << httplib::to_string(res.error());
    return {};
  }
  return {res->status, res->body, res->get_header_value("Content-Type")};
}

// A raw socket to the server, for responses a client library would refuse.
class RawConnection {
 public:
  // Connects to loopback with a 60-second receive timeout; connected_ keeps the outcome so
  // send_get can refuse to send on a failed connect.
  explicit RawConnection(int port) {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    timeval limit{60, 0};
    setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    connected_ = connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  }
  ~RawConnection() { close(fd_); }
  bool send_get(const std::string& path) {
    // Connection: close asks the server to close after its response, which is how read_all knows
    // the response ended.
    const std::string request = "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
    // MSG_NOSIGNAL keeps a closed peer from raising SIGPIPE in the test process; a partial send
    // counts as failure.
    return connected_ && ::send(fd_, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size());
  }
  // Everything until the server closes; nullopt when the read timed out.
  std::optional<std::string> read_all() {
    std::string data;
    char buf[4096];
    for (;;) {
      const ssize_t n = recv(fd_, buf, sizeof buf, 0);
      // Zero means an orderly close; a reset also returns what arrived, while a timeout or other
      // error gives nullopt.
      if (n == 0) return data;
      if (n < 0) return errno == ECONNRESET ? std::optional<std::string>(data) : std::nullopt;
      data.append(buf, static_cast<std::size_t>(n));
    }
  }

 private:
  int fd_ = -1;
  bool connected_ = false;
};

// Returns the first line without its newline, or an empty string when the file cannot be read.
std::string read_text_file(const fs::path& file) {
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  return line;
}

class DemoWebServer : public ::testing::Test {
 protected:
  // Each test gets its own server on a fresh port; a failed start prints the server's first line
  // and log.
  void SetUp() override {
    server_ = std::make_unique<ServerProcess>(with_data({}));
    ASSERT_GT(server_->port(), 0) << "first line: " << server_->first_line() << "\nlog: " << server_->log();
  }
  // Every fixture test also checks a clean stop: after SIGTERM the server must exit with code 0
  // within 60 seconds.
  void TearDown() override {
    server_->signal(SIGTERM);
    EXPECT_EQ(server_->wait_exit(60s), 0);
  }
  int port() const { return server_->port(); }
  std::unique_ptr<ServerProcess> server_;
};

TEST_F(DemoWebServer, ServesEveryAddressTheClientFetchesOrOpens) {
  const std::vector<std::pair<std::string, std::string>> paths = {
      {"/rss/analysis.xml", "text/xml"}, {"/xml.aspx?RssType=4", "text/xml"}, {"/feed", "text/xml"},
      {"/rss/whgd.xml", "text/xml"}, {"/soft/newsquote.xml", "text/xml"}, {"/indexs/business_calender.asp", "text/html"},
      {"/news/rss/news.xml", "text/xml"}, {"/soft/morvask.xml", "text/xml"}, {"/soft/index.html", "text/html"},
      {"/soft/title_fxcmad.html", "text/html"}, {"/index.php?m=special&id=2", "text/html"},
      {"/soft/website.html", "text/html"}, {"/soft/setup_ad.html", "text/html"}, {"/soft/setup_lfad.html", "text/html"},
      {"/soft/alertbox.html", "text/html"}, {"/soft/right.html", "text/html"}, {"/soft/cal.html", "text/html"},
      {"/soft/calendar.xml", "text/xml"}, {"/archives/2501.html", "text/html"}, {"/archives/2498.html", "text/html"},
      {"/pnzd/member/register.php?lang=cn", "text/html"}, {"/quilletdownload.html", "text/html"}, {"/", "text/html"},
      {"/soft/style.css", "text/css"}, {"/soft/logo.png", "image/png"}};
  for (const auto& [path, type] : paths) {
    const auto f = get(port(), path);
    EXPECT_EQ(f.status, 200) << path;
    // A prefix test, since the header may carry a charset after the type.
    EXPECT_EQ(f.content_type.rfind(type, 0), 0u) << path << ": " << f.content_type;
    EXPECT_FALSE(f.body.empty()) << path;
  }
  // The links inside the files lead to pages too.
  const auto doc = parse_xml(get(port(), "/soft/newsquote.xml").body);
  ASSERT_TRUE(doc);
  // A news link is an absolute address on this server; stripping the base leaves a path the server
  // must answer with 200.
  const std::string link = child_text(children_named(root(doc.get()), "News").front(), "Link");
  const std::string base = "http://127.0.0.1:" + std::to_string(port());
  ASSERT_EQ(link.rfind(base, 0), 0u) << link;
  EXPECT_EQ(get(port(), link.substr(base.size())).status, 200) << link;

  // An unknown flash article, another article folder and a folder path without a file must all
  // give 404.
  for (const char* unknown : {"/soft/nothing.xml", "/article/flash/x.html", "/article/other/1.html", "/soft"}) {
    EXPECT_EQ(get(port(), unknown).status, 404) << unknown;
  }
}

TEST_F(DemoWebServer, DelayedQuoteFileMovesAllEighteenSymbolsBetweenRequests) {
  std::vector<std::vector<std::string>> bids;
  for (int request = 0; request < 2; ++request) {
    const auto f = get(port(), "/soft/newsquote.xml");
    ASSERT_EQ(f.status, 200);
    EXPECT_EQ(f.content_type, "text/xml; charset=gb2312");
    EXPECT_NO_THROW(gb2312_to_utf8(f.body));
    const auto doc = parse_xml(f.body);
    ASSERT_TRUE(doc);
    EXPECT_EQ(declared_encoding(doc.get()), "gb2312");
    const auto rates = children_named(root(doc.get()), "Rate");
    ASSERT_EQ(rates.size(), 18u);
    std::vector<std::string> row;
    for (std::size_t i = 0; i < rates.size(); ++i) {
      EXPECT_EQ(child_text(rates[i], "Symbol"), tools::demo_web::symbol_list[i]);
      const double bid = std::stod(child_text(rates[i], "Bid"));
      EXPECT_GT(bid, 0.1);
      EXPECT_LT(bid, 10000.0);
      EXPECT_LE(std::stod(child_text(rates[i], "Low")), bid);
      EXPECT_GE(std::stod(child_text(rates[i], "High")), bid);
      row.push_back(child_text(rates[i], "Bid"));
    }
    const auto news = children_named(root(doc.get()), "News");
    ASSERT_EQ(news.size(), 10u);
    for (xmlNode* item : news) {
      EXPECT_EQ(child_names(item), (std::vector<std::string>{"Time", "Title", "NewsContent", "Link", "New"}));
      const std::string is_new = child_text(item, "New");
      EXPECT_TRUE(is_new == "0" || is_new == "1");
    }
    bids.push_back(row);
  }
  // Each of the 18 bids differs between the two requests, so each request moves every symbol.
  for (std::size_t i = 0; i < 18; ++i) EXPECT_NE(bids[0][i], bids[1][i]) << tools::demo_web::symbol_list[i];
}

TEST_F(DemoWebServer, CalendarFileCarriesTodaysBeijingDate) {
  // The date is taken before and after the fetch, so a request that crosses Beijing midnight may
  // carry either day.
  const auto before = platform::time::beijing_now();
  const auto f = get(port(), "/soft/calendar.xml");
  const auto after = platform::time::beijing_now();
  ASSERT_EQ(f.status, 200);
  EXPECT_NO_THROW(gb2312_to_utf8(f.body));
  const auto doc = parse_xml(f.body);
  ASSERT_TRUE(doc);
  EXPECT_EQ(declared_encoding(doc.get()), "gb2312");
  const auto releases = children_named(root(doc.get()), "Calendar");
  ASSERT_FALSE(releases.empty());
  auto date_of = [](std::int64_t s) {
    const auto t = platform::time::beijing_broken_down(s);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", t.year, t.month, t.day);
    return std::string(buf);
  };
  const std::set<std::string> today = {date_of(before), date_of(after)};
  for (xmlNode* r : releases) {
    EXPECT_EQ(today.count(child_text(r, "date")), 1u) << child_text(r, "date");
    EXPECT_EQ(child_names(r), (std::vector<std::string>{"date", "time", "longtime", "event", "importance", "before",
                                                        "after", "true"}));
  }
  const xmlNode* counts = children_named(root(doc.get()), "Counts").at(0);
  // Counts must match the numbers of Calendar and FinceEvent elements actually present.
  EXPECT_EQ(child_text(counts, "Data_Amount"), std::to_string(releases.size()));
  EXPECT_EQ(child_text(counts, "Fince_Amount"), std::to_string(children_named(root(doc.get()), "FinceEvent").size()));
}

TEST_F(DemoWebServer, TheThreeFeedsAreRssWithItems) {
  for (const char* path : {"/rss/analysis.xml", "/rss/whgd.xml", "/news/rss/news.xml"}) {
    const auto doc = parse_xml(get(port(), path).body);
    ASSERT_TRUE(doc) << path;
    EXPECT_EQ(name_of(root(doc.get())), "rss") << path;
    const auto channel = children_named(root(doc.get()), "channel");
    ASSERT_EQ(channel.size(), 1u) << path;
    const auto items = children_named(channel[0], "item");
    // Each feed needs at least 7 items, every field compared with the "<missing>" text used here
    // for an absent element.
    EXPECT_GE(items.size(), 7u) << path;
    for (xmlNode* item : items) {
      for (const char* field : {"title", "link", "description", "pubDate"}) {
        EXPECT_NE(child_text(item, field), "<missing>") << path << " " << field;
      }
    }
  }
}

TEST_F(DemoWebServer, DescriptorNamesTheCurrentVersionAndNoPackageIsServed) {
  const auto doc = parse_xml(get(port(), "/soft/morvask.xml").body);
  ASSERT_TRUE(doc);
  EXPECT_EQ(declared_encoding(doc.get()), "gb2312");
  const auto general = children_named(root(doc.get()), "General");
  ASSERT_EQ(general.size(), 1u);
  // Ver must equal the first line of version.txt in the demo data.
  EXPECT_EQ(child_text(general[0], "Ver"), read_text_file(fs::path(DEMO_DATA_DIR) / "version.txt"));
  EXPECT_NE(child_text(general[0], "UpdataText"), "<missing>");
  EXPECT_EQ(child_text(general[0], "Downdload"), "http://127.0.0.1:" + std::to_string(port()) + "/soft/quillet.zip");
  EXPECT_EQ(child_text(general[0], "SoftPer"), "1");
  for (const char* flag : {"Wintertime_Frankfurt", "Wintertime_NewYork"}) {
    const std::string v = child_text(general[0], flag);
    EXPECT_TRUE(v == "0" || v == "1") << flag << " " << v;
  }
  // Without --package the descriptor still names quillet.zip, but fetching it gives 404.
  EXPECT_EQ(get(port(), "/soft/quillet.zip").status, 404);
}

TEST_F(DemoWebServer, LogsOneLinePerRequestWithMethodPathStatusAndBytes) {
  const auto quote = get(port(), "/soft/newsquote.xml");
  get(port(), "/no/such/file");
  // The log line is written once the response has gone out.
  const auto deadline = std::chrono::steady_clock::now() + 30s;
  std::string log;
  // Rereads the log every 20 ms, for up to 30 seconds, until the second request's line shows up.
  while ((log = server_->log()).find("/no/such/file") == std::string::npos && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(20ms);
  }
  // The quote line must end with the exact body size in bytes followed by a newline.
  EXPECT_NE(log.find("GET /soft/newsquote.xml 200 " + std::to_string(quote.body.size()) + "\n"), std::string::npos) << log;
  EXPECT_NE(log.find("GET /no/such/file 404 "), std::string::npos) << log;
}

TEST(DemoWebPackage, AnnouncedVersionComesWithTheZippedPackage) {
  std::string pattern = (fs::temp_directory_path() / "demo-web-pkg-XXXXXX").string();
  const fs::path dir = mkdtemp(pattern.data());
  // A package folder with one file at the top and one two levels down, to check relative names
  // inside the zip.
  fs::create_directories(dir / "skin" / "blue");
  std::ofstream(dir / "tolvane") << "program";
  std::ofstream(dir / "skin" / "blue" / "About.xml") << "<Window/>";
  {
    // The server lives in this inner scope, so it is stopped before its package folder is removed
    // below.
    ServerProcess server(with_data({"--package", dir.string(), "--announce-version", "9.9.9"}));
    ASSERT_GT(server.port(), 0) << server.log();
    const auto doc = parse_xml(get(server.port(), "/soft/morvask.xml").body);
    ASSERT_TRUE(doc);
    const auto general = children_named(root(doc.get()), "General").at(0);
    EXPECT_EQ(child_text(general, "Ver"), "9.9.9");
    const std::string url = child_text(general, "Downdload");
    const std::string base = "http://127.0.0.1:" + std::to_string(server.port());
    ASSERT_EQ(url.rfind(base, 0), 0u) << url;

    // The updater appends a query to the address.
    const auto zip = get(server.port(), url.substr(base.size()) + "?skq=12345");
    ASSERT_EQ(zip.status, 200);
    EXPECT_EQ(zip.content_type, "application/zip");
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* src = zip_source_buffer_create(zip.body.data(), zip.body.size(), 0, &error);
    zip_t* archive = zip_open_from_source(src, ZIP_RDONLY, &error);
    ASSERT_NE(archive, nullptr);
    std::set<std::string> names;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) names.insert(zip_get_name(archive, i, 0));
    zip_close(archive);
    zip_error_fini(&error);
    EXPECT_EQ(names, (std::set<std::string>{"tolvane", "skin/blue/About.xml"}));
    // Without a sign key the descriptor carries no PackageSign element.
    EXPECT_TRUE(children_named(general, "PackageSign").empty()) << "no key, no signature";
    server.signal(SIGTERM);
    EXPECT_EQ(server.wait_exit(60s), 0);
  }
  fs::remove_all(dir);
}

TEST(DemoWebPackage, ASignKeyPutsTheSignatureOfTheServedZipAsTheAnnouncedVersionIntoTheDescriptor) {
  std::string pattern = (fs::temp_directory_path() / "demo-web-sign-XXXXXX").string();
  const fs::path dir = mkdtemp(pattern.data());
  fs::create_directories(dir / "pkg");
  std::ofstream(dir / "pkg" / "tolvane") << "program";
  // A fresh key pair per test; only the secret half goes to the server, through a key file.
  const auto keys = platform::system::make_package_key_pair();
  ASSERT_TRUE(platform::system::write_package_secret_key_file(dir / "secret.key", keys.secret_key));
  // As announced, and as an older version replayed under the new one.
  for (const char* signed_version : {"", "1.0.0"}) {
    const std::string signed_as = signed_version;
    std::vector<std::string> args = {"--package", (dir / "pkg").string(), "--announce-version",
                                     "9.9.9",     "--sign-key",           (dir / "secret.key").string()};
    if (!signed_as.empty()) args.insert(args.end(), {"--signed-version", signed_as});
    ServerProcess server(with_data(args));
    ASSERT_GT(server.port(), 0) << server.log();
    const auto doc = parse_xml(get(server.port(), "/soft/morvask.xml").body);
    ASSERT_TRUE(doc);
    const auto general = children_named(root(doc.get()), "General").at(0);
    const std::string signature = child_text(general, "PackageSign");
    const auto zip = get(server.port(), "/soft/quillet.zip");
    ASSERT_EQ(zip.status, 200);
    const std::string version = signed_as.empty() ? "9.9.9" : signed_as;
    // The signature text starts with the signed version and a colon.
    EXPECT_EQ(signature.rfind(version + ":", 0), 0u) << signature;
    // The signature must verify against the exact bytes served, the signed version and the public
    // key of the pair.
    EXPECT_TRUE(platform::system::verify_package(tolvane::kPackageSignatureDomain, zip.body, signature,
                                                 version, keys.public_key)
                    .ok())
        << signature;
    // The secret key text must never appear in the server's log.
    EXPECT_EQ(server.log().find(keys.secret_key), std::string::npos);
    server.signal(SIGTERM);
    EXPECT_EQ(server.wait_exit(60s), 0);
  }
  fs::remove_all(dir);
}

TEST(DemoWebFaults, FailCutAndStallDoWhatTheySay) {
  ServerProcess server(with_data({"--fail", "/soft/morvask.xml", "--cut", "/soft/calendar.xml", "--stall",
                                  "/soft/newsquote.xml"}));
  ASSERT_GT(server.port(), 0) << server.log();

  // --fail turns only the named path into 404; other paths keep answering 200.
  EXPECT_EQ(get(server.port(), "/soft/morvask.xml").status, 404);
  EXPECT_EQ(get(server.port(), "/rss/whgd.xml").status, 200);

  {
    RawConnection raw(server.port());
    ASSERT_TRUE(raw.send_get("/soft/calendar.xml"));
    const auto response = raw.read_all();
    ASSERT_TRUE(response);
    const auto end = response->find("\r\n\r\n");
    ASSERT_NE(end, std::string::npos) << *response;
    const std::string head = response->substr(0, end);
    EXPECT_EQ(head.rfind("HTTP/1.1 200", 0), 0u) << head;
    const auto at = head.find("Content-Length: ");
    ASSERT_NE(at, std::string::npos) << head;
    // 16 is the length of "Content-Length: ", so the number that follows is read.
    const std::size_t announced = std::stoul(head.substr(at + 16));
    // Body bytes are everything after the blank line: total size minus the header end minus its 4
    // bytes.
    const std::size_t received = response->size() - end - 4;
    EXPECT_GT(announced, 1000u);
    // A cut sends half the announced length, rounded down, e.g. 2001 announced gives 1000
    // received.
    EXPECT_EQ(received, announced / 2);
    // The connection closes after the log line is written.
    const std::string line = "GET /soft/calendar.xml 200 " + std::to_string(announced / 2) + " cut of " +
                             std::to_string(announced) + "\n";
    EXPECT_NE(server.log().find(line), std::string::npos) << server.log();
  }

  // This client waits on; the next one gives up after a second.
  RawConnection waiting(server.port());
  ASSERT_TRUE(waiting.send_get("/soft/newsquote.xml"));
  {
    httplib::Client client("127.0.0.1", server.port());
    // With a 1-second read timeout the stalled path sends nothing in time, so the request fails
    // with a read error.
    client.set_read_timeout(1, 0);
    const auto res = client.Get("/soft/newsquote.xml");
    EXPECT_FALSE(res);
    EXPECT_EQ(res.error(), httplib::Error::Read);
  }

  // The server lets go of a stalled request once its client has given up.
  const auto deadline = std::chrono::steady_clock::now() + 30s;
  // Rereads the log every 20 ms, for up to 30 seconds, until the stalled line appears.
  while (server.log().find("GET /soft/newsquote.xml - 0 stalled\n") == std::string::npos &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(20ms);
  }
  EXPECT_NE(server.log().find("GET /soft/newsquote.xml - 0 stalled\n"), std::string::npos) << server.log();

  {
    // A client library sees the cut response as a failed read, not as a file.
    httplib::Client client("127.0.0.1", server.port());
    client.set_read_timeout(30, 0);
    // A client library treats the cut response as a failed read rather than a file.
    EXPECT_FALSE(client.Get("/soft/calendar.xml"));
  }
  // The one still waiting does not hold up the shutdown, and gets nothing.
  server.signal(SIGTERM);
  EXPECT_EQ(server.wait_exit(60s), 0) << server.log();
  // After shutdown the waiting connection sees end of file with nothing received.
  EXPECT_EQ(waiting.read_all(), std::optional<std::string>(""));
  const std::string log = server.log();
  std::size_t stalled = 0;
  // Two stalled lines are expected: one for the client that gave up and one for the connection
  // released at shutdown.
  for (auto at = log.find(" - 0 stalled\n"); at != std::string::npos; at = log.find(" - 0 stalled\n", at + 1)) ++stalled;
  EXPECT_EQ(stalled, 2u) << log;
}

TEST(DemoWebFaults, ACutOnceServesTheFirstRequestHalfAndTheNextOnesWhole) {
  ServerProcess server(with_data({"--cut-once", "/soft/calendar.xml"}));
  ASSERT_GT(server.port(), 0) << server.log();
  {
    httplib::Client client("127.0.0.1", server.port());
    client.set_read_timeout(30, 0);
    // The first request gets the cut response, which the library reports as a failure.
    EXPECT_FALSE(client.Get("/soft/calendar.xml"));
  }
  const std::string whole = get(server.port(), "/soft/calendar.xml").body;
  EXPECT_GT(whole.size(), 1000u);
  // Later requests get the whole file, each the same size, and the log must show exactly one cut.
  EXPECT_EQ(get(server.port(), "/soft/calendar.xml").body.size(), whole.size());
  const std::string log = server.log();
  std::size_t cuts = 0;
  for (auto at = log.find(" cut of "); at != std::string::npos; at = log.find(" cut of ", at + 1)) ++cuts;
  EXPECT_EQ(cuts, 1u) << log;
}

TEST(DemoWebLifetime, EndsCleanlyOnSigintAndAfterQuitAfter) {
  {
    ServerProcess server(with_data({}));
    ASSERT_GT(server.port(), 0);
    // SIGINT must stop the server with code 0 just as SIGTERM does.
    server.signal(SIGINT);
    EXPECT_EQ(server.wait_exit(60s), 0);
  }
  {
    ServerProcess server(with_data({"--quit-after", "1"}));
    ASSERT_GT(server.port(), 0);
    // With --quit-after 1 the server must exit with code 0 by itself, without any signal.
    EXPECT_EQ(server.wait_exit(60s), 0);
  }
}

// Wake-ups of the server's threads while nothing happens for a second.
long long IdleWakeups(pid_t pid) {
  // Waits 300 ms so start-up work is not counted, then measures over one idle second.
  std::this_thread::sleep_for(300ms);  // done starting
  const auto before = tolvane_test::thread_wakeups(pid);
  std::this_thread::sleep_for(1s);
  const auto after = tolvane_test::thread_wakeups(pid);
  if (!before || !after) ADD_FAILURE() << "no thread status in /proc";
  // A missing reading records a failure and counts as 0.
  return after.value_or(0) - before.value_or(0);
}

TEST(DemoWebLifetime, IdlesWithoutWakingUp) {
  // Runs without and with a quit timer, so a pending timer must not wake the threads repeatedly
  // either.
  for (const auto& args : {std::vector<std::string>{}, std::vector<std::string>{"--quit-after", "60"}}) {
    ServerProcess server(with_data(args));
    ASSERT_GT(server.port(), 0);
    // At most 2 wake-ups across all server threads during the idle second.
    EXPECT_LE(IdleWakeups(server.pid()), 2) << args.size();
    server.signal(SIGTERM);
    EXPECT_EQ(server.wait_exit(60s), 0);
  }
}

TEST(DemoWebLifetime, FindsItsDataFolderBesideItselfByDefault) {
  // No --data argument at all, so the calendar can only be served if the server finds its data
  // folder without being told.
  ServerProcess server({});
  ASSERT_GT(server.port(), 0) << server.log();
  EXPECT_EQ(get(server.port(), "/soft/calendar.xml").status, 200);
  server.signal(SIGTERM);
  EXPECT_EQ(server.wait_exit(60s), 0);
}

TEST(DemoWebLifetime, RefusesBadStartsWithAMessage) {
  const struct {
    std::vector<std::string> args;
    int code;
    std::string message;
  } cases[] = {
      {{"--bogus"}, 2, "unknown option: --bogus"},
      {{"--announce-version", "2.0"}, 2, "--announce-version needs --package"},
      {{"--data", "/nonexistent/demo-data"}, 1, "/nonexistent/demo-data"},
      {with_data({"--package", "/nonexistent/package"}), 1, "/nonexistent/package"},
      {{"--sign-key", "/tmp/k"}, 2, "--sign-key needs --package"},
      {with_data({"--package", DEMO_DATA_DIR, "--signed-version", "1.0"}), 2,
       "--signed-version needs --sign-key"},
      {with_data({"--package", DEMO_DATA_DIR, "--sign-key", "/nonexistent/secret.key"}), 1,
       "/nonexistent/secret.key"},
  };
  // Each bad start prints no listening line, so the port stays 0; option errors exit with code 2,
  // missing files with 1, and the log must contain the message.
  for (const auto& c : cases) {
    ServerProcess server(c.args);
    EXPECT_EQ(server.port(), 0);
    EXPECT_EQ(server.wait_exit(60s), c.code) << c.message;
    EXPECT_NE(server.log().find(c.message), std::string::npos) << server.log();
  }
}

}  // namespace
