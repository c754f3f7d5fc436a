// TfrmOptions: the modal window "Options" whose controls are the environment's settings:
// editor behaviour and colours, auto-correct, templates, external tools, the compiler's output
// options and the look of the IDE. It keeps them in section "frmOptions2" of settings.ini and
// in the scheme, auto-correct, template and tools files beside the program.
#pragma once

#include <QDialog>
#include <QStringList>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ide/build/commandline/CommandLine.h"
#include "ide/projects/AutoCompleteFile.h"
#include "ide/projects/AutoCorrectFile.h"
#include "ide/projects/ColorSchemeFile.h"
#include "ide/projects/OptionsSettings.h"
#include "ide/projects/ToolsFile.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QTableWidget;
class QGroupBox;

namespace vel::ide {

class TSchemeHighlighter;

// What the main window and the designer do for the window; an unset one is skipped.
struct TOptionsHooks {
  std::function<bool()> HasDesignerPart;
  std::function<void(std::string_view command)> DesignerCommand;  // "load settings from INI", ...
  // The main window's style list and its current choice; applying one by index.
  std::function<std::pair<QStringList, int>()> Styles;
  std::function<void(int index)> ApplyStyle;
  // The start page's own "Show Page On Startup", when the start page exists.
  std::function<void(bool show)> SetStartPageShown;
  std::function<void()> ApplyEditorOptions;
  // The main window's auto-complete templates; unset, "AutoComplete.ini" is read.
  std::function<std::vector<TCodeTemplate>()> Templates;
};

class TfrmOptions final : public QDialog {
 public:
  // The page of each navigation item, in page order.
  enum TPage { pgSettings, pgColors, pgAutoCorrect, pgAutoComplete, pgTools, pgOutput, pgStyle, pgDesigner };

  // `settingsFolder` with its trailing "/"; the stored settings are read at once.
  explicit TfrmOptions(std::string settingsFolder, TOptionsHooks hooks = {}, QWidget* parent = nullptr);
  ~TfrmOptions() override;

  // The settings as the controls hold them.
  TOptionsSettings Settings() const;
  TOutputOptions OutputOptions() const;
  const TTools& Tools() const { return FTools; }
  bool Modified() const { return FModified; }
  const std::string& SchemeName() const { return FSchemeName; }
  // The sample editor's caret-line and gutter colours, of the scheme chosen.
  const TSchemeColours& SchemeColours() const { return FColours; }
  // The text control options kept on the sample editor; "Open options dialog" edits them.
  const TEditorControlOptions& EditorOptions() const { return FEditorOptions; }
  std::vector<std::string> SchemeNames() const;

  // "Apply": saves and lets the main window apply the editor options.
  void Apply();
  // The designer's settings page: its edits set the modified mark (and a page change clears it);
  // an invalid entry found while saving keeps the window open after "OK".
  void SetModifiedMark(bool modified);
  void KeepOpen() { FKeepOpen = true; }
  // Writes every file and key, in the order the window saves them.
  void SaveSettings();
  // The keys closing the window stores.
  void SavePlacement();
  // Shows the page of a navigation item (`tool` for the tool items, 0 to 9).
  void SelectPage(TPage page, int tool = -1);
  // The page that hosts the designer's settings form.
  QWidget* DesignerPage() const;
  void SelectScheme(const std::string& name);
  void NewScheme();
  void DeleteScheme();
  void AddTemplate();
  void RemoveTemplate();
  void AddCorrection();
  void RemoveCorrection();
  void SelectTool(int index);

  void reject() override;
  void done(int result) override;

  // Controls, children of the window.
  QTreeWidget* InspectorBar1 = nullptr;
  QStackedWidget* PageControl1 = nullptr;
  QPushButton* btnOK = nullptr;
  QPushButton* btnApply = nullptr;
  QPushButton* btnCancel = nullptr;
  // Settings.
  QButtonGroup* AdvOfficeRadioGroup1 = nullptr;  // comment style
  QPushButton* btnEditorOptions = nullptr;       // "Open options dialog"
  QCheckBox* JvXPCheckbox2 = nullptr;            // "Enable code folding"
  QCheckBox* JvXPCheckbox3 = nullptr;            // "Show Indent Guides"
  QCheckBox* chkbWildcardCharAllowed = nullptr;
  QCheckBox* chbEnableCodeComepletition = nullptr;
  QCheckBox* CheckBox11 = nullptr;  // auto save
  QSpinBox* JvSpinEdit1 = nullptr;  // minutes
  QCheckBox* CheckBox3 = nullptr;
  QCheckBox* CheckBox4 = nullptr;
  QCheckBox* CheckBox16 = nullptr;
  QCheckBox* CheckBox12 = nullptr;
  QCheckBox* CheckBox14 = nullptr;
  QCheckBox* JvXPCheckbox4 = nullptr;  // "Check Spelling"
  QCheckBox* JvXPCheckbox5 = nullptr;  // "Case Sensitive"
  QButtonGroup* RadioGroup1 = nullptr;
  QButtonGroup* RadioGroupProject = nullptr;
  // Editor colours.
  QComboBox* cbColorScheme = nullptr;  // editable: the scheme's name
  QListWidget* lbTokens = nullptr;
  QPushButton* btnForeground = nullptr;
  QPushButton* btnBackground = nullptr;
  QCheckBox* CheckBoxBold = nullptr;
  QCheckBox* CheckBoxItalic = nullptr;
  QCheckBox* CheckBoxUnderline = nullptr;
  QCheckBox* CheckBoxStrikeOut = nullptr;
  QPushButton* btnActiveLine = nullptr;
  QCheckBox* CheckBox9 = nullptr;  // "Show Active Line"
  QPushButton* btnGutterFrom = nullptr;
  QPushButton* btnGutterTo = nullptr;
  QPushButton* btnGutterFont = nullptr;
  QPlainTextEdit* SynEdit1 = nullptr;  // preview
  // Auto correct.
  QCheckBox* CheckBox5 = nullptr;
  QTableWidget* sgAutoCorrect = nullptr;
  QLineEdit* edOriginal = nullptr;
  QLineEdit* edReplacement = nullptr;
  QPushButton* btnAddCorrection = nullptr;
  QPushButton* btnRemoveCorrection = nullptr;
  QGroupBox* gbAdvanced = nullptr;
  QCheckBox* JvXPCheckbox1 = nullptr;       // "Correct Case to Match Declaration"
  QCheckBox* AdvOfficeCheckBox1 = nullptr;  // "Show Notification"
  // Auto complete.
  QTableWidget* sgTemplates = nullptr;
  QLineEdit* edKeyword = nullptr;
  QLineEdit* edDescription = nullptr;
  QPlainTextEdit* SynEdit2 = nullptr;
  QPushButton* btnAddTemplate = nullptr;
  QPushButton* btnRemoveTemplate = nullptr;
  // Tools.
  QLineEdit* edToolName = nullptr;
  QLineEdit* edToolFile = nullptr;
  QLineEdit* edToolParameters = nullptr;
  QComboBox* ComboBox1 = nullptr;  // shortcut
  QComboBox* ComboBox2 = nullptr;  // macro
  // Output.
  QCheckBox* AdvOfficeCheckBox2 = nullptr;  // "Generate ASM file"
  QCheckBox* AdvOfficeCheckBox3 = nullptr;
  QCheckBox* AdvOfficeCheckBox4 = nullptr;
  QCheckBox* AdvOfficeCheckBox5 = nullptr;
  QCheckBox* AdvOfficeCheckBox6 = nullptr;   // debug info
  QCheckBox* AdvOfficeCheckBox7 = nullptr;   // list file
  QCheckBox* AdvOfficeCheckBox8 = nullptr;   // source lines
  QCheckBox* AdvOfficeCheckBox9 = nullptr;   // COFF
  QCheckBox* AdvOfficeCheckBox10 = nullptr;  // long HEX
  QCheckBox* AdvOfficeCheckBox11 = nullptr;  // SSA
  QCheckBox* advCBBinaryImage = nullptr;
  QComboBox* ComboBox3 = nullptr;            // optimisation level
  QCheckBox* AdvOfficeCheckBox12 = nullptr;  // case sensitive, always disabled
  QCheckBox* AdvOfficeCheckBox13 = nullptr;  // dynamic link for string literals
  QCheckBox* AdvOfficeCheckBox14 = nullptr;  // build all files as library
  QCheckBox* AdvOfficeCheckBox17 = nullptr;  // always build all files
  QCheckBox* cbAPB = nullptr;
  // IDE style.
  QComboBox* ColumnComboBox1 = nullptr;  // styles
  QButtonGroup* rgBuildMessages = nullptr;
  QButtonGroup* rgDebugLayout = nullptr;
  QCheckBox* cb_auto_updates = nullptr;
  QCheckBox* chbStartPage = nullptr;
  QCheckBox* chbLastProject = nullptr;
  QCheckBox* cbCloseWhenFinished = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct TStoredControl;

  QWidget* CreateSettingsPage();
  QWidget* CreateColorsPage();
  QWidget* CreateAutoCorrectPage();
  QWidget* CreateAutoCompletePage();
  QWidget* CreateToolsPage();
  QWidget* CreateOutputPage();
  QWidget* CreateStylePage();
  void CreateNavigation();
  void ConnectModified();
  std::vector<TStoredControl> StoredControls() const;
  void RestorePlacement();
  void ApplySettings(const TOptionsSettings& settings);
  void LoadSettings();
  void SetModified();
  void OkClick();
  void CancelClick();
  void NavigationClicked(QTreeWidgetItem* item);
  void UpdateDesignerItem();

  // Editor colours.
  void LoadScheme();
  bool SaveScheme();
  void FillTokens();
  void TokenSelected();
  void TokenChanged();
  void PickColour(QPushButton* button);
  void ApplyPreviewColours();
  void OpenEditorOptions();
  void ShowEditorOptions();
  // Auto correct, templates, tools.
  void EnableAutoCorrect(bool enabled);
  std::vector<TAutoCorrectPair> Corrections() const;
  void AppendCorrection(const TAutoCorrectPair& pair);
  void CorrectionSelected();
  void CorrectionEdited();
  void FillTemplates(const std::vector<TCodeTemplate>& templates);
  std::vector<TCodeTemplate> Templates() const;
  int FocusedTemplate() const;
  void TemplateSelected();
  void TemplateHeaderEdited(int column, const QString& text);
  void TemplateTextEdited();
  void LoadTools();
  void ToolEdited();

  std::string FSettingsFolder;
  TOptionsHooks FHooks;
  TTools FTools;
  int FCurrentTool = 0;
  std::vector<std::string> FTemplateTexts;  // at the positions of the template list
  std::string FSchemeName;
  TSchemeColours FColours;
  TEditorControlOptions FEditorOptions;
  bool FModified = false;
  bool FKeepOpen = false;
  bool FStyleChanged = false;
  int FLoading = 0;                                    // above 0 while the window fills its controls itself
  TSchemeHighlighter* FHighlighter = nullptr;          // of SynEdit1
  TSchemeHighlighter* FTemplateHighlighter = nullptr;  // of SynEdit2
  QTreeWidgetItem* FDesignerItem = nullptr;
  std::vector<QTreeWidgetItem*> FToolItems;
};

}  // namespace vel::ide
