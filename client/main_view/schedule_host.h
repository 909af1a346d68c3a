// What the main window's scheduled handlers (the minute tick, the feeds, the
// balloons, the clock line) reach outside the main view: the main window's
// tray balloons and their click, its sound jobs, the download and speech
// threads, and what the window kept of the last finished download.
// InstallSchedule implements it over the main window. UI thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "client/base/balloon_click.h"
#include "platform/desktop/message.h"

namespace tolvane {

class ScheduleHost {
 public:
  virtual ~ScheduleHost() = default;
  virtual platform::desktop::Hwnd main_window() const = 0;
  virtual const std::filesystem::path& exe_folder() const = 0;

  // A tray balloon and what a click on it does (the link for kOpenLink);
  // nothing is shown while balloons are off.
  virtual void ShowBalloon(std::string_view title, std::string_view text, BalloonClick click,
                           std::string link = {}) = 0;
  virtual bool balloon_sound() const = 0;
  // The countdown of the flash-news balloons, set by StartFlashBalloons, and
  // its step down (never below 0).
  virtual int flash_balloon_countdown() const = 0;
  virtual void CountDownFlashBalloon() = 0;
  virtual void StartJob(int job) = 0;

  virtual void PostToDownloadThread(std::uint32_t id, platform::desktop::WParam w,
                                    platform::desktop::Payload payload = {}) = 0;
  virtual void PostToSpeechThread(std::uint32_t id, platform::desktop::WParam w,
                                  platform::desktop::Payload payload = {}) = 0;
  // The sequence number of the last WM_DOWNLOAD_DONE the main window took.
  virtual std::int64_t last_download_done() const = 0;
};

}  // namespace tolvane
