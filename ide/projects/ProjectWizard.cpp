/*
 * Builds the three pages of the new project dialog and turns their input into a TProject that the
 * caller collects. Prepare is meant to run before each showing: it drops the last result and goes
 * to page 0. NextClick then drives the pages and moves on only when the checks of the current page
 * pass. Those of page 1 also fix the project file name that CreateProject uses later, so
 * CreateProject depends on them having run. The finished project waits in FProject until
 * TakeProject moves it out, while the hooks supply what concerns open projects and designer
 * boards.
 */
#include "ide/projects/ProjectWizard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <optional>

#include "compiler/frontend/project/Processor.h"
#include "compiler/frontend/project/Project.h"
#include "ide/common/Dialogs.h"
#include "ide/common/IDEUtils.h"
#include "ide/common/QtText.h"
#include "ide/common/Utils.h"
#include "platform/FileNames.h"
#include "platform/Text.h"

namespace vel::ide {

namespace {

// Shown for a standard project; ApplyProjectType swaps it for a text about patterns when the
// designer type is chosen.
constexpr const char* SettingsHelp =
    "Enter project name, project folder, select device name and enter a device clock (for example: 80.000). ";
constexpr const char* FilesFilter =
    "Pascal files (*.vrsc, *.pas)|*.vrsc; *.pas|Library files (*.vlb)|*.vlb| All Files (*.*)|*.*";

// The clock text in MHz, "." as decimal separator; nothing when it is no number.
std::optional<double> ParseMegahertz(std::string_view text) {
  const std::string trimmed = Trim(text);
  double value = 0;
  const char* end = trimmed.data() + trimmed.size();
  const auto [last, error] = std::from_chars(trimmed.data(), end, value);
  // Both tests are needed: from_chars stops at the first character it cannot use, so "8,5" yields
  // 8 without an error and is refused only because the comma is left over. Empty text fails with
  // an error. The parse does not depend on the locale.
  if (error != std::errc{} || last != end) return std::nullopt;
  return value;
}

}  // namespace

// "2 Leds" first becomes "2_Leds" and then "_2_Leds", since a Pascal identifier cannot start with
// a digit. Other characters pass unchanged, and an empty name stays empty.
std::string MainUnitIdentifier(std::string_view name) {
  std::string identifier(name);
  for (char& c : identifier)
    if (c == ' ') c = '_';
  if (!identifier.empty() && identifier[0] >= '0' && identifier[0] <= '9') identifier.insert(0, "_");
  return identifier;
}

// The name passes through MainUnitIdentifier, so "My Project" starts its unit with "program
// My_Project;".
std::string MainUnitSkeleton(std::string_view name) {
  return "program " + MainUnitIdentifier(name) +
         ";\r\n\r\n{ Declarations section }\r\n\r\nbegin\r\n  { Main program }\r\nend.";
}

std::vector<std::string> SplitQuotedFileNames(std::string_view text) {
  std::vector<std::string> names;
  if (text.find('"') == std::string_view::npos) {
    if (!text.empty()) names.emplace_back(text);
    return names;
  }
  std::size_t at = 0;
  while (true) {
    const std::size_t open = text.find('"', at);
    if (open == std::string_view::npos) break;
    const std::size_t close = text.find('"', open + 1);
    // A quote without a partner ends the scan; names found before it are kept.
    if (close == std::string_view::npos) break;
    // An empty pair of quotes adds no name.
    if (close > open + 1) names.emplace_back(text.substr(open + 1, close - open - 1));
    at = close + 1;
  }
  return names;
}

// FHooks is filled in the initialiser list because CreateTypePage, called from the body, reads it
// to decide whether the designer type can be chosen.
TfrmProjectWizard::TfrmProjectWizard(std::string exeFolder, const std::string& recentFolder,
                                     TProjectWizardHooks hooks, QWidget* parent)
    : QDialog(parent), FExeFolder(std::move(exeFolder)), FHooks(std::move(hooks)) {
  setWindowTitle("New Project Wizard");
  setObjectName("frmProjectWizard");
  Pages = new QStackedWidget(this);
  // The order of these three calls gives the page numbers 0, 1 and 2 that ShowPage, NextClick and
  // StepsText rely on.
  Pages->addWidget(CreateTypePage());
  Pages->addWidget(CreateSettingsPage());
  Pages->addWidget(CreateFilesPage());
  Navigation_LB = new QLabel(this);
  Navigation_LB->setTextFormat(Qt::RichText);
  Navigation_LB->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  Navigation_LB->setMinimumWidth(170);
  btnBack = new QPushButton("&Back", this);
  btnNext = new QPushButton("&Next", this);
  btnCancel = new QPushButton("&Cancel", this);
  btnNext->setDefault(true);
  connect(btnBack, &QPushButton::clicked, this, &TfrmProjectWizard::BackClick);
  connect(btnNext, &QPushButton::clicked, this, &TfrmProjectWizard::NextClick);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* body = new QHBoxLayout;
  body->addWidget(Navigation_LB);
  body->addWidget(Pages, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  for (QPushButton* button : {btnBack, btnNext, btnCancel}) buttons->addWidget(button);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(body, 1);
  layout->addLayout(buttons);
  resize(640, 400);

  // Without a recent project the user's own documents folder, where the user may write.
  projectFolderEdit->setText(ToQ(recentFolder.empty() ? UserProjectsFolder() : recentFolder));
}

std::string TfrmProjectWizard::UserProjectsFolder() {
  QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  // writableLocation returns an empty string when it cannot determine a folder; the home folder
  // takes its place then.
  if (folder.isEmpty()) folder = QDir::homePath();
  return IncludeTrailingPathDelimiter(FromQ(folder));
}

TfrmProjectWizard::~TfrmProjectWizard() = default;

QWidget* TfrmProjectWizard::CreateTypePage() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(new QLabel("Select project type that best sutis your needs."));
  projectType_LB = new QListWidget;
  uint32_t dark = 0, light = 0;
  GetThemeColors(dark, light);
  // The row order matters: IsDesignerType takes row 1 as the designer project.
  auto* standard = new QListWidgetItem("Standard project", projectType_LB);
  standard->setForeground(QColor(ToQ("#" + ColorToHtmlHex(dark))));
  auto* designer = new QListWidgetItem("Vistel project", projectType_LB);
  designer->setForeground(QColor(0xff, 0x97, 0x19));
  // Unless both hooks are set the entry is disabled and the user cannot pick it, which is why
  // CreateProject calls CreateDesignerProject without testing it.
  if (!FHooks.BoardPatterns || !FHooks.CreateDesignerProject)
    designer->setFlags(designer->flags() & ~Qt::ItemIsEnabled);
  projectType_LB->setCurrentRow(0);
  layout->addWidget(projectType_LB);
  return page;
}

QWidget* TfrmProjectWizard::CreateSettingsPage() {
  auto* page = new QWidget;
  auto* form = new QFormLayout(page);
  // Kept, like FClockRow below, so that ApplyProjectType can show and hide whole rows together
  // with their labels.
  FSettingsForm = form;
  projectNameEdit = new QLineEdit("MyProject");
  projectNameEdit->setObjectName("projectNameEdit");
  projectNameEdit->setAccessibleName("Project Name:");
  form->addRow("Project Name:", projectNameEdit);
  projectFolderEdit = new QLineEdit;
  projectFolderEdit->setAccessibleName("Project folder:");
  auto* browse = new QPushButton("B&rowse");
  connect(browse, &QPushButton::clicked, this, &TfrmProjectWizard::BrowseFolder);
  auto* folderRow = new QHBoxLayout;
  folderRow->addWidget(projectFolderEdit, 1);
  folderRow->addWidget(browse);
  form->addRow("Project folder:", folderRow);
  deviceName_CB = new QComboBox;
  deviceName_CB->setEditable(true);
  // A name typed and confirmed with Enter is not added to the list. ValidatePage and CreateProject
  // read the box's text, so a typed name counts as well as a picked one.
  deviceName_CB->setInsertPolicy(QComboBox::NoInsert);
  deviceName_CB->setAccessibleName("Device name:");
  form->addRow("&Device name:", deviceName_CB);
  deviceClock_Edt = new QLineEdit;
  deviceClock_Edt->setMaxLength(12);
  deviceClock_Edt->setAccessibleName("Device clock:");
  auto* clockRow = new QHBoxLayout;
  clockRow->addWidget(deviceClock_Edt, 1);
  clockRow->addWidget(new QLabel("MHz"));
  form->addRow("Device clock:", clockRow);
  FClockRow = clockRow;
  hardwarePattern_CB = new QComboBox;
  hardwarePattern_CB->setAccessibleName("Pattern:");
  form->addRow("Pattern:", hardwarePattern_CB);
  // Hidden at first to match the preselected standard type; ApplyProjectType switches the rows
  // afterwards.
  form->setRowVisible(hardwarePattern_CB, false);
  OpenEditPrj_ChB = new QCheckBox("Open Edit Project window to set Configuration bits");
  form->addRow(OpenEditPrj_ChB);
  FSettingsHelp = new QLabel(SettingsHelp);
  FSettingsHelp->setWordWrap(true);
  form->addRow(FSettingsHelp);
  for (const char* text :
       {"Checking 'Open Edit Project' option will open 'Edit Project' window after closing this wizard. This "
        "enables you to easily setup your device and project.",
        "Note: Project name and project folder must not be left empty."}) {
    auto* help = new QLabel(text);
    help->setWordWrap(true);
    form->addRow(help);
  }
  return page;
}

QWidget* TfrmProjectWizard::CreateFilesPage() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  auto* label = new QLabel("Add &File To Project:");
  layout->addWidget(label);
  FileName_edt = new QLineEdit;
  // The label is not part of a form layout, which would set the buddy itself, so it is set here
  // for the label's shortcut to reach the edit.
  label->setBuddy(FileName_edt);
  auto* browse = new QPushButton("...");
  connect(browse, &QPushButton::clicked, this, &TfrmProjectWizard::BrowseFiles);
  auto* fileRow = new QHBoxLayout;
  fileRow->addWidget(FileName_edt, 1);
  fileRow->addWidget(browse);
  layout->addLayout(fileRow);
  auto* add = new QPushButton("&Add");
  auto* remove = new QPushButton("&Remove");
  auto* removeAll = new QPushButton("Re&move All");
  connect(add, &QPushButton::clicked, this, &TfrmProjectWizard::AddClick);
  // Deleting a QListWidgetItem takes it out of its list; with no current item the pointer is null
  // and nothing happens.
  connect(remove, &QPushButton::clicked, this, [this] { delete files_ListView->currentItem(); });
  connect(removeAll, &QPushButton::clicked, this, [this] { files_ListView->clear(); });
  auto* buttonRow = new QHBoxLayout;
  for (QPushButton* button : {add, remove, removeAll}) buttonRow->addWidget(button);
  buttonRow->addStretch();
  layout->addLayout(buttonRow);
  files_ListView = new QListWidget;
  layout->addWidget(files_ListView, 1);
  return page;
}

// Clears what an earlier run left: both file names, a project nobody took and the list of files.
// The project type, name and folder stay as they last were, except that an empty name gets the
// default again.
void TfrmProjectWizard::Prepare(const std::vector<std::string>& devices) {
  deviceName_CB->clear();
  for (const std::string& device : devices) deviceName_CB->addItem(ToQ(device));
  deviceName_CB->setCurrentIndex(devices.empty() ? -1 : 0);
  FProjectFileName.clear();
  FMainUnitFileName.clear();
  FProject.reset();
  files_ListView->clear();
  deviceClock_Edt->setText("8.000000");
  if (projectNameEdit->text().isEmpty()) projectNameEdit->setText("MyProject");
  ShowPage(0);
}

int TfrmProjectWizard::PageIndex() const {
  return Pages->currentIndex();
}

std::string TfrmProjectWizard::StepsText() const {
  std::string text = "<br>&nbsp;&nbsp;&nbsp;&nbsp;<b><u>Steps:</u></b><br><br>";
  const char* steps[] = {"1. Project type", "2. Project settings", "3. Add files"};
  for (int i = 0; i < 3; ++i) {
    const std::string step = std::string("&nbsp;&nbsp;&nbsp;&nbsp;") + steps[i];
    text += i == PageIndex() ? "<b>" + step + "</b>" : step;
    text += "<br>";
  }
  return text;
}

// Prepare, NextClick and BackClick all switch pages through here, which keeps the steps text, the
// Back button and the caption of Next in line with the page.
void TfrmProjectWizard::ShowPage(int index) {
  Pages->setCurrentIndex(index);
  // StepsText asks Pages which step to print bold, so the page has to be switched before this.
  Navigation_LB->setText(ToQ(StepsText()));
  btnBack->setEnabled(index > 0);
  btnNext->setText(index == 2 ? "&Finish" : "&Next");
  if (index == 1) projectNameEdit->setFocus();
}

void TfrmProjectWizard::NextClick() {
  // Off while the checks run, because they can open dialogs. It is enabled again before the early
  // return, so a failed check leaves the button usable.
  btnNext->setEnabled(false);
  const int page = PageIndex();
  bool move = true;
  if (page == 0) ApplyProjectType();
  // The file check comes second because it builds its name from the project name and folder that
  // ValidatePage has accepted; the folder exists by then.
  if (page == 1) move = ValidatePage() && CheckProjectFile();
  btnNext->setEnabled(true);
  if (!move) return;
  if (page < 2) {
    ShowPage(page + 1);
    return;
  }
  // A board that cannot be read (its error shown) keeps the wizard open.
  CreateProject();
  if (!FProject) return;
  hide();
  accept();
}

void TfrmProjectWizard::BackClick() {
  if (PageIndex() > 0) ShowPage(PageIndex() - 1);
}

// Accepts both forms that BrowseFiles writes into the edit: one plain path, or several quoted
// ones.
void TfrmProjectWizard::AddClick() {
  for (const std::string& name : SplitQuotedFileNames(FromQ(FileName_edt->text())))
    files_ListView->addItem(ToQ(name));
}

// The tests run from top to bottom and stop at the first failure, so the user sees one message at
// a time. The method can also change the disk: a missing folder is created once the user agrees.
bool TfrmProjectWizard::ValidatePage() {
  const auto fail = [](const char* text) {
    Dialogs().ShowError(text, "", "");
    return false;
  };
  const std::string name = FromQ(projectNameEdit->text());
  if (name.empty())
    return fail("Project name can not be left blank. Please enter valid project name to continue.");
  if (name == " ")
    return fail(
        "Project name can not contain only space as project name. Please enter valid project name to "
        "continue.");
  if (name == ".") return fail("Invalid project name. Please enter valid project name to continue.");
  // Single blanks pass this test: "My Project" gets through, the same name with two blanks in the
  // middle does not.
  if (name.find("  ") != std::string::npos)
    return fail(
        "Project name can not contain more then one space in a row. Please enter valid project name to "
        "continue.");
  if (!TIDEUtils::IsValidFileName(name))
    return fail(
        "File name can not contain elegal characters such as \"'\\', '/', ':', '*', '?', '\"', '<', '>', "
        "'|', "
        "'-', ' '");
  const std::string folder = FromQ(projectFolderEdit->text());
  if (folder.empty())
    return fail("Project directory path cannot be empty. Please select directory for your project.");
  if (!DirectoryExists(folder)) {
    if (Dialogs().AskYesNo(
            "Project directory you have specified does not exists. Do you want to try create it?", "", "") !=
        mrYes)
      return false;
    // The path is judged before ForceDirectories runs, so a refused one creates nothing.
    if (!IsValidFolderPath(folder) || !ForceDirectories(folder))
      return fail(
          "Project path you have entered is not valid. Please enter or browse for vaild path to continue.");
  } else if (!IsValidFolderPath(folder)) {
    return fail("Project folder must ends with \"/\"");
  }
  if (Trim(FromQ(deviceClock_Edt->text())).empty())
    return fail("Device clock must not be left empty. Plese enter a device clock");
  // A designer project gets its device from the board, so the device box, hidden for that type, is
  // not tested.
  if (IsDesignerType()) return true;
  const std::string device = FromQ(deviceName_CB->currentText());
  // The box is editable, so its text is tested and not its index. Refusing '-' also keeps out a
  // separator entry such as "------------".
  if (device.empty() || device.find('-') != std::string::npos || device.find(' ') != std::string::npos)
    return fail("You must select device");
  return true;
}

// Folder "/work/" and name "Blink" give "/work/Blink.vrprj". The name is stored even when the
// check then refuses; the next attempt overwrites it.
bool TfrmProjectWizard::CheckProjectFile() {
  FProjectFileName = IncludeTrailingPathDelimiter(FromQ(projectFolderEdit->text())) +
                     FromQ(projectNameEdit->text()) + ".vrprj";
  // An unset hook counts as "not open".
  const bool open = FHooks.IsProjectOpen && FHooks.IsProjectOpen(FProjectFileName);
  if (!FileExists(FProjectFileName)) {
    if (!open) return true;
    // Nothing is on disk, yet an open project already has this name. The warning's answer is not
    // used: the name is refused either way.
    Dialogs().AskWarning(
        "Project \"" + FProjectFileName +
            "\" already exists in ProjectManager. You must give different name to you project.",
        "", "");
    return false;
  }
  if (Dialogs().AskAddRemove(
          "Project override",
          "Project \"" + FProjectFileName + "\" already exists. Do you want to override existing project?",
          "") != mrYes)
    return false;
  // Closing waits until the user has agreed to override, so a refusal leaves the open project
  // alone.
  if (open && FHooks.CloseActiveProject) FHooks.CloseActiveProject();
  return true;
}

bool TfrmProjectWizard::IsDesignerType() const {
  return projectType_LB->currentRow() == 1;
}

// Runs each time page 0 is left with Next, so for a designer project the patterns are read afresh
// and the choice returns to the first one.
void TfrmProjectWizard::ApplyProjectType() {
  const bool designer = IsDesignerType();
  QFormLayout* form = FSettingsForm;
  form->setRowVisible(deviceName_CB, !designer);
  form->setRowVisible(FClockRow, !designer);
  form->setRowVisible(hardwarePattern_CB, designer);
  FSettingsHelp->setText(designer ? "Enter project name, project folder, select HW pattern" : SettingsHelp);
  if (!designer || !FHooks.BoardPatterns) return;
  hardwarePattern_CB->clear();
  for (const std::string& pattern : FHooks.BoardPatterns()) hardwarePattern_CB->addItem(ToQ(pattern));
  hardwarePattern_CB->setCurrentIndex(hardwarePattern_CB->count() > 0 ? 0 : -1);
}

// Fills a local project and moves it into FProject as the last step, so FProject never holds a
// half-built one. NextClick tells success from failure by looking at FProject.
void TfrmProjectWizard::CreateProject() {
  std::unique_ptr<TProject> project;
  if (IsDesignerType()) {
    project = FHooks.CreateDesignerProject(FProjectFileName, FromQ(hardwarePattern_CB->currentText()));
    if (!project) return;
    project->Processor().ProgramFolder = FExeFolder;
    FMainUnitFileName.clear();
  } else {
    project = std::make_unique<TProject>();
    project->SetFileName(FProjectFileName);
    project->Processor().ProgramFolder = FExeFolder;
    project->SetDeviceName(FromQ(deviceName_CB->currentText()));
    const double megahertz = ParseMegahertz(FromQ(deviceClock_Edt->text())).value_or(0);
    // The clock is stored as a whole number of hertz: "80.000" gives 80000000. Rounding matters
    // because the product can land just below a whole number, which a plain cast would cut by one.
    // Text that is no number gives 0.
    project->SetClock(static_cast<int32_t>(std::lround(megahertz * 1000000)));
    // "/work/Blink.vrprj" gives the main unit "/work/Blink.vrsc", next to the project file.
    FMainUnitFileName = ChangeFileExt(FProjectFileName, ".vrsc");
    // An existing main unit is opened as it is; a new one gets the skeleton.
    project->AddFile(FMainUnitFileName, false, -1, !FileExists(FMainUnitFileName), 0);
    project->ActiveTab = FMainUnitFileName;
  }
  project->ProjectFolder = IncludeTrailingPathDelimiter(FromQ(projectFolderEdit->text()));
  // In the groups of the settings panel, memory model 0 is Small and build type 0 is Release.
  project->SetMemoryModel(0);
  project->SetBuildType(0);
  // A standard project already holds its main unit here, so the listed files are added after it.
  for (int row = 0; row < files_ListView->count(); ++row)
    project->AddFile(FromQ(files_ListView->item(row)->text()), false, -1, false, 0);
  project->AddDefaultSearchPaths();
  FProject = std::move(project);
}

// The move leaves FProject null, so a second call returns nullptr until another project has been
// created.
std::unique_ptr<TProject> TfrmProjectWizard::TakeProject() {
  return std::move(FProject);
}

void TfrmProjectWizard::BrowseFolder() {
  const QString chosen = QFileDialog::getExistingDirectory(this, "Project folder", projectFolderEdit->text(),
                                                           QFileDialog::ShowDirsOnly);
  // A cancelled dialog returns an empty string, and the folder entered before stays.
  if (chosen.isEmpty()) return;
  projectFolderEdit->setText(ToQ(IncludeTrailingPathDelimiter(FromQ(chosen))));
}

void TfrmProjectWizard::BrowseFiles() {
  TFileDialogSetup setup;
  setup.Filter = FilesFilter;
  setup.InitialFolder = IncludeTrailingPathDelimiter(FromQ(projectFolderEdit->text()));
  const std::optional<TFileDialogResult> chosen = Dialogs().PromptOpenFiles(setup);
  if (!chosen || chosen->FileNames.empty()) return;
  // One name goes in without quotes, since SplitQuotedFileNames takes unquoted text as a single
  // name, blanks included.
  if (chosen->FileNames.size() == 1) {
    FileName_edt->setText(ToQ(chosen->FileNames[0]));
    return;
  }
  std::string text;
  // Two names become "a.pas" "b.pas", quoted and parted by a blank, which AddClick can split
  // again.
  for (const std::string& name : chosen->FileNames) text += (text.empty() ? "\"" : " \"") + name + "\"";
  FileName_edt->setText(ToQ(text));
}

}  // namespace vel::ide
