// TfrmReplaceDlg: the replace prompt. In mode 1 it asks about one instance ("&Yes" 100,
// "Yes to &all" 101, "&No" 102, "&Cancel" 103; closing counts as cancel); in mode 0 it shows the
// summary of a finished replace with one "&Ok" button.
#pragma once

#include <QDialog>
#include <string>
#include <string_view>

class QCheckBox;
class QLabel;
class QPushButton;

namespace vel::ide {

enum TReplaceDlgResult : int { rdYes = 100, rdYesToAll = 101, rdNo = 102, rdCancel = 103 };

class TfrmReplaceDlg final : public QDialog {
 public:
  static constexpr int MinimumWidth = 468;
  static constexpr int LabelLeft = 64;  // the labels' left edge, beside the icon

  explicit TfrmReplaceDlg(QWidget* parent = nullptr);

  int Mode() const { return FMode; }
  void SetMode(int mode);
  void SetContent(std::string_view text);
  void SetInstruction(std::string_view text);
  // -1 without showing anything when "Show search results " is unchecked and `force` is not set.
  int ShowSummary(std::string_view instruction, std::string_view content, bool force);
  int ShowSummaryAt(std::string_view instruction, std::string_view content, bool force, int top, int left);
  bool ShowResults() const;

  QLabel* lblInstruction() const { return FInstruction; }
  QLabel* lblContent() const { return FContent; }
  QPushButton* Button(int result) const;
  QCheckBox* ShowResultsBox() const { return FShowResults; }

 private:
  QLabel* FIcon = nullptr;
  QLabel* FInstruction = nullptr;
  QLabel* FContent = nullptr;
  QPushButton* FButtons[4]{};
  QCheckBox* FShowResults = nullptr;
  int FMode = -1;
  std::string FLastInstruction;
  std::string FLastContent;
};

}  // namespace vel::ide
