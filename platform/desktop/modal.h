// Modal loops: message boxes, beeps and pop-up menus.
//
// Rules a caller must know:
// - message_box and track_menu run a nested loop on the thread that shows
//   them: while open, that thread keeps serving sent and posted messages and
//   timers (of every window), so handlers may run re-entrantly meanwhile.
// - A box is shown by the owner's thread. Called from any other thread
//   (a worker), the box is handed to the owner's thread — or, with no owner, to
//   the main UI thread (the first thread that created a top-level window) —
//   and the caller waits for the answer. A thread without any UI thread shows
//   it itself.
// - Headless answers: the next queued answer (queue_box_answer, the script's
//   "answer-box"), else the default button: OK for ok / ok_cancel, Yes for
//   yes_no. Each box is journaled once it is answered:
//   "box: <caption> | <text> | <answer>" with the answer as 确定/取消/是/否.
// - Menus: the chosen item's id is answered and, unless return_command is
//   set, also posted to the owner as WM_COMMAND (wparam = id). With no queued
//   choice the menu is dismissed (answers 0). Journaled as
//   "menu: <item> | <item> | - | <item> -> <chosen item or none>".
// - On a display that shows windows, a box or menu with no queued answer is
//   shown as a window by the kit's presenter (modal_presenter.h) and waits
//   for a person; the journal line is the same.
// - Tests can hold boxes and menus open (set_hold_modals) and answer them from
//   another thread while the owner's thread sits in the modal loop.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/desktop/geometry.h"
#include "platform/desktop/message.h"

namespace platform::desktop {

enum class BoxButtons { ok, ok_cancel, yes_no };

inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// Answers IDOK, IDCANCEL, IDYES or IDNO.
int message_box(Hwnd owner, std::string_view text, std::string_view caption,
                BoxButtons buttons = BoxButtons::ok);

// A beep of the given kind (0xFFFFFFFF = simple beep). Journaled "beep: <kind>".
void beep(std::uint32_t kind = 0xFFFFFFFF);

struct MenuItem {
  std::uint32_t id = 0;
  std::string text;
  bool separator = false;
  bool disabled = false;  // cannot be chosen
  static MenuItem item(std::uint32_t id, std::string text) { return {id, std::move(text), false, false}; }
  static MenuItem sep() { return {0, "", true, false}; }
};

struct TrackMenuOptions {
  bool return_command = false;  // don't post WM_COMMAND
};

// Shows the menu at a screen point for `owner`; answers the chosen id or 0.
std::uint32_t track_menu(Hwnd owner, const std::vector<MenuItem>& items, Point screen,
                         TrackMenuOptions options = {});

// Answers queued for the next boxes / menus (any thread, FIFO).
void queue_box_answer(int answer);
// A menu choice by id, or by item text when `text` is not empty; id 0 with
// empty text dismisses the menu.
void queue_menu_choice(std::uint32_t id, std::string text = {});
void clear_modal_answers();

// What is open right now (the innermost box or menu), for tests.
struct OpenModal {
  enum class Kind { box, menu };
  Kind kind = Kind::box;
  Hwnd owner = 0;
  std::string caption;             // box
  std::string text;                // box
  BoxButtons buttons = BoxButtons::ok;
  std::vector<MenuItem> items;     // menu
  ThreadId thread = 0;             // the thread running its loop
};

// While true, a box or menu without a queued answer stays open until
// answer_open_modal is called.
void set_hold_modals(bool hold);
// Waits (real time) until a box or menu is open; nullopt on time-out.
std::optional<OpenModal> wait_for_open_modal(std::chrono::milliseconds limit);
// Answers the innermost open modal: a box button (IDOK ...) or a menu id
// (0 dismisses). False when none is open.
bool answer_open_modal(int answer);

}  // namespace platform::desktop
