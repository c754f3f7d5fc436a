// The on-screen task dialog: a main instruction, a content text and details that a
// "Show more info" button unfolds, with the buttons of one dialog kind.
#pragma once

#include <QDialog>
#include <optional>
#include <string_view>

#include "ide/common/Dialogs.h"

class QLabel;
class QPushButton;

namespace vel::ide {

enum class TTaskDialogKind { Error, Information, Warning, AddRemove, YesNoCancel, YesNo, Save, SaveToAll, AbortIgnore };

class TTaskDialog final : public QDialog {
 public:
  TTaskDialog(TTaskDialogKind kind, std::string_view instruction, std::string_view content,
              std::string_view details, QWidget* parent = nullptr);

  // The modal result of the button that closed the dialog (mrCancel for Escape where allowed).
  int Answer() const { return FAnswer; }
  bool DetailsShown() const;
  QPushButton* Button(int modalResult) const;
  QPushButton* DetailsButton() const { return FDetailsButton; }

  void reject() override;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void AddButtons(TTaskDialogKind kind);
  void AddButton(const char* caption, int modalResult);
  void ToggleDetails();

  bool FEscapable = true;
  int FAnswer = mrCancel;
  QLabel* FDetails = nullptr;
  QPushButton* FDetailsButton = nullptr;
  QWidget* FButtonRow = nullptr;
};

// The dialogs shown on screen, modal, over the active window.
class TdmDialogs final : public IDialogs {
 public:
  void ShowError(std::string_view instruction, std::string_view content, std::string_view details) override;
  void ShowInformation(std::string_view instruction, std::string_view content,
                       std::string_view details) override;
  int AskWarning(std::string_view instruction, std::string_view content, std::string_view details) override;
  int AskAddRemove(std::string_view instruction, std::string_view content, std::string_view details) override;
  int AskYesNoCancel(std::string_view instruction, std::string_view content,
                     std::string_view details) override;
  int AskYesNo(std::string_view instruction, std::string_view content, std::string_view details) override;
  int AskAbortIgnore(std::string_view instruction, std::string_view content, std::string_view details) override;
  int AskSave(std::string_view title, std::string_view instruction, std::string_view content) override;
  int AskSaveToAll(std::string_view title, std::string_view instruction, std::string_view content) override;
  std::optional<TFileDialogResult> PromptOpenFiles(const TFileDialogSetup& setup) override;
  std::optional<TFileDialogResult> PromptSaveFile(const TFileDialogSetup& setup) override;

 private:
  static int Run(TTaskDialogKind kind, std::string_view instruction, std::string_view content,
                 std::string_view details, std::string_view title = {});
};

}  // namespace vel::ide
