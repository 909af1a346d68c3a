// Scripted run: drives the program without a display, for end-to-end tests,
// demos and people trying it out.
//
// The script is a text file (the program's <prefix>_SCRIPT names it), one command a line, run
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
//   right-click <skin> <control>  the same with the right button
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
//   snapshot <skin> <file.png>    write a picture of the window (its client
//                                 area as the kit paints it) to a PNG file
//   quit [code]                   end the loop (exit code, default 0)
//
// The window of a control command is looked up by skin file for up to 5 s
// (timer clock). Every step is journaled as "script: <line>". A failure (limit
// passed, window or control not found, unknown command, no control hooks)
// writes "script: FAILED line <n>: <why>" and quits the loop with exit code 3;
// the program's main must return the code that run() answers.
//
// Control-level commands need the kit: it registers ControlHooks
// (control_hooks.h).
#pragma once

#include <string>
#include <string_view>

#include "platform/desktop/control_hooks.h"

namespace platform::desktop {

// Starts the script on the calling thread; its steps run inside run().
// Answers false (and journals why) when the file can't be read.
bool start_script_file(const std::string& path);
bool start_script_text(std::string_view text);
// Starts the script named by the program's <prefix>_SCRIPT; false when unset or unreadable.
bool start_script_from_env();
// 0 while running or after success, 3 after a failure.
int script_exit_code();

}  // namespace platform::desktop
