/*
 * Hosts three picture pages in tabs above a status line and passes the pictures folder, settings
 * and reloads on to them. The folder and settings should be set before the form is shown, because
 * each show event runs FormActivate, which reloads the pictures without a dialog. The chosen tab
 * is remembered in FStoredPage, which tab changes and LoadSettings both update.
 */
#include "ide/tools/GlcdBmpEditor.h"

#include <QBoxLayout>
#include <QLabel>
#include <QStatusBar>
#include <QSysInfo>
#include <QTabWidget>

#include "ide/common/QtText.h"
#include "ide/tools/GlcdNokiaPage.h"
#include "ide/tools/GlcdPicturePage.h"
#include "ide/tools/ToolPageKeys.h"
#include "platform/IniFile.h"

namespace vel::ide {

TfrmGlcdBmpEditor::TfrmGlcdBmpEditor(QWidget* parent) : QWidget(parent) {
  setObjectName("frmGlcdBmpEditor");
  setAutoFillBackground(true);
  auto* layout = new QVBoxLayout(this);
  AdvOfficePager1 = new QTabWidget(this);
  AdvOfficePager1->setObjectName("AdvOfficePager1");
  FKs0108 = new TGlcdPicturePage(AdvOfficePager1, Ks0108PageSetup);
  FT6963 = new TGlcdPicturePage(AdvOfficePager1, T6963PageSetup);
  FNokia = new TGlcdNokiaPage(AdvOfficePager1);
  AdvOfficePager1->addTab(FKs0108, "KS0108");
  AdvOfficePager1->addTab(FT6963, "T6963");
  AdvOfficePager1->addTab(FNokia, "Nokia 3310");
  // Connected after the tabs are added: the first addTab makes its page current and would
  // otherwise overwrite the initial -1, which stands for no stored page.
  connect(AdvOfficePager1, &QTabWidget::currentChanged, this, [this](int index) { FStoredPage = index; });
  layout->addWidget(AdvOfficePager1, 1);
  auto* status = new QStatusBar(this);
  status->addWidget(new QLabel(status));
  FStatus = new QLabel(status);
  FStatus->setObjectName("StatusPlatform");
  status->addWidget(FStatus, 1);
  layout->addWidget(status);
  HidePageOnEscape(*this);
}

// The pages go while the form they report to is still whole.
TfrmGlcdBmpEditor::~TfrmGlcdBmpEditor() {
  qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
}

void TfrmGlcdBmpEditor::SetPicturesFolder(const std::string& folder) {
  FKs0108->PicturesFolder = folder;
  FT6963->PicturesFolder = folder;
  FNokia->PicturesFolder = folder;
}

void TfrmGlcdBmpEditor::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  FormActivate();
}

void TfrmGlcdBmpEditor::FormActivate() {
  // Refreshed on every showing, like the pictures below.
  FStatus->setText("System status: " + QSysInfo::prettyProductName() + " ");
  FKs0108->LoadBMP(false, false);
  FT6963->LoadBMP(false, false);
  FNokia->N3310LoadBMP(false);
  // An index that is -1 or beyond the last tab leaves the current tab as it is.
  if (FStoredPage >= 0 && FStoredPage < AdvOfficePager1->count()) AdvOfficePager1->setCurrentIndex(FStoredPage);
}

void TfrmGlcdBmpEditor::LoadSettings(const TIniFile& settings) {
  const std::string_view s = SettingsSection;
  FKs0108->LoadSettings(settings, s);
  FT6963->LoadSettings(settings, s);
  FNokia->LoadSettings(settings, s);
  // A missing key keeps the present value.
  FStoredPage = settings.ReadInteger(s, "AdvOfficePager1_ActivePageIndex", FStoredPage);
  if (FStoredPage >= 0 && FStoredPage < AdvOfficePager1->count()) AdvOfficePager1->setCurrentIndex(FStoredPage);
}

void TfrmGlcdBmpEditor::SaveSettings(TIniFile& settings) const {
  const std::string_view s = SettingsSection;
  FKs0108->SaveSettings(settings, s);
  FT6963->SaveSettings(settings, s);
  FNokia->SaveSettings(settings, s);
  // Saves the tab actually shown, so an unusable index read from the settings is not written back.
  settings.WriteInteger(s, "AdvOfficePager1_ActivePageIndex", AdvOfficePager1->currentIndex());
}

}  // namespace vel::ide
