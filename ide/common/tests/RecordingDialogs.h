// Dialogs for tests: every call is recorded and answered from a queue, no screen involved.
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "ide/common/Dialogs.h"

namespace vel::ide::testing {

class TRecordingDialogs final : public IDialogs {
 public:
  struct TCall {
    std::string Kind;  // the operation: "ShowError", "AskYesNoCancel", ...
    std::string Instruction, Content, Details;
  };

  // Answers for the next questions, in order; with none left a question gets mrCancel.
  void Answer(int modalResult) { FAnswers.push_back(modalResult); }
  const std::vector<TCall>& Calls() const { return FCalls; }

  void ShowError(std::string_view i, std::string_view c, std::string_view d) override {
    Record("ShowError", i, c, d);
  }
  void ShowInformation(std::string_view i, std::string_view c, std::string_view d) override {
    Record("ShowInformation", i, c, d);
  }
  int AskWarning(std::string_view i, std::string_view c, std::string_view d) override {
    return Ask("AskWarning", i, c, d);
  }
  int AskAddRemove(std::string_view i, std::string_view c, std::string_view d) override {
    return Ask("AskAddRemove", i, c, d);
  }
  int AskYesNoCancel(std::string_view i, std::string_view c, std::string_view d) override {
    return Ask("AskYesNoCancel", i, c, d);
  }
  int AskSave(std::string_view title, std::string_view i, std::string_view c) override {
    return Ask("AskSave", i, c, title);  // the title stands in Details
  }

 private:
  void Record(const char* kind, std::string_view i, std::string_view c, std::string_view d) {
    FCalls.push_back({kind, std::string(i), std::string(c), std::string(d)});
  }
  int Ask(const char* kind, std::string_view i, std::string_view c, std::string_view d) {
    Record(kind, i, c, d);
    if (FAnswers.empty()) return mrCancel;
    const int answer = FAnswers.front();
    FAnswers.pop_front();
    return answer;
  }

  std::vector<TCall> FCalls;
  std::deque<int> FAnswers;
};

}  // namespace vel::ide::testing
