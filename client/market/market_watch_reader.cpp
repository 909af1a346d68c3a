/*
 * Reads the first rows of another process's list control by placing the request and text buffers
 * inside that process. ReadMarketWatchRows opens the owning process, and ReadBuffers allocates one
 * item block plus one text buffer per column. ReadRow asks the list for each of the five cells and
 * then copies all five buffers back, and MarketWatchCell turns each buffer into UTF-8. The scoped
 * block frees the buffers before the process handle closes.
 */
#include "client/market/market_watch_reader.h"

#include <algorithm>
#include <array>

#include "client/market/terminal_discovery.h"
#include "platform/desktop/message_loop.h"
#include "platform/desktop/remote/remote_list_item.h"
#include "platform/desktop/remote/remote_list_view.h"
#include "platform/desktop/remote/remote_process.h"
#include "platform/desktop/window.h"
#include "platform/text/gbk.h"

namespace tolvane::market {

namespace dk = platform::desktop;

namespace {

constexpr int kColumns = 5;
constexpr std::uint32_t kCellBytes = 8;
constexpr std::int32_t kSymbolRequestBytes = 7;
constexpr std::uint32_t kRights =
    dk::PROCESS_VM_OPERATION | dk::PROCESS_VM_READ | dk::PROCESS_VM_WRITE | dk::PROCESS_QUERY_INFORMATION;

// The remote blocks of one read; freed with the process handle.
class ReadBuffers {
 public:
  explicit ReadBuffers(dk::RemoteProcess& process) : process_(process) {
    // A failed allocation leaves the address 0; ok reports it, and the destructor skips it, so
    // partly allocated buffers are still freed.
    block_ = process.allocate(dk::ListItemRequest::kSize);
    for (dk::RemoteAddress& text : texts_) text = process.allocate(kCellBytes);
  }
  ~ReadBuffers() {
    for (dk::RemoteAddress text : texts_)
      if (text != 0) process_.free(text);
    if (block_ != 0) process_.free(block_);
  }
  bool ok() const {
    return block_ != 0 &&
           std::all_of(texts_.begin(), texts_.end(), [](dk::RemoteAddress a) { return a != 0; });
  }
  // Has the list write cell (row, column) into its buffer.
  bool Request(dk::Hwnd list, int row, int column) {
    dk::ListItemRequest item;
    item.mask = dk::LVIF_TEXT;
    item.sub_item = column;
    item.text = static_cast<std::uint32_t>(texts_[static_cast<std::size_t>(column)]);
    // The symbol column is asked for at most kSymbolRequestBytes, one byte less than its buffer,
    // while the other columns may fill all kCellBytes.
    item.text_size = column == 0 ? kSymbolRequestBytes : static_cast<std::int32_t>(kCellBytes);
    if (!process_.write(block_, item.encode())) return false;
    return dk::send(list, dk::LVM_GETITEMTEXTA, static_cast<dk::WParam>(row), static_cast<dk::LParam>(block_),
                    {}, kTerminalRequestLimit)
        .ok();
  }
  std::optional<std::string> Read(int column) {
    return process_.read(texts_[static_cast<std::size_t>(column)], kCellBytes);
  }

 private:
  dk::RemoteProcess& process_;
  dk::RemoteAddress block_ = 0;
  std::array<dk::RemoteAddress, kColumns> texts_{};
};

std::optional<MarketWatchRow> ReadRow(ReadBuffers& buffers, dk::Hwnd list, int row) {
  // All five requests run before any buffer is read, and a single failure drops the whole row.
  for (int c = 0; c < kColumns; ++c)
    if (!buffers.Request(list, row, c)) return std::nullopt;
  std::array<std::string, kColumns> cells;
  for (int c = 0; c < kColumns; ++c) {
    std::optional<std::string> bytes = buffers.Read(c);
    if (!bytes) return std::nullopt;
    cells[static_cast<std::size_t>(c)] = MarketWatchCell(*bytes);
  }
  return MarketWatchRow{cells[0], cells[1], cells[2], cells[3], cells[4]};
}

}  // namespace

std::string MarketWatchCell(std::string_view buffer) {
  const std::string_view raw = buffer.substr(0, kCellBytes);
  // With no zero in the buffer, find returns npos and all eight bytes are kept; six symbol bytes
  // followed by a zero keep the six.
  return platform::text::gbk_to_utf8(raw.substr(0, raw.find('\0')));
}

MarketWatchRead ReadMarketWatchRows(dk::Hwnd list, int item_count) {
  MarketWatchRead result;
  const std::uint32_t pid = dk::window_process_id(list);
  std::unique_ptr<dk::RemoteProcess> process = pid != 0 ? dk::RemoteProcess::open(pid, kRights) : nullptr;
  // A process that cannot be opened leaves Status at its default kFailed, with no rows.
  if (process == nullptr) return result;
  {
    ReadBuffers buffers(*process);
    if (!buffers.ok()) {
      result.Status = MarketWatchReadStatus::kNoMemory;
    } else {
      result.Status = MarketWatchReadStatus::kRead;
      const int rows = std::clamp(item_count, 0, kMarketWatchRowsRead);
      for (int r = 0; r < rows; ++r) {
        std::optional<MarketWatchRow> row = ReadRow(buffers, list, r);
        // One failed row empties the result and marks it kFailed, so earlier rows are never
        // returned on their own.
        if (!row) {
          result.Status = MarketWatchReadStatus::kFailed;
          result.Rows.clear();
          break;
        }
        result.Rows.push_back(std::move(*row));
      }
    }
  }
  process->close();
  return result;
}

}  // namespace tolvane::market
