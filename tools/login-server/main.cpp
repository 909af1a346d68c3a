// login-server: a local peer that speaks the client's server protocol.
// See options.h for the command line and accounts.h for the accounts file.

#include <csignal>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "platform/time/test_clock.h"
#include "tools/login-server/login_server.h"

namespace {

// Does no more than RequestStop's single write to the wake pipe.
void OnStopSignal(int) { tolvane::login_server::LoginServer::RequestStop(); }

// The running program's directory from /proc/self/exe, or the current directory when that link
// cannot be read; ParseOptions receives it.
std::filesystem::path ExecutableDir() {
  std::error_code error;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::current_path() : self.parent_path();
}

}  // namespace

int main(int argc, char** argv) {
  // Set first, before anything below can read the clock.
  platform::time::set_test_clock_variable("TOLVANE_CLOCK");  // the client's test clock
  using namespace tolvane::login_server;
  try {
    const Options options = ParseOptions(std::vector<std::string>(argv + 1, argv + argc), ExecutableDir());
    AccountBook book = LoadAccountBook(options.accounts);
    std::vector<ScriptLine> script;
    if (!options.script.empty()) script = LoadScript(options.script);

    std::signal(SIGPIPE, SIG_IGN);
    LoginServer server(options, std::move(book), std::move(script));
    // Installed after the server exists, so the wake pipe RequestStop writes to is already open.
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);

    const int port = server.Listen();
    // The port printed is the one Listen read back from the socket.
    std::cout << "listening " << options.bind_address << ":" << port << std::endl;
    server.Run();
    return 0;
  } catch (const std::exception& e) {
    // Bad options, a bad accounts or script line, and socket or poll failures all end here with
    // status 1.
    std::cerr << e.what() << std::endl;
    return 1;
  }
}
