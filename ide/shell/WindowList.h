// TfrmWindowList: the "Window List" of the main window's docked tool windows; OK brings the
// chosen one to the front.
#pragma once

#include <QDialog>
#include <vector>

class QDockWidget;
class QMainWindow;
class QPushButton;
class QTreeWidget;

namespace vel::ide {

class TfrmWindowList final : public QDialog {
 public:
  explicit TfrmWindowList(QMainWindow& main);

  // One row per tool window but the editors' (caption, picture, docking state), the active
  // one selected.
  void FillList();
  void UpdateButtons();
  // The selected window shown and activated; closes with OK.
  void OkClick();
  QDockWidget* Selected() const;

  QTreeWidget* lvWindows = nullptr;  // children
  QPushButton* btnOk = nullptr;
  QPushButton* btnCancel = nullptr;
  QPushButton* btnHelp = nullptr;

 private:
  QMainWindow& FMain;
  std::vector<QDockWidget*> FDocks;  // by row
};

}  // namespace vel::ide
