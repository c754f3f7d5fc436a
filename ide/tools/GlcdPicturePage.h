// The KS0108 and T6963 pages of the GLCD bitmap editor: a monochrome picture of one of the
// page's display sizes, its invert flag per size, the code in three languages and the preview.
#pragma once

#include <QWidget>
#include <array>
#include <string>
#include <string_view>

#include "ide/tools/GlcdCodeFiles.h"
#include "ide/tools/GlcdPicture.h"

class QButtonGroup;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace vel {
class TIniFile;
}

namespace vel::ide {

struct TGlcdSize {
  const char* Item;        // as the size list shows it
  int Width = 0, Height = 0;  // 0 for a size not made yet
  const char* Model = "";     // the code header's model
  const char* Files = "";     // the generated files' and the settings' prefix
};

struct TGlcdPageSetup {
  bool T6963 = false;  // the T6963 layout with its font width; else KS0108
  const char *LoadButton, *InvertButton, *SizeGroup, *LanguageGroup, *CopyButton, *FileNameLabel,
      *PreviewLabel;
  std::array<const char*, 3> Editors;  // C, Pascal, Basic
  std::array<TGlcdSize, 5> Sizes;
  int DefaultSize = 0;
};

extern const TGlcdPageSetup Ks0108PageSetup;
extern const TGlcdPageSetup T6963PageSetup;

class TGlcdPicturePage final : public QWidget {
 public:
  TGlcdPicturePage(QWidget* parent, const TGlcdPageSetup& setup);

  std::string PicturesFolder;

  // From the open dialog or, silently, the remembered picture of the current size; an invert
  // request reloads the remembered picture with the size's invert flag toggled.
  void LoadBMP(bool fromDialog, bool invert);
  void LoadSettings(const TIniFile& settings, std::string_view section);
  void SaveSettings(TIniFile& settings, std::string_view section) const;
  const TGlcdCodeSet& Code() const { return FCode; }

 private:
  struct TRemembered {
    std::string File;
    int Width = 0, Height = 0;
    bool Inverted = false;
  };

  QWidget* CreatePreview();
  int SizeIndex() const;
  const TGlcdSize& Size() const { return FSetup.Sizes[static_cast<std::size_t>(SizeIndex())]; }
  TRemembered& Remembered() { return FRemembered[static_cast<std::size_t>(SizeIndex())]; }
  void SizeClick();
  void LanguageClick();
  // A generation the user asked for reports files that cannot be written; a silent reload does not.
  void CreateCode(bool report);
  void Preview();
  void CopyCode();

  const TGlcdPageSetup& FSetup;
  std::array<TRemembered, 5> FRemembered;
  TPixelMatrix FMatrix;
  std::string FPicture;  // the file the matrix came from
  TGlcdCodeSet FCode;
  QButtonGroup *FSizeGroup = nullptr, *FLanguageGroup = nullptr, *FFontGroup = nullptr;
  QPushButton *FInvertButton = nullptr, *FCopyButton = nullptr;
  QLabel *FFileNameLabel = nullptr, *FPreviewLabel = nullptr, *FPreviewImage = nullptr;
  std::array<QPlainTextEdit*, 3> FEditors{};
};

}  // namespace vel::ide
