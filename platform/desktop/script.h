// Scripted run: drives the program without a display, for end-to-end tests,
// demos and people trying it out.
//
// The script is a text file (TOLVANE_SCRIPT names it), one command a line, run
// in order on the thread that starts it, as steps of that thread's message
// loop (the thread keeps serving messages and timers between steps and while a
// step waits). Blank lines and lines starting with '#' are skipped. Words are
// separated by blanks; the last argument of a line is "the rest of the line".
//
//   wait-journal <ms> <text>      wait for a journal line containing <text>,
//                                 written after the line the previous
//                                 wait-journal matched (or after the script
//                                 started), never its own "script:" line;
//                                 failing the limit (timer clock) fails the script
//   sleep <ms>                    let <ms> pass on the timer clock
//   click <skin> <control>        click a named control of the window built
//                                 from skin file <skin>
//   type <skin> <control> <text>  type text into a named control
//   key <skin> <key>              press a key in that window: return, escape,
//                                 tab, back, space, delete, left, right, up,
//                                 down, f1..f12, or one character; "alt+<key>"
//   answer-box <button>           answer the next message box: ok, cancel, yes,
//                                 no, 确定, 取消, 是, 否
//   answer-menu <id|text|none>    choose in the next pop-up menu
//   tray <left|right|balloon>     click the (first) tray icon or its balloon
//   hotkey <alt+s>                press a global hot key
//   cursor <x> <y>                put the cursor at a screen point
//   dump <skin>                   write the control tree to the journal
//   quit [code]                   end the loop (exit code, default 0)
//
// The window of a control command is looked up by skin file for up to 5 s
// (timer clock). Every step is journaled as "script: <line>". A failure (limit
// passed, window or control not found, unknown command, no control hooks)
// writes "script: FAILED line <n>: <why>" and quits the loop with exit code 3;
// the program's main must return the code that run() answers.
//
// Control-level commands need the kit: it registers ControlHooks.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/desktop/message.h"

namespace platform::desktop {

// Registered by the skin kit. Called on the thread that owns the window in
// question (find_skin_window on the script's thread).
class ControlHooks {
 public:
  virtual ~ControlHooks() = default;
  // The window built from this skin file ("login.xml"), 0 when none.
  virtual Hwnd find_skin_window(std::string_view skin_file) = 0;
  // Clicks the named control as a user would (press and release). False when
  // the window has no such control.
  virtual bool click_control(Hwnd hwnd, std::string_view name) = 0;
  // Focuses the named control and types the text into it.
  virtual bool type_into_control(Hwnd hwnd, std::string_view name, std::string_view text) = 0;
  // The control tree, one line per control: indentation, kind, name, text and
  // the visible / enabled / selected flags.
  virtual std::vector<std::string> dump_controls(Hwnd hwnd) = 0;
};

// One registration per process; nullptr removes it. The object must outlive
// its registration.
void set_control_hooks(ControlHooks* hooks);
ControlHooks* control_hooks();

// Starts the script on the calling thread; its steps run inside run().
// Answers false (and journals why) when the file can't be read.
bool start_script_file(const std::string& path);
bool start_script_text(std::string_view text);
// Starts the script named by TOLVANE_SCRIPT; false when unset or unreadable.
bool start_script_from_env();
// 0 while running or after success, 3 after a failure.
int script_exit_code();

}  // namespace platform::desktop
