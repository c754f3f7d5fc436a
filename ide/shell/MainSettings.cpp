/*
 * Carries the main window's layout and style between an ini section and the live widgets. One
 * table of keys drives both directions. RestorePlacement fills Keys, hands the values to the code
 * list and the style box, applies the style and then places the window; SavePlacement writes the
 * same keys back, with the style index and list width taken from the live objects. A style change
 * goes through ComboBox1Change, which works from the box's current index.
 */
#include "ide/shell/MainSettings.h"

#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>

#include "designer/commands/CommandNames.h"
#include "designer/commands/Controller.h"
#include "designer/core/DesignerControllers.h"
#include "ide/common/QtText.h"
#include "ide/editor/EditorContainer.h"
#include "ide/shell/IdeStyles.h"
#include "ide/shell/MainCodeInsight.h"
#include "ide/shell/MainFiles.h"
#include "ide/shell/MainForm.h"
#include "ide/shell/MainOptions.h"
#include "ide/shell/MainToolWindows.h"
#include "platform/FileNames.h"
#include "platform/IniFile.h"

namespace vel::ide {

namespace {

// The integer keys and where they are held, in the order they are restored.
struct TIntegerKey {
  const char* Name;
  int32_t TMainSettings::TKeys::*Field;
};

// Restoring and saving both loop over this table, so a row added here is read and written with no
// further code.
constexpr TIntegerKey IntegerKeys[] = {
    {"frmEditBookmarkLeft", &TMainSettings::TKeys::EditBookmarkLeft},
    {"frmEditBookmarkTop", &TMainSettings::TKeys::EditBookmarkTop},
    {"ComboBox1_ItemIndex", &TMainSettings::TKeys::StyleIndex},
    {"CodeAssistantWidth", &TMainSettings::TKeys::CodeAssistantWidth},
    {"CodeAssistantHeight", &TMainSettings::TKeys::CodeAssistantHeight},
    {"JumpToInterruptsTop", &TMainSettings::TKeys::JumpToInterruptsTop},
    {"JumpToInterruptsLeft", &TMainSettings::TKeys::JumpToInterruptsLeft},
    {"JumpToInterruptsWidth", &TMainSettings::TKeys::JumpToInterruptsWidth},
    {"JumpToInterruptsHeight", &TMainSettings::TKeys::JumpToInterruptsHeight},
};

bool IsMinimizedState(int32_t state) {
  return state == 2 || state == 6 || state == 7;
}

}  // namespace

TMainSettings::TMainSettings(TfrmMain& main) : FMain(main) {
  FComboBox1 = new QComboBox(&FMain);
  FComboBox1->setObjectName("ComboBox1");
  FComboBox1->setAccessibleName("Style");
  FComboBox1->hide();  // until the style tool bar holds it
  for (const TIdeStyle& style : IdeStyles()) FComboBox1->addItem(ToQ(style.Name));
  // Adding the first item to an empty combo box selects it, so the selection is taken back here.
  FComboBox1->setCurrentIndex(-1);
  // activated is emitted for the user's choice, not for setCurrentIndex, so code that sets the
  // index must call ComboBox1Change itself to apply the style.
  connect(FComboBox1, &QComboBox::activated, this, [this] { ComboBox1Change(); });
}

int TMainSettings::Style() const {
  const int index = FComboBox1->currentIndex();
  return index < 0 ? NoSelectionStyle : index;
}

void TMainSettings::RestorePlacement(const TIniFile& ini) {
  // The field's present value is passed as the default, so an absent key leaves it unchanged.
  for (const TIntegerKey& key : IntegerKeys)
    Keys.*key.Field = ini.ReadInteger(Section, key.Name, Keys.*key.Field);
  FMain.CodeInsight().ListWidth = Keys.CodeAssistantWidth;
  FMain.CodeInsight().ListLines = Keys.CodeAssistantHeight;
  // An index beyond the list, such as 12 with nine styles, becomes no selection, and Style() then
  // gives NoSelectionStyle.
  FComboBox1->setCurrentIndex(Keys.StyleIndex < FComboBox1->count() ? Keys.StyleIndex : -1);
  ComboBox1Change();
  RestoreWindowState(ini);
}

// Position and size are those of the normal window, whatever state it is restored in; a
// position on no screen (one since removed) is not taken.
void TMainSettings::RestoreWindowState(const TIniFile& ini) {
  if (ini.ValueExists(Section, "Width") && ini.ValueExists(Section, "Height")) {
    QRect stored(ini.ReadInteger(Section, "Left", FMain.x()), ini.ReadInteger(Section, "Top", FMain.y()),
                 ini.ReadInteger(Section, "Width", FMain.width()),
                 ini.ReadInteger(Section, "Height", FMain.height()));
    // The top left corner alone decides. If it lay on a screen since removed, the window keeps its
    // current corner but still takes the stored size.
    if (QGuiApplication::screenAt(stored.topLeft()) == nullptr)
      stored.moveTopLeft(FMain.geometry().topLeft());
    if (stored.width() > 0 && stored.height() > 0) FMain.setGeometry(stored);
  }
  if (!ini.ValueExists(Section, "ShowCmd")) return;
  // 3 maximises; 1, 2, 6 and 7 give a normal window; another value, such as 5, leaves the state as
  // it is.
  const int32_t state = ini.ReadInteger(Section, "ShowCmd", swNormal);
  if (state == swMaximized)
    FMain.setWindowState(FMain.windowState() | Qt::WindowMaximized);
  else if (IsMinimizedState(state) || state == swNormal)
    FMain.setWindowState(FMain.windowState() & ~(Qt::WindowMaximized | Qt::WindowMinimized));
}

void TMainSettings::SavePlacement(TIniFile& ini) const {
  // Works on a copy, so saving does not alter Keys.
  TKeys keys = Keys;
  keys.StyleIndex = FComboBox1->currentIndex();
  keys.CodeAssistantWidth = FMain.CodeInsight().ListWidth;  // as the user last sized the list
  for (const TIntegerKey& key : IntegerKeys) ini.WriteInteger(Section, key.Name, keys.*key.Field);
  // For a maximised window this is the rectangle it returns to, so its normal size is not lost;
  // the current geometry serves when there is no valid one.
  const QRect normal = FMain.normalGeometry().isValid() ? FMain.normalGeometry() : FMain.geometry();
  ini.WriteInteger(Section, "Left", normal.x());
  ini.WriteInteger(Section, "Top", normal.y());
  ini.WriteInteger(Section, "Width", normal.width());
  ini.WriteInteger(Section, "Height", normal.height());
  // A maximised window that is minimised at the time is stored as normal.
  ini.WriteInteger(Section, "ShowCmd", FMain.isMaximized() && !FMain.isMinimized() ? swMaximized : swNormal);
}

void TMainSettings::ComboBox1Change() {
  const TIdeStyle& style = IdeStyle(Style());
  QApplication::setPalette(StylePalette(style));
  TfrmEditorContainer& container = FMain.Files().Container();
  container.StyleGutter.From = style.ToolBarSecond;
  container.StyleGutter.To = style.ToolBarFirst;
  FMain.Options().ApplyStyleToEditors();
  if (TMainToolWindows* tools = FMain.ToolWindows()) tools->ApplyStyle(style);
  SendStyleToDesigner();
}

// The designer's windows, once the designer is in use, take the style number.
void TMainSettings::SendStyleToDesigner() const {
  // Tested before CreateDesignerControllers, so that a style change alone does not create the
  // designer's controllers.
  if (designer::DesignerController(designer::TDesignerControllerKind::Main) == nullptr) return;
  designer::CreateDesignerControllers();
  designer::ControlCenter().SendIntegerCommand(designer::cmdUpdateControlsStyleAndColors, Style());
}

// The first showing: the stored keys (their defaults without a settings file); a style box left
// without a selection then shows "Whidbey".
void TfrmMain::RestoreSettings() {
  const std::string file = FExeFolder + "settings.ini";
  // Without a file this stays empty, and RestorePlacement then works from the defaults.
  TIniFile ini;
  if (FileExists(file)) {
    ini.SetFileName(ResolvePathCase(file));
    ini.Load();
  }
  FSettings->RestorePlacement(ini);
  QComboBox* box = FSettings->ComboBox1();
  // Sets the box alone: the style applied by RestorePlacement stays in force, as no activated
  // signal follows.
  if (box->currentIndex() < 0) box->setCurrentIndex(box->findText(ToQ(FirstShowingStyle)));
}

}  // namespace vel::ide
