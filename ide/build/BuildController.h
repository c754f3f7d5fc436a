// TBuildController: the main window's builds. It prepares the active project (library selection,
// saves), composes the compiler's command line from it, runs the compiler as a separate process (an argument
// vector, never a shell) while the event loop keeps running, turns its output into messages of the messages
// window, writes the closing line and the build log, and owns the build actions.
#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ide/build/CompilerMessages.h"
#include "ide/build/commandline/CommandLine.h"

class QProcess;

namespace vel {
class TProject;
}

namespace vel::ide {

class TActionRegistry;
class TfrmBuildStatus;

class TBuildController final : public QObject {
 public:
  // `exeFolder` with its trailing "/": the compiler lies there and runs there.
  TBuildController(std::string exeFolder, TfrmBuildStatus& messages, TActionRegistry& actions);
  ~TBuildController() override;

  // Builds the active project; 0 = success, else the number of errors plus the failures. A
  // successful build lists the output files in the project.
  int DoBuild(bool library, bool rebuild, bool clearMessages, bool buildAll);
  // Parses one record and adds its message (also for the IDE's own lines).
  void AddCompilerMessage(std::string_view record);
  // The closing line of a build that stopped with errors before or in the compiler.
  void AddFinishedWithErrors(const std::string& projectFileName);
  // Resolves the file through the active project's paths and shows the place.
  void OpenMessageLocation(const std::string& fileName, int line, int column);

  std::string CompilerProgram;  // full path; the compiler beside the IDE by default

  // Build state.
  bool Building = false;
  bool CompilerFinished = true;
  bool BuildFailed = false;
  int BuildErrorCount = 0;
  int FirstErrorIndex = -1;
  std::size_t LogStartLine = 0;
  bool Running() const;

  // What the other windows answer, set by the main window.
  std::function<TProject*()> ActiveProject;  // nullptr without one
  std::function<TOutputOptions()> OutputOptions;
  // The library manager writes its check marks into the active project; runs before the save.
  std::function<void()> ApplyLibrarySelection;
  // A project with a display design: a design changed since its last generation is generated,
  // with the libraries its code needs; false when that failed (the build then stops).
  std::function<bool(TProject& project)> PrepareDesign;
  std::function<std::vector<std::string>()> PackageUsesFolders;  // the library manager's package folders
  std::function<int()> SaveModifiedProjectFiles;  // 0 when every modified file of the project is saved
  // Saves a modified project; false when it stays modified (then nothing is built).
  std::function<bool(TProject& project)> SaveProject;
  // Before the compiler reads it: the project's configuration words file, written with the
  // device's defaults when it is missing, its vector-table setting as the project's interrupt mode.
  std::function<void(TProject& project)> SyncConfigWords;
  std::function<void(bool compiled)> SetProjectCompiled;
  std::function<void()> ShowMessagesWindow;
  std::function<void(const std::string& file, int line, int column)> SelectInFile;
  std::function<void()> EditSearchPaths;
  std::function<void(const std::string& device)> AddRecentDevice;  // at every build
  std::function<void()> RunProgrammer;
  std::function<bool()> SimulatorRunning;
  std::function<void(bool building)> OnBuildingChanged;
  // After the "Build" command's build, whatever its outcome.
  std::function<void()> BuildCommandFinished;
  // The message records saying why the project cannot be built now, or none. A refused build
  // ends with "Finished (with errors)".
  std::function<std::vector<std::string>(const TProject& project)> BuildRefusal;

 private:
  void RegisterActions(TActionRegistry& actions);
  bool CanBuild() const;
  TProject* Project() const;
  void PrepareProject(const TProject& project);
  // 0 when the project's files and the project itself are saved.
  int SaveProjectFirst(TProject& project);
  void ListOutputFiles(TProject& project, const TOutputOptions& options) const;
  void RefreshSymbols(TProject& project, bool deviceLibraryFound) const;
  int RunCompiler(const TCompilerCommand& command);
  void ReadOutput();
  void CompilerTerminated();
  void AddStartFailure(std::string_view reason);
  void SaveBuildLog();
  TCommandInputs CommandInputs(const TProject& project) const;

  std::string FExeFolder;
  TfrmBuildStatus& FMessages;
  TCompilerOutputSplitter FSplitter;
  std::string FProjectFileName;  // of the build running
  QProcess* FProcess = nullptr;  // child
  TActionRegistry& FActions;
};

// The closing line's date and time: "dd mmm yyyy, hh:mm:ss" with the locale's short month name.
std::string BuildFinishedTime();

}  // namespace vel::ide
