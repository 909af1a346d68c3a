/*
 * Splits release notes on '|' into their non-empty pieces and builds the version line from its
 * fixed prefix.
 */
#include "updater/logic/status_lines.h"

namespace morvask {

std::vector<std::string> NotePieces(std::string_view notes) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  // The loop runs until start passes the end, so a trailing piece is read too; "a||b" gives "a"
  // and "b", and the empty middle piece is dropped.
  while (start <= notes.size()) {
    const std::size_t bar = notes.find('|', start);
    const std::size_t end = bar == std::string_view::npos ? notes.size() : bar;
    if (end > start) pieces.emplace_back(notes.substr(start, end - start));
    start = end + 1;
  }
  return pieces;
}

std::string VersionLine(std::string_view new_ver) {
  return std::string(kVersionLinePrefix) + std::string(new_ver);
}

}  // namespace morvask
