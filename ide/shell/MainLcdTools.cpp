/*
 * Places the bitmap editor and the custom character generator in their docking pages and gives
 * each an action that toggles its page. Both load their state from one settings.ini in the
 * program's folder at construction; SaveSettings writes it to the settings object the caller
 * passes. The pages must exist before construction.
 */
#include "ide/shell/MainLcdTools.h"

#include <QAction>
#include <QDockWidget>

#include "ide/shell/MainDocking.h"
#include "ide/shell/MainForm.h"
#include "ide/tools/GlcdBmpEditor.h"
#include "ide/tools/LcdCustomCharForm.h"
#include "platform/IniFile.h"

namespace vel::ide {

namespace {

constexpr const char* GlcdPicturesFolder = "Tools/Glcd Bitmap Editor/pictures/";

}  // namespace

TMainLcdTools::TMainLcdTools(TfrmMain& main) : FMain(main) {
  const TIniFile settings(FMain.ExeFolder() + "settings.ini");
  FGlcdEditorPage = FMain.Docking().Page(GlcdEditorCaption);
  FGlcdEditor = new TfrmGlcdBmpEditor(FGlcdEditorPage);
  FGlcdEditorPage->setWidget(FGlcdEditor);
  FGlcdEditor->SetPicturesFolder(FMain.ExeFolder() + GlcdPicturesFolder);
  FGlcdEditor->LoadSettings(settings);
  connect(FMain.Actions().Add("actGLCDEditor", "GLCD Bitmap Editor"), &QAction::triggered, this,
          [this] { TogglePage(*FGlcdEditorPage, GlcdEditorCaption); });
  FCustomCharPage = FMain.Docking().Page(CustomCharCaption);
  FCustomChar = new TfrmLcdCustomChar(FCustomCharPage);
  FCustomCharPage->setWidget(FCustomChar);
  FCustomChar->LoadSettings(settings);
  connect(FMain.Actions().Add("actLCDCustomChar", "LCD Custom Character"), &QAction::triggered, this,
          [this] { TogglePage(*FCustomCharPage, CustomCharCaption); });
}

TMainLcdTools::~TMainLcdTools() = default;

void TMainLcdTools::TogglePage(QDockWidget& page, const char* caption) {
  page.setWindowTitle(caption);
  // Visibility is asked relative to the main window, so a page counts as shown even while the main
  // window itself is hidden, and the command then hides it.
  if (page.isVisibleTo(&FMain)) {
    page.hide();
  } else {
    page.show();
    page.raise();
  }
}

void TMainLcdTools::SaveSettings(TIniFile& settings) const {
  FGlcdEditor->SaveSettings(settings);
  FCustomChar->SaveSettings(settings);
}

}  // namespace vel::ide
