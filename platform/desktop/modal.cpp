// Message boxes, beeps and pop-up menus with their nested loops and the
// headless answers.
#include "platform/desktop/modal.h"

#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>

#include "platform/desktop/journal.h"
#include "platform/desktop/message_loop.h"
#include "platform/desktop/modal_presenter.h"
#include "platform/desktop/runtime.h"
#include "platform/desktop/window.h"

namespace platform::desktop {
namespace {

// Shared between the thread holding the modal open and the thread answering it; answered and
// answer are guarded by Modals::mu.
struct OpenRecord {
  OpenModal info;
  bool answered = false;
  int answer = 0;
};

// box_answers and menu_choices are scripted answers, each consumed in order by the next box or
// menu. hold keeps unscripted ones open until answered. open lists held records, newest last, and
// cv is notified when one is added.
struct Modals {
  std::mutex mu;
  std::condition_variable cv;
  std::deque<int> box_answers;
  std::deque<std::pair<std::uint32_t, std::string>> menu_choices;
  bool hold = false;
  std::vector<std::shared_ptr<OpenRecord>> open;
};

Modals& md() {
  static Modals* m = new Modals;  // never destroyed: workers may show boxes at exit
  return *m;
}

// Used when no answer is obtained at all: no presenter, or a hold ended by quit.
int default_answer(BoxButtons buttons) { return buttons == BoxButtons::yes_no ? IDYES : IDOK; }

// Fits an answer to the buttons shown: OK and Yes stand for each other, as do
// Cancel and No; an OK-only box can only answer OK.
int fit_answer(int answer, BoxButtons buttons) {
  switch (buttons) {
    case BoxButtons::ok:
      return IDOK;
    case BoxButtons::ok_cancel:
      return (answer == IDCANCEL || answer == IDNO) ? IDCANCEL : IDOK;
    case BoxButtons::yes_no:
      return (answer == IDCANCEL || answer == IDNO) ? IDNO : IDYES;
  }
  return IDOK;
}

// Label written to the journal; any unknown value gives "?".
const char* answer_label(int answer) {
  switch (answer) {
    case IDOK: return "确定";
    case IDCANCEL: return "取消";
    case IDYES: return "是";
    case IDNO: return "否";
    default: return "?";
  }
}

// Keeps the calling thread's loop running until the record is answered or a
// quit arrives. Answers whether it was answered.
bool hold_open(const std::shared_ptr<OpenRecord>& rec) {
  // Notifies after adding, so wait_for_open_modal sees the record. A quit ends run_until with
  // answered still false, and the record is removed either way.
  Modals& m = md();
  {
    std::lock_guard lk(m.mu);
    m.open.push_back(rec);
  }
  m.cv.notify_all();
  run_until([&] {
    std::lock_guard lk(m.mu);
    return rec->answered;
  });
  std::lock_guard lk(m.mu);
  std::erase(m.open, rec);
  return rec->answered;
}

// Order: a scripted answer, then a hold, then the presenter, then the default. The result is
// always fitted to the buttons before it is journaled.
int box_here(Hwnd owner, const std::string& text, const std::string& caption, BoxButtons buttons) {
  Modals& m = md();
  std::optional<int> answer;
  bool hold = false;
  {
    std::lock_guard lk(m.mu);
    if (!m.box_answers.empty()) {
      answer = m.box_answers.front();
      m.box_answers.pop_front();
    }
    hold = m.hold;
  }
  if (!answer && hold) {
    auto rec = std::make_shared<OpenRecord>();
    rec->info.kind = OpenModal::Kind::box;
    rec->info.owner = owner;
    rec->info.caption = caption;
    rec->info.text = text;
    rec->info.buttons = buttons;
    rec->info.thread = current_thread_id();
    if (hold_open(rec)) answer = rec->answer;
  } else if (!answer) {
    if (ModalPresenter* shown = shown_modal_presenter())
      answer = shown->show_box(owner, text, caption, buttons);
  }
  int result = answer ? fit_answer(*answer, buttons) : default_answer(buttons);
  journal("box", caption + " | " + text + " | " + answer_label(result));
  return result;
}

// Skips separators and disabled items. A non-empty text matches by text; otherwise the id must be
// non-zero and equal. No match gives 0.
std::uint32_t pick_item(const std::vector<MenuItem>& items, std::uint32_t id, const std::string& text) {
  for (auto& item : items) {
    if (item.separator || item.disabled) continue;
    if (!text.empty() ? item.text == text : (id != 0 && item.id == id)) return item.id;
  }
  return 0;
}

// Uses the same order as box_here. A held answer is read as an item id. A choice is also posted to
// the owner as WM_COMMAND unless return_command is set.
std::uint32_t menu_here(Hwnd owner, const std::vector<MenuItem>& items, Point screen,
                        TrackMenuOptions options) {
  Modals& m = md();
  std::optional<std::pair<std::uint32_t, std::string>> choice;
  bool hold = false;
  {
    std::lock_guard lk(m.mu);
    if (!m.menu_choices.empty()) {
      choice = m.menu_choices.front();
      m.menu_choices.pop_front();
    }
    hold = m.hold;
  }
  std::uint32_t chosen = 0;
  if (choice) {
    chosen = pick_item(items, choice->first, choice->second);
  } else if (hold) {
    auto rec = std::make_shared<OpenRecord>();
    rec->info.kind = OpenModal::Kind::menu;
    rec->info.owner = owner;
    rec->info.items = items;
    rec->info.thread = current_thread_id();
    if (hold_open(rec)) chosen = pick_item(items, static_cast<std::uint32_t>(rec->answer), "");
  } else if (ModalPresenter* shown = shown_modal_presenter()) {
    chosen = pick_item(items, shown->show_menu(owner, items, screen), "");
  }
  std::string line;
  std::string chosen_text = "none";
  for (auto& item : items) {
    if (!line.empty()) line += " | ";
    line += item.separator ? "-" : item.text;
    if (!item.separator && chosen != 0 && item.id == chosen) chosen_text = item.text;
  }
  journal("menu", line + " -> " + chosen_text);
  if (chosen != 0 && !options.return_command) post(owner, WM_COMMAND, chosen, 0);
  return chosen;
}

}  // namespace

// Runs the box on the owner's thread for a local owner, or else on the main thread if that still
// has a queue. When that thread is gone or is the current one, it runs here instead.
int message_box(Hwnd owner, std::string_view text, std::string_view caption, BoxButtons buttons) {
  std::string t(text), c(caption);
  ThreadId target = 0;
  if (owner != 0 && is_local_window(owner)) {
    target = window_thread(owner);
  } else {
    std::lock_guard lk(detail::rt().mu);
    ThreadId main = detail::rt().main_thread;
    if (main != 0 && detail::queue_locked(main) != nullptr) target = main;
  }
  if (target != 0 && target != current_thread_id()) {
    int result = 0;
    if (detail::on_thread_blocking(target, [&] { result = box_here(owner, t, c, buttons); })) return result;
  }
  return box_here(owner, t, c, buttons);
}

void beep(std::uint32_t kind) {
  char buf[16];
  // Sixteen bytes hold "0x" plus up to eight hex digits of a 32-bit kind and the terminator.
  std::snprintf(buf, sizeof buf, "0x%X", kind);
  journal("beep", buf);
}

std::uint32_t track_menu(Hwnd owner, const std::vector<MenuItem>& items, Point screen,
                         TrackMenuOptions options) {
  // A non-local owner gives 0, and an owner that disappears before the call leaves chosen at 0.
  if (!is_local_window(owner)) return 0;
  std::uint32_t chosen = 0;
  detail::on_owner_thread(owner, [&] { chosen = menu_here(owner, items, screen, options); });
  return chosen;
}

void queue_box_answer(int answer) {
  std::lock_guard lk(md().mu);
  md().box_answers.push_back(answer);
}

void queue_menu_choice(std::uint32_t id, std::string text) {
  std::lock_guard lk(md().mu);
  md().menu_choices.emplace_back(id, std::move(text));
}

void clear_modal_answers() {
  std::lock_guard lk(md().mu);
  md().box_answers.clear();
  md().menu_choices.clear();
}

void set_hold_modals(bool hold) {
  std::lock_guard lk(md().mu);
  md().hold = hold;
}

// Waits up to limit for any unanswered record, then returns a copy of the newest one's info, or
// nothing on timeout.
std::optional<OpenModal> wait_for_open_modal(std::chrono::milliseconds limit) {
  Modals& m = md();
  std::unique_lock lk(m.mu);
  if (!m.cv.wait_for(lk, limit, [&] {
        for (auto& r : m.open)
          if (!r->answered) return true;
        return false;
      }))
    return std::nullopt;
  for (auto it = m.open.rbegin(); it != m.open.rend(); ++it)
    if (!(*it)->answered) return (*it)->info;
  return std::nullopt;
}

// Answers the newest unanswered record and wakes its thread so hold_open's run_until rechecks.
// False when none is open. For a menu, the answer is taken as an item id.
bool answer_open_modal(int answer) {
  Modals& m = md();
  ThreadId thread = 0;
  {
    std::lock_guard lk(m.mu);
    for (auto it = m.open.rbegin(); it != m.open.rend(); ++it) {
      if ((*it)->answered) continue;
      (*it)->answered = true;
      (*it)->answer = answer;
      thread = (*it)->info.thread;
      break;
    }
  }
  if (thread == 0) return false;
  wake_thread(thread);
  return true;
}

}  // namespace platform::desktop
