// Reading the Market Watch list of running terminal simulators the way the
// client's bridge does: find the terminals by class, find the list by its
// control id, and read cells through buffers allocated in the terminal's
// process.
#include <sys/wait.h>
#include <algorithm>
#include <csignal>
#include <future>
#include <set>

#include <gtest/gtest.h>

#include "desktop_test_support.h"
#include "platform/desktop/message_loop.h"
#include "platform/desktop/remote/local_access.h"
#include "platform/desktop/remote/process_start.h"
#include "platform/desktop/remote/remote_desktop.h"
#include "platform/desktop/remote/remote_list_item.h"
#include "platform/desktop/remote/remote_list_view.h"
#include "platform/desktop/remote/remote_process.h"
#include "platform/desktop/window.h"

namespace {

using namespace platform::desktop;
using namespace std::chrono_literals;

// Window class every simulated terminal registers; find_window walks all of them through it.
constexpr const char* kTerminalClass = "MetaQuotes::MetaTrader::4.00";
// Control id by which market_watch_of picks the list among a terminal's children.
constexpr int kMarketWatchId = 35441;
// Allocating, reading and writing in the terminal's process need the operation, read and write
// rights.
constexpr std::uint32_t kRights =
    PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE | PROCESS_QUERY_INFORMATION;

using Cells = std::vector<std::vector<std::string>>;

// If several children carry the id, the last one wins. 0 means there is no list.
Hwnd market_watch_of(Hwnd terminal) {
  Hwnd list = 0;
  for (const ChildWindow& c : child_windows(terminal))
    if (c.control_id == kMarketWatchId) list = c.hwnd;
  return list;
}

// One read: up to eight rows of five cells; nullopt when the process can't be
// opened or a step fails.
std::optional<Cells> read_rows(Hwnd list) {
  // The count comes first, so a vanished list fails before the process is opened.
  SendResult count = send(list, LVM_GETITEMCOUNT, 0, 0);
  if (!count.ok()) return std::nullopt;
  auto process = RemoteProcess::open(window_process_id(list), kRights);
  if (!process) return std::nullopt;
  // One request block is reused for every cell, with five 8-byte text buffers, one per column.
  RemoteAddress block = process->allocate(ListItemRequest::kSize);
  RemoteAddress text[5];
  for (auto& t : text) t = process->allocate(8);
  Cells rows;
  // A 0 from any allocation means failure. The loops then do nothing, but the frees below still
  // run.
  bool ok =
      block != 0 && std::all_of(std::begin(text), std::end(text), [](RemoteAddress a) { return a != 0; });
  // At most 8 rows are read: a list of 9 gives 8.
  for (int r = 0; ok && r < std::min<LResult>(count.value, 8); ++r) {
    for (int c = 0; ok && c < 5; ++c) {
      ListItemRequest item;
      item.sub_item = c;
      item.text = text[c];
      // The first column gets 7 bytes and the others 8, so with the closing NUL "EURUSDm" comes
      // back as "EURUSD" and "12345.67" as "12345.6".
      item.text_size = c == 0 ? 7 : 8;
      // The request is written into the terminal's memory, then LVM_GETITEMTEXTA with the row
      // index and the block's address has the terminal fill text[c].
      ok = process->write(block, item.encode()) &&
           send(list, LVM_GETITEMTEXTA, static_cast<WParam>(r), block).ok();
    }
    std::vector<std::string> cells;
    for (int c = 0; ok && c < 5; ++c) {
      // All 8 bytes are read and cut at the first NUL. With no NUL, find gives npos and substr
      // keeps all 8.
      auto bytes = process->read(text[c], 8);
      ok = bytes.has_value();
      if (ok) cells.push_back(bytes->substr(0, bytes->find('\0')));
    }
    // A row is pushed even after a failed read, but then the whole result is dropped below.
    rows.push_back(cells);
  }
  // Freeing and closing run whether or not a step failed.
  for (RemoteAddress a : text) process->free(a);
  process->free(block);
  process->close();
  if (!ok) return std::nullopt;
  return rows;
}

class TerminalReadingTest : public desktop_test::DesktopFolderTest {
 protected:
  void SetUp() override {
    DesktopFolderTest::SetUp();
    std::string error;
    ASSERT_TRUE(enable_cross_process(&error)) << error;
  }
  void TearDown() override {
    disable_cross_process();
    DesktopFolderTest::TearDown();
  }
  // Starts a simulator and waits for its window.
  Hwnd start_terminal(std::vector<std::string> args, pid_t* pid = nullptr) {
    pid_t p = start(TERMINAL_SIM, args);
    if (pid) *pid = p;
    Hwnd found = 0;
    desktop_test::wait_until([&] {
      for (Hwnd h = find_window(kTerminalClass, ""); h; h = find_window(kTerminalClass, "", h))
        if (handle_process_id(h) == static_cast<std::uint32_t>(p)) found = h;
      return found != 0;
    });
    EXPECT_NE(found, 0u) << "terminal-sim did not show its window";
    // Its list comes a moment after the main window.
    if (found && std::find(args.begin(), args.end(), "--no-list") == args.end()) {
      EXPECT_TRUE(desktop_test::wait_until([&] { return market_watch_of(found) != 0; }))
          << "no Market Watch list";
    }
    return found;
  }
  std::filesystem::path rows_file(const std::string& text) {
    auto p = scratch() / "rows.txt";
    desktop_test::write_file(p, text);
    return p;
  }
};

TEST_F(TerminalReadingTest, CellsArriveCutToTheirBuffersAndOnlyEightRowsAreRead) {
  // Nine rows after a comment line. The USDJPY row is comma-separated, and the first row's texts
  // are longer than their buffers.
  auto rows = rows_file(
      "# symbol bid ask high low\n"
      "EURUSDm 12345.67 12345.99 12350.00 12340.01\n"
      "GBPUSD 1.26731 1.26749 1.26800 1.26700\n"
      "USDJPY,149.832,149.846,150.120,149.500\n"
      "USDCHF 0.88214 0.88231 0.88300 0.88100\n"
      "AUDUSD 0.65873 0.65886 0.65900 0.65800\n"
      "USDCAD 1.35642 1.35661 1.35700 1.35600\n"
      "EURJPY 162.487 162.508 162.600 162.300\n"
      "XAUUSD 2034.56 2034.91 2040.00 2030.00\n"
      "NZDUSD 0.61248 0.61268 0.61300 0.61200\n");
  Hwnd terminal = start_terminal({"--rows-file", rows.string(), "--tick-ms", "0"});
  Hwnd list = market_watch_of(terminal);
  ASSERT_NE(list, 0u);
  // The list holds all 9 rows, while read_rows stops at 8.
  EXPECT_EQ(send(list, LVM_GETITEMCOUNT, 0, 0).value, 9);
  auto cells = read_rows(list);
  ASSERT_TRUE(cells);
  ASSERT_EQ(cells->size(), 8u);
  // Cut to 7 bytes for the symbol and 8 for prices, as set in read_rows.
  EXPECT_EQ((*cells)[0], (std::vector<std::string>{"EURUSD", "12345.6", "12345.9", "12350.0", "12340.0"}));
  // The comma-separated row reads the same as the spaced ones.
  EXPECT_EQ((*cells)[2], (std::vector<std::string>{"USDJPY", "149.832", "149.846", "150.120", "149.500"}));
  EXPECT_EQ((*cells)[7], (std::vector<std::string>{"XAUUSD", "2034.56", "2034.91", "2040.00", "2030.00"}));
}

TEST_F(TerminalReadingTest, BuiltInRowsMoveAndFlagsShapeTheTerminal) {
  Hwnd moving = start_terminal({"--tick-ms", "20"});
  auto first = read_rows(market_watch_of(moving));
  ASSERT_TRUE(first);
  ASSERT_EQ(first->size(), 8u);
  EXPECT_EQ((*first)[0][0], "EURUSD");
  // "1.08452" is 7 characters plus NUL, exactly the 8-byte buffer.
  EXPECT_EQ((*first)[0][1].size(), 7u);  // 1.08452: five decimals
  EXPECT_EQ((*first)[2][1].size(), 7u);  // 149.832: three decimals
  // With a tick of 20 ms, some later read must show a different bid in the first row.
  EXPECT_TRUE(desktop_test::wait_until([&] {
    auto now = read_rows(market_watch_of(moving));
    return now && (*now)[0][1] != (*first)[0][1];
  })) << "prices do not move";

  // --rows 5 keeps five rows, and --no-dash drops every dash from the title.
  Hwnd short_list = start_terminal({"--rows", "5", "--no-dash", "--account", "777"});
  EXPECT_EQ(send(market_watch_of(short_list), LVM_GETITEMCOUNT, 0, 0).value, 5);
  EXPECT_EQ(window_title(short_list).find('-'), std::string::npos) << window_title(short_list);

  Hwnd no_list = start_terminal({"--no-list"});
  EXPECT_EQ(market_watch_of(no_list), 0u);
}

TEST_F(TerminalReadingTest, FindByClassListsEveryTerminalWithTitleAndProcess) {
  std::set<std::pair<std::string, std::uint32_t>> started;
  for (const char* account : {"1001", "1002", "1003"}) {
    pid_t pid = 0;
    start_terminal({"--account", account}, &pid);
    // The expected title joins the account into the simulator's default title format.
    started.insert({std::string("Broker Demo - ") + account + ": Demo Account - [EURUSD,H1]",
                    static_cast<std::uint32_t>(pid)});
  }
  std::set<std::pair<std::string, std::uint32_t>> found;
  int steps = 0;
  // steps caps the walk at 10, so a search that never returns 0 cannot loop forever.
  for (Hwnd h = find_window(kTerminalClass, ""); h && steps < 10;
       h = find_window(kTerminalClass, "", h), ++steps)
    found.insert({window_title(h), window_process_id(h)});
  EXPECT_EQ(found, started);
}

TEST_F(TerminalReadingTest, KilledTerminalIsGoneAtOnceWithoutHangingTheReader) {
  pid_t pid = 0;
  Hwnd terminal = start_terminal({}, &pid);
  Hwnd list = market_watch_of(terminal);
  // Opening and allocating happen before the kill. Every use afterwards must fail.
  auto process = RemoteProcess::open(static_cast<std::uint32_t>(pid), kRights);
  ASSERT_TRUE(process);
  RemoteAddress block = process->allocate(ListItemRequest::kSize);
  ASSERT_NE(block, 0u);
  ASSERT_EQ(::kill(pid, SIGKILL), 0);
  ASSERT_TRUE(wait_for_process_end(pid, 30s));
  // It runs on its own thread so that a hanging call shows up as a timeout instead of blocking the
  // test.
  auto after = std::async(std::launch::async, [&] {
    bool any = process->write(block, std::string(60, '\0')) || process->read(block, 4).has_value() ||
               send(list, LVM_GETITEMTEXTA, 0, block).ok() || send(list, LVM_GETITEMCOUNT, 0, 0).ok() ||
               is_window(terminal) || !child_windows(terminal).empty() || read_rows(list).has_value();
    return any;
  });
  ASSERT_EQ(after.wait_for(30s), std::future_status::ready) << "the reader hangs";
  EXPECT_FALSE(after.get());
  std::string error;
  // Reopening the dead process fails and fills in the error.
  EXPECT_FALSE(RemoteProcess::open(static_cast<std::uint32_t>(pid), kRights, &error));
  EXPECT_FALSE(error.empty());
}

TEST_F(TerminalReadingTest, RequestsWithBadAddressesFailAndTheTerminalSurvives) {
  Hwnd list = market_watch_of(start_terminal({"--tick-ms", "0"}));
  auto process = RemoteProcess::open(window_process_id(list), kRights);
  ASSERT_TRUE(process);
  RemoteAddress text = process->allocate(8);
  ASSERT_TRUE(process->write(text, "########"));
  // A bad lparam makes the send answer 0. read_rows at the end shows the terminal still serves.
  EXPECT_EQ(send(list, LVM_GETITEMTEXTA, 0, 0x7EADBEEF).value, 0);
  EXPECT_EQ(send(list, LVM_GETITEMTEXTA, 0, text).value, 0);  // an 8-byte block is no request block
  // Writing 5 bytes at offset 4 would run one byte past the 8-byte buffer, as would reading 9. The
  // buffer still holding "########" shows the refused write changed nothing.
  EXPECT_FALSE(process->write(text + 4, "12345"));
  EXPECT_FALSE(process->read(text, 9));
  EXPECT_EQ(*process->read(text, 8), "########");
  // Without the write right, writing is refused.
  auto read_only = RemoteProcess::open(window_process_id(list), PROCESS_VM_READ);
  ASSERT_TRUE(read_only);
  EXPECT_EQ(read_only->allocate(8), 0u);
  EXPECT_FALSE(read_only->write(text, "x"));
  EXPECT_TRUE(read_only->read(text, 8));
  EXPECT_TRUE(read_rows(list));
}

TEST_F(TerminalReadingTest, QuitsAfterTheGivenTime) {
  pid_t pid = 0;
  // --quit-after 1 ends the simulator after a second, with exit status 0.
  start_terminal({"--quit-after", "1"}, &pid);
  EXPECT_TRUE(wait_for_process_end(pid, 30s));
  auto status = child_exit_status(pid);
  ASSERT_TRUE(status);
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
}

}  // namespace
