// The main window's update check and about screen: Help > Check For Updates, the automatic check
// at start-up, and Help > About.
#pragma once

#include <QObject>
#include <QPointer>
#include <memory>

namespace vel::ide {

class TfrmAbout;
class TfrmMain;
class TfrmUpdate;

class TMainUpdates final : public QObject {
 public:
  // Creates the actions; starts the automatic check when settings.ini asks for it.
  explicit TMainUpdates(TfrmMain& main);
  ~TMainUpdates() override;
  TMainUpdates(const TMainUpdates&) = delete;
  TMainUpdates& operator=(const TMainUpdates&) = delete;

  TfrmUpdate* UpdateWindow() const { return FUpdate.get(); }
  TfrmAbout* AboutWindow() const;

 private:
  void CheckForUpdate(bool automatic);
  void ShowAbout();

  TfrmMain& FMain;
  std::unique_ptr<TfrmUpdate> FUpdate;
  QPointer<TfrmAbout> FAbout;  // released when closed
};

}  // namespace vel::ide
