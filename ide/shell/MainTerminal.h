// "USART Terminal" (Tools menu, Ctrl+T): the terminal window in its tool page, created once;
// hiding the page closes the terminal's port and log.
#pragma once

#include <QObject>

class QDockWidget;

namespace vel {
class TIniFile;
}

namespace vel::ide {

class TfrmMain;
class TfrmTerminal;

class TMainTerminal final : public QObject {
 public:
  static constexpr const char* PageCaption = " Quarnex Usart Terminal";

  // After the tool pages: creates the window in its page and the action.
  explicit TMainTerminal(TfrmMain& main);
  ~TMainTerminal() override;
  TMainTerminal(const TMainTerminal&) = delete;
  TMainTerminal& operator=(const TMainTerminal&) = delete;

  TfrmTerminal& Form() const { return *FForm; }
  void SaveSettings(TIniFile& settings) const;

 private:
  void actUsartTerminalExecute();

  TfrmMain& FMain;
  QDockWidget* FPage = nullptr;   // the main window's
  TfrmTerminal* FForm = nullptr;  // child of the page
};

}  // namespace vel::ide
