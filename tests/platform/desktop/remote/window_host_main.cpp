// Test helper: a process with one top-level window titled "Tolvane", served
// to other processes. Its handler:
//   WM_CLOSE, wparam 0: sleeps 700 ms (a slow save), writes <folder>/config.xml,
//                       then quits;
//   WM_USER+1:          answers wparam + lparam;
//   WM_USER+2:          turns the text payload to upper case, answers its length;
//   WM_USER+3:          sleeps wparam ms, answers 7;
//   WM_USER+4 (posted): appends wparam to <folder>/posted.txt.
// Writes <folder>/ready (containing the window handle) once it serves.
//   desktop_window_host <folder> [class]
#include <cctype>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

#include "platform/desktop/message_loop.h"
#include "platform/desktop/remote/remote_desktop.h"
#include "platform/desktop/window.h"
#include "tests/support/client_suite.h"

using namespace platform::desktop;

namespace {

std::string g_folder;

void write_atomically(const std::string& path, const std::string& text) {
  std::string tmp = path + ".tmp";
  { std::ofstream(tmp) << text; }
  std::rename(tmp.c_str(), path.c_str());
}

class HostWindow : public WindowHandler {
 public:
  LResult handle_message(const Message& msg) override {
    switch (msg.id) {
      case WM_CLOSE:
        if (msg.wparam == 0) {
          std::this_thread::sleep_for(std::chrono::milliseconds(700));
          write_atomically(g_folder + "/config.xml", "<Config/>\n");
        }
        post_quit(0);
        return 0;
      case WM_USER + 1:
        return static_cast<LResult>(msg.wparam) + msg.lparam;
      case WM_USER + 2:
        if (auto* text = msg.payload.get<std::string>()) {
          for (char& c : *text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
          return static_cast<LResult>(text->size());
        }
        return -1;
      case WM_USER + 3:
        std::this_thread::sleep_for(std::chrono::milliseconds(msg.wparam));
        return 7;
      case WM_USER + 4: {
        std::ofstream(g_folder + "/posted.txt", std::ios::app) << msg.wparam << "\n";
        return 0;
      }
    }
    return default_window_proc(msg);
  }
};

}  // namespace

int main(int argc, char** argv) {
  tolvane_test::JoinClientSuite();
  if (argc < 2) return 2;
  g_folder = argv[1];
  std::string error;
  if (!enable_cross_process(&error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  HostWindow handler;
  CreateWindowParams params;
  params.class_name = argc > 2 ? argv[2] : "UIMainFrame";
  params.title = "Tolvane";
  params.style = WS_OVERLAPPEDWINDOW;
  params.rect = {0, 0, 1024, 744};
  Hwnd hwnd = create_window(params, &handler);
  if (!hwnd) return 1;
  write_atomically(g_folder + "/ready", std::to_string(hwnd));
  return run();
}
