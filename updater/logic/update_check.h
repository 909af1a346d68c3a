#pragma once
// The update check (the thread of button 1013 of the check dialog): the
// descriptor is downloaded from the maker's web server into the client's
// temp folder (no folder is made). A good download sends step 10 to the
// main dialog, beeps and closes the check dialog. A failed one beeps, shows
// "更新失败，请检查网络或到官网下载！" and closes both dialogs; it does not
// compare versions against an older file on disk.

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/net/download.h"

namespace morvask {

inline constexpr std::string_view kDescriptorPath = "/soft/morvask.xml";

// The descriptor's download: connected within 15 s, never 30 s below a
// byte a second, done within 60 s, at most 1 MB.
inline platform::net::DownloadOptions DescriptorLimits() {
  platform::net::DownloadOptions o;
  o.total_timeout = std::chrono::seconds(60);
  o.max_size = 1024 * 1024;
  return o;
}

struct CheckJob {
  std::string url;                   // WebServer + /soft/morvask.xml
  std::filesystem::path local_path;  // temp/morvask.xml of the client's folder
  platform::net::DownloadOptions limits = DescriptorLimits();
};

class CheckLink {
 public:
  virtual ~CheckLink() = default;
  virtual void Step(int step, int lparam) = 0;  // to the main dialog, waits
  // A box owned by the check dialog; returns when it is answered.
  virtual void Box(std::string_view text, std::string_view caption) = 0;
  virtual void CloseCheckDialog() = 0;
  virtual void CloseMainDialog() = 0;
};

void RunCheck(const CheckJob& job, CheckLink& link);

}  // namespace morvask
