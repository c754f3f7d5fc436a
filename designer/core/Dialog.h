// TDialog: the designer's task dialog, configured from scratch for every question: buttons,
// icon, title, instruction, content, a verification box, details that unfold, and a footer.
#pragma once

#include <QDialog>
#include <string_view>

class QCheckBox;
class QLabel;
class QPushButton;

namespace vel::designer {

// The buttons of TDialog::Execute, as bits.
enum TDialogButton : int {
  dbYes = 1 << 0,
  dbNo = 1 << 1,
  dbOk = 1 << 2,
  dbCancel = 1 << 3,
};

// Icon kinds: information or error; any other value shows none.
enum TDialogIcon : int { diInformation = 0, diError = 1 };

struct TDialogSetup {
  int Buttons = 0;  // no bits: OK alone
  int Icon = -1;
  std::string_view Title, Instruction, Content, VerificationText, ExpandedText, Footer;
};

// The window of one question. Escape and the close box answer Cancel, and only when the dialog
// has a Cancel button.
class TDialogWindow final : public QDialog {
 public:
  explicit TDialogWindow(const TDialogSetup& setup, QWidget* parent = nullptr);

  int Answer() const { return FAnswer; }
  QPushButton* Button(int modalResult) const;  // nullptr when the dialog lacks it
  bool HasIcon() const { return FIcon != nullptr; }
  QCheckBox* VerificationBox() const { return FVerification; }   // nullptr without a text
  QPushButton* DetailsButton() const { return FDetailsButton; }  // nullptr without details
  bool DetailsShown() const;
  bool HasFooter() const { return FFooter != nullptr; }

  void reject() override;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void AddButton(const char* caption, int modalResult);
  void ToggleDetails();

  int FAnswer = 0;
  bool FCancellable = false;
  QLabel* FIcon = nullptr;
  QCheckBox* FVerification = nullptr;
  QPushButton* FDetailsButton = nullptr;
  QLabel* FDetails = nullptr;
  QWidget* FFooter = nullptr;
  QWidget* FButtonRow = nullptr;
};

class TDialog {
 public:
  // Buttons: dbYes | dbNo | dbOk | dbCancel; icon: diInformation, diError or another value for
  // none. Shows the dialog modally after bringing the application's window to the front and
  // returns the modal result of the button pressed (mrYes 6, mrNo 7, mrOk 1, mrCancel 2).
  int Execute(int buttons, int icon, std::string_view title, std::string_view instruction,
              std::string_view content, std::string_view verificationText, std::string_view expandedText,
              std::string_view footer);
  // The verification box's state after the last Execute.
  bool GetVerifyResult() const { return FVerifyResult; }

 private:
  bool FVerifyResult = false;
};

}  // namespace vel::designer
