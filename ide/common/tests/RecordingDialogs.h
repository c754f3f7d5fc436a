// Dialogs for tests: every call is recorded and answered from a queue, no screen involved.
#pragma once

#include <deque>
#include <optional>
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
  // Answers for the next file dialogs, in order: the files chosen (with filter index), or
  // nothing for Cancel; with none left a file dialog is cancelled.
  void AnswerFiles(std::optional<TFileDialogResult> files) {
    FFileAnswers.push_back({!files.has_value(), files.value_or(TFileDialogResult{})});
  }
  void AnswerFile(std::string fileName, int filterIndex = 1) {
    AnswerFiles(TFileDialogResult{{std::move(fileName)}, filterIndex});
  }
  const std::vector<TCall>& Calls() const { return FCalls; }
  // The set-up of every file dialog shown, in order.
  const std::vector<TFileDialogSetup>& FileDialogs() const { return FFileDialogs; }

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
  int AskYesNo(std::string_view i, std::string_view c, std::string_view d) override {
    return Ask("AskYesNo", i, c, d);
  }
  int AskAbortIgnore(std::string_view i, std::string_view c, std::string_view d) override {
    return Ask("AskAbortIgnore", i, c, d);
  }
  int AskSave(std::string_view title, std::string_view i, std::string_view c) override {
    return Ask("AskSave", i, c, title);  // the title stands in Details
  }
  int AskSaveToAll(std::string_view title, std::string_view i, std::string_view c) override {
    return Ask("AskSaveToAll", i, c, title);
  }
  std::optional<TFileDialogResult> PromptOpenFiles(const TFileDialogSetup& setup) override {
    return PromptFiles("PromptOpenFiles", setup);
  }
  std::optional<TFileDialogResult> PromptSaveFile(const TFileDialogSetup& setup) override {
    return PromptFiles("PromptSaveFile", setup);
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

  std::optional<TFileDialogResult> PromptFiles(const char* kind, const TFileDialogSetup& setup) {
    Record(kind, setup.FileName, setup.Filter, setup.InitialFolder);
    FFileDialogs.push_back(setup);
    if (FFileAnswers.empty()) return std::nullopt;
    const TFileAnswer answer = FFileAnswers.front();
    FFileAnswers.pop_front();
    if (answer.Cancelled) return std::nullopt;
    return answer.Files;
  }

  struct TFileAnswer {
    bool Cancelled = true;
    TFileDialogResult Files;
  };

  std::vector<TCall> FCalls;
  std::deque<int> FAnswers;
  std::deque<TFileAnswer> FFileAnswers;
  std::vector<TFileDialogSetup> FFileDialogs;
};

}  // namespace vel::ide::testing
