// Timer ids of the client's windows. A timer belongs to a window and an id;
// ids of different windows may repeat, those of one window never do. The
// periods and kinds of the main window's timers are in
// client/main_view/timer_table.h.
#pragma once

#include <cstdint>

namespace tolvane {

// Main window (TolvaneFrameWnd).
inline constexpr std::uint32_t IDT_MAIN_START = 1;
inline constexpr std::uint32_t IDT_MINUTE_TICK = 3;
inline constexpr std::uint32_t IDT_DOWNLOAD_SEQUENCER = 5;
inline constexpr std::uint32_t IDT_WELCOME_BALLOON = 6;
inline constexpr std::uint32_t IDT_FLASH_BALLOONS = 7;
inline constexpr std::uint32_t IDT_LOADING_ANIMATION = 8;
inline constexpr std::uint32_t IDT_PRICE_HIGHLIGHT = 11;
inline constexpr std::uint32_t IDT_MT4_DISCOVER = 12;
inline constexpr std::uint32_t IDT_MT4_READ = 13;
inline constexpr std::uint32_t IDT_CREATE_POPUPS = 119;
inline constexpr std::uint32_t IDT_NEWS_BALLOONS = 121;
inline constexpr std::uint32_t IDT_CALENDAR_HOLD = 122;
inline constexpr std::uint32_t IDT_FEED_CYCLE = 123;

// Alert-and-settings window (PopImportant).
inline constexpr std::uint32_t IDT_ALERT_CHECK = 14;
inline constexpr std::uint32_t IDT_VOICE_PRICE = 16;
inline constexpr std::uint32_t IDT_TRAINING_LINE = 117;

// Data-release notifier (TaskbarNotifier).
inline constexpr std::uint32_t IDT_NOTIFIER_STAY = 2;
inline constexpr std::uint32_t IDT_NOTIFIER_SLIDE_DOWN = 3;

// Login window (PopLogin).
inline constexpr std::uint32_t IDT_LOGIN_STEP = 120;
inline constexpr std::uint32_t IDT_LOGIN_QUIT = 124;
inline constexpr std::uint32_t IDT_HEARTBEAT_WATCH = 125;
inline constexpr std::uint32_t IDT_VERDICT_WAIT = 126;

}  // namespace tolvane
