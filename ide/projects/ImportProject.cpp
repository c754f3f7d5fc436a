/*
 * Turns an old INI-style project into a TProject and an XML configuration file, led by a wizard
 * dialog. The real work happens when the paths page is left: CheckPaths validates the paths, has
 * ReadOldProject build the project and collect its flags, and then passes those flags to
 * ConvertDeviceFlags. The finished project waits in FProject until TakeProject moves it out;
 * Prepare, a new check and a cancel discard it. Page numbers in the click handlers are positions
 * in the page stack, so they depend on the order in which the constructor adds the pages.
 */
#include "ide/projects/ImportProject.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <array>
#include <cmath>
#include <filesystem>
#include <pugixml.hpp>

#include "compiler/frontend/project/Processor.h"
#include "compiler/frontend/project/Project.h"
#include "ide/common/Dialogs.h"
#include "ide/common/QtText.h"
#include "ide/projects/ConfigBitsPIC.h"
#include "platform/FileNames.h"
#include "platform/IniFile.h"
#include "platform/Numbers.h"
#include "platform/Text.h"
#include "platform/XmlFiles.h"

namespace vel::ide {

namespace {

// Size of the word table in ConvertDeviceFlags and the bound for indexes into it; a flag or
// address that falls outside is passed over.
constexpr int FlagWords = 15;

// The "Count" entries "Value0".. of a section, as written, up to the last one present.
std::vector<std::string> ReadEntries(const TIniFile& ini, std::string_view section) {
  return ini.ReadNumberedList(section, "Value", ini.ReadInteger(section, "Count", 0));
}

// A PIC18 register name's word: 2 x (the digit before the last character) - 2, plus 1 for a
// last "H"; -1 when the name has no such digit.
int Pic18WordIndex(std::string_view name) {
  if (name.size() < 2) return -1;
  const char digit = name[name.size() - 2];
  if (digit < '0' || digit > '9') return -1;
  // "CONFIG3H" gives 2 x 3 - 2 + 1 = 5 and "CONFIG3L" gives 4. A digit of 0 ends below zero, which
  // the callers handle like a name without a digit.
  return 2 * (digit - '0') - 2 + (UpperCase(name.substr(name.size() - 1)) == "H" ? 1 : 0);
}

bool IsPic16F88x(std::string_view device) {
  // Matches "P16F882" to "P16F887". The length is tested before the seventh character is read.
  return StartsText("P16F88", device) && device.size() == 7 && device[6] >= '2' && device[6] <= '7';
}

}  // namespace

std::unique_ptr<TProject> ReadOldProject(const std::string& fileName, const std::string& programFolder,
                                         std::vector<std::string>& flags) {
  // Cleared ahead of the early returns, so a failed read does not leave the flags of an earlier
  // project behind.
  flags.clear();
  if (!FileExists(fileName)) return nullptr;
  const TIniFile ini(ResolvePathCase(fileName));
  // The device, the clock and the main unit can each stand in either of two sections; the second
  // is read when the first gives nothing.
  std::string device = ini.ReadString("DeviceName", "Value", "");
  if (device.empty()) device = ini.ReadString("Device", "Device", "");
  if (device.empty()) return nullptr;
  auto project = std::make_unique<TProject>();
  project->Processor().ProgramFolder = programFolder;
  project->SetDeviceName(device);
  // These paths are filled for the file look-ups below and cleared again before the project is
  // returned. The folder of the old project joins them unless it is already listed.
  for (const std::string& path : ReadEntries(ini, "SearchPath"))
    if (!path.empty()) project->SearchPaths.Add(IncludeTrailingPathDelimiter(path));
  const std::string oldFolder = ExtractFilePath(fileName);
  if (project->SearchPaths.IndexOf(oldFolder) < 0) project->SearchPaths.Add(oldFolder);
  std::string clock = ini.ReadString("DeviceClock", "Value", "");
  if (clock.empty()) clock = ini.ReadString("Clock", "Clock", "0");
  long double megahertz = 0;
  // The file holds megahertz and the project takes hertz: "20" becomes 20 x 1000000 = 20000000.
  // Rounding avoids losing a hertz to an inexact fraction. Unreadable text gives 10000000, while a
  // missing entry reads as "0" and passes 0.
  project->SetClock(TryStrToFloat(Trim(clock), megahertz)
                        ? static_cast<int32_t>(std::llround(megahertz * 1000000))
                        : 10000000);
  // Works on its own copy of the name because FindFile writes the found path into its argument. A
  // file that is not found is left out without a message.
  const auto addFound = [&project](std::string name) {
    if (project->FindFile(name, true)) project->AddFile(name, false, -1, false, 0);
  };
  std::string mainUnit = ini.ReadString("MainUnit", "Value", "");
  if (mainUnit.empty()) mainUnit = ini.ReadString("Main Unit", "Main Unit", "");
  if (!mainUnit.empty()) {
    // Opened under its full name when it is found.
    std::string found = mainUnit;
    // The name as written is put back after a failed look-up. The main unit is therefore listed as
    // opened even when it is missing, but joins the project's files only if it is found.
    if (!project->FindFile(found, true)) found = mainUnit;
    project->AddFileEntry(project->OpenedFiles, ChangeFileExt(found, ".vrsc"), false, 0, -1, false);
    addFound(mainUnit);
  }
  flags = ReadEntries(ini, "DeviceFlags");
  // Without a main unit, the first project file that is found is opened in its place, and the
  // later ones are just added.
  bool opened = !mainUnit.empty();
  for (const std::string& file : ReadEntries(ini, "ProjectFiles")) {
    if (file.empty()) continue;
    std::string name = file;
    if (!project->FindFile(name, true)) continue;
    project->AddFile(name, false, -1, false, 0);
    if (!opened) {
      project->AddFileEntry(project->OpenedFiles, ChangeFileExt(name, ".vrsc"), false, 0, -1, false);
      opened = true;
    }
  }
  // Any folder written in these entries is dropped, and the bare file name is looked up.
  for (const char* section : {"HeaderFiles", "ObjLibFiles"})
    for (const std::string& file : ReadEntries(ini, section))
      if (!file.empty()) addFound(ExtractFileName(file));
  // Has to follow the last look-up, which still needs the paths.
  project->SearchPaths.Clear();
  project->HeaderPaths.Clear();
  project->SetBuildType(ini.ReadInteger("BuildSimDebug", "Build", 0));
  project->SetUseEeprom(ini.ReadBool("EEPROMinfo", "isused", false));
  // The result carries the name of the old file; the path chosen for the new one is available from
  // DestinationFile().
  project->SetFileName(fileName);
  return project;
}

void ConvertDeviceFlags(const std::string& deviceName, const std::string& definition,
                        const std::string& configFile, const std::vector<std::string>& flags) {
  // Works in two passes over one file: TConfigBitsPIC first writes it for the device, then the
  // words inside are replaced with those computed from the flags. If a later step throws, the file
  // from the first pass stays on disk.
  TConfigBitsPIC bits;
  if (!bits.LoadDevice(definition) || !bits.SaveConfigFile(configFile, true))
    throw EFlagConversion("the device's configuration words could not be written");
  const bool pic18 = StartsText("P18", deviceName);
  std::array<int32_t, FlagWords> words{};
  // Flags can only clear bits, so each word starts with all of them set. A word that no flag
  // touches is written as $00FF for a PIC18 and as $FFFF otherwise.
  words.fill(pic18 ? 255 : 65535);
  for (const std::string& flag : flags) {
    const std::size_t equals = flag.find('=');
    int32_t value = 0;
    // A flag must read as a name, "=" and a number. One entry that does not, even an empty one,
    // stops the whole conversion.
    if (equals == std::string::npos || !TryStrToInt(Trim(flag.substr(equals + 1)), value))
      throw EFlagConversion("unreadable flag " + flag);
    const std::string name = Trim(flag.substr(0, equals));
    // Devices other than PIC18 use words 0 and 1. "_WRT_OFF" goes to word 1 on a "P16F887", but to
    // word 0 on other such devices unless the flag's text contains "_CFG2".
    int word = 0;
    if (pic18)
      word = Pic18WordIndex(name);
    else if (flag.find("_CFG2") != std::string::npos)
      word = 1;
    else if (IsPic16F88x(deviceName))
      for (const char* second : {"_BOR21V", "_BOR40V", "_WRT_OFF", "_WRT_256", "_WRT_1FOURTH", "_WRT_HALF"})
        if (name == second) word = 1;
    if (word < 0 || word >= FlagWords) continue;  // no word of the fifteen
    // Flags of one word are joined by "and", so their order does not matter and a repeated flag
    // changes nothing: 0xFFFF & 0x3FF7 & 0x3FFB gives 0x3FF3.
    words[static_cast<std::size_t>(word)] &= value;
  }
  pugi::xml_document document;
  if (!LoadXmlFile(configFile, document)) throw EFlagConversion("the configuration file could not be read");
  const pugi::xml_node values = document.document_element().child("DEVICE").child("VALUE");
  int32_t count = 0;
  // Looking up a child of a missing node gives an empty node in pugixml, so a missing element
  // anywhere on this path arrives here as empty text.
  if (!TryStrToInt(values.child("COUNT").child_value(), count))
    throw EFlagConversion("the configuration file holds no word count");
  int32_t base = 0;
  for (int32_t i = 0; i < count; ++i) {
    std::string element = "VALUE";
    element += std::to_string(i);
    pugi::xml_node val = values.child(element.c_str()).child("VAL");
    const std::string text = val.child_value();
    // The text holds an address, a colon and a value. The part up to the colon is kept and the
    // rest is replaced.
    const std::size_t colon = text.find(':');
    int32_t address = 0;
    if (colon == std::string::npos || !TryStrToInt(text.substr(0, colon), address))
      throw EFlagConversion("unreadable configuration word " + text);
    if (i == 0) {
      base = address;
      // The first word listed for a PIC18 need not be word 0. With "CONFIG1H" (index 1) first at
      // address 101, base becomes 100, and address 105 then maps to word 5. A key without a usable
      // digit counts as word 0.
      if (pic18 && !bits.Words.empty()) base -= std::max(Pic18WordIndex(bits.Words[0].Key), 0);
    }
    const int32_t word = address - base;
    // An address outside the table keeps the value from the first pass.
    if (word < 0 || word >= FlagWords) continue;
    // With 0x3FF3 computed for its word, "8199:$FFFF" becomes "8199:$3FF3".
    val.text().set(
        (text.substr(0, colon + 1) + "$" + IntToHex(words[static_cast<std::size_t>(word)] & 0xFFFF, 4))
            .c_str());
  }
  if (!SaveXmlFile(document, configFile))
    throw EFlagConversion("the configuration file could not be written");
  bits.LoadConfigFile(configFile);
}

TfrmImportProject::TfrmImportProject(std::string programFolder, QWidget* parent)
    : QDialog(parent), FProgramFolder(std::move(programFolder)) {
  setWindowTitle("Project Import Wizard");
  Pages = new QStackedWidget(this);
  auto* welcome = new QLabel(
      "Welcome to Project Import Wizard.<BR>This wizard will guide you through steps for importing an "
      "old-format "
      "project into the new IDE. In three steps you will be promted to:<BR> <UL><LI>Select the project to "
      "import,           <LI>Set the destination folder and           <LI>Revise the project settings if "
      "necessary.</UL><BR><BR>Click \"Next\" to proceed with the wizard or click \"Cancel\" anytime to stop "
      "the "
      "import process.");
  welcome->setWordWrap(true);
  // The order of these calls sets the page numbers: 0 welcome, 1 paths, 2 the note on flags, 3
  // libraries, 4 the finish page. Inserting a page means renumbering ShowPage and both click
  // handlers.
  Pages->addWidget(welcome);
  Pages->addWidget(CreatePathsPage());
  auto* note = new QLabel(
      "NOTE: At this stage of development the configuration flags can not be imported from the old project. "
      "A "
      "default configuration word will be set. In future releases this feature will be fully covered.");
  note->setWordWrap(true);
  Pages->addWidget(note);
  Pages->addWidget(CreateLibraryPage());
  auto* finish = new QWidget;
  auto* finishLayout = new QVBoxLayout(finish);
  finishLayout->addWidget(new QLabel("The project was imported."));
  chbOpenMigration = new QCheckBox("Open Migration Document");
  chbOpenMigration->setChecked(true);
  finishLayout->addWidget(chbOpenMigration);
  Pages->addWidget(finish);
  btnBack = new QPushButton("Back");
  btnNext = new QPushButton("Next");
  btnCancel = new QPushButton("Cancel");
  btnNext->setDefault(true);
  connect(btnBack, &QPushButton::clicked, this, &TfrmImportProject::BackClick);
  connect(btnNext, &QPushButton::clicked, this, &TfrmImportProject::NextClick);
  connect(btnCancel, &QPushButton::clicked, this, &TfrmImportProject::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  for (QPushButton* button : {btnBack, btnNext, btnCancel}) buttons->addWidget(button);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Pages, 1);
  layout->addLayout(buttons);
  resize(560, 360);
}

// Defined here, where Project.h is included, because destroying the owned project needs the
// complete type.
TfrmImportProject::~TfrmImportProject() = default;

QWidget* TfrmImportProject::CreatePathsPage() {
  auto* page = new QWidget;
  auto* form = new QFormLayout(page);
  edSource = new QLineEdit;
  edSource->setAccessibleName("Select project to import:");
  form->addRow("Select project to import:", edSource);
  edDestination = new QLineEdit;
  edDestination->setAccessibleName("Select destination folder and file name:");
  form->addRow("Select destination folder and file name:", edDestination);
  return page;
}

QWidget* TfrmImportProject::CreateLibraryPage() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(new QLabel("Step 5/6"));
  layout->addWidget(new QLabel("Select initial Library Manager state."));
  // The group keeps the two choices exclusive and is deleted along with the page.
  auto* group = new QButtonGroup(page);
  rbIncludeAll = new QRadioButton("Include All (Default)");
  rbIncludeNone = new QRadioButton("Include None (Advanced)");
  rbIncludeAll->setChecked(true);
  group->addButton(rbIncludeAll);
  group->addButton(rbIncludeNone);
  layout->addWidget(new QLabel("Include Libraries"));
  layout->addWidget(rbIncludeAll);
  layout->addWidget(new QLabel("Selecting all libraries is recommended for beginners."));
  layout->addWidget(rbIncludeNone);
  auto* advanced = new QLabel(
      " Selecting libraries manually using Library Manager (recommended for advanced users) results in "
      "faster "
      "compilation.");
  advanced->setWordWrap(true);
  layout->addWidget(advanced);
  layout->addStretch();
  return page;
}

// Readies the dialog for another run: a project nobody took is dropped and the first page comes
// up, while the typed paths stay.
void TfrmImportProject::Prepare() {
  FProject.reset();
  ShowPage(0);
  btnBack->setEnabled(true);
}

int TfrmImportProject::PageIndex() const {
  return Pages->currentIndex();
}

void TfrmImportProject::ShowPage(int index) {
  Pages->setCurrentIndex(index);
  // Page 3 is where NextClick accepts the dialog, so the label changes there.
  btnNext->setText(index == 3 ? "Finish" : "Next");
}

std::string TfrmImportProject::DestinationFile() const {
  return Trim(FromQ(edDestination->text()));
}

void TfrmImportProject::NextClick() {
  switch (PageIndex()) {
    case 0:
      btnBack->setEnabled(true);
      ShowPage(1);
      break;
    case 1:
      // The whole import runs at this step, and the page changes only if it succeeds. Going back
      // to the paths and forward again repeats it from the start.
      if (CheckPaths()) {
        btnBack->setEnabled(true);
        ShowPage(3);
      }
      break;
    case 3:
      accept();
      break;
    default:
      break;
  }
}

void TfrmImportProject::BackClick() {
  switch (PageIndex()) {
    case 1:
      ShowPage(0);
      btnBack->setEnabled(false);
      break;
    case 2:
      ShowPage(1);
      break;
    case 3:
      ShowPage(2);
      break;
    default:
      break;
  }
}

bool TfrmImportProject::CheckPaths() {
  // Dropped first, so that a failed check leaves no project from an earlier try for TakeProject.
  FProject.reset();
  const std::string source = Trim(FromQ(edSource->text()));
  const std::string destination = DestinationFile();
  if (source.empty() || destination.empty()) {
    const char* text = "Source/destination path can not be left blank.";
    Dialogs().ShowError("Invalid path.", text, text);
    return false;
  }
  const std::string destinationFolder = ExtractFilePath(destination);
  // Compared before the folder is created, so a destination refused here leaves nothing on disk.
  if (SameFileName(ExtractFilePath(source), destinationFolder)) {
    Dialogs().ShowError(
        "Invalid path.", "Source and destination path must be different.",
        "Due to compatibility issues VLB files from old and new project must reside in different folders.");
    return false;
  }
  // A destination without a folder part, such as "new.vrprj", has nothing to create.
  if (!destinationFolder.empty() && !ForceDirectories(destinationFolder)) {
    Dialogs().ShowError(
        "Invalid path.", "Destination folder could not be created.",
        "Check if destination path is a valid folder name and that the destination drive exists on "
        "your computer.");
    return false;
  }
  // Catches a destination that ends in a delimiter: "out/" names a folder but no file.
  if (ExtractFileName(destination).empty()) {
    Dialogs().ShowError("Invalid file name.", "Destination file could not be created.",
                        "Check if destination path is a valid file name.");
    return false;
  }
  std::unique_ptr<TProject> project = ReadOldProject(source, FProgramFolder, FFlags);
  if (!project) {
    const char* text = "The source project file is incomplete.";
    Dialogs().ShowError("Invalid project file.", text, text);
    return false;
  }
  const std::string configFile = ChangeFileExt(destination, "") + ".cfg";
  try {
    // FProgramFolder is joined without a delimiter, so it has to end in one. For a destination
    // "work/new.vrprj" the flags go to "work/new.cfg".
    ConvertDeviceFlags(project->DeviceName, FProgramFolder + "Defs/" + project->DeviceName + ".vdev",
                       configFile, FFlags);
  } catch (const EFlagConversion&) {
    Dialogs().ShowError(
        "File save error.", "Could not save file: \"" + configFile + "\"",
        "Check if destination path is a valid filename and that the destination drive exists on "
        "your computer.");
    return false;
  }
  // Kept only after both steps succeeded, so a project in FProject also means that its
  // configuration file was written.
  FProject = std::move(project);
  return true;
}

// Ownership passes to the caller, and a second call returns null.
std::unique_ptr<TProject> TfrmImportProject::TakeProject() {
  return std::move(FProject);
}

// Escape and closing the window arrive here as well as the Cancel button, so none of them leaves a
// project behind.
void TfrmImportProject::reject() {
  FProject.reset();
  QDialog::reject();
}

}  // namespace vel::ide
