// The font files the process maps, each with how many mappings of it.
#pragma once

#include <fstream>
#include <map>
#include <string>

namespace tolvane_test {

inline std::map<std::string, int> font_mappings() {
  std::map<std::string, int> n;
  std::ifstream maps("/proc/self/maps");
  for (std::string line; std::getline(maps, line);)
    if (line.ends_with(".ttf") || line.ends_with(".ttc") || line.ends_with(".otf"))
      ++n[line.substr(line.find('/'))];
  return n;
}

}  // namespace tolvane_test
