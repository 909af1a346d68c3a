/*
 * Stands up the real client for benchmarks, backed by an in-process web server on a loopback port.
 * The server answers the quote file, today's calendar and four feeds. A temporary program folder
 * gets a hosts.ini whose feed and page hosts all point at that server. Start makes the main window
 * in that folder, then drives a guest entry script with Advance until the main window shows.
 * SetServedBid and the quote handler share served_bid: the benchmark thread writes it while the
 * server's worker threads read it.
 */
#include "benchmarks/bench_client.h"

#include <poll.h>
#include <pthread.h>
#include <stdlib.h>

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <thread>

#include "client/areas/install_client_areas.h"
#include "client/areas/install_main_view.h"
#include "platform/html/pane_pages.h"
#include "platform/kit/skin_folder.h"
#include "platform/net/net_init.h"
#include "platform/time/beijing_clock.h"

namespace bench {

namespace dk = platform::desktop;

namespace {

// Guards served_bid, which the server's threads read in QuoteFile while SetServedBid writes it
// from the benchmark's thread.
std::mutex served_mu;
std::string served_bid = "1.30712";

// Builds the whole quote file fresh on each request: EURUSD first, with the served bid, then one
// row for each of kRates' eight symbols, nine in all.
std::string QuoteFile() {
  static const char* const kRates[][4] = {
      {"AUDUSD", "0.74120", "0.74410", "0.73900"}, {"GBPUSD", "1.61530", "1.61880", "1.61020"},
      {"USDJPY", "97.310", "97.620", "96.880"},    {"USDCHF", "0.94210", "0.94530", "0.93990"},
      {"GBPJPY", "157.210", "157.830", "156.540"}, {"EURGBP", "0.80910", "0.81140", "0.80720"},
      {"EURJPY", "127.190", "127.620", "126.810"}, {"XAUUSD", "1245.30", "1251.80", "1238.60"}};
  std::string bid;
  {
    // Copies the bid under the lock so the string building below runs without holding it.
    std::lock_guard lk(served_mu);
    bid = served_bid;
  }
  std::string file =
      "<?xml version=\"1.0\" "
      "encoding=\"UTF-8\"?><Reflash><News><Time>09:30</Time><Title>欧元区通胀回落</Title>"
      "<NewsContent>欧元兑美元小幅走高。</NewsContent><Link>http://127.0.0.1/news/1</Link><New>0</New></News>"
      "<Rate><Symbol>EURUSD</Symbol><Bid>" +
      bid + "</Bid><High>1.31020</High><Low>1.30110</Low><Direction>1</Direction></Rate>";
  for (const auto& r : kRates)
    file += std::string("<Rate><Symbol>") + r[0] + "</Symbol><Bid>" + r[1] + "</Bid><High>" + r[2] +
            "</High><Low>" + r[3] + "</Low><Direction>1</Direction></Rate>";
  return file + "</Reflash>";
}

// Today's calendar (Beijing date): one release published at 00:00 and one
// finance event, so nothing is due while the client idles.
std::string CalendarFile() {
  const std::int64_t now = platform::time::beijing_now();
  // Sixteen bytes hold the ten characters of a four-digit YYYY-MM-DD date plus its terminator.
  char date[16];
  const std::time_t t = static_cast<std::time_t>(now);
  std::tm tm{};
  // gmtime_r breaks the clock's value down as it is, so the process's time zone has no effect on
  // the date.
  gmtime_r(&t, &tm);
  std::strftime(date, sizeof date, "%Y-%m-%d", &tm);
  const std::string d = date;
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Reflash><Counts><Data_Amount>1</Data_Amount>"
         "<Fince_Amount>1</Fince_Amount></Counts><Calendar><date>" +
         d + "</date><time>00:00</time><longtime>" + d +
         " 00:00:00</longtime><event>德国12月商业景气指数</event><importance>中</importance><before>87.3</"
         "before>"
         "<after>87.8</after><true>88.1</true></Calendar><FinceEvent><date>" +
         d +
         "</date><time>00:00</time><address>华盛顿</address><currency>USD</currency>"
         "<event>美联储理事就经济前景发表讲话</event></FinceEvent></Reflash>";
}

// A news feed of eight items, as the maker's feeds send them: the client
// writes its local news pages from these.
std::string FeedFile(const std::string& name) {
  std::string doc = "<?xml version=\"1.0\" encoding=\"utf-8\"?><rss version=\"2.0\"><channel><title>" + name +
                    "</title><link>http://127.0.0.1/</link><description>" + name + "</description>";
  for (int i = 0; i < 8; ++i) {
    const std::string n = std::to_string(i);
    doc += "<item><title>欧元区通胀终值符合预期 " + n + "</title><link>http://127.0.0.1/article/" + name +
           "/" + n +
           ".html</link><description>欧元区11月通胀终值与初值一致，市场反应平淡。</description>"
           "<pubDate>Wed, 16 Dec 2026 09:30:00 +0800</pubDate></item>";
  }
  return doc + "</channel></rss>";
}

int WebServerPort() {
  // The static lambda runs once, on the first call, and C++ makes that start safe across threads;
  // every later call returns the same port.
  static int port = [] {
    auto* server = new httplib::Server;  // serves for the process
    server->Get("/soft/website.html", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("<html><body>site</body></html>", "text/html");
    });
    server->Get("/soft/newsquote.xml", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(QuoteFile(), "text/xml");
    });
    server->Get("/soft/calendar.xml", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(CalendarFile(), "text/xml");
    });
    // The lambdas capture a pointer to a string literal, which lives for the whole program; the
    // path also becomes the feed's channel name.
    for (const char* feed : {"/rss/analysis.xml", "/rss/whgd.xml", "/news/rss/news.xml", "/xml.aspx"})
      server->Get(feed, [feed](const httplib::Request&, httplib::Response& res) {
        res.set_content(FeedFile(feed), "text/xml");
      });
    // Binding before listening fixes the port here, so it can be returned before the server thread
    // has started.
    const int bound = server->bind_to_any_port("127.0.0.1");
    std::thread([server] {
      // Its workers take the name from this thread, so a measure of the
      // client's threads can leave them out.
      pthread_setname_np(pthread_self(), "bench-web");
      server->listen_after_bind();
    }).detach();
    return bound;
  }();
  return port;
}

std::filesystem::path ProgramFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tolvane-bench-XXXXXX").string();
  // mkdtemp fills in the XXXXXX in place, which is why the string's own buffer is passed.
  if (mkdtemp(pattern.data()) == nullptr) std::abort();
  const std::filesystem::path folder = pattern;
  std::filesystem::create_directories(folder / "temp");
  std::filesystem::create_directories(folder / "info");
  // Every feed and page host in hosts.ini points at the same local server.
  const std::string host = "http://127.0.0.1:" + std::to_string(WebServerPort());
  std::ofstream(folder / "hosts.ini")
      << "[Hosts]\nWebServer=" << host << "\nAnalysisFeed=" << host << "\nViewsFeed=" << host
      << "\nNewsFeed=" << host << "\nCalendarPage=" << host << "\n[Server]\nAddress=127.0.0.1\nPort=1\n";
  return folder;
}

}  // namespace

// Takes effect from the next request for the quote file.
void BenchClient::SetServedBid(const std::string& bid) {
  std::lock_guard lk(served_mu);
  served_bid = bid;
}

BenchClient* BenchClient::Start(std::string& error, Clock clock) {
  auto* client = new BenchClient;  // lives for the process, like the program's windows
  if (clock == Clock::manual) {
    // Installed as the timer clock before any window exists, so every timer the windows arm reads
    // manual time.
    client->clock_ = std::make_shared<dk::ManualClock>(1'000'000);
    dk::set_timer_clock(client->clock_);
  }
  dk::set_journal_echo(false);
  platform::net::initialise();
  platform::kit::set_skin_folder(std::filesystem::path(TOLVANE_APP_DIR) / "skin" / "blue");

  const std::filesystem::path folder = ProgramFolder();
  platform::html::install_pane_pages(folder);
  client->context_ = new tolvane::ShellContext(folder);
  client->frame_ = tolvane::TolvaneFrameWnd::Create(*client->context_, &error);
  if (client->frame_ == nullptr) {
    error = "the main window was not made: " + error;
    return nullptr;
  }
  tolvane::InstallClientAreas(tolvane::InstallMainView(*client->frame_, *client->context_));

  // The guest entry, as a person would make it.
  const std::size_t mark = dk::journal_mark();
  // The script waits up to 120000 ms for the login window, then clicks its SettingBtn.
  dk::start_script_text(
      "wait-journal 120000 window-shown: [login.xml]\n"
      "click login.xml SettingBtn\n");
  // 1200 steps of 100 ms give the same 120000 ms the script allows.
  for (int i = 0; i < 1200 && !dk::find_journal("window-shown: Tolvane", mark); ++i) client->Advance(100);
  // Checked again because the loop can also end by running out of steps; the journal since the
  // mark goes to standard error.
  if (!dk::find_journal("window-shown: Tolvane", mark)) {
    for (const std::string& line : dk::journal_lines(mark)) std::fprintf(stderr, "%s\n", line.c_str());
    error = "the guest entry did not reach the main window";
    return nullptr;
  }
  // Ten more seconds, so the start's one-off steps are finished before any measuring.
  client->Advance(10'000);  // the start's one-off steps are done
  return client;
}

void BenchClient::Advance(std::int64_t ms) {
  if (clock_ == nullptr) {
    // A thread of its own wakes the loop at the end.
    std::atomic<bool> over{false};
    const dk::ThreadId ui = dk::current_thread_id();
    std::thread waker([&over, ui, ms] {
      std::this_thread::sleep_for(std::chrono::milliseconds(ms));
      over = true;
      dk::wake_thread(ui);
    });
    dk::run_until([&over] { return over.load(); });
    // Joined before returning because the waker holds a reference to over, which lives on this
    // stack.
    waker.join();
    return;
  }
  dk::DisplayBackend& display = dk::display_backend();
  // One step per manual millisecond. Each step services the loop, flushes drawing and checks the
  // display's fd with a zero timeout so the step never blocks. Advance(1000) therefore runs 1000
  // steps.
  for (std::int64_t t = 0; t < ms; ++t) {
    clock_->advance(1);
    dk::pump();
    display.flush();
    if (display.event_fd() >= 0) {
      pollfd p{display.event_fd(), POLLIN, 0};
      if (::poll(&p, 1, 0) > 0) {
        display.dispatch_events();
        dk::pump();
        ++display_wakeups_;
      }
    }
    // Sleeps at t = 0, 50, 100 and so on. Advance(1000) thus sleeps 20 times, about 4 ms of real
    // time, which lets worker threads run.
    if (t % 50 == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
}

BenchClient::~BenchClient() {
  std::error_code ec;
  // exe_folder is the temporary folder from ProgramFolder; the error_code keeps a failed removal
  // from throwing.
  if (context_ != nullptr) std::filesystem::remove_all(context_->exe_folder, ec);
}

}  // namespace bench
