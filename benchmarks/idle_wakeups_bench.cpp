// How often an idle client wakes: the client's windows made as the program
// makes them (the main window with the main view installed), entered as a
// guest, then left alone for one minute on the manual clock. Each distinct
// instant at which the UI thread served something (a timer tick or a
// message) is one wake-up of a loop on the real clock. The counters give
// the wake-ups per second and the ticks per minute of every timer, named
// "<skin>#<id>".
//
// A small web server in the process stands in for the maker's; the quotes
// do not move, so nothing changes on the board.
#include <benchmark/benchmark.h>

#include <httplib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>

#include "client/shell/frame/frame_wnd.h"
#include "client/shell/frame/shell_context.h"
#include "client/shell/view/install_main_view.h"
#include "platform/desktop/desktop.h"
#include "platform/kit/skin_folder.h"
#include "platform/net/net_init.h"

namespace {

namespace dk = platform::desktop;

// The maker's web server as far as the guest entry needs it: the web-site
// page and an unchanging quote file; every other address answers 404.
int WebServerPort() {
  static int port = [] {
    auto* server = new httplib::Server;  // serves for the process
    server->Get("/soft/website.html", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("<html><body>site</body></html>", "text/html");
    });
    server->Get("/soft/newsquote.xml", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(
          "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Reflash><Rate><Symbol>EURUSD</Symbol>"
          "<Bid>1.30712</Bid><High>1.31020</High><Low>1.30110</Low><Direction>1</Direction></Rate>"
          "</Reflash>",
          "text/xml");
    });
    const int bound = server->bind_to_any_port("127.0.0.1");
    std::thread([server] { server->listen_after_bind(); }).detach();
    return bound;
  }();
  return port;
}

std::filesystem::path ProgramFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tolvane-idle-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) std::abort();
  const std::filesystem::path folder = pattern;
  std::filesystem::create_directories(folder / "temp");
  std::filesystem::create_directories(folder / "info");
  const std::string host = "http://127.0.0.1:" + std::to_string(WebServerPort());
  std::ofstream(folder / "hosts.ini")
      << "[Hosts]\nWebServer=" << host << "\nAnalysisFeed=" << host << "\nViewsFeed=" << host
      << "\nNewsFeed=" << host << "\nCalendarPage=" << host << "\n[Server]\nAddress=127.0.0.1\nPort=1\n";
  return folder;
}

struct Served {
  std::set<std::int64_t> instants;   // manual-clock ms at which something was served
  std::map<std::string, int> ticks;  // "<skin>#<id>" -> ticks
};

// Moves the manual clock on in 1 ms steps, serving the loop after each, for
// `ms` of manual time; real time passes too, for the worker threads.
void Advance(dk::ManualClock& clock, std::int64_t ms) {
  for (std::int64_t t = 0; t < ms; ++t) {
    clock.advance(1);
    dk::pump();
    if (t % 50 == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
}

void BM_IdleClientWakeups(benchmark::State& state) {
  auto clock = std::make_shared<dk::ManualClock>(1'000'000);
  dk::set_timer_clock(clock);
  dk::set_journal_echo(false);
  platform::net::initialise();
  platform::kit::set_skin_folder(std::filesystem::path(TOLVANE_APP_DIR) / "skin" / "blue");

  auto* context = new tolvane::ShellContext(ProgramFolder());  // lives for the process, like the program's
  std::string error;
  tolvane::TolvaneFrameWnd* frame = tolvane::TolvaneFrameWnd::Create(*context, &error);
  if (frame == nullptr) {
    state.SkipWithError(("the main window was not made: " + error).c_str());
    return;
  }
  tolvane::InstallMainView(*frame, *context);

  // The guest entry, as a person would make it.
  const std::size_t mark = dk::journal_mark();
  dk::start_script_text(
      "wait-journal 120000 window-shown: [login.xml]\n"
      "click login.xml SettingBtn\n");
  for (int i = 0; i < 1200 && !dk::find_journal("window-shown: Tolvane", mark); ++i) Advance(*clock, 100);
  if (!dk::find_journal("window-shown: Tolvane", mark)) {
    for (const std::string& line : dk::journal_lines(mark)) std::fprintf(stderr, "%s\n", line.c_str());
    state.SkipWithError("the guest entry did not reach the main window");
    return;
  }
  Advance(*clock, 10'000);  // the start's one-off steps are done

  Served served;
  dk::set_message_filter([&served, &clock](const dk::Message& m) {
    served.instants.insert(clock->now_ms());
    if (m.id == dk::WM_TIMER) {
      const std::string skin = m.hwnd != 0 ? dk::window_skin(m.hwnd) : std::string("thread");
      ++served.ticks[(skin.empty() ? "window" : skin) + "#" + std::to_string(m.wparam)];
    }
    return false;
  });
  for (auto _ : state) Advance(*clock, 60'000);
  dk::set_message_filter({});

  state.counters["wakeups_per_s"] = static_cast<double>(served.instants.size()) / 60.0;
  for (const auto& [timer, ticks] : served.ticks) state.counters[timer + "_per_min"] = ticks;
  std::error_code ec;
  std::filesystem::remove_all(context->exe_folder, ec);
}
BENCHMARK(BM_IdleClientWakeups)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
