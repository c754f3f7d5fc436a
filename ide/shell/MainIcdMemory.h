// The in-circuit session's EEPROM and code memory in the main window: the images the session
// reads into and writes from, their windows, "EEPROM Window", "CODE Window", "Write EEPROM", and
// the reads of "Read EEPROM" and "Read Code".
#pragma once

#include <QObject>

#include "ide/debugger/TargetImages.h"

namespace vel::icd {
class TIcdSession;
}

namespace vel::ide {

class TfrmMain;
class TfrmWatchCode;
class TfrmWatchEeprom;

class TMainIcdMemory final : public QObject {
 public:
  // Needs the main window's tool pages and menus.
  explicit TMainIcdMemory(TfrmMain& main);
  TMainIcdMemory(const TMainIcdMemory&) = delete;
  TMainIcdMemory& operator=(const TMainIcdMemory&) = delete;

  // A new session reads into and writes from the images, sized for its device.
  void Bind(icd::TIcdSession& session);
  void actWatchEepromExecute();
  void actWriteToEepromICDExecute();

  TEepromImage Eeprom;
  TCodeImage Code;
  TfrmWatchEeprom* EepromWindow = nullptr;  // in the "EEPROM Watch" tool page
  TfrmWatchCode* CodeWindow = nullptr;      // in the "CODE Watch" tool page

 private:
  icd::TIcdSession* Session() const;
  void CreateCodeWindow();
  // The session reads the scope into the code image, reporting its progress to the window.
  void ReadCode(int64_t low, int64_t high);

  TfrmMain& FMain;
};

}  // namespace vel::ide
