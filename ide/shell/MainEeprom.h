// The EEPROM editor's tool page (Tools > EEPROM Editor): the editor bound to the active project
// (its device, its EEPROM HEX file), a HEX file the user adopts put in the project, and the
// editor's settings and close question.
#pragma once

#include <QObject>

class QDockWidget;

namespace vel {
class TIniFile;
class TProject;
}  // namespace vel

namespace vel::ide {

class TfrmMain;
class TfrmEeprom;

class TMainEeprom final : public QObject {
 public:
  // Creates the editor in its page and the action; after the tool windows.
  explicit TMainEeprom(TfrmMain& main);
  ~TMainEeprom() override;
  TMainEeprom(const TMainEeprom&) = delete;
  TMainEeprom& operator=(const TMainEeprom&) = delete;

  TfrmEeprom& Editor() { return *FEditor; }
  QDockWidget& Page() { return *FPage; }

  void LoadSettings(const TIniFile& ini);
  void SaveSettings(TIniFile& ini) const;
  // At the main window's close: unsaved EEPROM data asked for.
  void FormClose();

 private:
  void Toggle();
  void Bind(TProject& project, bool initialise);
  void SetProjectFile(const std::string& file, bool load);
  void ProjectFileAdopted();

  TfrmMain& FMain;
  QDockWidget* FPage = nullptr;   // the main window's page
  TfrmEeprom* FEditor = nullptr;  // child of the page
};

}  // namespace vel::ide
