/*
 * Starts external programs and opens web pages and folders for the main window's tool commands.
 * CreateActions registers the actions, whose update handlers derive caption, shortcut and enabled
 * state from the current options, project and files. Programs start through the StartProgram
 * callback and documents open through OpenDocument; the constructor gives both their default.
 * Program folders and addresses come from an ini file read by RegistryValue, while the last
 * programmed hex file is kept in settings.ini.
 */
#include "ide/shell/MainTools.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <tuple>

#include "compiler/frontend/project/Processor.h"
#include "compiler/frontend/project/Project.h"
#include "ide/build/BuildController.h"
#include "ide/common/Dialogs.h"
#include "ide/common/QtText.h"
#include "ide/common/Utils.h"
#include "ide/editor/EditorControl.h"
#include "ide/editor/EditorForm.h"
#include "ide/projects/Options.h"
#include "ide/projects/ToolShortCuts.h"
#include "ide/shell/ActiveProject.h"
#include "ide/shell/MainEditProject.h"
#include "ide/shell/MainFiles.h"
#include "ide/shell/MainForm.h"
#include "ide/shell/MainOptions.h"
#include "ide/shell/MainProjects.h"
#include "platform/FileNames.h"
#include "platform/IniFile.h"
#include "platform/Text.h"

namespace vel::ide {

namespace {

// These are section names for RegistryValue, which looks them up in an ini file beside the program
// and not in the Windows registry.
constexpr const char* SuiteKey = "Software\\Quarnex\\Sondrik Suite for PIC";
constexpr const char* GeneralKey = "Software\\Quarnex\\Sondrik Programmer";
constexpr const char* Pic18JKKey = "Software\\Quarnex\\Sondrik18JK Programmer";
constexpr const char* SettingsSection = "frmMain";

// The programs started beside velloran.
constexpr const char* BootloaderProgram = "Tools/Lodrane/Lodrane.exe";
constexpr const char* UsbBootloaderProgram = "Tools/USB HID BootLoader/Lodrane USB HID.exe";
constexpr const char* HidTerminalProgram = "Tools/Hid Terminal/HIDterminal.exe";
constexpr const char* UdpTerminalProgram = "Tools/UDP Terminal/UDPTerminal.exe";

// Handed to ProgrammerCommand, which thus gets its test for an existing program from outside.
bool ProgramExists(std::string_view path) {
  return FileExists(path);
}

}  // namespace

TMainTools::TMainTools(TfrmMain& main) : FMain(main) {
  StartProgram = [](const TProgramCommand& command, std::string& error) {
    QStringList arguments;
    // The arguments stay a list up to QProcess, so a path with spaces needs no quotes.
    for (const std::string& argument : command.Arguments) arguments << ToQ(argument);
    QProcess process;
    process.setProgram(ToQ(command.Program));
    process.setArguments(arguments);
    // The detached program keeps running after this one ends. True means that it was started, not
    // that it did its work.
    if (process.startDetached()) return true;
    error = FromQ(process.errorString());
    return false;
  };
  OpenDocument = [](const std::string& url) {
    QDesktopServices::openUrl(url.starts_with('/') ? QUrl::fromLocalFile(ToQ(url)) : QUrl(ToQ(url)));
  };
  // Without a configured folder the path stays empty, and the update handler of
  // "actPackageManager" disables the entry.
  if (const std::string folder = RegistryValue("Software\\Quarnex\\Package Manager"); !folder.empty())
    FPackageManager = IncludeTrailingPathDelimiter(folder) + "PackageManager";
  const TIniFile settings(FMain.ExeFolder() + "settings.ini");
  LastProgrammed = settings.ReadString(SettingsSection, "Last_Programmed", "");
  LastProgrammedTime = static_cast<double>(settings.ReadFloat(SettingsSection, "Last_Programmed_Time", 0));
  // Read before LoadSoftwareLinks, whose reply may later replace it with the downloaded link.
  ProductPage = RegistryValue(VelloranKey, "ProductPage");
  CreateActions();
  LoadSoftwareLinks();
  // A build that ends in programming takes the same path as the "Program" command.
  FMain.Build().RunProgrammer = [this] { RunProgrammer(); };
}

TMainTools::~TMainTools() {
  // The callback holds this object's address, so the build controller must not keep it.
  FMain.Build().RunProgrammer = nullptr;
}

QAction* TMainTools::AddAction(std::string_view id, std::string_view caption, const QKeySequence& shortcut) {
  QAction* action = FMain.Actions().Add(id, caption);
  action->setShortcut(shortcut);
  return action;
}

bool TMainTools::ProjectActive() const {
  return FMain.Projects().Active().Get() != nullptr;
}

void TMainTools::CreateActions() {
  TActionRegistry& actions = FMain.Actions();
  const TTools& tools = FMain.Options().Window().Tools();
  // Ids and captions count from 1, the tools from 0: i = 0 gives "actTool1" with the first caption
  // "T1" and runs the tool at index 0.
  for (int i = 0; i < ToolCount; ++i) {
    std::string id = "actTool";
    id += std::to_string(i + 1);
    std::string caption = "T";
    caption += std::to_string(i + 1);
    QAction* tool = AddAction(id, caption, {});
    connect(tool, &QAction::triggered, this, [this, i] { RunTool(i); });
    actions.SetUpdateHandler(id, [this, i](QAction& a) {
      // The tool is read afresh at each update, so a change in the options window reaches the
      // action without registering it again. A tool without a file name has nothing to start and
      // is disabled.
      const TTool& t = FMain.Options().Window().Tools()[static_cast<std::size_t>(i)];
      if (const QString caption = ToQ(ToolCaption(t, i)); a.text() != caption) a.setText(caption);
      if (const QKeySequence keys = KeysFromShortCut(t.ShortCut); a.shortcut() != keys) a.setShortcut(keys);
      a.setEnabled(!t.FileName.empty());
    });
    // Sets the stored shortcut at once, so that it does not depend on a first run of the update
    // handler.
    tool->setShortcut(KeysFromShortCut(tools[static_cast<std::size_t>(i)].ShortCut));
  }
  const auto projectNoSimulator = [this](QAction& a) {
    // Shared by the two programmer commands: both need an active project and are off during a
    // debug session.
    a.setEnabled(ProjectActive() && !FMain.DebugSessionActive);
  };
  connect(AddAction("actProgram", "Program", Qt::Key_F11), &QAction::triggered, this,
          [this] { RunProgrammer(); });
  actions.SetUpdateHandler("actProgram", projectNoSimulator);
  connect(AddAction("actSondrikOptionsExecute", "Sondrik Power Options", Qt::CTRL | Qt::ALT | Qt::Key_P),
          &QAction::triggered, this, [this] { FMain.EditProject().RunPowerOptions(); });
  actions.SetUpdateHandler("actSondrikOptionsExecute", projectNoSimulator);
  connect(AddAction("actBootloader", "Lodrane", {}), &QAction::triggered, this, [this] {
    std::vector<std::string> arguments;
    // With a project open the bootloader gets its hex file as argument, so "/p/Led.prj" gives
    // "/p/Led.hex"; without one it starts with no argument.
    if (const TProject* project = FMain.Projects().Active().Get())
      arguments.push_back(ChangeFileExt(project->ProjectFileName, ".hex"));
    StartBesideProgram(BootloaderProgram, arguments);
  });
  connect(AddAction("actUSBHIDBootloader", "USB HID Bootloader", {}), &QAction::triggered, this, [this] {
    const std::string program = FMain.ExeFolder() + UsbBootloaderProgram;
    // The update handler below disables the entry when the program is missing; this test covers a
    // file that has gone since the last update.
    if (!FileExists(program)) {
      Dialogs().ShowInformation("Bootloader not found",
                                "Bootloader not found on \"" + ExtractFilePath(program) + "\" location", "");
      return;
    }
    Start({.Program = program, .Arguments = {}});
  });
  connect(AddAction("actHIDTerminal", "HID Terminal", {}), &QAction::triggered, this,
          [this] { StartBesideProgram(HidTerminalProgram); });
  connect(AddAction("actUDPTerminal", "UDP Terminal", {}), &QAction::triggered, this,
          [this] { StartBesideProgram(UdpTerminalProgram); });
  // A program that is not installed beside velloran cannot start: its entry says so.
  for (const auto& [id, program] :
       {std::pair{"actBootloader", BootloaderProgram}, std::pair{"actUSBHIDBootloader", UsbBootloaderProgram},
        std::pair{"actHIDTerminal", HidTerminalProgram}, std::pair{"actUDPTerminal", UdpTerminalProgram}})
    actions.SetUpdateHandler(id, [this, file = std::string(program)](QAction& a) {
      // Tested at each update, so a program that is added or removed while this one runs changes
      // its entry without a restart.
      const bool present = FileExists(FMain.ExeFolder() + file);
      a.setEnabled(present);
      a.setStatusTip(present ? QString() : ToQ("Not installed: " + FMain.ExeFolder() + file + " is missing"));
    });
  connect(AddAction("actPackageManager", "Package Manager", {}), &QAction::triggered, this,
          [this] { RunPackageManager(); });
  actions.SetUpdateHandler("actPackageManager", [this](QAction& a) {
    a.setEnabled(!FPackageManager.empty());
    a.setStatusTip(a.isEnabled() ? QString() : "Not installed: no package manager was found");
  });
  connect(AddAction("actViewExamples", "Open Examples Folder...", {}), &QAction::triggered, this,
          [this] { ViewExamples(); });
  connect(AddAction("actMigrationDocument", "Migration Document", {}), &QAction::triggered, this, [this] {
    const std::string document = FMain.ExeFolder() + "migration_Velloran_PRO_PIC.html";
    if (FileExists(document)) OpenDocument(document);
  });
  for (const auto& [id, caption, pageName] :
       {std::tuple{"actKorvaWebExecute", "Quarnex Web Page", "HomePage"},
        std::tuple{"actKorvaForumExecute", "Quarnex Support Forums", "ForumPage"},
        std::tuple{"actParcelon", "Parcelon Developer Community", "PackagePage"}}) {
    const std::string page = pageName;
    connect(AddAction(id, caption, {}), &QAction::triggered, this, [this, page] { OpenWebPage(page); });
    actions.SetUpdateHandler(id, [this, page](QAction& a) {
      // The same WebPage test decides here and in OpenWebPage, so an enabled entry has an address
      // to open. When there is none, the status tip names the file, section and value where it is
      // expected.
      const bool known = !WebPage(page).empty();
      a.setEnabled(known);
      a.setStatusTip(known ? QString()
                           : ToQ("No address for this page: " + FMain.ExeFolder() + RegistryFile +
                                 " gives none under \"" + VelloranKey + "\", \"" + page + "\""));
    });
  }
}

std::string TMainTools::WebPage(std::string_view name) const {
  std::string url = RegistryValue(VelloranKey, name);
  return StartsText("https://", url) || StartsText("http://", url) ? url : std::string();
}

// The key serves as the section of the ini file and the name as the entry in it. A missing file
// and a missing entry both give an empty string, so callers need a single test. The file is opened
// again at each call, so an edited value is found the next time.
std::string TMainTools::RegistryValue(std::string_view key, std::string_view name) const {
  const std::string file = FMain.ExeFolder() + RegistryFile;
  if (!FileExists(file)) return {};
  return TIniFile(ResolvePathCase(file)).ReadString(key, name, "");
}

void TMainTools::OpenWebPage(std::string_view name) {
  if (const std::string url = WebPage(name); !url.empty()) OpenDocument(url);
}

void TMainTools::Start(const TProgramCommand& command) {
  std::string error;
  // A failed start ends here in a dialog; the caller gets no result.
  if (!StartProgram(command, error))
    Dialogs().ShowError("Failed to start the program", "\"" + command.Program + "\": " + error, error);
}

void TMainTools::StartBesideProgram(std::string_view relativePath, std::vector<std::string> arguments) {
  // The two parts are joined without a separator, so the folder must end with one and the relative
  // path must not begin with one.
  Start({.Program = FMain.ExeFolder() + std::string(relativePath), .Arguments = std::move(arguments)});
}

// Takes a snapshot of the project and editor for the tool's command line. Without an active
// project or editor, the values that belong to it keep their defaults.
TToolValues TMainTools::ToolValues() const {
  TToolValues values;
  if (const TProject* project = FMain.Projects().Active().Get()) {
    values.ProjectFile = project->ProjectFileName;
    values.HexFile = ChangeFileExt(project->ProjectFileName, ".hex");
    values.AsmFile = ChangeFileExt(project->ProjectFileName, ".asm");
    values.ListFile = project->LstFileName;
    values.Device = project->DeviceName;
    values.Clock = project->Clock;
  }
  if (const TfrmEditor* editor = FMain.Files().GetActiveEditor()) {
    const TEditorControl& control = *editor->SrcEditor();
    values.Editor = TToolValues::TEditorValues{
        .FileName = editor->FileName,
        .Row = control.CaretLine(),
        .Column = control.CaretColumn(),
        .Word = FromQ(control.wordAtLineIndex(control.CaretLine() - 1, control.CaretColumn() - 1))};
  }
  return values;
}

void TMainTools::RunTool(int index) {
  // An index outside the tool list is ignored, which keeps the array access below in range.
  if (index < 0 || index >= ToolCount) return;
  const TTool& tool = FMain.Options().Window().Tools()[static_cast<std::size_t>(index)];
  // The values are gathered when the tool runs, so they describe the project and caret of that
  // moment.
  const TProgramCommand command = ToolCommand(tool, ToolValues());
  std::string error;
  // StartProgram is called directly rather than through Start, because a tool has its own error
  // heading.
  if (!StartProgram(command, error)) Dialogs().ShowError("Failed to start the tool", error, error);
}

// A relative folder lies beside velloran (the stand-in programmer's entry).
std::string TMainTools::ProgramOfKey(std::string_view key, std::string_view program) const {
  std::string folder = RegistryValue(key);
  // An empty result means that no folder is configured; joining it anyway would yield a path made
  // of the program name alone.
  if (folder.empty()) return {};
  // For example "Tools/Prog" becomes the program folder followed by "Tools/Prog", while an
  // absolute folder is used as it is.
  if (IsRelativePath(folder)) folder = FMain.ExeFolder() + folder;
  return IncludeTrailingPathDelimiter(folder) + std::string(program);
}

// Collects the configured programmers, the project's data and the power settings, and lets
// ProgrammerCommand choose the command from them. It works without an active project too: the hex
// file then stays empty and nothing is recorded at the end.
void TMainTools::RunProgrammer() {
  TProgrammerSetup setup;
  setup.Suite = ProgramOfKey(SuiteKey, "Sondrik Suite for PIC");
  setup.General = ProgramOfKey(GeneralKey, "SondrikProgrammer");
  setup.Pic18JK = ProgramOfKey(Pic18JKKey, "Sondrik18JK");
  TProject* project = FMain.Projects().Active().Get();
  if (project != nullptr) {
    setup.HexFile = ChangeFileExt(project->ProjectFileName, ".hex");
    setup.Device = project->DeviceName;
    setup.UseEeprom = project->UseEeprom;
    setup.IcdBuild = project->BuildType == 1;
  }
  setup.CloseWhenFinished = FMain.Options().Window().cbCloseWhenFinished->isChecked();
  setup.CanSupplyPower = CanSupplyPower;
  setup.PowerTarget = PowerTarget;
  setup.Voltage = Voltage;
  const TProgrammerCommand made = ProgrammerCommand(setup, ProgramExists);
  // Without a command the result carries the texts for the dialog instead. Nothing is started, and
  // the record of the last programmed file stays as it was.
  if (!made.Command) {
    Dialogs().ShowError(made.Instruction, made.Content, made.Details);
    return;
  }
  Start(*made.Command);
  FMain.Projects().Active().SetProgrammed(true);
  if (setup.HexFile.empty() || !FileExists(setup.HexFile)) return;
  LastProgrammed = setup.HexFile;
  // The write time is kept with the name, because a rebuild leaves the name the same but changes
  // the time.
  LastProgrammedTime = GetFileLastWriteTime(setup.HexFile);
  TIniFile settings(FMain.ExeFolder() + "settings.ini");
  settings.WriteString(SettingsSection, "Last_Programmed", LastProgrammed);
  settings.WriteFloat(SettingsSection, "Last_Programmed_Time", LastProgrammedTime);
  settings.UpdateFile();
}

// Fetches the list of links in the background: the method returns before the answer arrives, and
// ProductPage keeps its configured value until then. Without a secure server address or a folder
// to store the file, no request is made.
void TMainTools::LoadSoftwareLinks() {
  const std::string server = RegistryValue(VelloranKey, "UpdateServer");
  if (!StartsText("https://", server)) return;  // never fetched in the clear
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
  if (folder.isEmpty() || !QDir().mkpath(folder)) return;
  // Created on first use as a child of this object, so it is deleted with it.
  if (FNetwork == nullptr) FNetwork = new QNetworkAccessManager(this);
  const QUrl url(ToQ(IncludeTrailingPathDelimiter(server) + "software_links.xml"));
  QNetworkReply* reply = FNetwork->get(QNetworkRequest(url));
  const std::string target = FromQ(folder) + "/software_links.xml";
  // Passing this object as context drops the connection when it is destroyed, so the handler
  // cannot run on a deleted object.
  connect(reply, &QNetworkReply::finished, this, [this, reply, target] {
    // A reply must not be deleted directly within its own finished signal. Scheduling this first
    // covers the early returns below as well.
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError) return;  // the page keeps its default
    const QByteArray bytes = reply->readAll();
    // The view points into `bytes`, which must stay alive and unchanged until the link has been
    // read.
    const std::string_view xml(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    if (!WriteFileBytes(target, xml)) return;
    // ProductPage changes only after the file was stored and a link was found in it; an answer
    // without one leaves the old address.
    if (std::string link = ReadSoftwareLink(xml); !link.empty()) ProductPage = std::move(link);
  });
}

// The folder the configuration names, else the examples shipped beside the program.
void TMainTools::ViewExamples() {
  std::string folder = RegistryValue(VelloranKey, "Examples");
  if (folder.empty() && DirectoryExists(FMain.ExeFolder() + "examples"))
    folder = FMain.ExeFolder() + "examples";
  if (folder.empty()) {
    QMessageBox::warning(&FMain, "Velloran", "Examples folder not found.");
    return;
  }
  // OpenFiles takes no folder argument, so the folder has to be set before the call.
  FMain.Files().CurrentFolder = IncludeTrailingPathDelimiter(folder);
  FMain.Files().OpenFiles();
}

void TMainTools::RunPackageManager() {
  // The path was fixed in the constructor, so the file is looked for again at each run.
  if (FileExists(FPackageManager)) Start({.Program = FPackageManager, .Arguments = {}});
}

}  // namespace vel::ide
