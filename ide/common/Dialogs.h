// The shared task dialogs through which every window reports what the user must see. Windows
// reach them through Dialogs(); tests install their own answers with TDialogsScope.
#pragma once

#include <string_view>

namespace vel::ide {

// Buttons pressed, as modal results.
enum TModalResult : int {
  mrNone = 0,
  mrOk = 1,
  mrCancel = 2,
  mrYes = 6,
  mrNo = 7,
  mrYesToAll = 100,
  mrNoToAll = 101,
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
  // A window's own save question: Yes, No or Cancel (also Escape) under the given title, with a
  // question icon.
  virtual int AskSave(std::string_view title, std::string_view instruction, std::string_view content) = 0;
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
