// demo-web: the local stand-in for the maker's web server and the outside
// news feeds. Prints "listening 127.0.0.1:PORT" as its first line, logs one
// line per request on stderr and ends cleanly on SIGINT, SIGTERM or
// --quit-after.

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <thread>

#include "platform/time/test_clock.h"
#include "tools/demo-web/demo_data.h"
#include "tools/demo-web/demo_server.h"
#include "tools/demo-web/server_options.h"

namespace {

std::filesystem::path default_data_folder() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    const auto beside = exe.parent_path() / "demo-data";
    if (std::filesystem::is_directory(beside)) return beside;
  }
  return TOLVANE_DEMO_DATA_SOURCE_DIR;
}

}  // namespace

int main(int argc, char** argv) {
  platform::time::set_test_clock_variable("TOLVANE_CLOCK");  // the client's test clock
  using namespace tools::demo_web;
  ServerOptions options;
  try {
    options = parse_server_options(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::invalid_argument& e) {
    std::cerr << "demo-web: " << e.what() << '\n' << server_usage();
    return 2;
  }

  // Signals are taken by sigtimedwait below; every thread inherits the mask.
  // SIGUSR1 is the listener's word that it has ended.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  sigaddset(&signals, SIGUSR1);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  signal(SIGPIPE, SIG_IGN);

  std::unique_ptr<DemoServer> server;
  int port = 0;
  try {
    const auto folder = options.data_folder.empty() ? default_data_folder() : std::filesystem::path(options.data_folder);
    server = std::make_unique<DemoServer>(load_demo_data(folder), options, std::cerr);
    port = server->bind();
  } catch (const std::exception& e) {
    std::cerr << "demo-web: " << e.what() << '\n';
    return 1;
  }
  std::cout << "listening 127.0.0.1:" << port << std::endl;

  std::atomic<bool> finished{false};
  bool served = true;
  const pthread_t main_thread = pthread_self();
  std::thread listener([&] {
    served = server->run();
    finished = true;
    pthread_kill(main_thread, SIGUSR1);
  });

  // Sleeps until a signal, the listener's end or the quit time: no wake-up
  // in between.
  const auto start = std::chrono::steady_clock::now();
  while (!finished) {
    if (!options.quit_after_seconds) {
      if (sigwaitinfo(&signals, nullptr) > 0) break;
      continue;
    }
    const double left =
        *options.quit_after_seconds - std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (left <= 0) break;
    const auto whole = static_cast<time_t>(left);
    const timespec limit{whole, static_cast<long>((left - static_cast<double>(whole)) * 1e9)};
    if (sigtimedwait(&signals, nullptr, &limit) > 0) break;
  }
  // A stop that comes before the listener has started is repeated.
  while (!finished) {
    server->stop();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  listener.join();
  if (!served) {
    std::cerr << "demo-web: the server on 127.0.0.1:" << port << " stopped with an error\n";
    return 1;
  }
  return 0;
}
