#pragma once
// The status list of the main dialog: each line is inserted at the top, so
// the newest is first. Release notes come as one text whose pieces are
// separated by "|"; each non-empty piece becomes a line in turn, so the last
// piece ends up on top.

#include <string>
#include <string_view>
#include <vector>

namespace morvask {

inline constexpr std::string_view kBlankLine = " ";
inline constexpr std::string_view kVersionLinePrefix = "最新软件版本为：Ver ";

// The non-empty pieces of the notes, in their order.
std::vector<std::string> NotePieces(std::string_view notes);

std::string VersionLine(std::string_view new_ver);

class StatusLines {
 public:
  void Add(std::string_view line) { lines_.insert(lines_.begin(), std::string(line)); }
  // Newest first.
  const std::vector<std::string>& lines() const { return lines_; }

 private:
  std::vector<std::string> lines_;
};

}  // namespace morvask
