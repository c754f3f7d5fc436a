// Prompts for tests: every message recorded, questions answered from a queue.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "ide/tools/EepromPrompts.h"

namespace vel::ide::testing {

class TRecordingPrompts final : public IEepromPrompts {
 public:
  std::vector<std::string> Texts;
  std::deque<TAnswer> Answers;  // with none left a question is closed without a choice

  void Warn(std::string_view text) override { Texts.emplace_back(text); }
  void Inform(std::string_view text) override { Texts.emplace_back(text); }
  TAnswer AskYesNo(std::string_view text) override { return Ask(text); }
  TAnswer AskYesNoCancel(std::string_view text) override { return Ask(text); }
  TAnswer AskAbortIgnore(std::string_view text) override { return Ask(text); }

 private:
  TAnswer Ask(std::string_view text) {
    Texts.emplace_back(text);
    if (Answers.empty()) return aClosed;
    const TAnswer answer = Answers.front();
    Answers.pop_front();
    return answer;
  }
};

}  // namespace vel::ide::testing
