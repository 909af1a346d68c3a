/*
 * The main window owns the Market Watch handler and its table, creates the list as a child and
 * runs two timers: one moves prices, the other ends the window. Control messages from tests arrive
 * on the main window. They change a row, destroy or recreate the list, or post a hang that runs
 * after the send has returned. Destroying the main window posts the quit that ends the message
 * loop.
 */
#include "tools/terminal-sim/terminal_window.h"

#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/desktop/message_loop.h"
#include "platform/desktop/timer.h"
#include "tools/terminal-sim/sim_control.h"

namespace terminal_sim {

using namespace platform::desktop;

LResult MarketWatch::handle_message(const Message& msg) {
  switch (msg.id) {
    case WM_CREATE:
      // The handle is kept so WM_DESTROY removes the same registration. While registered, other
      // processes' list-view requests are answered through row_count and cell_text.
      hwnd_ = msg.hwnd;
      register_list_view(hwnd_, this);
      return 0;
    case WM_DESTROY:
      register_list_view(hwnd_, nullptr);
      return 0;
    case LVM_GETITEMCOUNT:
      return row_count();  // a request from inside this process
  }
  return default_window_proc(msg);
}

TerminalWindow::TerminalWindow(const SimOptions& options, QuoteTable table)
    : options_(options), list_(std::move(table)), random_(static_cast<unsigned>(::getpid())) {}

bool TerminalWindow::create() {
  CreateWindowParams main;
  main.class_name = kTerminalClass;
  main.title = options_.title;
  main.style = WS_OVERLAPPEDWINDOW | WS_VISIBLE;
  main.rect = {0, 0, 1024, 768};
  hwnd_ = create_window(main, this);
  if (!hwnd_) return false;
  if (!options_.no_list && !create_list()) return false;
  if (options_.tick_ms > 0) set_timer(hwnd_, kTickTimer, static_cast<std::uint32_t>(options_.tick_ms));
  if (options_.quit_after_s > 0) set_timer(hwnd_, kQuitTimer, static_cast<std::uint32_t>(options_.quit_after_s) * 1000);
  return true;
}

bool TerminalWindow::create_list() {
  CreateWindowParams list;
  list.class_name = "ListView";
  list.title = "Market Watch";
  list.style = WS_CHILD | WS_VISIBLE | LVS_REPORT;
  list.rect = {0, 0, 240, 400};
  list.parent = hwnd_;
  list.control_id = kMarketWatchId;
  // The list's handler is the member list_. Recreating the list after "list off" therefore keeps
  // the table and any rows set so far.
  list_hwnd_ = create_window(list, &list_);
  return list_hwnd_ != 0;
}

LResult TerminalWindow::on_control(const Message& msg) {
  const std::string* text = msg.payload.text();
  const std::optional<SimControl> control = text != nullptr ? parse_control(*text) : std::nullopt;
  if (!control) return 0;
  switch (control->kind) {
    case SimControl::Kind::set_row:
      return list_.set_row(control->row, control->cells) ? 1 : 0;
    case SimControl::Kind::list_off:
      if (list_hwnd_) destroy_window(list_hwnd_);
      list_hwnd_ = 0;
      return 1;
    case SimControl::Kind::list_on:
      // "list on" succeeds at once when the list already exists.
      return list_hwnd_ || create_list() ? 1 : 0;
    case SimControl::Kind::hang:
      // The hang is posted rather than slept here. This lets the test's send return with its
      // answer before the window stops responding. The answer only reports whether the post
      // succeeded.
      return post(hwnd_, kHang, static_cast<WParam>(control->ms)) ? 1 : 0;
  }
  return 0;
}

LResult TerminalWindow::handle_message(const Message& msg) {
  switch (msg.id) {
    case kSimControl:
      return on_control(msg);
    case kHang:
      std::this_thread::sleep_for(std::chrono::milliseconds(msg.wparam));
      return 0;
    case WM_TIMER:
      // Prices move only while the list window exists, so after "list off" the table stays still.
      if (msg.wparam == kTickTimer && list_hwnd_) list_.step(random_);
      if (msg.wparam == kQuitTimer) destroy_window(hwnd_);
      return 0;
    case WM_DESTROY:
      post_quit(0);
      return 0;
  }
  return default_window_proc(msg);
}

}  // namespace terminal_sim
