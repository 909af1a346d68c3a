// What the journal keeps in memory when a script is its only reader. A test
// program of its own: the other tests read the journal back from memory.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/desktop/desktop.h"

namespace {

using namespace platform::desktop;

class JournalForScript : public ::testing::Test {
 protected:
  void SetUp() override {
    set_journal_echo(false);
    set_journal_keeping(JournalKeeping::for_script);
  }
  void TearDown() override {
    set_journal_keeping(JournalKeeping::all);
    set_journal_echo(true);
  }
};

TEST_F(JournalForScript, WithoutAScriptNothingIsKept) {
  for (int i = 0; i < 1000; ++i) journal("test", "line " + std::to_string(i));
  EXPECT_EQ(journal_kept_lines(), 0u);
}

TEST_F(JournalForScript, AScriptKeepsTheLinesSinceItsLastWaitWhileAWaitIsLeft) {
  ASSERT_TRUE(start_script_text("wait-journal 10000 test: first\n"
                                "wait-journal 10000 test: second\n"
                                "sleep 10\n"
                                "quit 0\n"));
  // Written before the loop runs: the first wait looks back at all of them.
  for (int i = 0; i < 100; ++i) journal("test", "noise");
  journal("test", "first");
  for (int i = 0; i < 100; ++i) journal("test", "noise");
  EXPECT_GE(journal_kept_lines(), 201u);
  // The second wait matches only a line after the first match.
  run_on_thread(current_thread_id(), [] {
    EXPECT_LE(journal_kept_lines(), 110u) << "the lines before the first match went";
    journal("test", "second");
  });
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(script_exit_code(), 0);
  // No wait left: nothing more is kept, whatever comes.
  for (int i = 0; i < 1000; ++i) journal("test", "after");
  EXPECT_EQ(journal_kept_lines(), 0u);
}

}  // namespace
