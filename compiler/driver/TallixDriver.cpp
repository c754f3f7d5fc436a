// The build sequence of one run: set-up, checks, device preparation, compile, link, timing messages.
#include "compiler/driver/TallixDriver.h"

#include <unistd.h>

#include <chrono>
#include <exception>
#include <unordered_set>

#include "compiler/driver/Builder.h"
#include "compiler/driver/UniqueAppender.h"
#include "compiler/frontend/library/VlbModelCache.h"
#include "compiler/frontend/mcu/DeviceFamily.h"
#include "compiler/frontend/mcu/McuInfo.h"
#include "compiler/frontend/project/Processor.h"
#include "compiler/frontend/project/Project.h"
#include "compiler/frontend/project/ProjectInfo.h"
#include "compiler/frontend/symbols/SymbolRules.h"
#include "compiler/linker/P16P18Linker.h"
#include "compiler/pic/PascalCompilerPIC.h"
#include "platform/FileNames.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

namespace vel {

namespace {

std::string RunningProgramFolder() {
  char buffer[4096];
  const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return IncludeTrailingPathDelimiter(GetCurrentDir());
  return ExtractFilePath(std::string_view(buffer, static_cast<std::size_t>(n)));
}

// Removes an equal entry (without regard to case) and inserts the folder at position 0.
void MoveToFront(TStringList& list, const std::string& folder) {
  const int at = list.IndexOf(folder);
  if (at >= 0) list.Delete(at);
  list.Insert(0, folder);
}

}  // namespace

TTallixDriver::TTallixDriver() = default;

TTallixDriver::~TTallixDriver() {
  FreeGlobalObjects();
}

uint32_t TTallixDriver::Ticks() {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now().time_since_epoch());
  return static_cast<uint32_t>(ms.count());
}

void TTallixDriver::CreateGlobalObjects() {
  RegisterOptionHandlers();
  Compiler = std::make_unique<TPascalCompilerPIC>();
  Linker = std::make_unique<TP16P18Linker>();
  Linker->SetDebugInfo(false);
  McuInfo = std::make_unique<TMcuInfoPIC>();
  Processor = std::make_unique<TProcessor>();
  Settings = std::make_unique<TProjectInfo>();
  Processor->SetProjectInfo(Settings.get());
  ModelCache = std::make_unique<TVlbModelCache>();
  Processor->SetModelCache(ModelCache.get());
  Processor->CodeInsight = false;
  Linker->SetModelCache(ModelCache.get());
  ErrorCount = 0;
  MissingDescription.clear();
  Settings->SetDeviceName("");
  ClockMHz = 0;
  Processor->OnCompile = [this](const std::string& file, bool asUnit) {
    return Builder->CompileFile(file, asUnit);
  };
  Processor->OnMessage = PrintInfo;
  Compiler->SetProjectInfo(Settings.get());
  Compiler->SetMcuInfo(McuInfo.get());
  Compiler->UnitInfoCache = &UnitInfoCache;
  Compiler->BuiltUnits = &BuiltUnits;
  Compiler->SetOnMessage(PrintLong);
  Compiler->OnHint = PrintLong;
  Linker->FOnMessage = PrintLong;
}

int TTallixDriver::Run(const std::vector<std::string>& args) {
  Build(args);
  FreeGlobalObjects();
  return ExitCode();
}

int TTallixDriver::ExitCode() const {
  return FCompleted && !ErrorRecordPrinted() ? 0 : 1;
}

void TTallixDriver::Build(const std::vector<std::string>& args) {
  // A run changes files only through the platform's helpers: each folder is listed once.
  const TFileLookupScope lookups;
  StartTicks = Ticks();
  Args = args;
  FCompleted = false;
  ResetErrorRecordPrinted();
  ProgramFolder = RunningProgramFolder();
  try {
    CreateGlobalObjects();
    Builder = std::make_unique<Tbuilder>(*this);
    RunBuild();
  } catch (const std::exception& e) {
    try {
      ConsoleWrite(std::string(e.what()) + "\r\n");
    } catch (const std::exception&) {
    }
  }
}

int32_t TTallixDriver::RunBuild() {
  if (Args.empty()) {
    PrintUsage();
  } else {
    try {
      if (HandleParams() != 0) PrintUsage();
    } catch (const std::exception&) {
      Builder->Error(TDriverMessage::InvalidParameters, 0, "");
      PrintUsage();
      return 1;
    }
  }

  const std::string& device = Settings->DeviceName;
  MoveToFront(Settings->SearchPaths, ProgramFolder + FamilyUsesFolder(device));
  MoveToFront(Settings->SearchPaths, ProgramFolder + "defs/");

  if (device.empty()) return DeviceRefused ? 1 : Builder->Error(TDriverMessage::DeviceMissing, 0, "");
  if (Settings->Sources.Count() == 0 && Settings->Libraries.Count() == 0)
    return Builder->Error(TDriverMessage::NoFiles, 0, "");
  if (Settings->Sources.Count() == 0) return Builder->Error(TDriverMessage::MainNotDefined, 0, "");
  const std::string mainFile = FindMainFile(Settings->Sources[0]);
  if (mainFile.empty()) return Builder->Error(TDriverMessage::FileNotFound, 0, " ", Settings->Sources[0]);
  Settings->MainFile = mainFile;
  // Without -N or a project file the outputs take the main file's name, beside it.
  if (Settings->ProjectFileName.empty()) NameProject(mainFile);
  Linker->FProject = Settings.get();
  Linker->RemoveOldOutputs();

  if (ClockMHz <= 0) {
    ClockMHz = 8;
    Settings->SetClock(8);
    Builder->Warning(TDriverMessage::BadFosc, 0, "");
  }

  PrepareDevice();
  if (ErrorCount > 0) return 1;

  uint32_t ticks = Ticks();
  Settings->SetClock(static_cast<double>(ClockMHz));
  if (CompileMainFile() > 0) return 1;
  Builder->Info(TDriverMessage::AllFilesCompiled, 0, " ", IntToStr(Ticks() - ticks));

  ticks = Ticks();
  if (LinkProject() > 0) return Builder->Error(TDriverMessage::LinkFailed, 0, "", Settings->ProjectName);
  Builder->Info(TDriverMessage::Linked, 0, " ", IntToStr(Ticks() - ticks));
  Builder->Info(TDriverMessage::ProjectCompleted, 0, " ", Settings->ProjectName,
                IntToStr(Ticks() - StartTicks));
  FCompleted = true;
  return 0;
}

// The main source along the search paths, else as named (relative to the current folder); a
// file found that way adds its folder to the search paths, for the units and includes beside it.
std::string TTallixDriver::FindMainFile(const std::string& name) {
  const std::string found = Settings->FindInSearchPaths(name);
  if (!found.empty() && FileExists(found)) return found;
  const std::string named = ResolvePathCase(ExpandFileName(name));
  if (!FileExists(named)) return {};
  const std::string folder = ExtractFilePath(named);
  if (Settings->SearchPaths.IndexOf(folder) < 0) Settings->SearchPaths.Add(folder);
  return named;
}

std::string TTallixDriver::DefinitionSource() const {
  const std::string inDefs = ExistingFile(ProgramFolder + "Defs/" + Settings->DeviceName + ".vrsc");
  return inDefs.empty() ? Settings->FindInSearchPaths(Settings->DeviceName + ".vrsc") : inDefs;
}

// A vector table must lie in the device's program memory.
void TTallixDriver::CheckVectorBase() {
  const auto* pic18 = dynamic_cast<const TMcuInfoPIC18*>(McuInfo.get());
  if (pic18 == nullptr || pic18->GetVectorMode() == 0) return;
  const int32_t base = pic18->GetVectorBase();
  if (base < 0 || base > McuInfo->GetRomEnd())
    Builder->Error(TDriverMessage::BadVectorBase, 0, " ", "0x" + IntToHex(base, 8));
}

// Loads the device's description; a vector table base the options set before stays.
bool TTallixDriver::LoadDescription(const std::string& description) {
  auto* pic18 = dynamic_cast<TMcuInfoPIC18*>(McuInfo.get());
  const bool vectorTable = pic18 != nullptr && pic18->GetVectorMode() != 0;
  const int32_t base = pic18 != nullptr ? pic18->GetVectorBase() : 0;
  if (!McuInfo->LoadFromFile(description)) return false;
  if (vectorTable) {
    pic18->SetVectorMode(1);
    pic18->SetVectorBase(base);
  }
  return true;
}

void TTallixDriver::PrepareDevice() {
  Compiler->SetProjectInfo(Settings.get());
  Compiler->IcdBuild = McuInfo->GetIcdBuild();
  Linker->FProject = Settings.get();
  Linker->FMcu = McuInfo.get();
  const std::string definition = DefinitionSource();
  const std::string& device = Settings->DeviceName;
  const bool reported = SameText(MissingDescription, device);
  if (definition.empty()) {
    // No definition unit anywhere: one record names it; nothing of the device can be built.
    if (!reported) Builder->Error(TDriverMessage::FileNotFound, 0, " ", device + ".vrsc");
    return;
  }

  // The description the project file named is read once; settings the options made since stay.
  const std::string description = ChangeFileExt(definition, ".vdev");
  const bool loaded = McuInfo->Loaded && description == LoadedDescription;
  if (loaded || LoadDescription(description)) {
    LoadedDescription = description;
    McuInfo->SelectMemorySpace(0);
    AddSystemLibraries();  // a build without a project file links them too
    Builder->Info(TDriverMessage::AvailableMemory, 0, " ", IntToStr(McuInfo->GetRamSize()),
                  IntToStr(McuInfo->GetRomEnd() + 1));
    CheckVectorBase();
  } else if (!reported) {
    Builder->Error(TDriverMessage::FileNotFound, 0, " ", device + ".vdev");
  }

  if (!FileExists(ChangeFileExt(definition, ".vlb"))) {
    // The definition unit has no compiled library yet: build it on its own. Its result adds to the
    // count, so an earlier failure (a definition file that did not load) is kept.
    const TStringList sources = Settings->Sources;
    Settings->Sources.Clear();
    ErrorCount += Builder->CompileFile(definition, true);
    Settings->Sources = sources;
  }

  Processor->SetMcuName(device);

  TStringList libraries;
  CollectLibraryNames(libraries);
  Processor->SetLibraries(&McuInfo->GetSystemLibraryFiles(), &libraries);
  Processor->SetMcuInfo(McuInfo.get());
  if (Processor->LoadLibraries() != 0)
    Builder->Error(TDriverMessage::LinkFailed, 0, "", Settings->ProjectName);
  Compiler->SetProcessor(Processor.get());
}

// The device's system libraries are linked into every program: its code calls them.
void TTallixDriver::AddSystemLibraries() {
  const TStringList& system = McuInfo->GetSystemLibraryFiles();
  for (int i = 0; i < system.Count(); ++i) {
    const std::string library = ChangeFileExt(system[i], ".vlb");
    if (Settings->Libraries.IndexOf(library) < 0) Settings->Libraries.Add(library);
  }
}

void TTallixDriver::CollectLibraryNames(TStringList& libraries) const {
  const TStringList& mcuLibraries = McuInfo->GetLibraryFiles();
  libraries.Clear();
  const bool chosen = Processor->CheckLibraries || Processor->Rebuild;
  if (chosen) libraries.AddStrings(mcuLibraries);
  // Through sets: a project may list thousands of libraries.
  std::unordered_set<std::string> sources;
  for (int i = 0; i < Settings->Sources.Count(); ++i) sources.insert(LowerCase(Settings->Sources[i]));
  TUniqueAppender names(libraries);
  for (int i = 0; i < Settings->Libraries.Count(); ++i) {
    const std::string& entry = Settings->Libraries[i];
    if (!sources.contains(LowerCase(entry))) names.Add(ChangeFileExt(entry, ""));
  }
  if (chosen) return;
  // The MCU's own libraries go first, in the MCU's order; one that was already first stays behind them.
  std::vector<bool> moved(mcuLibraries.Count(), false);
  for (int i = 0; i < mcuLibraries.Count(); ++i) {
    const int at = libraries.IndexOf(mcuLibraries[i]);
    if (at > 0) {
      libraries.Delete(at);
      moved[i] = true;
    }
  }
  for (int i = mcuLibraries.Count() - 1; i >= 0; --i)
    if (moved[i]) libraries.Insert(0, mcuLibraries[i]);
}

int32_t TTallixDriver::CompileMainFile() {
  Compiler->SearchPaths = Settings->SearchPaths;
  return Builder->CompileFile(Settings->MainFile, false);
}

bool TTallixDriver::CollectLinkFiles() {
  LinkFiles.Clear();
  const std::string& device = Settings->DeviceName;
  std::string mcuLibrary = ProgramFolder + "Defs/" + device + ".vlb";
  if (!FileExists(mcuLibrary))
    mcuLibrary = ChangeFileExt(Settings->FindInSearchPaths(device + ".vrsc"), ".vlb");
  if (!FileExists(mcuLibrary)) return false;
  LinkFiles.Add(ResolvePathCase(mcuLibrary));
  // Each library once, its spelling as first listed.
  std::unordered_set<std::string> listed{LowerCase(LinkFiles[0])};
  const auto add = [&](const std::string& library) {
    if (listed.insert(LowerCase(library)).second) LinkFiles.Add(library);
  };

  for (int i = 0; i < Settings->Sources.Count(); ++i) {
    const std::string source = Settings->FindInSearchPaths(ExtractFileName(Settings->Sources[i]));
    const std::string library = ChangeFileExt(source, ".vlb");
    add(library);
  }
  bool missing = false;
  for (int i = 0; i < Settings->Libraries.Count(); ++i) {
    const std::string& entry = Settings->Libraries[i];
    const std::string library = Settings->FindInSearchPaths(entry);
    if (library.empty()) {
      Builder->Error(TDriverMessage::FileNotFound, 0, "", entry);
      missing = true;
    }
    add(library);
  }
  return missing;
}

int32_t TTallixDriver::LinkProject() {
  if (CollectLinkFiles()) return 1;
  if (LinkFiles.Count() == 0) return 1;
  Linker->Reset();
  if (Processor->Rebuild) Linker->FSkipIcdCheck = true;
  Linker->Link(LinkFiles);
  return Linker->ErrorCount();
}

void TTallixDriver::FreeGlobalObjects() {
  // The driver object and the compiler refer to the others, so they go first.
  Builder.reset();
  Compiler.reset();
  Linker.reset();
  Processor.reset();
  McuInfo.reset();
  ModelCache.reset();
  Settings.reset();
  LinkFiles.Clear();
  UnitInfoCache.Clear();
  BuiltUnits.Clear();
}

}  // namespace vel
