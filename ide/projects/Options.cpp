/*
 * Builds the pages and the navigation tree, fills the controls from settings.ini and the other
 * files in the settings folder, tracks unsaved changes and writes them back. FLoading is shared by
 * the loading code: while it is above 0, SetModified ignores what the controls report, so each
 * increment needs its decrement. The constructor creates pages and navigation before it loads
 * values, and connects the change signals last. SaveSettings writes the files; SavePlacement
 * stores the control states and runs from done, where OK, Cancel, Escape and the close box end.
 */
#include "ide/projects/Options.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "ide/common/Dialogs.h"
#include "ide/common/QtText.h"
#include "ide/projects/SchemePreview.h"
#include "platform/FileNames.h"
#include "platform/IniFile.h"

namespace vel::ide {

namespace {

constexpr int PageRole = Qt::UserRole;
constexpr int ToolRole = Qt::UserRole + 1;

// A group with no button checked reports -1, which becomes 0 here, so the stored index is never
// negative.
int CheckedIndex(const QButtonGroup* group) {
  return std::max(group->checkedId(), 0);
}

// An index without a button, such as 7 from an edited settings file in a group of three, leaves
// the present choice alone.
void CheckIndex(QButtonGroup* group, int index) {
  if (QAbstractButton* button = group->button(index)) button->setChecked(true);
}

}  // namespace

// A control property that the window stores as "<name>_<property>".
struct TfrmOptions::TStoredControl {
  // A plain QObject because a QButtonGroup is not a widget; restoring and saving find the real
  // kind with qobject_cast.
  QObject* Control = nullptr;
  const char* Name = nullptr;
};

// Steps depend on each other: StoredControls needs the pages' controls, LoadTools needs the tool
// items of CreateNavigation, and RestorePlacement needs both. FLoading stays above 0 throughout,
// so a freshly built window does not count as modified.
TfrmOptions::TfrmOptions(std::string settingsFolder, TOptionsHooks hooks, QWidget* parent)
    : QDialog(parent), FSettingsFolder(std::move(settingsFolder)), FHooks(std::move(hooks)) {
  ++FLoading;
  setWindowTitle("Options");
  resize(860, 560);
  InspectorBar1 = new QTreeWidget(this);
  InspectorBar1->setHeaderHidden(true);
  InspectorBar1->setFixedWidth(190);
  PageControl1 = new QStackedWidget(this);
  // The order must match TPage, because SelectPage uses the enum value as the stack index. The
  // last, empty widget is index 7, pgDesigner, the page that DesignerPage hands out.
  for (QWidget* page :
       {CreateSettingsPage(), CreateColorsPage(), CreateAutoCorrectPage(), CreateAutoCompletePage(),
        CreateToolsPage(), CreateOutputPage(), CreateStylePage(), new QWidget(this)})
    PageControl1->addWidget(page);
  CreateNavigation();

  btnOK = new QPushButton("OK", this);
  btnApply = new QPushButton("Apply", this);
  btnCancel = new QPushButton("Cancel", this);
  btnOK->setDefault(true);
  btnApply->setEnabled(false);
  connect(btnOK, &QPushButton::clicked, this, &TfrmOptions::OkClick);
  connect(btnApply, &QPushButton::clicked, this, &TfrmOptions::Apply);
  connect(btnCancel, &QPushButton::clicked, this, &TfrmOptions::CancelClick);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  for (QPushButton* b : {btnOK, btnApply, btnCancel}) buttons->addWidget(b);
  auto* body = new QHBoxLayout;
  body->addWidget(InspectorBar1);
  body->addWidget(PageControl1, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(body, 1);
  layout->addLayout(buttons);

  LoadTools();
  SelectPage(pgSettings);
  UpdateDesignerItem();
  if (FHooks.HasDesignerPart && FHooks.HasDesignerPart() && FHooks.DesignerCommand)
    FHooks.DesignerCommand("load settings from INI");
  // Runs after SelectPage because the stored controls include PageControl1: a stored page index
  // replaces the default first page.
  RestorePlacement();
  ShowEditorOptions();
  SelectTool(FCurrentTool);  // the stored shortcut list position is the last tool's, not this one's
  ConnectModified();
  --FLoading;
}

TfrmOptions::~TfrmOptions() = default;

// Leaf items carry their page and tool number in item data, which NavigationClicked reads back.
// Panels carry none, so a click on one does nothing.
void TfrmOptions::CreateNavigation() {
  struct TItem {
    const char* Panel;
    const char* Caption;
    TPage Page;
  };
  constexpr TItem items[] = {
      {"Editor", "Editor Settings", pgSettings}, {"Editor", "Editor Colors", pgColors},
      {"Editor", "Auto Correct", pgAutoCorrect}, {"Editor", "Auto Complete", pgAutoComplete},
      {"Output", "Output Settings", pgOutput},   {"IDE", "Settings", pgStyle},
      {"IDE", "Vistel Settings", pgDesigner},
  };
  // Finds a panel by caption or creates it. Creating "Editor" also creates "Tools" right behind
  // it, which gives the order Editor, Tools, Output, IDE, and the later call for "Tools" finds the
  // existing one.
  auto panel = [this](const char* caption) {
    for (int i = 0; i < InspectorBar1->topLevelItemCount(); ++i)
      if (InspectorBar1->topLevelItem(i)->text(0) == caption) return InspectorBar1->topLevelItem(i);
    auto* item = new QTreeWidgetItem(InspectorBar1, {QString(caption)});
    item->setFlags(Qt::ItemIsEnabled);
    if (QString(caption) == "Editor") {  // the tools panel comes second
      auto* tools = new QTreeWidgetItem(InspectorBar1, {QString("Tools")});
      tools->setFlags(Qt::ItemIsEnabled);
    }
    return item;
  };
  for (const TItem& i : items) {
    auto* item = new QTreeWidgetItem(panel(i.Panel), {QString(i.Caption)});
    item->setData(0, PageRole, i.Page);
    // -1 marks an item that is not a tool, so SelectPage leaves the current tool unchanged.
    item->setData(0, ToolRole, -1);
    if (i.Page == pgDesigner) FDesignerItem = item;
  }
  QTreeWidgetItem* tools = panel("Tools");
  for (int t = 0; t < ToolCount; ++t) {
    // The caption is made from an empty tool for now; LoadTools replaces it once the tools file is
    // read. The position in FToolItems is the tool's index in FTools.
    auto* item = new QTreeWidgetItem(tools, {ToQ(ToolCaption({}, t))});
    item->setData(0, PageRole, pgTools);
    item->setData(0, ToolRole, t);
    FToolItems.push_back(item);
  }
  InspectorBar1->expandAll();
  connect(InspectorBar1, &QTreeWidget::itemClicked, this,
          [this](QTreeWidgetItem* item) { NavigationClicked(item); });
}

void TfrmOptions::NavigationClicked(QTreeWidgetItem* item) {
  if (item == nullptr || !item->data(0, PageRole).isValid()) return;
  SelectPage(static_cast<TPage>(item->data(0, PageRole).toInt()), item->data(0, ToolRole).toInt());
}

// With pgTools and no tool number, the page shows whichever tool was current before.
void TfrmOptions::SelectPage(TPage page, int tool) {
  if (page == pgTools && tool >= 0) SelectTool(tool);
  PageControl1->setCurrentIndex(page);
  // The designer page can be opened from code as well as by a click, so the tree is moved to its
  // item. setCurrentItem does not emit itemClicked, so this does not call back into
  // NavigationClicked.
  if (page == pgDesigner) InspectorBar1->setCurrentItem(FDesignerItem);
}

QWidget* TfrmOptions::DesignerPage() const {
  return PageControl1->widget(pgDesigner);
}

// Called again at each show, since the answer of HasDesignerPart may have changed after
// construction.
void TfrmOptions::UpdateDesignerItem() {
  FDesignerItem->setHidden(!(FHooks.HasDesignerPart && FHooks.HasDesignerPart()));
}

// Each name is the prefix of a key, as in "CheckBox3_Checked", "ComboBox3_ItemIndex" or
// "PageControl1_TabIndex"; changing a name here loses the value stored under the old one. The
// pages must exist before this is called, because the pointers are copied as they are at that
// moment.
std::vector<TfrmOptions::TStoredControl> TfrmOptions::StoredControls() const {
  return {
      {rgBuildMessages, "rgBuildMessages"},
      {cb_auto_updates, "cb_auto_updates"},
      {chbStartPage, "chbStartPage"},
      {CheckBox5, "CheckBox5"},
      {cbCloseWhenFinished, "cbCloseWhenFinished"},
      {chbLastProject, "chbLastProject"},
      {ComboBox3, "ComboBox3"},
      {AdvOfficeCheckBox12, "AdvOfficeCheckBox12"},
      {AdvOfficeCheckBox13, "AdvOfficeCheckBox13"},
      {AdvOfficeCheckBox14, "AdvOfficeCheckBox14"},
      {AdvOfficeCheckBox17, "AdvOfficeCheckBox17"},
      {cbAPB, "cbAPB"},
      {AdvOfficeCheckBox2, "AdvOfficeCheckBox2"},
      {AdvOfficeCheckBox3, "AdvOfficeCheckBox3"},
      {AdvOfficeCheckBox4, "AdvOfficeCheckBox4"},
      {AdvOfficeCheckBox5, "AdvOfficeCheckBox5"},
      {AdvOfficeCheckBox6, "AdvOfficeCheckBox6"},
      {AdvOfficeCheckBox7, "AdvOfficeCheckBox7"},
      {advCBBinaryImage, "advCBBinaryImage"},
      {JvXPCheckbox2, "JvXPCheckbox2"},
      {CheckBox3, "CheckBox3"},
      {chbEnableCodeComepletition, "chbEnableCodeComepletition"},
      {CheckBoxBold, "CheckBoxBold"},
      {CheckBoxItalic, "CheckBoxItalic"},
      {CheckBoxStrikeOut, "CheckBoxStrikeOut"},
      {CheckBoxUnderline, "CheckBoxUnderline"},
      {chkbWildcardCharAllowed, "chkbWildcardCharAllowed"},
      {AdvOfficeCheckBox1, "AdvOfficeCheckBox1"},
      {AdvOfficeCheckBox10, "AdvOfficeCheckBox10"},
      {AdvOfficeCheckBox11, "AdvOfficeCheckBox11"},
      {AdvOfficeCheckBox8, "AdvOfficeCheckBox8"},
      {AdvOfficeCheckBox9, "AdvOfficeCheckBox9"},
      {AdvOfficeRadioGroup1, "AdvOfficeRadioGroup1"},
      {CheckBox11, "CheckBox11"},
      {CheckBox12, "CheckBox12"},
      {CheckBox14, "CheckBox14"},
      {CheckBox16, "CheckBox16"},
      {CheckBox4, "CheckBox4"},
      {ColumnComboBox1, "ColumnComboBox1"},
      {ComboBox1, "ComboBox1"},
      {ComboBox2, "ComboBox2"},
      {JvXPCheckbox1, "JvXPCheckbox1"},
      {JvXPCheckbox3, "JvXPCheckbox3"},
      {JvXPCheckbox4, "JvXPCheckbox4"},
      {JvXPCheckbox5, "JvXPCheckbox5"},
      {RadioGroup1, "RadioGroup1"},
      {RadioGroupProject, "RadioGroupProject"},
      {rgDebugLayout, "rgDebugLayout"},
      {PageControl1, "PageControl1"},
  };
}

// Stored control properties first, then the explicit keys; a failure leaves the rest as built.
void TfrmOptions::RestorePlacement() {
  const std::string file = FSettingsFolder + "settings.ini";
  if (!FileExists(file)) {
    ApplySettings({});
    return;
  }
  TIniFile ini(ResolvePathCase(file));
  TOptionsSettingsFile storage(ini);
  // Each control's present state is the default for its key, so a missing key keeps the state the
  // page was built with.
  for (const TStoredControl& c : StoredControls()) {
    if (auto* box = qobject_cast<QCheckBox*>(c.Control)) {
      box->setChecked(storage.ReadFlag(c.Name, "Checked", box->isChecked()));
    } else if (auto* group = qobject_cast<QButtonGroup*>(c.Control)) {
      CheckIndex(group, ini.ReadInteger(TOptionsSettingsFile::Section, std::string(c.Name) + "_ItemIndex",
                                        CheckedIndex(group)));
    } else if (auto* combo = qobject_cast<QComboBox*>(c.Control)) {
      combo->setCurrentIndex(ini.ReadInteger(TOptionsSettingsFile::Section,
                                             std::string(c.Name) + "_ItemIndex", combo->currentIndex()));
    } else if (auto* pages = qobject_cast<QStackedWidget*>(c.Control)) {
      pages->setCurrentIndex(ini.ReadInteger(TOptionsSettingsFile::Section, std::string(c.Name) + "_TabIndex",
                                             pages->currentIndex()));
    }
  }
  FEditorOptions = storage.ReadEditorOptions(FEditorOptions);
  // Comes after the loop, so where a control has both a stored property and an explicit key, as
  // CheckBox3 does, the explicit key wins.
  ApplySettings(storage.Read());
}

// Does not set the start page, wildcard and code completion boxes, although Settings reads them;
// RestorePlacement restores those as stored controls.
void TfrmOptions::ApplySettings(const TOptionsSettings& s) {
  SelectScheme(s.ColorScheme);
  CheckIndex(rgDebugLayout, s.DebugLayout);
  CheckBox3->setChecked(s.RestoreAllOpenedFiles);
  CheckBox4->setChecked(s.SaveBreakpoints);
  CheckBox16->setChecked(s.SaveBookmarks);
  CheckBox11->setChecked(s.AutoSave);
  CheckBox12->setChecked(s.HighlightBeginEnd);
  CheckBox12->setEnabled(true);
  CheckBox12->setVisible(true);
  CheckBox14->setChecked(s.HighlightBrackets);
  JvXPCheckbox4->setChecked(s.CheckSpelling);
  JvXPCheckbox5->setChecked(false);
  JvXPCheckbox5->setEnabled(s.SpellingCaseSensitiveEnabled);
  JvSpinEdit1->setEnabled(s.AutoSaveIntervalEnabled);
  JvSpinEdit1->setValue(s.AutoSaveInterval);
  CheckIndex(RadioGroup1, s.SourceChangePolicy);
  CheckIndex(RadioGroupProject, s.ProjectChangePolicy);
  CheckIndex(AdvOfficeRadioGroup1, s.CommentStyle);
  CheckBox5->setChecked(s.AutoCorrect);
  // Called directly because toggled is emitted only on a change: the box is built checked, so
  // setting it to checked again would not run EnableAutoCorrect.
  EnableAutoCorrect(s.AutoCorrect);
  JvXPCheckbox1->setChecked(s.CorrectCase);
  AdvOfficeCheckBox1->setChecked(s.ShowNotification);
}

// Reads the controls rather than the file, so edits that are not saved yet are included. The
// scheme is the exception: FSchemeName is the last one selected or saved, not a name still being
// typed.
TOptionsSettings TfrmOptions::Settings() const {
  TOptionsSettings s;
  s.ColorScheme = FSchemeName;
  s.DebugLayout = CheckedIndex(rgDebugLayout);
  s.RestoreAllOpenedFiles = CheckBox3->isChecked();
  s.SaveBreakpoints = CheckBox4->isChecked();
  s.SaveBookmarks = CheckBox16->isChecked();
  s.AutoSave = CheckBox11->isChecked();
  s.HighlightBeginEnd = CheckBox12->isChecked();
  s.HighlightBrackets = CheckBox14->isChecked();
  s.CheckSpelling = JvXPCheckbox4->isChecked();
  // This and the next line record whether the control is enabled, not its value.
  s.SpellingCaseSensitiveEnabled = JvXPCheckbox5->isEnabled();
  s.AutoSaveIntervalEnabled = JvSpinEdit1->isEnabled();
  s.AutoSaveInterval = JvSpinEdit1->value();
  s.SourceChangePolicy = CheckedIndex(RadioGroup1);
  s.ProjectChangePolicy = CheckedIndex(RadioGroupProject);
  s.CommentStyle = CheckedIndex(AdvOfficeRadioGroup1);
  s.AutoCorrect = CheckBox5->isChecked();
  s.CorrectCase = JvXPCheckbox1->isChecked();
  s.ShowNotification = AdvOfficeCheckBox1->isChecked();
  s.ShowStartPage = chbStartPage->isChecked();
  s.WildcardAllowed = chkbWildcardCharAllowed->isChecked();
  s.CodeCompletion = chbEnableCodeComepletition->isChecked();
  return s;
}

// Unsaved edits are included. The optimisation level is the list position itself, so the order of
// the entries in ComboBox3 has a meaning.
TOutputOptions TfrmOptions::OutputOptions() const {
  TOutputOptions o;
  o.GenerateAsm = AdvOfficeCheckBox2->isChecked();
  o.IncludeHexOpcodes = AdvOfficeCheckBox3->isChecked();
  o.IncludeRomConstants = AdvOfficeCheckBox4->isChecked();
  o.IncludeRomAddresses = AdvOfficeCheckBox5->isChecked();
  o.IncludeDebugInfo = AdvOfficeCheckBox6->isChecked();
  o.GenerateListFile = AdvOfficeCheckBox7->isChecked();
  o.IncludeSourceLines = AdvOfficeCheckBox8->isChecked();
  o.GenerateCoff = AdvOfficeCheckBox9->isChecked();
  o.LongHexFormat = AdvOfficeCheckBox10->isChecked();
  o.OptimizationLevel = ComboBox3->currentIndex();
  o.DynamicLinkStrings = AdvOfficeCheckBox13->isChecked();
  o.BuildAllAsLibrary = AdvOfficeCheckBox14->isChecked();
  o.AlwaysBuildAll = AdvOfficeCheckBox17->isChecked();
  return o;
}

// findChildren sees only controls that already belong to the window, so this must run after the
// layouts are in place; a control added later is not connected.
void TfrmOptions::ConnectModified() {
  for (QAbstractButton* b : findChildren<QAbstractButton*>())
    if (b->isCheckable()) connect(b, &QAbstractButton::toggled, this, &TfrmOptions::SetModified);
  // The scheme list is left out because SelectScheme sets the mark itself.
  for (QComboBox* c : findChildren<QComboBox*>())
    if (c != cbColorScheme) connect(c, &QComboBox::currentIndexChanged, this, &TfrmOptions::SetModified);
  connect(JvSpinEdit1, &QSpinBox::valueChanged, this, &TfrmOptions::SetModified);
  // A second connection beside SetModified: it lets SaveSettings apply a style only when the user
  // picked one, not when showEvent refills the list.
  connect(ColumnComboBox1, &QComboBox::currentIndexChanged, this, [this] {
    if (FLoading == 0) FStyleChanged = true;
  });
}

// The single gate for the modified mark: Apply becomes available here, and only when the window is
// not filling its own controls.
void TfrmOptions::SetModified() {
  if (FLoading > 0) return;
  FModified = true;
  btnApply->setEnabled(true);
}

void TfrmOptions::SetModifiedMark(bool modified) {
  if (modified) {
    SetModified();
    return;
  }
  FModified = false;
  btnApply->setEnabled(false);
}

// Reloads the scheme, corrections and templates before the window appears, then clears both change
// marks, so editing starts from what the files hold. The tools are not read here; the constructor
// and CancelClick load them.
void TfrmOptions::showEvent(QShowEvent* event) {
  ++FLoading;
  LoadSettings();
  UpdateDesignerItem();
  if (FHooks.HasDesignerPart && FHooks.HasDesignerPart() && FHooks.DesignerCommand) {
    FHooks.DesignerCommand("require Vistel settings form");
    FHooks.DesignerCommand("load settings from INI");
  }
  if (FHooks.Styles) {
    // Clearing and refilling moves the current index several times; FLoading keeps these moves
    // from counting as a style change.
    const auto [styles, current] = FHooks.Styles();
    ColumnComboBox1->clear();
    ColumnComboBox1->addItems(styles);
    ColumnComboBox1->setCurrentIndex(current);
  }
  FModified = false;
  FStyleChanged = false;
  btnApply->setEnabled(false);
  --FLoading;
  QDialog::showEvent(event);
}

// Rows are dropped before the pairs are appended, otherwise each show would add the whole list
// again. A Templates hook takes precedence over the file.
void TfrmOptions::LoadSettings() {
  LoadScheme();
  sgAutoCorrect->setRowCount(0);
  for (const TAutoCorrectPair& pair : TAutoCorrectFile(FSettingsFolder + TAutoCorrectFile::Name).Read())
    AppendCorrection(pair);
  FillTemplates(FHooks.Templates ? FHooks.Templates()
                                 : TAutoCompleteFile(FSettingsFolder + TAutoCompleteFile::Name).Read());
}

void TfrmOptions::SaveSettings() {
  // The designer's part saves first and may call KeepOpen meanwhile. The files below are written
  // all the same; OkClick and reject look at FKeepOpen after this method returns.
  if (FHooks.HasDesignerPart && FHooks.HasDesignerPart() && FHooks.DesignerCommand)
    FHooks.DesignerCommand("save settings to INI");
  // Must come before Settings is called below: saving the scheme moves FSchemeName to the name in
  // the edit field. Typing " Mine " writes the scheme as "Mine", and settings.ini then records
  // "Mine" too.
  SaveScheme();
  TAutoCorrectFile(FSettingsFolder + TAutoCorrectFile::Name).Write(Corrections());
  TAutoCompleteFile(FSettingsFolder + TAutoCompleteFile::Name).Write(Templates());
  TToolsFile(FSettingsFolder + TToolsFile::Name).Write(FTools);
  TIniFile ini(FSettingsFolder + "settings.ini");
  TOptionsSettingsFile(ini).Write(Settings());
  ini.UpdateFile();
  if (FHooks.SetStartPageShown) FHooks.SetStartPageShown(chbStartPage->isChecked());
  if (FStyleChanged && FHooks.ApplyStyle) FHooks.ApplyStyle(ColumnComboBox1->currentIndex());
  // Cleared so that a second Apply without a new choice does not apply the style again.
  FStyleChanged = false;
  FModified = false;
  btnApply->setEnabled(false);
}

// The hook runs after saving, so the main window can rely on the files being written. OK does not
// call it but returns mrOk to the caller.
void TfrmOptions::Apply() {
  SaveSettings();
  if (FHooks.ApplyEditorOptions) FHooks.ApplyEditorOptions();
}

// Covers the stored controls, the sample editor's options and the placement keys. The editor
// options are written here and not by SaveSettings, so they reach the file when the window closes.
void TfrmOptions::SavePlacement() {
  TIniFile ini(FSettingsFolder + "settings.ini");
  TOptionsSettingsFile storage(ini);
  for (const TStoredControl& c : StoredControls()) {
    if (auto* box = qobject_cast<QCheckBox*>(c.Control))
      storage.WriteFlag(c.Name, "Checked", box->isChecked());
    else if (auto* group = qobject_cast<QButtonGroup*>(c.Control))
      storage.WriteProperty(c.Name, "ItemIndex", std::to_string(CheckedIndex(group)));
    else if (auto* combo = qobject_cast<QComboBox*>(c.Control))
      storage.WriteProperty(c.Name, "ItemIndex", std::to_string(combo->currentIndex()));
    else if (auto* pages = qobject_cast<QStackedWidget*>(c.Control))
      storage.WriteProperty(c.Name, "TabIndex", std::to_string(pages->currentIndex()));
  }
  storage.WriteEditorOptions(FEditorOptions);
  storage.WritePlacement(Settings());
  ini.UpdateFile();
}

// With nothing modified the result is mrCancel, so a caller can take mrOk to mean that settings
// were saved.
void TfrmOptions::OkClick() {
  if (!FModified) {
    done(mrCancel);
    return;
  }
  // Reset before saving, so that only a KeepOpen call made during this save holds the window open.
  FKeepOpen = false;
  SaveSettings();
  if (FKeepOpen) return;
  done(mrOk);
}

// Goes to done directly, so the question in reject is not asked. LoadTools reads the tools file
// again because ToolEdited writes each edit straight into FTools.
void TfrmOptions::CancelClick() {
  FModified = false;
  LoadTools();
  done(mrCancel);
}

// The close box and Escape: ask about unsaved changes.
void TfrmOptions::reject() {
  if (FModified) {
    const int answer = Dialogs().AskYesNoCancel(
        "Apply changes?", "Do you want to apply changes?",
        "Choose \"Yes\" for changes to take effect. Choose \"No\" to ignore the changes.");
    // Returning without calling done leaves the window open with its changes and its mark.
    if (answer == mrCancel) return;
    if (answer == mrYes) {
      FKeepOpen = false;
      SaveSettings();
      if (FKeepOpen) return;
    } else {
      FModified = false;
      if (FHooks.DesignerCommand) FHooks.DesignerCommand("load settings from INI");
    }
  }
  done(mrCancel);
}

// SavePlacement runs before the base class closes the window, whatever the result is.
void TfrmOptions::done(int result) {
  SavePlacement();
  QDialog::done(result);
}

}  // namespace vel::ide
