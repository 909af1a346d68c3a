// run-view: reads the client's journal on standard input and writes what a
// person follows of the run on standard output (see run_view.h). Ends at the
// end of its input.
#include <iostream>
#include <string>

#include "tools/run-view/run_view.h"

int main(int argc, char** argv) {
  if (argc > 1) {
    std::cerr << "usage: " << argv[0] << " < journal\n";
    return 2;
  }
  tolvane::run_view::RunView view;
  std::string line;
  while (std::getline(std::cin, line)) {
    const auto shown = view.Take(line);
    for (const std::string& out : shown) std::cout << out << '\n';
    if (!shown.empty()) std::cout.flush();
  }
  return 0;
}
