// The journal: lines to stderr or the <prefix>_JOURNAL file, kept in memory
// for observers.
#include "platform/desktop/journal.h"

#include <fcntl.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>

#include "platform/desktop/app_identity.h"

namespace platform::desktop {
namespace {

// Cap on lines held in memory, applied in every keeping mode.
constexpr std::size_t kKeptLines = 100000;

struct Journal {
  std::mutex mu;
  std::condition_variable cv;
  std::deque<std::string> lines;
  std::size_t first_index = 0;  // index of lines.front(); the next index when none is kept
  JournalKeeping keeping = JournalKeeping::all;
  std::size_t script_floor = SIZE_MAX;  // for_script: the first line still needed
  bool echo = true;
  // The sink is chosen lazily at the first echoed line, and again after set_journal_file.
  bool sink_chosen = false;
  // 2 is stderr, the fallback whenever no file is named or opened.
  int fd = 2;
  std::string path;
  // Observer ids start at 1 and are never reused.
  std::size_t next_observer = 1;
  std::vector<std::pair<std::size_t, JournalObserver>> observers;
};

Journal& jr() {
  static Journal* j = new Journal;  // never destroyed: workers may write at exit
  return *j;
}

// A path from set_journal_file wins over the JOURNAL identity variable. A file that cannot be
// opened leaves the output on stderr.
void choose_sink_locked(Journal& j) {
  if (j.sink_chosen) return;
  j.sink_chosen = true;
  std::string path = j.path;
  if (path.empty()) {
    const char* env = identity_env("JOURNAL");
    if (env != nullptr) path = env;
  }
  j.fd = 2;
  if (!path.empty()) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd >= 0) j.fd = fd;
  }
}

// Drops the lines no reader needs any more.
void trim_locked(Journal& j) {
  // With keeping all, the floor is 0, so only the cap trims. With for_script and floor SIZE_MAX,
  // every line goes. Example: floor 50 with first_index 40 pops ten lines.
  const std::size_t floor = j.keeping == JournalKeeping::for_script ? j.script_floor : 0;
  while (!j.lines.empty() && (j.lines.size() > kKeptLines || j.first_index < floor)) {
    j.lines.pop_front();
    ++j.first_index;
  }
}

std::string escape_breaks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else out += c;
  }
  return out;
}

}  // namespace

void journal(std::string_view kind, std::string_view text) {
  std::string line(kind);
  line += ": ";
  line += escape_breaks(text);
  Journal& j = jr();
  std::vector<JournalObserver> observers;
  std::size_t index = 0;
  {
    std::lock_guard lk(j.mu);
    if (j.echo) {
      choose_sink_locked(j);
      std::string out = line + "\n";
      const char* p = out.data();
      std::size_t left = out.size();
      // Loops over partial writes and gives up on an error or a zero-byte write, so a broken sink
      // never blocks the line from being kept.
      while (left > 0) {
        ssize_t n = ::write(j.fd, p, left);
        if (n <= 0) break;
        p += n;
        left -= static_cast<std::size_t>(n);
      }
    }
    // The index is taken before the push; it equals the journal_mark a caller saw just before.
    index = j.first_index + j.lines.size();
    j.lines.push_back(line);
    trim_locked(j);
    // Observers are copied under the lock and called after it is released, so an observer may
    // itself journal or remove an observer without deadlocking.
    for (auto& [id, fn] : j.observers) observers.push_back(fn);
  }
  // Wakes every wait_for_journal so each one searches the new line.
  j.cv.notify_all();
  for (auto& fn : observers) fn(index, line);
}

std::size_t journal_mark() {
  Journal& j = jr();
  std::lock_guard lk(j.mu);
  return j.first_index + j.lines.size();
}

std::vector<std::string> journal_lines(std::size_t from) {
  Journal& j = jr();
  std::lock_guard lk(j.mu);
  std::vector<std::string> out;
  // A `from` below first_index starts at the oldest kept line; lines already trimmed cannot be
  // read.
  std::size_t start = from > j.first_index ? from - j.first_index : 0;
  for (std::size_t i = start; i < j.lines.size(); ++i) out.push_back(j.lines[i]);
  return out;
}

namespace {
std::optional<std::size_t> find_locked(Journal& j, std::string_view needle, std::size_t from) {
  std::size_t start = from > j.first_index ? from - j.first_index : 0;
  for (std::size_t i = start; i < j.lines.size(); ++i)
    if (j.lines[i].find(needle) != std::string::npos) return j.first_index + i;
  return std::nullopt;
}
}  // namespace

std::optional<std::size_t> find_journal(std::string_view needle, std::size_t from) {
  Journal& j = jr();
  std::lock_guard lk(j.mu);
  return find_locked(j, needle, from);
}

std::optional<std::size_t> wait_for_journal(std::string_view needle, std::chrono::milliseconds limit,
                                            std::size_t from) {
  Journal& j = jr();
  std::unique_lock lk(j.mu);
  auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    if (auto found = find_locked(j, needle, from)) return found;
    // Spurious wakeups loop back to search again. On time-out, one final search catches a line
    // written just before the deadline.
    if (j.cv.wait_until(lk, deadline) == std::cv_status::timeout) return find_locked(j, needle, from);
  }
}

std::size_t add_journal_observer(JournalObserver observer) {
  Journal& j = jr();
  std::lock_guard lk(j.mu);
  std::size_t id = j.next_observer++;
  j.observers.emplace_back(id, std::move(observer));
  return id;
}

void remove_journal_observer(std::size_t id) {
  Journal& j = jr();
  std::lock_guard lk(j.mu);
  std::erase_if(j.observers, [id](const auto& p) { return p.first == id; });
}

void set_journal_keeping(JournalKeeping keeping) {
  Journal& j = jr();
  std::lock_guard lk(j.mu);
  j.keeping = keeping;
  trim_locked(j);
}

void journal_keep_from(std::size_t index) {
  Journal& j = jr();
  std::lock_guard lk(j.mu);
  j.script_floor = index;
  trim_locked(j);
}

std::size_t journal_kept_lines() {
  Journal& j = jr();
  std::lock_guard lk(j.mu);
  return j.lines.size();
}

void set_journal_echo(bool echo) {
  Journal& j = jr();
  std::lock_guard lk(j.mu);
  j.echo = echo;
}

void set_journal_file(std::string path) {
  Journal& j = jr();
  std::lock_guard lk(j.mu);
  // Only a descriptor this journal opened (above 2) is closed, so stderr stays open.
  if (j.fd > 2) ::close(j.fd);
  j.fd = 2;
  j.path = std::move(path);
  // Forces the next echoed line to choose the sink again from the new path or the environment.
  j.sink_chosen = false;
}

}  // namespace platform::desktop
