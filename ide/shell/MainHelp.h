// The help: the help window over the program's help file "Help/Velloran.qch", "He&lp" (F1) and
// "Help Contents", and the help requests of the tool windows. He&lp in the focused editor looks
// up its word; elsewhere the help keyword of the focused window ("HelpKeyword" property), else it
// opens the contents; so does F1 in a modal dialog, which the shortcut does not reach.
#pragma once

#include <QObject>
#include <string>

class QWidget;

namespace vel::ide {

class TfrmHelp;
class TfrmMain;

class TMainHelp final : public QObject {
 public:
  static constexpr const char* HelpFolder = "Help/";
  static constexpr const char* ApplicationHelpFile = "Velloran.qch";

  // After the editors and the tool windows: creates the window, the actions and the wiring.
  explicit TMainHelp(TfrmMain& main);
  ~TMainHelp() override;
  TMainHelp(const TMainHelp&) = delete;
  TMainHelp& operator=(const TMainHelp&) = delete;

  TfrmHelp& Window();
  void CloseAll();
  bool eventFilter(QObject* watched, QEvent* event) override;
  // A help file of the program's help folder ("EEPROM_editor.qch").
  std::string HelpFile(const std::string& name) const;

 private:
  // Help on `from`: the focused widget, or the one F1 was pressed in.
  void actHelpExecute(const QWidget* from);

  TfrmMain& FMain;
  TfrmHelp* FWindow = nullptr;  // child window of the main window, made when first asked for
};

}  // namespace vel::ide
