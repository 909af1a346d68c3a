/*
 * Reads hosts.ini over the HostSettings defaults. A default stays whenever its value is empty, out
 * of range or not a web address. The exception is the package key, which is taken as read.
 */
#include "client/folder/host_settings.h"

#include "platform/files/profile_file.h"
#include "platform/text/number_parse.h"

namespace tolvane {
namespace {

constexpr std::size_t kValueBytes = 255;

bool IsWebHost(const std::string& host) {
  return host.starts_with("http://") || host.starts_with("https://");
}

// The current value is passed as the read's fallback, and it is replaced only by a value with an
// http or https scheme.
void ReadHost(const std::filesystem::path& file, std::string_view key, std::string& value) {
  std::string read = platform::system::read_profile_string(file, "Hosts", key, kValueBytes, value);
  while (!read.empty() && read.back() == '/') read.pop_back();
  if (IsWebHost(read)) value = read;
}

}  // namespace

HostSettings ReadHostSettings(const std::filesystem::path& file) {
  HostSettings s;
  ReadHost(file, "WebServer", s.web_server);
  ReadHost(file, "AnalysisFeed", s.analysis_feed);
  ReadHost(file, "ViewsFeed", s.views_feed);
  ReadHost(file, "NewsFeed", s.news_feed);
  ReadHost(file, "CalendarPage", s.calendar_page);
  std::string address = platform::system::read_profile_string(file, "Server", "Address", kValueBytes, s.server_address);
  if (!address.empty()) s.server_address = address;
  auto port = platform::text::parse_int(platform::system::read_profile_string(file, "Server", "Port", 16));
  // Kept only when it parses and lies in 1-65535; "0", "70000" or text leave 2422.
  if (port.ok && port.value > 0 && port.value < 65536) s.server_port = static_cast<int>(port.value);
  std::string email = platform::system::read_profile_string(file, "Feedback", "Email", kValueBytes, s.feedback_email);
  if (!email.empty()) s.feedback_email = email;
  // No fallback: a missing key leaves the package key empty.
  s.package_key = platform::system::read_profile_string(file, "Update", "PackageKey", kValueBytes);
  return s;
}

}  // namespace tolvane
