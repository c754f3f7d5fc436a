// The LCD tools in their tool pages (Tools > GLCD Bitmap Editor, Tools > LCD Custom Character),
// each window created once and shown or hidden by its command.
#pragma once

#include <QObject>

class QDockWidget;

namespace vel {
class TIniFile;
}

namespace vel::ide {

class TfrmMain;
class TfrmGlcdBmpEditor;
class TfrmLcdCustomChar;

class TMainLcdTools final : public QObject {
 public:
  static constexpr const char* GlcdEditorCaption = " Quarnex GLCD Bitmap Editor";
  static constexpr const char* CustomCharCaption = " Quarnex LCD Custom Char Generator";

  // After the tool pages: creates the windows in their pages and the actions.
  explicit TMainLcdTools(TfrmMain& main);
  ~TMainLcdTools() override;
  TMainLcdTools(const TMainLcdTools&) = delete;
  TMainLcdTools& operator=(const TMainLcdTools&) = delete;

  TfrmGlcdBmpEditor& GlcdEditor() const { return *FGlcdEditor; }
  TfrmLcdCustomChar& CustomChar() const { return *FCustomChar; }
  void SaveSettings(TIniFile& settings) const;

 private:
  void TogglePage(QDockWidget& page, const char* caption);

  TfrmMain& FMain;
  QDockWidget* FGlcdEditorPage = nullptr;    // the main window's
  TfrmGlcdBmpEditor* FGlcdEditor = nullptr;  // child of the page
  QDockWidget* FCustomCharPage = nullptr;
  TfrmLcdCustomChar* FCustomChar = nullptr;  // child of the page
};

}  // namespace vel::ide
