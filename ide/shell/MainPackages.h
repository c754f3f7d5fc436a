// The package browser in the main window: created once in its tool page "Parcelon Manager", fed
// with the main window's package messages, and reached from the library manager's backup and
// restore. A finished install, update, uninstall or restore also changes the library manager.
#pragma once

#include <QObject>

namespace vel::ide {

class TfrmLibraryManager;
class TfrmMain;
class TfrmSnaplingsView;

class TMainPackages final : public QObject {
 public:
  explicit TMainPackages(TfrmMain& main);
  // The library manager outlives this object for a moment: its hooks stop calling back here.
  ~TMainPackages() override;
  TfrmSnaplingsView& View() const { return *FView; }

 private:
  void Route(int message, qintptr wParam, qintptr lParam, const QString& text);

  TfrmSnaplingsView* FView;  // child of its tool page
  TfrmLibraryManager& FLibraries;
};

}  // namespace vel::ide
