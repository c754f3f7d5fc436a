// TfrmWatchEeprom: the target's data EEPROM as the in-circuit session read it, 16 bytes a row,
// marked bytes in red; a cell edited here changes the image until "Write EEPROM" sends it.
#pragma once

#include <QWidget>

class QAction;
class QLabel;
class QTableWidget;

namespace vel {
class TEepromImage;
}

namespace vel::ide {

class TfrmWatchEeprom final : public QWidget {
 public:
  // The buttons trigger the main window's "Read EEPROM" and "Write EEPROM".
  TfrmWatchEeprom(TEepromImage& image, QAction& readAction, QAction& writeAction, QWidget* parent = nullptr);

  // Rows and cells from the image.
  void RefreshGrid();
  // The status bar's text; busy shows it on yellow.
  void SetStatus(bool busy, const QString& text);

  QTableWidget* Grid = nullptr;
  QLabel* StatusBar = nullptr;

 private:
  void CellEdited(int row, int column);

  TEepromImage& FImage;
  bool FFilling = false;
};

}  // namespace vel::ide
