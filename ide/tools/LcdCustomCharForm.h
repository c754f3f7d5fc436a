// The character-LCD custom character generator: a 5 x 11 grid of dots with its preview, the
// 5 x 7 and 5 x 10 modes, the CGRAM address, the code for the three compilers and ".lcd" files.
#pragma once

#include <QWidget>
#include <array>
#include <string_view>

#include "ide/tools/LcdCharacter.h"

class QButtonGroup;
class QFrame;
class QPlainTextEdit;
class QSpinBox;
class QTabWidget;
class QToolButton;

namespace vel {
class TIniFile;
}

namespace vel::ide {

class TLcdDot;

class TfrmLcdCustomChar final : public QWidget {
 public:
  static constexpr std::string_view SettingsSection = "frmLcdCustomChar";

  explicit TfrmLcdCustomChar(QWidget* parent = nullptr);

  const TLcdCharacter& Character() const { return FCharacter; }
  void LoadSettings(const TIniFile& settings);
  void SaveSettings(TIniFile& settings) const;

 private:
  void CreateControls();
  QWidget* CreateGrid();
  QWidget* CreateSide();
  void CellMouseDown(int row, int column);
  void SetAll(int how);  // 1 on, 0 off, -1 toggled
  void ShowCharRows(bool fiveBySeven);
  void UpdateCharPreview();
  void GenerateCode();
  void CopyCode();
  void SaveLcdFile();
  void LoadLcdFile();

  TLcdCharacter FCharacter;
  std::array<TLcdDot*, 55> FCells{}, FPreview{};  // s1..s55, ss1..ss55
  QFrame* pozadi = nullptr;
  QButtonGroup* vyber = nullptr;
  QToolButton *But5x7 = nullptr, *But5x10 = nullptr;
  QSpinBox *chr = nullptr, *chrdr = nullptr;
  QTabWidget* CodePages = nullptr;
  std::array<QPlainTextEdit*, 3> FMemos{};  // by language
};

}  // namespace vel::ide
