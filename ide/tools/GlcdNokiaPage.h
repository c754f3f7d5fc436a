// The Nokia 3310 page of the GLCD bitmap editor: an 84 x 48 pixel grid drawn with the mouse or
// loaded from a picture, its preview, the picture's dimensions and its code.
#pragma once

#include <QImage>
#include <QWidget>
#include <array>
#include <string>
#include <string_view>

#include "ide/tools/GlcdCodeFiles.h"
#include "ide/tools/GlcdPicture.h"

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace vel {
class TIniFile;
}

namespace vel::ide {

class TNokiaGrid;

class TGlcdNokiaPage final : public QWidget {
 public:
  explicit TGlcdNokiaPage(QWidget* parent);
  ~TGlcdNokiaPage() override;
  TGlcdNokiaPage(const TGlcdNokiaPage&) = delete;
  TGlcdNokiaPage& operator=(const TGlcdNokiaPage&) = delete;

  std::string PicturesFolder;

  // From the open dialog or, silently, the remembered picture; the code is generated either way.
  void N3310LoadBMP(bool fromDialog);
  void LoadSettings(const TIniFile& settings, std::string_view section);
  void SaveSettings(TIniFile& settings, std::string_view section) const;
  const TNokiaBanks& Banks() const { return FBanks; }
  const TGlcdCodeSet& Code() const { return FCode; }

 private:
  QWidget* CreateControls();
  // `quiet` (at activation) keeps dimensions beyond the display and files that cannot be written
  // unreported.
  void N3310CreateCode(bool quiet);
  void SelectCell(int x, int y);
  void CompilerClick();
  void SetDimensions();
  void SaveBMP();
  void CopyCode();
  void Repaint();
  QImage Picture() const;

  TNokiaBanks FBanks;
  std::string FPictureFile;  // remembered
  TGlcdCodeSet FCode;
  TNokiaGrid* N3310DrawGrid1 = nullptr;
  QLabel* N3310Image1 = nullptr;
  QLineEdit *N3310BmpNameEdit = nullptr, *N3310Edit1 = nullptr, *N3310Edit2 = nullptr;
  QButtonGroup *N3310DrawModeRG = nullptr, *N3310CompilerRG = nullptr;
  QPlainTextEdit* N3310RichEdit1 = nullptr;
};

}  // namespace vel::ide
