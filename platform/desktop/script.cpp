// The scripted run: commands from a file, run as steps of the UI thread's loop.
#include "platform/desktop/script.h"

#include <atomic>
#include <charconv>
#include <cstdint>
#include <fstream>
#include <sstream>

#include "platform/desktop/app_identity.h"
#include "platform/desktop/cursor.h"
#include "platform/desktop/hotkey.h"
#include "platform/desktop/input.h"
#include "platform/desktop/journal.h"
#include "platform/desktop/message_loop.h"
#include "platform/desktop/modal.h"
#include "platform/desktop/runtime.h"
#include "platform/desktop/tray.h"
#include "platform/desktop/window.h"
#include "platform/text/ascii.h"

namespace platform::desktop {
namespace {

// Passed to post_quit and stored for script_exit_code when a step fails or the script file cannot
// be read.
constexpr int kFailureExitCode = 3;
// resolve looks at waited 0, 50, …, 5000, so 101 lookups before "no window with skin".
constexpr std::int64_t kResolveLimitMs = 5000;
constexpr std::int64_t kResolveRetryMs = 50;

// Reset when a script starts; set to 3 on failure; read by script_exit_code.
std::atomic<int> g_exit_code{0};

// A script line without its blanks (and the carriage return of a CRLF file).
std::string_view trim(std::string_view s) { return platform::text::trim(s, " \t\r"); }

// Takes the first blank-separated word off `s`.
std::string_view take_word(std::string_view& s) {
  // "  click  main ok" gives "click" and leaves s as "main ok"; with no blank left, s becomes
  // empty.
  s = trim(s);
  std::size_t end = s.find_first_of(" \t");
  std::string_view word = s.substr(0, end);
  s = end == std::string_view::npos ? std::string_view{} : trim(s.substr(end));
  return word;
}

std::optional<long long> to_number(std::string_view s) {
  long long v = 0;
  // The whole text must parse: "12ms", "" and "+5" give nullopt, while "-5" gives -5.
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
  return v;
}

// ASCII only; the bytes of non-ASCII characters are left as they are.
std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// key 0 with text set means the spec only types text.
struct KeySpec {
  std::uint32_t key = 0;
  std::uint32_t modifiers = 0;
  std::string text;  // a plain character typed instead of a key
};

std::optional<KeySpec> parse_key(std::string_view spec) {
  KeySpec k;
  std::string s(spec);
  // Prefixes are matched case-insensitively and in any order: "Ctrl+Shift+a" gives
  // MOD_CONTROL|MOD_SHIFT and leaves s "a"; a repeated prefix only ORs the same bit again.
  for (;;) {
    std::string l = lower(s);
    if (l.rfind("alt+", 0) == 0) {
      k.modifiers |= MOD_ALT;
      s = s.substr(4);
    } else if (l.rfind("ctrl+", 0) == 0) {
      k.modifiers |= MOD_CONTROL;
      s = s.substr(5);
    } else if (l.rfind("shift+", 0) == 0) {
      k.modifiers |= MOD_SHIFT;
      s = s.substr(6);
    } else
      break;
  }
  std::string l = lower(s);
  static const std::pair<const char*, std::uint32_t> named[] = {
      {"return", VK_RETURN}, {"enter", VK_RETURN}, {"escape", VK_ESCAPE},  {"esc", VK_ESCAPE},
      {"tab", VK_TAB},       {"back", VK_BACK},    {"backspace", VK_BACK}, {"space", VK_SPACE},
      {"delete", VK_DELETE}, {"left", VK_LEFT},    {"right", VK_RIGHT},    {"up", VK_UP},
      {"down", VK_DOWN}};
  for (auto& [name, vk] : named)
    if (l == name) {
      k.key = vk;
      return k;
    }
  // "f5" gives VK_F1+4; "f13" or "fx" fall through, and a lone "f" fails the size test and is
  // taken as a character below.
  if (l.size() >= 2 && l[0] == 'f') {
    if (auto n = to_number(std::string_view(l).substr(1)); n && *n >= 1 && *n <= 12) {
      k.key = VK_F1 + static_cast<std::uint32_t>(*n - 1);
      return k;
    }
  }
  // A lowercase letter maps to its uppercase key code, and any other single byte keeps its value;
  // text is set only without modifiers, so "a" types "a" while "ctrl+a" sends key 'A' with
  // MOD_CONTROL.
  if (s.size() == 1) {
    char c = s[0];
    k.key = static_cast<std::uint32_t>((c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c);
    if (k.modifiers == 0) k.text = s;
    return k;
  }
  // Any other string of more than one byte with no modifiers comes back as text with key 0; with
  // modifiers it is rejected.
  if (!s.empty() && k.modifiers == 0) {  // one non-ASCII character
    k.text = s;
    return k;
  }
  // Also reached for an empty spec or a bare prefix such as "ctrl+".
  return std::nullopt;
}

// Matches either the ASCII name in any case or the exact non-ASCII label beside it.
std::optional<int> parse_button(std::string_view s) {
  std::string l = lower(s);
  if (l == "ok" || s == "确定") return IDOK;
  if (l == "cancel" || s == "取消") return IDCANCEL;
  if (l == "yes" || s == "是") return IDYES;
  if (l == "no" || s == "否") return IDNO;
  return std::nullopt;
}

// Runs one command per step on its thread. Each command either calls done() to schedule the next
// step, calls fail(), quits, or leaves a timer, journal observer or resolve retry to finish later.
// token_ is bumped at each step and when a wait resolves; callbacks compare the token they
// captured, so stale ones do nothing.
class Script : public std::enable_shared_from_this<Script> {
 public:
  // cursor is the journal index from which wait-journal searches; journal retention is set at once
  // for the whole script.
  Script(std::vector<std::string> lines, ThreadId thread, std::size_t cursor)
      : lines_(std::move(lines)), thread_(thread), cursor_(cursor) {
    keep_needed_lines();
  }

  void schedule_next() {
    // shared_from_this needs the Script to be owned by a shared_ptr; the captured copy keeps it
    // alive while the step is pending.
    auto self = shared_from_this();
    run_on_thread(thread_, [self] { self->run_step(); });
  }

 private:
  void run_step() {
    // Invalidates any callback still pending from the previous step.
    ++token_;
    while (pc_ < lines_.size()) {
      std::string_view line = trim(lines_[pc_]);
      // Blank lines and '#' lines are skipped without a journal entry.
      if (line.empty() || line.front() == '#') {
        ++pc_;
        continue;
      }
      break;
    }
    if (pc_ >= lines_.size()) {
      // Retention is released once the script has no lines left.
      journal_keep_from(SIZE_MAX);
      journal("script", "done");
      return;
    }
    // line_no_ is 1-based for failure messages; pc_ moves on before execute, so the next step
    // starts after this line.
    line_no_ = pc_ + 1;
    std::string line(trim(lines_[pc_++]));
    // The mark is taken just before the command is journaled; wait_journal skips exactly this
    // index.
    echo_index_ = journal_mark();
    journal("script", line);
    execute(line);
  }

  void done() { schedule_next(); }

  // A wait looks at the lines since the last match: they are kept while a
  // wait-journal is still to come, and no longer after it.
  void keep_needed_lines() {
    // rfind at 0 is a prefix test; any later wait-journal line keeps journal lines from cursor_
    // on, otherwise nothing is kept.
    for (std::size_t i = pc_; i < lines_.size(); ++i) {
      if (trim(lines_[i]).rfind("wait-journal", 0) == 0) {
        journal_keep_from(cursor_);
        return;
      }
    }
    journal_keep_from(SIZE_MAX);
  }

  void fail(const std::string& why) {
    // The token bump makes pending timers and observers ignore their callbacks; no further step is
    // scheduled.
    ++token_;
    journal_keep_from(SIZE_MAX);
    journal("script", "FAILED line " + std::to_string(line_no_) + ": " + why);
    g_exit_code = kFailureExitCode;
    post_quit(kFailureExitCode);
  }

  void execute(const std::string& text) {
    std::string_view rest = text;
    std::string cmd(take_word(rest));
    if (cmd == "wait-journal") {
      auto ms = to_number(take_word(rest));
      // "wait-journal 2000 saved file" gives ms 2000 and needle "saved file", with inner blanks
      // kept.
      if (!ms || rest.empty()) return fail("usage: wait-journal <ms> <text>");
      return wait_journal(*ms, std::string(rest));
    }
    if (cmd == "sleep") {
      auto ms = to_number(take_word(rest));
      if (!ms) return fail("usage: sleep <ms>");
      auto self = shared_from_this();
      int tok = token_;
      // The thread is not blocked; the one-shot timer resumes the script only when no fail or quit
      // has bumped the token meanwhile.
      detail::add_thread_timer(*ms, [self, tok] {
        if (self->token_ == tok) self->done();
      });
      return;
    }
    if (cmd == "answer-box") {
      // The whole rest is the button, so "answer-box ok" queues IDOK for a later box.
      auto b = parse_button(rest);
      if (!b) return fail("unknown button '" + std::string(rest) + "'");
      queue_box_answer(*b);
      return done();
    }
    if (cmd == "answer-menu") {
      if (rest.empty()) return fail("usage: answer-menu <id|text|none>");
      // "none" queues (0, ""), "answer-menu 12" queues id 12, and any other text is matched as
      // item text.
      if (lower(rest) == "none")
        queue_menu_choice(0, "");
      else if (auto id = to_number(rest))
        queue_menu_choice(static_cast<std::uint32_t>(*id), "");
      else
        queue_menu_choice(0, std::string(rest));
      return done();
    }
    if (cmd == "tray") return tray_command(lower(rest));
    if (cmd == "cursor") {
      auto x = to_number(take_word(rest));
      // y is the whole rest, so "cursor 10 20 30" fails.
      auto y = to_number(rest);
      if (!x || !y) return fail("usage: cursor <x> <y>");
      set_cursor_position({static_cast<int>(*x), static_cast<int>(*y)});
      return done();
    }
    if (cmd == "hotkey") {
      auto k = parse_key(rest);
      // Key 0 means a text-only spec, which cannot be a hot key.
      if (!k || k->key == 0) return fail("unknown hot key '" + std::string(rest) + "'");
      if (!press_hotkey(k->modifiers, k->key)) return fail("no window holds hot key " + std::string(rest));
      return done();
    }
    if (cmd == "quit") {
      // Bare "quit" exits with 0; done() is not called, so the script ends here, and g_exit_code
      // is left as it was.
      auto code = rest.empty() ? std::optional<long long>(0) : to_number(rest);
      if (!code) return fail("usage: quit [code]");
      ++token_;
      post_quit(static_cast<int>(*code));
      return;
    }
    if (cmd == "click" || cmd == "right-click" || cmd == "type" || cmd == "key" || cmd == "dump" ||
        cmd == "snapshot") {
      // The first word is the skin; click, right-click and type also take a control word; the
      // remaining text is the arg (text, key or png path).
      std::string skin(take_word(rest));
      if (skin.empty()) return fail("usage: " + cmd + " <skin> ...");
      std::string control, arg;
      if (cmd == "click" || cmd == "right-click" || cmd == "type") {
        control = std::string(take_word(rest));
        if (control.empty()) return fail("usage: " + cmd + " <skin> <control>");
      }
      arg = std::string(rest);
      if (cmd == "key" && arg.empty()) return fail("usage: key <skin> <key>");
      if (cmd == "snapshot" && arg.empty()) return fail("usage: snapshot <skin> <file.png>");
      // key is exempt because it goes through inject_key/inject_text, not the hooks.
      if (control_hooks() == nullptr && cmd != "key") return fail("no control hooks registered");
      // resolve may call back at once, or later from a retry timer.
      return resolve(skin, 0, [self = shared_from_this(), cmd, skin, control, arg](Hwnd hwnd) {
        self->control_command(cmd, skin, hwnd, control, arg);
      });
    }
    fail("unknown command '" + cmd + "'");
  }

  void wait_journal(long long ms, std::string needle) {
    auto self = shared_from_this();
    int tok = token_;
    ThreadId thread = thread_;
    std::size_t from = cursor_;
    std::size_t echo = echo_index_;  // the command's own line never matches
    // The observer is registered before the past lines are searched, so a line journaled later is
    // still caught; stop_waiting removes it on either path.
    observer_ = add_journal_observer(
        [self, tok, thread, from, echo, needle](std::size_t index, const std::string& line) {
          // Lines before the cursor and the command's own echo are ignored; a match is handed to
          // the script's thread with the token.
          if (index < from || index == echo || line.find(needle) == std::string::npos) return;
          run_on_thread(thread, [self, tok, index] { self->journal_matched(tok, index); });
        });
    // Each match equal to the echo index is skipped by searching on from the next index.
    for (auto found = find_journal(needle, from); found; found = find_journal(needle, *found + 1))
      if (*found != echo) return journal_matched(tok, *found);
    // No timer is set when a past line already matched, because of the return above.
    timer_ = detail::add_thread_timer(ms, [self, tok, ms, needle] {
      if (self->token_ != tok) return;
      self->stop_waiting();
      self->fail("no journal line with '" + needle + "' within " + std::to_string(ms) + " ms");
    });
  }

  // Several observer callbacks may be queued for one wait; the first bumps the token and the rest
  // are dropped.
  void journal_matched(int tok, std::size_t index) {
    if (token_ != tok) return;
    ++token_;
    stop_waiting();
    // The next wait sees only lines after this match.
    cursor_ = index + 1;
    keep_needed_lines();
    done();
  }

  void stop_waiting() {
    if (observer_ != 0) remove_journal_observer(observer_);
    observer_ = 0;
    if (timer_ != 0) detail::cancel_thread_timer(timer_);
    timer_ = 0;
  }

  void resolve(const std::string& skin, std::int64_t waited, std::function<void(Hwnd)> then) {
    Hwnd hwnd = 0;
    // The hooks' lookup comes first; the fallback scan takes the last top-level window whose skin
    // matches.
    if (ControlHooks* hooks = control_hooks()) hwnd = hooks->find_skin_window(skin);
    if (hwnd == 0) {
      for (Hwnd h : top_level_windows())
        if (window_skin(h) == skin) hwnd = h;
    }
    if (hwnd != 0) return then(hwnd);
    if (waited >= kResolveLimitMs) return fail("no window with skin " + skin);
    auto self = shared_from_this();
    int tok = token_;
    // then is copied into each retry, so the same continuation runs when the window appears.
    detail::add_thread_timer(kResolveRetryMs, [self, tok, skin, waited, then] {
      if (self->token_ == tok) self->resolve(skin, waited + kResolveRetryMs, then);
    });
  }

  void control_command(const std::string& cmd, const std::string& skin, Hwnd hwnd, const std::string& control,
                       const std::string& arg) {
    ControlHooks* hooks = control_hooks();
    if (cmd == "key") {
      auto k = parse_key(arg);
      if (!k) return fail("unknown key '" + arg + "'");
      // A text spec goes through inject_text, a key through inject_key; false means the window is
      // gone.
      bool ok = k->text.empty() ? inject_key(hwnd, k->key, k->modifiers) : inject_text(hwnd, k->text);
      if (!ok) return fail("window of " + skin + " is gone");
      return done();
    }
    if (hooks == nullptr) return fail("no control hooks registered");
    bool ok = false;
    std::vector<std::string> tree;
    std::string error;
    // on_owner_thread blocks until the lambda has run, so ok, tree and error are filled in when it
    // returns; ran is false when the window went away first.
    bool ran = detail::on_owner_thread(hwnd, [&] {
      if (cmd == "click")
        ok = hooks->click_control(hwnd, control);
      else if (cmd == "right-click")
        ok = hooks->right_click_control(hwnd, control);
      else if (cmd == "type")
        ok = hooks->type_into_control(hwnd, control, arg);
      else if (cmd == "snapshot")
        ok = hooks->snapshot(hwnd, arg, error);
      else {
        tree = hooks->dump_controls(hwnd);
        ok = true;
      }
    });
    if (!ran) return fail("window of " + skin + " is gone");
    // Only snapshot reports the hook's own error text; other failures get a generic message.
    if (!ok && cmd == "snapshot") return fail(error);
    if (!ok) return fail("no control " + control + " in " + skin);
    if (cmd == "snapshot") journal("snapshot", skin + " " + arg);
    if (cmd == "dump") {
      journal("dump", "begin " + skin);
      for (auto& l : tree) journal("dump", l);
      journal("dump", "end " + skin);
    }
    done();
  }

  void tray_command(const std::string& what) {
    if (what == "balloon") {
      if (!tray_click_balloon()) return fail("no balloon shown");
      return done();
    }
    // Only the first listed icon is used; each click is sent as a down then an up event.
    auto icons = tray_icons();
    if (icons.empty()) return fail("no tray icon");
    const TrayIcon& icon = icons.front();
    if (what == "left") {
      tray_mouse_event(icon.owner, icon.id, WM_LBUTTONDOWN);
      tray_mouse_event(icon.owner, icon.id, WM_LBUTTONUP);
    } else if (what == "right") {
      tray_mouse_event(icon.owner, icon.id, WM_RBUTTONDOWN);
      tray_mouse_event(icon.owner, icon.id, WM_RBUTTONUP);
    } else {
      return fail("usage: tray <left|right|balloon>");
    }
    done();
  }

  std::vector<std::string> lines_;
  ThreadId thread_;
  // Journal index the next wait searches from.
  std::size_t cursor_;
  // Index into lines_ of the next line to run.
  std::size_t pc_ = 0;
  std::size_t line_no_ = 0;
  // Starts at the maximum, so no index is skipped before the first command.
  std::size_t echo_index_ = static_cast<std::size_t>(-1);
  int token_ = 0;
  // 0 means no observer or timer is pending.
  std::size_t observer_ = 0;
  std::uint32_t timer_ = 0;
};

}  // namespace

bool start_script_text(std::string_view text) {
  std::vector<std::string> lines;
  std::string all(text);
  // getline splits on '\n'; a CR left at a line end is removed later by trim.
  std::istringstream in(all);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  g_exit_code = 0;
  // The mark taken now becomes the first cursor, so waits never match journal lines from before
  // the start; the first step is only scheduled, and true is always answered.
  auto script = std::make_shared<Script>(std::move(lines), current_thread_id(), journal_mark());
  script->schedule_next();
  return true;
}

bool start_script_file(const std::string& path) {
  // Binary mode keeps the bytes as they are; CRLF endings are left for trim.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    journal("script", "FAILED: cannot read " + path);
    g_exit_code = kFailureExitCode;
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return start_script_text(text.str());
}

bool start_script_from_env() {
  const char* path = identity_env("SCRIPT");
  // An unset or empty variable answers false without writing to the journal.
  if (path == nullptr || *path == '\0') return false;
  return start_script_file(path);
}

int script_exit_code() { return g_exit_code.load(); }

}  // namespace platform::desktop
