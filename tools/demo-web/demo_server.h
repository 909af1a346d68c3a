#pragma once
// The demo web server: serves by path every address the client fetches or
// opens (the maker's files and pages, the three outside feeds, the update
// package) on 127.0.0.1, builds the changing files on each request, logs
// one line per request and carries out the fault options.

#include <memory>
#include <ostream>

#include "tools/demo-web/demo_data.h"
#include "tools/demo-web/server_options.h"

namespace tools::demo_web {

class DemoServer {
 public:
  // Reads the pages and builds the package; throws std::runtime_error.
  DemoServer(DemoData data, ServerOptions options, std::ostream& log);
  ~DemoServer();
  DemoServer(const DemoServer&) = delete;
  DemoServer& operator=(const DemoServer&) = delete;

  // Binds 127.0.0.1 on the option's port and returns the port bound.
  int bind();
  // Serves until stop(); false when the server could not run.
  bool run();
  // Ends run(), releasing stalled requests; any thread, also before run().
  void stop();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tools::demo_web
