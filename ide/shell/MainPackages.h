// The package browser in the main window: created once in its tool page "Parcelon Manager", fed
// with the main window's package messages, and reached from the library manager's backup and
// restore.
#pragma once

#include <QObject>

namespace vel::ide {

class TfrmMain;
class TfrmSnaplingsView;

class TMainPackages final : public QObject {
 public:
  explicit TMainPackages(TfrmMain& main);
  TfrmSnaplingsView& View() const { return *FView; }

 private:
  void Route(int message, qintptr wParam, qintptr lParam, const QString& text);

  TfrmSnaplingsView* FView;  // child of its tool page
};

}  // namespace vel::ide
