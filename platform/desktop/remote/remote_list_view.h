#pragma once
// List views whose rows other processes may read.
//
// A window that shows a list (the kit's list view, the terminal simulator's
// Market Watch) implements ListViewDataProvider and registers it for its
// handle. Requests of another process for that handle (LVM_GETITEMCOUNT,
// LVM_GETITEMTEXTA) are then answered by this process from the provider, on
// the window's own thread, without reaching the window's handler.
//
// Texts: the provider answers UTF-8; the cell-text request is the 8-bit
// request, so the text written into the requester's buffer is GBK (plain
// ASCII is the same in both), cut on a character boundary to the buffer size
// less one and terminated with a zero, as the list view itself does.
//
// The owner unregisters the provider before the window goes away (in its
// WM_DESTROY); an unregistered or destroyed window's requests go to the
// window as ordinary messages or answer gone.

#include <cstdint>
#include <string>

#include "platform/desktop/message.h"
#include "platform/desktop/remote/remote_arena.h"

namespace platform::desktop {

// Window style bit of a list view shown as a table with column headers.
inline constexpr std::uint32_t LVS_REPORT = 0x0001;

// wparam 0, lparam 0 -> number of rows.
inline constexpr std::uint32_t LVM_GETITEMCOUNT = 0x1004;
// wparam = row, lparam = address of a ListItemRequest in this process's arena
// (sub_item, text, text_size read from it) -> bytes written without the zero.
inline constexpr std::uint32_t LVM_GETITEMTEXTA = 0x102D;

class ListViewDataProvider {
 public:
  virtual ~ListViewDataProvider() = default;
  virtual int row_count() = 0;
  // UTF-8 text of a cell; "" outside the rows or columns.
  virtual std::string cell_text(int row, int column) = 0;
};

// nullptr removes the registration. Thread-safe.
void register_list_view(Hwnd hwnd, ListViewDataProvider* provider);
ListViewDataProvider* list_view_provider(Hwnd hwnd);

bool is_list_view_request(std::uint32_t message_id);

// Answers one request from the provider, resolving the addresses in `arena`.
// A request block or text buffer that is not wholly inside one block answers
// 0 and writes nothing.
LResult answer_list_view_request(ListViewDataProvider& provider, RemoteArena& arena, std::uint32_t message_id,
                                 WParam wparam, LParam lparam);

}  // namespace platform::desktop
