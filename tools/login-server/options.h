#pragma once
// Command line of the login server.
//
//   --port N            TCP port (default 2422; 0 picks a free one)
//   --bind ADDRESS      dotted IPv4 address to listen on (default 127.0.0.1)
//   --accounts FILE     accounts file (default accounts.txt beside
//                       the executable)
//   --heartbeat S       seconds between heartbeats to a logged-in client
//                       (default 10; 0 sends none); fractions allowed
//   --script FILE       lines "SECONDS COMMAND": control commands run for each
//                       session that many seconds after its login
//   --drop-after S      drop each session S seconds after its login
//   --split-sends       send every message in two halves, 0.2 s apart
//   --coalesce-sends    send the messages of one answer in one send; the first
//                       heartbeat then goes out together with the login verdict
//   --quit-after S      end by itself after S seconds
//
// Control commands (one a line on stdin, or in the script):
//   push NAME...        send named pushes (see pushes.h), each in its own send
//   together NAME...    send named pushes in one send
//   split NAME          send one named push in two halves, 0.2 s apart
//   send TEXT           send TEXT as it is (UTF-8, sent as GBK)
//   heartbeat off|on    stop or resume sending heartbeats
//   drop                close the connections
//   quit                end the server

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tolvane::login_server {

struct Options {
  int port = 2422;
  std::string bind_address = "127.0.0.1";
  std::filesystem::path accounts;
  double heartbeat_seconds = 10;
  std::filesystem::path script;
  std::optional<double> drop_after_seconds;
  bool split_sends = false;
  bool coalesce_sends = false;
  std::optional<double> quit_after_seconds;
};

// Throws std::invalid_argument naming the bad option.
Options ParseOptions(const std::vector<std::string>& args, const std::filesystem::path& executable_dir);

struct ScriptLine {
  double at_seconds = 0;
  std::string command;
};

// Throws std::runtime_error naming the file and line of a bad line.
std::vector<ScriptLine> LoadScript(const std::filesystem::path& path);

}  // namespace tolvane::login_server
