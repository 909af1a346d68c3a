// The journal: one UTF-8 line for everything a person would notice (windows
// shown or hidden, message boxes with their answers, tray icons, balloons,
// sounds, spoken texts, links opened, panes navigated, the clipboard).
//
// Rules a caller must know:
// - A line is "<kind>: <text>"; the kinds used by the runtime are window-shown,
//   window-hidden, box, menu, beep, tray-add, tray-remove, balloon, clipboard,
//   link, link-refused, script. Other layers add theirs (sound, speech,
//   navigate, ...) with journal("sound", "109"). Line breaks inside the text
//   are written as "\n" so one event stays one line.
// - Lines go to the file named by the program's <prefix>_JOURNAL (appended;
//   app_identity.h) or to stderr, and are kept in memory so observers can
//   wait for them. Thread-safe.
// - Memory: by default every line is kept (the last 100,000), so tests can
//   read the journal back. A program whose only reader is a script sets
//   JournalKeeping::for_script at start: it keeps the lines a running script
//   may still wait for (those since its last wait, while a wait is left) and
//   none without a script.
// - Every line has an index (0, 1, ... in writing order); waiting starts at an
//   index so lines written before a wait can be matched or skipped on purpose.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::desktop {

void journal(std::string_view kind, std::string_view text);

// Index the next line will get.
std::size_t journal_mark();
// Lines from index `from` on (copies).
std::vector<std::string> journal_lines(std::size_t from = 0);
// Waits (real time) for a line at index >= from that contains `needle`;
// answers its index, or nullopt on time-out.
std::optional<std::size_t> wait_for_journal(std::string_view needle, std::chrono::milliseconds limit,
                                            std::size_t from = 0);
// The first line at index >= from containing needle, without waiting.
std::optional<std::size_t> find_journal(std::string_view needle, std::size_t from = 0);

// Observers are called with each new line and its index, on the writing
// thread, outside the journal's lock. Answers an id for removal.
using JournalObserver = std::function<void(std::size_t index, const std::string& line)>;
std::size_t add_journal_observer(JournalObserver observer);
void remove_journal_observer(std::size_t id);

enum class JournalKeeping { all, for_script };
void set_journal_keeping(JournalKeeping keeping);
// For the script runner: lines before `index` are no longer needed
// (SIZE_MAX: none is). Only for_script keeping heeds it.
void journal_keep_from(std::size_t index);
// Lines held in memory now.
std::size_t journal_kept_lines();

// Output control (tests): echo to the sink (stderr/file) on or off, or a new
// file path (empty: back to <prefix>_JOURNAL / stderr).
void set_journal_echo(bool echo);
void set_journal_file(std::string path);

}  // namespace platform::desktop
