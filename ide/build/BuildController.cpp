/*
 * Carries a build from saving the project to writing its log. DoBuild saves what the compiler will
 * read, starts the compiler as a child process and runs the event loop until that process ends.
 * Meanwhile the process's signals bring output through the splitter into AddCompilerMessage, which
 * counts errors and clears the failed mark when the compiler reports success. These steps share
 * the public build state, so DoBuild resets it before the first record arrives. The Building flag
 * keeps the build actions disabled while events are handled inside a build.
 */
#include "ide/build/BuildController.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QLocale>
#include <QProcess>
#include <cerrno>
#include <cstring>
#include <exception>

#include "compiler/frontend/project/Processor.h"
#include "compiler/frontend/project/Project.h"
#include "ide/build/BuildStatus.h"
#include "ide/common/ActionRegistry.h"
#include "ide/common/Dialogs.h"
#include "ide/common/ProcessorReaders.h"
#include "ide/common/QtText.h"
#include "platform/FileNames.h"
#include "platform/Text.h"

namespace vel::ide {

namespace {

// Both limits are in milliseconds: ten seconds for a process to start, three for a killed one to
// end.
constexpr int StartTimeout = 10000;
constexpr int KillTimeout = 3000;

// Clears the build state and re-runs the enabling rules however a build ends.
class TBuildingGuard {
 public:
  explicit TBuildingGuard(TBuildController& build, TActionRegistry& actions)
      : FBuild(build), FActions(actions) {
    Set(true);
  }
  ~TBuildingGuard() { Set(false); }
  TBuildingGuard(const TBuildingGuard&) = delete;
  TBuildingGuard& operator=(const TBuildingGuard&) = delete;

 private:
  // The flag is set before UpdateAll because the enabling rules ask CanBuild, which reads it; in
  // the other order the actions would keep their old state.
  void Set(bool building) {
    FBuild.Building = building;
    if (FBuild.OnBuildingChanged) FBuild.OnBuildingChanged(building);
    FActions.UpdateAll();
  }
  TBuildController& FBuild;
  TActionRegistry& FActions;
};

}  // namespace

std::string BuildFinishedTime() {
  return FromQ(QLocale::system().toString(QDateTime::currentDateTime(), "dd MMM yyyy, HH:mm:ss"));
}

// CompilerProgram is declared before FExeFolder in the class, so it is built from exeFolder before
// that string is moved away. Swapping the declarations would build it from a moved-from string.
TBuildController::TBuildController(std::string exeFolder, TfrmBuildStatus& messages, TActionRegistry& actions)
    : CompilerProgram(exeFolder + "tallix"),
      FExeFolder(std::move(exeFolder)),
      FMessages(messages),
      FSplitter([this](const std::string& record) { AddCompilerMessage(record); }),
      FProcess(new QProcess(this)),
      FActions(actions) {
  // Merging brings the compiler's error output through standard output, so ReadOutput sees both as
  // one stream.
  FProcess->setProcessChannelMode(QProcess::MergedChannels);
  connect(FProcess, &QProcess::readyReadStandardOutput, this, [this] { ReadOutput(); });
  // Qt emits finished after a crash as well as a normal exit, but not when the process failed to
  // start; RunCompiler closes that case itself.
  connect(FProcess, &QProcess::finished, this, [this] { CompilerTerminated(); });
  FMessages.OnMessageDblClick = [this](const TIdeMessage& m) {
    if (m.Number == SearchPathMissingNumber) {
      if (EditSearchPaths) EditSearchPaths();
    } else {
      OpenMessageLocation(m.FileName, m.Line, m.Column);
    }
  };
  RegisterActions(actions);
}

// The wait can deliver the finished signal and so run CompilerTerminated, which adds messages and
// writes the log. The messages window must therefore outlive this object.
TBuildController::~TBuildController() {
  if (Running()) {
    FProcess->kill();
    FProcess->waitForFinished(KillTimeout);
  }
}

bool TBuildController::Running() const {
  return FProcess->state() != QProcess::NotRunning;
}

TProject* TBuildController::Project() const {
  return ActiveProject ? ActiveProject() : nullptr;
}

// Building is tested besides Running because a build also saves files and refreshes symbols while
// no process runs. A second build started then would overwrite the state of the first.
bool TBuildController::CanBuild() const {
  return Project() != nullptr && !Running() && !Building;
}

void TBuildController::RegisterActions(TActionRegistry& actions) {
  const auto enable = [this](QAction& a) { a.setEnabled(CanBuild()); };
  QAction* build = actions.Add("actBuild", "Build", enable);
  build->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F9));
  connect(build, &QAction::triggered, this, [this] {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    DoBuild(false, false, true, false);
    QApplication::restoreOverrideCursor();
    if (BuildCommandFinished) BuildCommandFinished();
  });
  QAction* rebuild = actions.Add("actRebuildAllSources", "Rebuild All Sources", enable);
  rebuild->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F9));
  // This sets the request's All flag; its Rebuild flag stays false.
  connect(rebuild, &QAction::triggered, this, [this] { DoBuild(false, false, true, true); });
  QAction* program = actions.Add("actBuildProgram", "Build + Program", [this](QAction& a) {
    a.setEnabled(CanBuild() && !(SimulatorRunning && SimulatorRunning()));
  });
  program->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F11));
  connect(program, &QAction::triggered, this, [this] {
    if (DoBuild(false, false, true, false) == 0 && RunProgrammer) RunProgrammer();
  });
}

int TBuildController::DoBuild(bool library, bool rebuild, bool clearMessages, bool buildAll) {
  // The guard comes first so that each return below, and an exception too, ends the Building
  // state.
  TBuildingGuard guard(*this, FActions);
  BuildErrorCount = 0;
  TProject* project = Project();
  if (project == nullptr) return 1;
  if (clearMessages) {
    FMessages.ClearMessages();
    // The index is a row number, so it is reset together with the rows it points into.
    FirstErrorIndex = -1;
  }
  // The build shows its progress: the messages window comes into view if it is hidden.
  if (ShowMessagesWindow) ShowMessagesWindow();
  FProjectFileName = project->ProjectFileName;
  PrepareProject(*project);
  // A failed save ends the build with neither a closing line nor a log, while a refusal below
  // produces both.
  if (SaveProjectFirst(*project) != 0) return 1;
  if (const std::vector<std::string> refusal =
          BuildRefusal ? BuildRefusal(*project) : std::vector<std::string>();
      !refusal.empty()) {
    LogStartLine = FMessages.LogLines().size();
    for (const std::string& record : refusal) AddCompilerMessage(record);
    AddFinishedWithErrors(project->ProjectFileName);
    SaveBuildLog();
    return 1;
  }
  if (AddRecentDevice) AddRecentDevice(UpperCase(project->DeviceName));
  std::string deviceLibrary = project->DeviceName + ".vlb";
  // Looked up before the compiler runs, because the build may itself create this library;
  // RefreshSymbols has to know whether it was missing at the start.
  const bool deviceLibraryFound = project->FindFile(deviceLibrary, false);
  // Taken before the command line is added, so the saved log includes that command.
  LogStartLine = FMessages.LogLines().size();
  // A non-zero value does not keep the compiler from running, but it stays in the sum and so
  // counts against the build.
  int result = project->LoadDefLibraries();
  const TOutputOptions options = OutputOptions ? OutputOptions() : TOutputOptions{};
  const TBuildRequest request{.Library = library, .Rebuild = rebuild, .All = buildAll};
  const TCompilerCommand command = BuildCommandLine(*project, options, request, CommandInputs(*project));
  // A record has four tab-separated fields, the number first and the text last; the third, blank
  // here, holds the project's file name in the closing lines.
  AddCompilerMessage(std::to_string(CommandLineNumber) + "\t0\t \t" + command.Text);
  result += RunCompiler(command);
  // If the libraries load and the compiler runs to its end but reports three errors, result is
  // still 0 here, the count makes compiled false, and DoBuild returns 0 + 3 = 3.
  const bool compiled = !BuildFailed && BuildErrorCount == 0 && result == 0;
  if (SetProjectCompiled) SetProjectCompiled(compiled);
  result += BuildErrorCount;
  // A compiler that never said it compiled everything has not built the program.
  if (result == 0 && BuildFailed) result = 1;
  if (result == 0)
    ListOutputFiles(*project, options);
  else if (FirstErrorIndex != -1)
    FMessages.GotoMessage(FirstErrorIndex);
  RefreshSymbols(*project, deviceLibraryFound);
  return result;
}

// Deletes the old debug file and marks the build failed until the compiler says otherwise.
void TBuildController::PrepareProject(const TProject& project) {
  if (FileExists(project.DbgFileName)) DeleteFile(project.DbgFileName);
  if (SetProjectCompiled) SetProjectCompiled(false);
  // The record numbered AllFilesCompiledNumber clears this in AddCompilerMessage, so a compiler
  // that crashes or prints nothing leaves the build failed.
  BuildFailed = true;
}

// The library selection never marks the project modified; what the editors show and the project
// as it stands are written before the compiler reads them.
int TBuildController::SaveProjectFirst(TProject& project) {
  const bool modified = project.Modified;
  if (ApplyLibrarySelection) ApplyLibrarySelection();
  // The old mark is restored before PrepareDesign runs, so a modification made by the design step
  // still leads to the save below.
  project.SetModified(modified);
  if (PrepareDesign && !PrepareDesign(project)) return 1;
  if (SaveModifiedProjectFiles && SaveModifiedProjectFiles() != 0) return 1;
  if (project.Modified && SaveProject && !SaveProject(project)) return 1;
  if (SyncConfigWords) SyncConfigWords(project);
  return 0;
}

void TBuildController::ListOutputFiles(TProject& project, const TOutputOptions& options) const {
  // Empty names and files already listed are skipped, so repeated builds do not add duplicates.
  const auto list = [&project](const std::string& file) {
    if (!file.empty() && project.Outputs.IndexOf(file) < 0)
      project.AddFileEntry(project.Outputs, file, false, 0, -1, false);
  };
  list(project.HexFileName);
  if (options.GenerateAsm) {
    // With assembler output on, a source "main.vrsc" adds "main.asm"; sources with other
    // extensions add nothing.
    for (int i = 0; i < project.Sources.Count(); ++i)
      if (SameText(ExtractFileExt(project.Sources[i]), ".vrsc"))
        list(ChangeFileExt(project.Sources[i], ".asm"));
  } else {
    // Counting down keeps the indexes still to be visited valid while entries are removed. The
    // name is copied because the entry it comes from is the one being removed.
    for (int i = project.Outputs.Count() - 1; i >= 0; --i)
      if (SameText(ExtractFileExt(project.Outputs[i]), ".asm"))
        project.RemoveFile(std::string(project.Outputs[i]));
  }
  list(project.LstFileName);
  list(project.LogFileName);
  if (project.OnChange) project.OnChange(project, {});
}

// The symbols for code insight; a build that has just made the device's definition library lets
// the project load it. Nothing of it may fail the build.
void TBuildController::RefreshSymbols(TProject& project, bool deviceLibraryFound) const {
  WaitForProcessorReaders();
  try {
    // An exception here also skips the device definition below; the catch then lets DoBuild return
    // its result unchanged.
    project.RebuildSymbols();
    if (!deviceLibraryFound) {
      project.Processor().SetMcuName(project.DeviceName);
      project.Processor().LoadMcuDefinition();
    }
  } catch (const std::exception&) {
  }
}

TCommandInputs TBuildController::CommandInputs(const TProject& project) const {
  TCommandInputs inputs;
  inputs.ProgramName = ExtractFileName(CompilerProgram);
  if (PackageUsesFolders) inputs.PackageFolders = PackageUsesFolders();
  inputs.SystemLibraries = DeviceSystemLibraries(project, FExeFolder);
  return inputs;
}

// 0 when the compiler ran to its end; 1 when it could not be started or fed.
int TBuildController::RunCompiler(const TCompilerCommand& command) {
  // Drops what an earlier run may have left in the splitter, so it cannot join this run's first
  // record.
  FSplitter.Clear();
  CompilerFinished = false;
  QStringList arguments;
  for (const std::string& argument : command.Arguments) arguments << ToQ(argument);
  FProcess->setWorkingDirectory(ToQ(FExeFolder));
  FProcess->start(ToQ(CompilerProgram), arguments);
  if (!FProcess->waitForStarted(StartTimeout)) {
    // Set by hand because no finished signal follows a failed start; it also makes
    // CompilerTerminated return at once if one arrives late.
    CompilerFinished = true;
    AddStartFailure("the compiler \"" + CompilerProgram +
                    "\" cannot be started: " + FromQ(FProcess->errorString()));
    return 1;
  }
  // The compiler gets one line end and then end of input, so a read from its standard input cannot
  // wait forever.
  const bool fed = FProcess->write("\r\n") == 2;
  FProcess->closeWriteChannel();
  if (!fed) {
    AddCompilerMessage(std::to_string(FinishedWithErrorsNumber) + "\t \t" +
                       ExtractFileName(FProjectFileName) +
                       "\tThe compiler's input cannot be written: " + FromQ(FProcess->errorString()));
    // The finished signal of the killed process still runs CompilerTerminated, which sets the flag
    // that ends the loop below.
    FProcess->kill();
    FProcess->waitForFinished(KillTimeout);
  }
  while (!CompilerFinished) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
  // The compiler's exit code plays no part here; its success is judged from the records it
  // printed.
  return fed ? 0 : 1;
}

void TBuildController::ReadOutput() {
  // A chunk may end in the middle of a record; the splitter puts the pieces together and passes
  // records to AddCompilerMessage.
  const QByteArray bytes = FProcess->readAllStandardOutput();
  FSplitter.Feed(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

void TBuildController::AddFinishedWithErrors(const std::string& projectFileName) {
  AddCompilerMessage(std::to_string(FinishedWithErrorsNumber) + "\t \t" + ExtractFileName(projectFileName) +
                     "\tFinished (with errors): " + BuildFinishedTime());
}

void TBuildController::CompilerTerminated() {
  if (CompilerFinished) return;
  // The remaining output is handled before the verdict, since the last records may still clear
  // BuildFailed or raise the error count.
  ReadOutput();
  FSplitter.Flush();
  const std::string project = ExtractFileName(FProjectFileName);
  if (BuildFailed || BuildErrorCount > 0)
    AddFinishedWithErrors(FProjectFileName);
  else
    AddCompilerMessage(std::to_string(FinishedNumber) + "\t \t" + project +
                       "\tFinished successfully: " + BuildFinishedTime());
  // RunCompiler's loop tests this flag after the slot returns, so the log is written before
  // DoBuild goes on.
  CompilerFinished = true;
  SaveBuildLog();
}

// A build that cannot run still shows why, closes like any failed build and leaves its log.
void TBuildController::AddStartFailure(std::string_view reason) {
  BuildFailed = true;
  // Both lines use the number that IsVisible shows even with the Errors filter off, so the reason
  // reaches the list and the log.
  AddCompilerMessage(std::to_string(FinishedWithErrorsNumber) + "\t \t" + ExtractFileName(FProjectFileName) +
                     "\tBuild not started: " + std::string(reason));
  AddCompilerMessage(std::to_string(FinishedWithErrorsNumber) + "\t \t" + ExtractFileName(FProjectFileName) +
                     "\tFinished (with errors): " + BuildFinishedTime());
  SaveBuildLog();
}

void TBuildController::SaveBuildLog() {
  const std::vector<std::string>& lines = FMessages.LogLines();
  const std::size_t first = LogStartLine < lines.size() ? LogStartLine : 0;
  std::string text;
  for (std::size_t i = first; i < lines.size(); ++i) (text += lines[i]) += "\r\n";
  const std::string logFile = ChangeFileExt(FProjectFileName, ".log");
  if (WriteFileBytes(logFile, text)) return;
  // Read right after the failed write, before another call can change errno.
  const std::string reason = std::strerror(errno);
  Dialogs().ShowError(
      "File not saved.", "\"" + logFile + "\" could not be saved.",
      "IDE attempted to write to \"" + logFile + "\", but\nthe following error occured: \"" + reason + "\"");
}

void TBuildController::AddCompilerMessage(std::string_view record) {
  auto message = std::make_unique<TIdeMessage>();
  if (!ParseCompilerRecord(record, *message)) return;
  // State and count are updated before the message is handed over, so an error hidden by the
  // filters still fails the build.
  if (message->Number == AllFilesCompiledNumber) BuildFailed = false;
  const bool error = IsCountedError(message->Number);
  if (error) ++BuildErrorCount;
  const bool firstError = error && FirstErrorIndex == -1;
  if (firstError && ShowMessagesWindow) ShowMessagesWindow();
  const int row = FMessages.AddMessage(std::move(message));
  // A hidden error has no row to go to; the first shown one is taken instead.
  if (firstError) FirstErrorIndex = row;
}

void TBuildController::OpenMessageLocation(const std::string& fileName, int line, int column) {
  const TProject* project = Project();
  if (project == nullptr || !SelectInFile) return;
  // FindFile works on a copy, which then holds the path to open; a file that is not found opens
  // nothing.
  std::string found = fileName;
  if (project->FindFile(found, false)) SelectInFile(found, line, column);
}

}  // namespace vel::ide
