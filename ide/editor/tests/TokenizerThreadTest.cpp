#include "ide/editor/TokenizerThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

namespace vel::ide {
namespace {

std::vector<std::string> TokenizedGroups(TTokenizerThread& tokenizer) {
  std::vector<std::string> groups;
  for (int i = 0; i < tokenizer.Count(); ++i) {
    const TTokenVal* value = tokenizer.Container().Value(i);
    groups.push_back(value->Text + "x" + std::to_string(value->Occurrences.size()));
  }
  return groups;
}

TEST(TokenizerThread, GroupsRepeatedIdentifiersButNoKeywordsOrTypes) {
  TTokenizerThread tokenizer;
  tokenizer.SetExcludedWords(SyncEditExcludedWords());
  std::atomic<int> done = 0;
  tokenizer.OnDone = [&done] { ++done; };
  tokenizer.SetText("  PORTB := not PORTB;\r\n  Foo := foo + 2Bar1;\r\n  BEGIN Byte byte Bar1 END\r\n");
  tokenizer.SetStart(7, 3);
  tokenizer.Start();
  tokenizer.WaitIdle();
  EXPECT_EQ(TokenizedGroups(tokenizer), (std::vector<std::string>{"PORTBx2", "Foox2", "Bar1x2"}));
  EXPECT_EQ(done.load(), 1);
  // The first line starts at the given column, the next ones at column 1.
  EXPECT_NE(tokenizer.Container().FindAt(7, 5), nullptr);
  EXPECT_EQ(tokenizer.Container().FindAt(7, 5)->Column, 5);
  EXPECT_EQ(tokenizer.Container().FindAt(8, 19)->Column, 17);  // "Bar1" after the digit

  tokenizer.SetCaseSensitive(true);
  tokenizer.Start();
  tokenizer.WaitIdle();
  EXPECT_EQ(TokenizedGroups(tokenizer), (std::vector<std::string>{"PORTBx2", "Bar1x2"}));

  // Identifiers that occur once form no group, and no done notification comes.
  tokenizer.SetText("A := B + C;");
  tokenizer.Start();
  tokenizer.WaitIdle();
  EXPECT_EQ(tokenizer.Count(), 0);
  EXPECT_EQ(done.load(), 2);
}

TEST(TokenizerThread, ResetDuringALongRunReturnsPromptly) {
  TTokenizerThread tokenizer;
  std::string text;
  for (int i = 0; i < 200000; ++i) text += "Alpha Beta Gamma Delta\n";
  tokenizer.SetText(text);
  std::atomic<bool> started = false;
  tokenizer.OnStart = [&started] { started = true; };
  tokenizer.SetStart(1, 1);
  tokenizer.Start();
  while (!started) std::this_thread::yield();
  const auto before = std::chrono::steady_clock::now();
  tokenizer.Reset();
  // A whole run takes seconds under the sanitizers; a loaded machine may delay the reset a little.
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(500));
  EXPECT_FALSE(tokenizer.Busy());
  EXPECT_EQ(tokenizer.Count(), 0);
}

}  // namespace
}  // namespace vel::ide
