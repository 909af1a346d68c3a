// The addresses of the outside peers and the maker's package key, read from
// hosts.ini beside the executable (the client's and the updater's). Every value has a default that points at the local peers on
// 127.0.0.1, so a fresh folder runs against the demo web server and the
// demo login server. Web hosts are given with their scheme (http:// or
// https://) and port, without a trailing slash.
//
//   [Hosts]
//   WebServer=http://127.0.0.1:18080      the maker's web server
//   AnalysisFeed=http://127.0.0.1:18080   RSS feed, analysis
//   ViewsFeed=http://127.0.0.1:18080      RSS feed, market views
//   NewsFeed=http://127.0.0.1:18080       RSS feed, foreign-exchange news
//   CalendarPage=http://127.0.0.1:18080   the outside economic-calendar page
//   [Server]
//   Address=127.0.0.1                     the login server
//   Port=2422
//   [Feedback]
//   Email=feedback@localhost              shown in the tray tip
//   [Update]
//   PackageKey=<base64 of 32 bytes>       the maker's public key that every
//                                         update package must be signed
//                                         with; no default: unset, every
//                                         package is refused
#pragma once

#include <filesystem>
#include <string>

namespace tolvane {

struct HostSettings {
  std::string web_server = "http://127.0.0.1:18080";
  std::string analysis_feed = "http://127.0.0.1:18080";
  std::string views_feed = "http://127.0.0.1:18080";
  std::string news_feed = "http://127.0.0.1:18080";
  std::string calendar_page = "http://127.0.0.1:18080";
  std::string server_address = "127.0.0.1";
  int server_port = 2422;
  std::string feedback_email = "feedback@localhost";
  std::string package_key;
};

inline constexpr const char* kHostSettingsFile = "hosts.ini";

// Reads the file; missing keys (or a missing file) keep their defaults, and
// a host whose scheme is neither http:// nor https:// is ignored.
HostSettings ReadHostSettings(const std::filesystem::path& file);

}  // namespace tolvane
