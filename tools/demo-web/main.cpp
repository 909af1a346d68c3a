// demo-web: the local stand-in for the maker's web server and the outside
// news feeds. Prints "listening 127.0.0.1:PORT" as its first line, logs one
// line per request on stderr and ends cleanly on SIGINT, SIGTERM or
// --quit-after.

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <thread>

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
  using namespace tools::demo_web;
  ServerOptions options;
  try {
    options = parse_server_options(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::invalid_argument& e) {
    std::cerr << "demo-web: " << e.what() << '\n' << server_usage();
    return 2;
  }

  // Signals are taken by sigtimedwait below; every thread inherits the mask.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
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
  std::thread listener([&] {
    served = server->run();
    finished = true;
  });

  const auto start = std::chrono::steady_clock::now();
  while (!finished) {
    if (options.quit_after_seconds &&
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() >= *options.quit_after_seconds) {
      break;
    }
    const timespec tick{0, 100'000'000};
    if (sigtimedwait(&signals, nullptr, &tick) > 0) break;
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
