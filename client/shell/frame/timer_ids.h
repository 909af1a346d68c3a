// Timer ids of the main window's scheduler.
#pragma once

#include <cstdint>

namespace tolvane {

// Each constant below has its own value, so a timer is told apart by id alone; a new timer needs a
// value that differs from every one here, including the higher ones from 119 on.
inline constexpr std::uint32_t IDT_MAIN_START = 1;
inline constexpr std::uint32_t IDT_MINUTE_TICK = 3;
inline constexpr std::uint32_t IDT_DOWNLOAD_SEQUENCER = 5;
inline constexpr std::uint32_t IDT_WELCOME_BALLOON = 6;
inline constexpr std::uint32_t IDT_FLASH_BALLOONS = 7;
inline constexpr std::uint32_t IDT_LOADING_ANIMATION = 8;
inline constexpr std::uint32_t IDT_PRICE_HIGHLIGHT = 11;
inline constexpr std::uint32_t IDT_MT4_DISCOVERY = 12;
inline constexpr std::uint32_t IDT_MT4_READ = 13;
inline constexpr std::uint32_t IDT_CREATE_POPUPS = 119;
inline constexpr std::uint32_t IDT_NEWS_BALLOONS = 121;
inline constexpr std::uint32_t IDT_CALENDAR_REFRESH_END = 122;
inline constexpr std::uint32_t IDT_FEED_CYCLE = 123;

}  // namespace tolvane
