// Text typed through the display's input method (on X11 the one XMODIFIERS
// names), so a person can type Chinese into the program's edits.
//
// Rules a caller must know:
// - A window whose focused control takes typing tells where that control's
//   caret is (set_text_caret, client coordinates) and takes it back when the
//   control loses the keyboard (clear_text_caret). While a window has a caret
//   told, the input method gets its keys, shows what is being composed at the
//   caret and commits the chosen text: WM_IME_COMPOSITION with GCS_RESULTSTR
//   in lparam and the UTF-8 text in the payload, posted to the window. Keys
//   the input method leaves, and every key when no input method serves (none
//   named, none running, one that went away, headless), arrive as
//   WM_KEYDOWN / WM_CHAR as always.
// - Call on the window's thread. A child window's caret counts for its
//   top-level window.
#pragma once

#include <optional>

#include "platform/desktop/geometry.h"
#include "platform/desktop/message.h"

namespace platform::desktop {

void set_text_caret(Hwnd hwnd, const Rect& client_caret);
void clear_text_caret(Hwnd hwnd);
// The caret a top-level window has told, in its own space (the client
// coordinates moved by its frame, where the display's events are); nullopt
// when none.
std::optional<Rect> text_caret(Hwnd top_level);

// Where an over-the-spot input method draws what is being composed: the
// caret's bottom-left corner, so its window lies under the text.
Point input_spot(const Rect& caret);

}  // namespace platform::desktop
