// The shared task dialogs through which every window reports what the user must see, and the
// main window's file dialogs. Windows reach them through Dialogs(); tests install their own
// answers with TDialogsScope.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vel::ide {

// Buttons pressed, as modal results.
enum TModalResult : int {
  mrNone = 0,
  mrOk = 1,
  mrCancel = 2,
  mrAbort = 3,
  mrIgnore = 5,
  mrYes = 6,
  mrNo = 7,
  mrYesToAll = 100,
  mrNoToAll = 101,
};

// What a file dialog starts with. The filter is written as "Caption (*.ext)|*.ext|...".
struct TFileDialogSetup {
  std::string Filter;
  int FilterIndex = 1;           // from 1
  std::string InitialFolder;     // with its trailing "/"; empty for the current folder
  std::string FileName;          // the name proposed
  std::string DefaultExtension;  // "*.vrsc" form; added to a name typed without extension
  std::string Title;             // the dialog's caption; empty for the platform's
};

// The files chosen, with the filter in force when the dialog closed.
struct TFileDialogResult {
  std::vector<std::string> FileNames;
  int FilterIndex = 1;
};

class IDialogs {
 public:
  virtual ~IDialogs() = default;
  virtual void ShowError(std::string_view instruction, std::string_view content,
                         std::string_view details) = 0;
  virtual void ShowInformation(std::string_view instruction, std::string_view content,
                               std::string_view details) = 0;
  // OK; Escape or the close box give mrCancel.
  virtual int AskWarning(std::string_view instruction, std::string_view content,
                         std::string_view details) = 0;
  // Yes or No; cannot be dismissed otherwise.
  virtual int AskAddRemove(std::string_view instruction, std::string_view content,
                           std::string_view details) = 0;
  // Yes, No or Cancel; cannot be dismissed otherwise.
  virtual int AskYesNoCancel(std::string_view instruction, std::string_view content,
                             std::string_view details) = 0;
  // The Yes/No/Cancel question without its Cancel button: Yes or No.
  virtual int AskYesNo(std::string_view instruction, std::string_view content, std::string_view details) = 0;
  // Abort or Ignore under "Confirm"; Escape or the close box give mrCancel.
  virtual int AskAbortIgnore(std::string_view instruction, std::string_view content, std::string_view details) = 0;
  // A window's own save question: Yes, No or Cancel (also Escape) under the given title, with a
  // question icon.
  virtual int AskSave(std::string_view title, std::string_view instruction, std::string_view content) = 0;
  // The same with the extra buttons "Yes to All" (mrYesToAll) and "No to All" (mrNoToAll).
  virtual int AskSaveToAll(std::string_view title, std::string_view instruction,
                           std::string_view content) = 0;

  // Existing files, several at once; nothing when the user cancelled.
  virtual std::optional<TFileDialogResult> PromptOpenFiles(const TFileDialogSetup& setup) = 0;
  // One file name; asks before an existing file is overwritten; nothing when the user cancelled.
  virtual std::optional<TFileDialogResult> PromptSaveFile(const TFileDialogSetup& setup) = 0;
};

// The process-wide dialogs: the installed ones, else the task dialogs on screen.
IDialogs& Dialogs();

// Installs `dialogs` for its lifetime and puts the previous ones back after.
class TDialogsScope {
 public:
  explicit TDialogsScope(IDialogs& dialogs);
  ~TDialogsScope();
  TDialogsScope(const TDialogsScope&) = delete;
  TDialogsScope& operator=(const TDialogsScope&) = delete;

 private:
  IDialogs* FPrevious = nullptr;
};

}  // namespace vel::ide
