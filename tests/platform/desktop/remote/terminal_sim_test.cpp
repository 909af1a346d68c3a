/*
 * Exercises the terminal simulator's parts without starting it. Command-line options become a
 * title and flags. A quote table is built in or read from a rows file, moved by random steps and
 * cut or replaced row by row. Control commands parse into kinds with their row, cells or
 * milliseconds. Each part fails with an error, a false or an empty result on bad input instead of
 * throwing.
 */
#include <cstdio>
#include <fstream>
#include <random>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tools/terminal-sim/quote_table.h"
#include "tools/terminal-sim/sim_control.h"
#include "tools/terminal-sim/sim_options.h"

namespace {

using namespace terminal_sim;

TEST(TerminalSimOptions, TitlesAndFlags) {
  struct Case {
    std::vector<std::string> args;
    std::string title;
  };
  // The default account is 12345678. --no-dash drops the " - " separators and the colon, and
  // --title replaces the whole title.
  const Case cases[] = {
      {{}, "Broker Demo - 12345678: Demo Account - [EURUSD,H1]"},
      {{"--account", "42"}, "Broker Demo - 42: Demo Account - [EURUSD,H1]"},
      {{"--no-dash"}, "Broker Demo 12345678 Demo Account [EURUSD,H1]"},
      {{"--title", "Broker Demo-Server"}, "Broker Demo-Server"},
  };
  for (const Case& c : cases) {
    auto o = parse_options(c.args, nullptr);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->title, c.title);
  }
  auto o = parse_options({"--no-list", "--rows", "5", "--tick-ms", "0", "--quit-after", "3"}, nullptr);
  ASSERT_TRUE(o);
  EXPECT_TRUE(o->no_list);
  EXPECT_EQ(o->rows, 5);
  EXPECT_EQ(o->tick_ms, 0);
  EXPECT_EQ(o->quit_after_s, 3);
  // Each list fails and sets an error: a negative count, a non-number, a missing value, an unknown
  // flag and trailing text after a number.
  for (std::vector<std::string> bad : {std::vector<std::string>{"--rows", "-1"}, {"--tick-ms", "fast"}, {"--rows"},
                                       {"--what"}, {"--quit-after", "1x"}}) {
    std::string error;
    EXPECT_FALSE(parse_options(bad, &error)) << bad[0];
    EXPECT_FALSE(error.empty());
  }
}

TEST(TerminalSimQuotes, BuiltInRowsHaveRealisticDecimalsAndMove) {
  QuoteTable t = QuoteTable::built_in();
  ASSERT_GE(t.row_count(), 8);
  EXPECT_EQ(t.cell(0, 0), "EURUSD");
  EXPECT_EQ(t.cell(0, 1), "1.08452");
  EXPECT_EQ(t.cell(2, 0), "USDJPY");
  EXPECT_EQ(t.cell(2, 1), "149.832");
  // A row or column outside the table gives "" rather than failing.
  EXPECT_EQ(t.cell(99, 0), "");
  EXPECT_EQ(t.cell(0, 5), "");
  // The fixed seed makes the steps repeat. Up to 20 steps are allowed for the bid to change.
  std::mt19937 random(1);
  std::string before = t.cell(0, 1);
  bool moved = false;
  for (int i = 0; i < 20 && !moved; ++i) {
    t.step(random);
    moved = t.cell(0, 1) != before;
  }
  EXPECT_TRUE(moved);
  // After stepping, each row keeps low ≤ bid ≤ high and ask > bid.
  for (const QuoteRow& r : t.rows()) {
    EXPECT_LE(r.low, r.bid);
    EXPECT_GE(r.high, r.bid);
    EXPECT_GT(r.ask, r.bid);
  }
  t.keep_first(5);
  EXPECT_EQ(t.row_count(), 5);
}

TEST(TerminalSimQuotes, RowsFileKeepsItsTextsAndReportsBadLines) {
  // mkstemp gives a fresh file name. The descriptor is closed, and ofstream rewrites the file for
  // each case.
  char name[] = "/tmp/tolvane-rows-XXXXXX";
  int fd = ::mkstemp(name);
  ASSERT_GE(fd, 0);
  ::close(fd);
  { std::ofstream(name) << "# comment\n\nEURUSDm, 1.2345600, 1.2, 1.3, 1.1\n"; }
  std::string error;
  auto t = QuoteTable::from_file(name, &error);
  ASSERT_TRUE(t) << error;
  ASSERT_EQ(t->row_count(), 1);
  EXPECT_EQ(t->cell(0, 0), "EURUSDm");
  EXPECT_EQ(t->cell(0, 1), "1.2345600");
  { std::ofstream(name) << "EURUSD 1.1 1.2 1.3\n"; }
  EXPECT_FALSE(QuoteTable::from_file(name, &error));
  // A row with four fields is reported with its line number, ":1:".
  EXPECT_NE(error.find(":1:"), std::string::npos) << error;
  { std::ofstream(name) << "EURUSD 1.1 x 1.3 1.0\n"; }
  EXPECT_FALSE(QuoteTable::from_file(name, &error));
  EXPECT_NE(error.find("bad price"), std::string::npos) << error;
  std::remove(name);
  // A missing file fails as well.
  EXPECT_FALSE(QuoteTable::from_file(name, &error));
}

TEST(TerminalSimControl, CommandsAndRows) {
  // After "set" come the row index and five cells.
  auto set = parse_control("set 0 EURUSD 1.23457 1.23470 1.24000 1.23000");
  ASSERT_TRUE(set);
  EXPECT_EQ(set->kind, SimControl::Kind::set_row);
  EXPECT_EQ(set->row, 0);
  EXPECT_EQ(set->cells, (std::vector<std::string>{"EURUSD", "1.23457", "1.23470", "1.24000", "1.23000"}));
  EXPECT_EQ(parse_control("list off")->kind, SimControl::Kind::list_off);
  // Spaces around the command are accepted.
  EXPECT_EQ(parse_control(" list on ")->kind, SimControl::Kind::list_on);
  auto hang = parse_control("hang 1500");
  ASSERT_TRUE(hang);
  EXPECT_EQ(hang->ms, 1500);
  // The bad commands: empty input, four cells, a negative row, a missing or unknown argument and
  // an unknown verb.
  for (const char* bad :
       {"", "set 0 EURUSD 1 2 3", "set -1 A 1 2 3 4", "list", "list maybe", "hang", "hang x", "jump 3"})
    EXPECT_FALSE(parse_control(bad)) << bad;

  QuoteTable t = QuoteTable::built_in();
  t.keep_first(2);
  // set_row stores any text, even "-.-", without checking it as a price.
  EXPECT_TRUE(t.set_row(1, {"GBPUSD", "-.-", "1", "2", "0"}));
  EXPECT_EQ(t.cell(1, 1), "-.-");
  // An index equal to the row count (2) appends a row. Index 4 with 3 rows is refused, as is a row
  // of two cells.
  EXPECT_TRUE(t.set_row(2, {"XAUUSD", "2034.56", "2034.91", "2040.00", "2030.00"}));
  EXPECT_EQ(t.row_count(), 3);
  EXPECT_FALSE(t.set_row(4, {"A", "1", "1", "1", "1"}));
  EXPECT_FALSE(t.set_row(0, {"A", "1"}));
  std::mt19937 random(7);
  t.step(random);
  // "2034.56" has two decimals and stays 7 characters after a step.
  EXPECT_EQ(t.cell(2, 1).size(), 7u);  // moves with the decimals it was given
}

}  // namespace
