#include "tools/demo-web/demo_server.h"

#include <httplib.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <atomic>
#include <charconv>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string_view>

#include "platform/package/package_signature.h"
#include "platform/time/beijing_clock.h"
#include "tools/demo-web/calendar_file.h"
#include "tools/demo-web/news_rotation.h"
#include "tools/demo-web/package_zip.h"
#include "tools/demo-web/quote_book.h"
#include "tools/demo-web/quote_file.h"
#include "tools/demo-web/rss_feed.h"
#include "tools/demo-web/update_descriptor.h"
#include "tools/demo-web/xml_text.h"

namespace tools::demo_web {
namespace {

constexpr const char* gbk_xml = "text/xml; charset=gb2312";
constexpr const char* utf8_xml = "text/xml; charset=utf-8";
constexpr const char* utf8_html = "text/html; charset=utf-8";
constexpr const char* gbk_html = "text/html; charset=gb2312";
constexpr const char* package_path = "/soft/quillet.zip";

// Pages served from the data folder's pages/ as they are.
const std::map<std::string, std::string>& page_files() {
  // Built once on first use and never destroyed, so the returned reference stays valid for the
  // life of the process.
  static const auto* pages = new std::map<std::string, std::string>{
      {"/", "index.html"},
      {"/archives/2501.html", "help.html"},
      {"/archives/2498.html", "about.html"},
      {"/pnzd/member/register.php", "register.html"},
      {"/quilletdownload.html", "download.html"},
      {"/soft/index.html", "soft_index.html"},
      {"/soft/title_fxcmad.html", "title_ad.html"},
      {"/index.php", "site_news.html"},
      {"/soft/website.html", "website.html"},
      {"/soft/setup_ad.html", "setup_ad.html"},
      {"/soft/setup_lfad.html", "setup_left_ad.html"},
      {"/soft/alertbox.html", "alertbox.html"},
      {"/soft/right.html", "study.html"},
      {"/soft/cal.html", "talk.html"},
  };
  return *pages;
}

// Style sheets and images of the pages, served from pages/ as they are.
struct Asset {
  const char* file;
  const char* content_type;
};
const std::map<std::string, Asset>& asset_files() {
  static const auto* assets = new std::map<std::string, Asset>{
      {"/soft/style.css", {"style.css", "text/css; charset=utf-8"}},
      {"/soft/logo.png", {"logo.png", "image/png"}},
  };
  return *assets;
}

std::string read_file(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error(file.string() + ": cannot read page");
  // Reads the whole file as raw bytes, with no change of encoding.
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The text the client's packages are signed under.
constexpr std::string_view kPackageSignatureDomain = "Tolvane update package signature 1";

// The package's signature as that version with the secret key of the file.
std::string sign(const std::string& package, const std::string& version, const std::string& key_file) {
  std::string error;
  // Any failure in reading the key or signing is rethrown with the library's own error text, which
  // aborts construction of the server.
  const auto secret = platform::system::read_package_secret_key_file(key_file, &error);
  if (!secret) throw std::runtime_error(error);
  const auto signature =
      platform::system::sign_package(kPackageSignatureDomain, package, version, *secret, &error);
  if (!signature) throw std::runtime_error(error);
  return *signature;
}

struct Reply {
  int status = 404;
  std::string content_type = "text/plain";
  std::string body;
};

// What the request log should say when the response is not an ordinary one.
struct LogNote {
  bool set = false;
  std::string status;
  std::size_t bytes = 0;
  std::string remark;
};
// One note per worker thread, so concurrent requests do not overwrite each other's note. handle
// clears it, stall and cut set it, and write_log consumes and resets it.
thread_local LogNote log_note;

// The server side socket of a request, found by its peer address among the
// process's descriptors; -1 when not found.
int find_request_socket(const httplib::Request& req) {
  std::error_code ec;
  // Linux only: each open descriptor is checked, and names that are not numbers are skipped. If
  // the directory cannot be listed, ec is set, the loop is empty, and the result is -1.
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
    int fd = -1;
    const std::string name = entry.path().filename().string();
    if (std::from_chars(name.data(), name.data() + name.size(), fd).ec != std::errc()) continue;
    sockaddr_in peer{}, local{};
    socklen_t peer_len = sizeof peer, local_len = sizeof local;
    // Only IPv4 sockets with a peer can match, which fits a server bound to 127.0.0.1.
    if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peer_len) != 0 || peer.sin_family != AF_INET) continue;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &local_len) != 0) continue;
    char addr[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &peer.sin_addr, addr, sizeof addr);
    // The peer address and port identify the connection, and the local port separates it from any
    // other socket to the same peer.
    if (ntohs(peer.sin_port) == req.remote_port && addr == req.remote_addr && ntohs(local.sin_port) == req.local_port) {
      return fd;
    }
  }
  return -1;
}

}  // namespace

struct DemoServer::Impl {
  DemoData data;
  ServerOptions options;
  std::ostream& log;
  std::mutex log_mutex;

  httplib::Server server;
  int port = 0;
  CalendarAnchor calendar_anchor;  // by default the minute of the Beijing day the server started
  std::map<std::string, std::string> pages;
  std::map<std::string, Reply> assets;
  std::string package;            // empty: none
  std::string package_signature;  // empty: the package is not signed

  std::mutex quotes_mutex;
  // Declared after data, so data.symbols is already built when the initializer list constructs the
  // quote book.
  QuoteBook quotes;

  std::mutex cut_once_mutex;
  std::set<std::string> cut_once_done;  // the --cut-once paths already cut

  std::mutex stop_mutex;
  std::condition_variable stop_cv;
  bool stopping = false;

  Impl(DemoData d, ServerOptions o, std::ostream& l)
      : data(std::move(d)), options(std::move(o)), log(l), quotes(data.symbols, 20261216) {
    for (const auto& [path, file] : page_files()) pages[path] = read_file(data.folder / "pages" / file);
    for (const auto& [path, asset] : asset_files())
      assets[path] = {200, asset.content_type, read_file(data.folder / "pages" / asset.file)};
    if (!options.package.empty()) package = build_package_zip(options.package);
    if (!options.sign_key.empty()) {
      // signed_version, when given, replaces the announced version inside the signature.
      const std::string& version =
          !options.signed_version.empty() ? options.signed_version : announced_version();
      package_signature = sign(package, version, options.sign_key);
    }
    const auto now = platform::time::beijing_now();
    // The anchor is the minute of the Beijing day when the server started, for example 570 at
    // 09:30, and it stays fixed after that.
    calendar_anchor.minute_of_day = static_cast<int>((now - platform::time::beijing_day_start(now)) / 60);
    // A start minute gives a fixed start on the start day's date. release_times then uses that
    // start instead of the anchor.
    if (options.calendar_start_minute)
      calendar_anchor.fixed_start =
          platform::time::beijing_day_start(now) + std::int64_t{*options.calendar_start_minute} * 60;

    // Stalled requests hold a worker each; leave room for them.
    server.new_task_queue = [] { return new httplib::ThreadPool(32); };
    // Limits each kept-alive connection to 20 requests.
    server.set_keep_alive_max_count(20);
    server.Get(".*", [this](const httplib::Request& req, httplib::Response& res) { handle(req, res); });
    server.set_logger([this](const httplib::Request& req, const httplib::Response& res) { write_log(req, res); });
  }

  const std::string& announced_version() const {
    return options.announce_version.empty() ? data.version : options.announce_version;
  }

  void write_log(const httplib::Request& req, const httplib::Response& res) {
    std::string status = std::to_string(res.status);
    std::size_t bytes = res.body.size();
    std::string remark;
    // A note replaces the status and byte count taken from the response, because those would not
    // match what actually reached the client.
    if (log_note.set) {
      status = log_note.status;
      bytes = log_note.bytes;
      remark = " " + log_note.remark;
      log_note = {};
    }
    std::lock_guard<std::mutex> lock(log_mutex);
    log << req.method << ' ' << req.path << ' ' << status << ' ' << bytes << remark << std::endl;
  }

  std::string host(const httplib::Request& req) const {
    return link_host(req.get_header_value("Host"), "127.0.0.1:" + std::to_string(port));
  }

  Reply produce(const httplib::Request& req) {
    const std::string& path = req.path;
    const std::int64_t now = platform::time::beijing_now();
    // The update descriptor takes UTC seconds, derived by subtracting the Beijing offset from
    // Beijing time.
    const std::int64_t utc_now = now - platform::time::beijing_offset_seconds;
    if (path == "/soft/newsquote.xml") {
      std::lock_guard<std::mutex> lock(quotes_mutex);
      // Quotes move forward to the request time under the lock, because concurrent workers share
      // the book.
      quotes.advance(now);
      return {200, gbk_xml, build_quote_file(data.flash_news, quotes.quotes(), now, host(req))};
    }
    if (path == "/soft/calendar.xml") return {200, gbk_xml, build_calendar_file(data, calendar_anchor, now)};
    if (path == "/indexs/business_calender.asp") return {200, gbk_html, build_calendar_page(data, calendar_anchor, now)};
    if (path == "/soft/morvask.xml") {
      DescriptorContent content;
      content.version = announced_version();
      content.release_notes = data.release_notes;
      content.package_url = "http://" + host(req) + package_path;
      content.package_signature = package_signature;
      return {200, gbk_xml, build_update_descriptor(content, utc_now)};
    }
    if (path == package_path) {
      if (package.empty()) return {404, "text/plain", "no update package\n"};
      return {200, "application/zip", package};
    }
    if (path == "/rss/analysis.xml") return {200, utf8_xml, build_rss_feed(analysis_feed, data.analysis_feed, now, host(req))};
    if (path == "/rss/whgd.xml") return {200, utf8_xml, build_rss_feed(views_feed, data.views_feed, now, host(req))};
    if (path == "/news/rss/news.xml" || path == "/xml.aspx") {
      return {200, utf8_xml, build_rss_feed(news_feed, data.news_feed, now, host(req))};
    }
    if (path == "/feed") return {200, utf8_xml, build_rss_feed(site_feed, data.flash_news, now, host(req))};
    // Generated paths are checked before static pages and assets, and any other path falls through
    // to article.
    if (const auto page = pages.find(path); page != pages.end()) return {200, utf8_html, page->second};
    if (const auto asset = assets.find(path); asset != assets.end()) return asset->second;
    return article(path);
  }

  // /article/KIND/SLOT.html: the page behind a news link.
  Reply article(const std::string& path) {
    static constexpr std::string_view prefix = "/article/";
    static constexpr std::string_view suffix = ".html";
    // The path must start with /article/, end with .html, and have at least one character between
    // them.
    if (path.rfind(prefix, 0) != 0 || path.size() <= prefix.size() + suffix.size() ||
        path.compare(path.size() - suffix.size(), suffix.size(), suffix) != 0) {
      return {};
    }
    const std::string rest = path.substr(prefix.size(), path.size() - prefix.size() - suffix.size());
    const auto slash = rest.find('/');
    if (slash == std::string::npos) return {};
    const std::string kind = rest.substr(0, slash);
    const std::string digits = rest.substr(slash + 1);
    std::int64_t slot = -1;
    // The slot must be written in canonical decimal form: "07" parses as 7 but does not match
    // to_string, and '+' and '-' signs are refused.
    if (std::from_chars(digits.data(), digits.data() + digits.size(), slot).ec != std::errc() || slot < 0 ||
        std::to_string(slot) != digits) {
      return {};
    }
    const std::vector<NewsText>* pool = nullptr;
    if (kind == "flash" || kind == site_feed.name) pool = &data.flash_news;
    if (kind == analysis_feed.name) pool = &data.analysis_feed;
    if (kind == news_feed.name) pool = &data.news_feed;
    if (kind == views_feed.name) pool = &data.views_feed;
    if (pool == nullptr) return {};
    // The slot wraps around the pool, which is never empty after loading. Slot 7 in a pool of 5
    // shows item 2.
    const NewsText& text = (*pool)[static_cast<std::size_t>(slot % static_cast<std::int64_t>(pool->size()))];
    return {200, utf8_html,
            "<html><head><meta charset=\"utf-8\"><title>" + platform::text::escape_xml(text.title) +
                "</title></head><body><h1>" + platform::text::escape_xml(text.title) + "</h1><p>" +
                platform::text::escape_xml(text.body) + "</p></body></html>\n"};
  }

  void handle(const httplib::Request& req, httplib::Response& res) {
    // Clears any note left on this worker thread by an earlier request.
    log_note = {};
    if (options.stall_paths.count(req.path) != 0) {
      stall(req);
      return;
    }
    // A fail path answers 404 without building the real reply.
    Reply reply = options.fail_paths.count(req.path) != 0 ? Reply{404, "text/plain", "failed on purpose\n"}
                                                          : produce(req);
    // A 404 from the default Reply of an unknown path gets a short body so the client sees some
    // text.
    if (reply.status == 404 && reply.body.empty()) reply.body = "not found\n";
    res.status = reply.status;
    // Only successful replies are cut, and cut paths are cut every time, while cut-once paths are
    // cut only on their first request.
    if (reply.status == 200 && (options.cut_paths.count(req.path) != 0 || first_cut_once(req.path))) {
      cut(std::move(reply), res);
      return;
    }
    res.set_content(std::move(reply.body), reply.content_type.c_str());
  }

  // Whether `path` is a --cut-once path asked for the first time.
  bool first_cut_once(const std::string& path) {
    if (options.cut_once_paths.count(path) == 0) return false;
    std::lock_guard<std::mutex> lock(cut_once_mutex);
    // insert reports true only for the first request of a path, even when several arrive at once.
    return cut_once_done.insert(path).second;
  }

  // Full Content-Length, half the body, then the connection closes.
  void cut(Reply reply, httplib::Response& res) {
    auto body = std::make_shared<std::string>(std::move(reply.body));
    // A body of 1001 bytes announces 1001 in Content-Length, sends 500, and logs "cut of 1001".
    const std::size_t half = body->size() / 2;
    log_note = {true, "200", half, "cut of " + std::to_string(body->size())};
    res.set_header("Connection", "close");
    res.set_content_provider(body->size(), reply.content_type.c_str(),
                             [body, half](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                               if (offset < half) sink.write(body->data() + offset, half - offset);
                               // Returning false ends the provider after the half is written,
                               // which leaves the response short, and the Connection: close header
                               // is set on it.
                               return false;
                             });
  }

  // Sends nothing until the client hangs up or the server stops; then the
  // socket is shut down so that no response ever leaves.
  void stall(const httplib::Request& req) {
    // With no socket found (-1), the stall ends only when the server stops.
    const int fd = find_request_socket(req);
    std::unique_lock<std::mutex> lock(stop_mutex);
    while (!stopping) {
      if (fd >= 0) {
        pollfd p{fd, POLLRDHUP, 0};
        // A zero timeout makes this a check rather than a wait; the 200 ms wait below sets the
        // polling rate, so a hang-up is noticed within about that time.
        if (poll(&p, 1, 0) > 0 && (p.revents & (POLLRDHUP | POLLHUP | POLLERR | POLLNVAL)) != 0) break;
      }
      stop_cv.wait_for(lock, std::chrono::milliseconds(200));
    }
    lock.unlock();
    // Shutting the socket down makes httplib's write fail, so no status line is ever sent.
    if (fd >= 0) shutdown(fd, SHUT_RDWR);
    // The request log line comes from the logger, which runs also when the
    // response cannot be written.
    log_note = {true, "-", 0, "stalled"};
  }
};

DemoServer::DemoServer(DemoData data, ServerOptions options, std::ostream& log)
    : impl_(std::make_unique<Impl>(std::move(data), std::move(options), log)) {}

DemoServer::~DemoServer() = default;

int DemoServer::bind() {
  const std::string host = "127.0.0.1";
  if (impl_->options.port == 0) {
    // Port 0 in the options asks for any free port, and the chosen port is returned so the caller
    // can learn it.
    impl_->port = impl_->server.bind_to_any_port(host);
    if (impl_->port <= 0) throw std::runtime_error("cannot bind " + host + " on a free port");
  } else {
    if (!impl_->server.bind_to_port(host, impl_->options.port)) {
      throw std::runtime_error("cannot bind " + host + ":" + std::to_string(impl_->options.port));
    }
    impl_->port = impl_->options.port;
  }
  return impl_->port;
}

bool DemoServer::run() {
  {
    std::lock_guard<std::mutex> lock(impl_->stop_mutex);
    // If stop was called before run, run returns at once instead of starting a listen loop that
    // nothing would end.
    if (impl_->stopping) return true;
  }
  return impl_->server.listen_after_bind();
}

void DemoServer::stop() {
  {
    std::lock_guard<std::mutex> lock(impl_->stop_mutex);
    // stall checks this flag while holding the same mutex, so a stall waiting on stop_cv cannot
    // miss it.
    impl_->stopping = true;
  }
  // Stalled handlers are woken before the server is told to stop, so their worker threads can
  // finish.
  impl_->stop_cv.notify_all();
  impl_->server.stop();
}

}  // namespace tools::demo_web
