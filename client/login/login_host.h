// What the login window needs from the rest of the client, given by the main
// window when it creates the login window. Handles may be 0 and functions
// empty: what they serve is then skipped.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "client/base/router.h"
#include "client/base/trader_display.h"
#include "platform/desktop/message.h"

namespace tolvane::shell {

struct LoginHost {
  // The main window: target of WM_MAIN_COMMAND 6/7/13/14/15/16/28/30/31, of
  // its timer IDT_MAIN_START, of WM_CLOSE for the exits, owner of the tray
  // icon and of the `username` label.
  platform::desktop::Hwnd main_window = 0;
  // The trade masters as the alert-and-settings window shows them.
  TraderDisplay* traders = nullptr;
  // Where the login window hands on what its own cases leave (messages,
  // timers, notifications).
  Router* router = nullptr;
  // The program folder (Setup.ini lives there).
  std::filesystem::path exe_folder;
  // Key file of the remembered digest's protection; empty = the user's
  // default key file.
  std::filesystem::path protection_key_file;
  // The login server and the maker's web server (scheme, host and port).
  std::string server_address = "127.0.0.1";
  std::uint16_t server_port = 2422;
  std::string web_server;
  // Shows a text (kit markup) in the message pop-up, with the focus.
  std::function<void(std::string_view text)> show_message;
  // The main window shows the member look (heartbeats are answered only then).
  std::function<bool()> member_online;
};

}  // namespace tolvane::shell
