#pragma once
// Flash-news items of the delayed-quote file. The main window keeps 30 of
// them; the reader writes items 0 to 9.

#include <array>
#include <cstddef>
#include <string>

namespace tolvane::market {

inline constexpr std::size_t kFlashNewsItemCount = 30;

struct FlashNewsItem {
  std::string Time;
  std::string Title;
  std::string NewsContent;
  std::string Link;
  int New = 0;  // not 0: new since the server's previous file
};

using FlashNewsItems = std::array<FlashNewsItem, kFlashNewsItemCount>;

}  // namespace tolvane::market
