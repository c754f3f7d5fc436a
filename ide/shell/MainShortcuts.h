// Keys of the main window's commands: a command's enabled state is brought up to date before its
// key is matched (a key pressed right after an edit finds "Save" enabled), and an enabled command
// takes its key from the text editors, whose own bindings (line cut on Ctrl+L, ...) would take it
// first.
#pragma once

#include <QObject>

namespace vel::ide {

class TfrmMain;

class TMainShortcuts final : public QObject {
 public:
  explicit TMainShortcuts(TfrmMain& main);
  ~TMainShortcuts() override;
  TMainShortcuts(const TMainShortcuts&) = delete;
  TMainShortcuts& operator=(const TMainShortcuts&) = delete;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TfrmMain& FMain;
};

}  // namespace vel::ide
