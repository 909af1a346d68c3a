// What the client shell keeps for the whole process: the program folder,
// the host settings and addresses, the settings model with its config.xml
// store, and the contexts of the long-lived threads. Made once by main and
// never destroyed (detached workers may still read it at exit).
#pragma once

#include <filesystem>

#include "client/market/config_store.h"
#include "client/market/settings.h"
#include "client/frame/download_thread.h"
#include "client/folder/host_settings.h"
#include "client/frame/job_thread.h"
#include "client/frame/speech_thread.h"
#include "client/frame/url_table.h"

namespace tolvane {

struct ShellContext {
  // Every thread that downloads takes `limits` (tests give short ones).
  explicit ShellContext(std::filesystem::path folder,
                        const platform::net::DownloadOptions& limits = ClientDownloadLimits())
      : exe_folder(std::move(folder)),
        hosts(ReadHostSettings(exe_folder / kHostSettingsFile)),
        urls(hosts),
        config(exe_folder),
        jobs(urls),
        downloads{0, urls, exe_folder, limits} {
    jobs.exe_folder = exe_folder;
    jobs.options = limits;
  }

  std::filesystem::path exe_folder;  // ExeFolder
  HostSettings hosts;
  UrlTable urls;
  market::Settings settings;
  market::ConfigStore config;
  JobContext jobs;
  DownloadContext downloads;
  SpeechContext speech;
};

}  // namespace tolvane
