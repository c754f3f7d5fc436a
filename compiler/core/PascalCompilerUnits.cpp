// Used units: scanning the uses graph, deciding rebuilds, building units with fresh compilers.
#include <exception>
#include <memory>
#include <unordered_set>
#include <utility>

#include "compiler/core/PascalCompiler.h"
#include "compiler/core/UnitInfo.h"
#include "compiler/frontend/library/VLBFile.h"
#include "compiler/frontend/library/VlbModelCache.h"
#include "compiler/frontend/library/VlbReader.h"
#include "compiler/frontend/mcu/InstructionTables.h"
#include "compiler/frontend/mcu/McuInfo.h"
#include "compiler/frontend/project/Processor.h"
#include "compiler/frontend/project/ProjectInfo.h"
#include "compiler/frontend/source/PascalParser.h"
#include "compiler/frontend/source/Preprocessor.h"
#include "compiler/frontend/source/UsesScanner.h"
#include "compiler/frontend/symbols/SymbolRules.h"
#include "platform/FileDates.h"
#include "platform/FileNames.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

namespace vel {

// On entry name has no extension. On success it becomes the full name of the file found; on
// failure it is left as it was, so callers can try ".vrsc" first and then ".vlb" with the same
// variable. The folders are searched before the name is tried as it stands.
bool FindInSearchPaths(std::string& name, std::string_view extension, const TStringList& searchPaths) {
  const std::string file = name + std::string(extension);
  std::string found = FindInFolders(searchPaths, file);
  if (found.empty()) found = ExistingFile(file);
  if (found.empty()) return false;
  name = std::move(found);
  return true;
}

namespace {

// The cast is unchecked, so this is only for lists whose objects ScanUnit put there. The list
// borrows the unit infos; UnitInfoCache holds them.
TUnitInfo* UnitAt(const TStringList& list, int index) {
  return static_cast<TUnitInfo*>(list.Objects(index));
}

// "A -> B -> A": the units from the one used again to the end of the scan chain, then that one.
std::string CycleText(const TStringList& inProgress, int from) {
  // With the open scans Main, A, B and from = 1, the loop gives "A -> B -> " and the last line
  // adds the "A" that closes the cycle.
  std::string text;
  for (int k = from; k < inProgress.Count(); ++k) text += ExtractFileName(inProgress[k]) + " -> ";
  return text + ExtractFileName(inProgress[from]);
}

// The library's general information into the unit; a library without source also gives the
// names of the libraries it used. The build's cache, when there is one, reads the file once.
void ReadLibraryInfo(TUnitInfo& unit, const std::string& library, TStringList& uses, TVlbModelCache* cache) {
  std::shared_ptr<TVLBFile> loadedModel = std::make_shared<TVLBFile>();
  const std::string path = ResolvePathCase(library);
  const bool loaded = (cache ? cache->Load(path, TVlbLoadMode::UnitNames, loadedModel)
                             : loadedModel->LoadFromFile(path, TVlbLoadMode::UnitNames)) == 0;
  const TVLBFile& model = *loadedModel;
  // A unit with source already has its uses from the source text, so the names recorded in the
  // library are taken only when there is none.
  if (!unit.HasSource && loaded) {
    // The names lead the symbol records; a cached model also holds the records after them.
    for (const auto& rec : model.Symbols) {
      if (rec->RecordKind != TVlbSymKind::SourceName && rec->RecordKind != TVlbSymKind::LibraryName) break;
      if (rec->RecordKind == TVlbSymKind::LibraryName) uses.Add(rec->Name);
    }
  }
  // A library that can't be read, or has no general information, gives nothing to compare, so the
  // unit is marked at once. DecideRebuild leaves such a mark alone.
  if (!loaded || model.GeneralInfos.empty()) {
    unit.Rebuild = true;
    return;
  }
  // The values stored here are what DecideRebuild later compares with the settings of the current
  // build.
  for (const auto& info : model.GeneralInfos) {
    switch (info->Kind) {
      case 0:
        unit.RecordedMcuName = info->Text;
        break;
      case 2:
        unit.RecordedSourceDate = info->Value;
        break;
      case 3:
        unit.ClockRecorded = info->Value == 1;
        if (unit.ClockRecorded) unit.RecordedClock = static_cast<double>(StrToFloatDef(info->Text, 0));
        break;
      case 5:
        unit.AllLibraries = info->Value == 1;
        break;
      case 8:
        // For libraries below version 3 the field keeps its initial value.
        if (model.LoadedVersion >= 3) unit.RecordedIcd = info->Value;
        break;
      default:
        break;
    }
  }
  unit.LibraryDate = FileAge(library);
}

}  // namespace

// The cache and the flags are set again before each load, because they depend on the processor,
// which may be absent. A result of 0 means the symbols were loaded.
int32_t TPascalCompiler::LoadUnitSymbols(const std::string& library) {
  FReader->SetModelCache(FProcessor ? FProcessor->ModelCache() : nullptr);
  FReader->BuildHints = !FProcessor || FProcessor->CodeInsight;
  return FReader->LoadSymbols(library, FProcessor && FProcessor->Unallocate);
}

// The key is the unit's path without extension, the form BuildUnit adds. Without a BuiltUnits list
// no unit counts as built.
bool TPascalCompiler::BuiltInThisRun(const std::string& key) const {
  return BuiltUnits && BuiltUnits->IndexOf(key) >= 0;
}

// Replaces the text in place. When preprocessing throws, SetText is not reached: error 32 is
// reported and the caller goes on with the unprocessed text.
void TPascalCompiler::PreprocessUnitText(TStringList& text) {
  if (!Preprocess) return;
  TPascalPreprocessor preprocessor;
  preprocessor.Defines = FDefines;
  preprocessor.IncludePaths = SearchPaths;
  preprocessor.LastIncludeFolder = IncludeTrailingPathDelimiter(LastIncludeFolder);
  try {
    preprocessor.Process(text.Text());
    text.SetText(preprocessor.ResultText);
  } catch (const std::exception& e) {
    Error(32, CurrentPosition(), e.what());
  }
}

void TPascalCompiler::ScanSourceUses(const std::string& file, TStringList& uses) {
  TStringList text;
  text.LoadFromFile(ResolvePathCase(file));
  PreprocessUnitText(text);
  TUsesScanner scanner;
  scanner.Execute(text.Text());
  // The symbol behind each name is taken out of the scanner's list, which ends with this function,
  // because ScanUsedNames still needs its line and column for error positions.
  for (int i = 0; i < scanner.Uses.Count(); ++i) uses.AddObject(scanner.Uses[i], scanner.Uses.Extract(i));
}

// Finds and scans each used unit of `file`; a missing unit is error 7 and a unit whose scan is
// still open closes a cycle, error 68; both at the name in the file's uses clause.
int32_t TPascalCompiler::ScanUsedNames(const std::string& file, const TStringList& uses,
                                       const TStringList& searchPaths, TStringList* dependencies,
                                       TUnitInfo& unit) {
  // The nested scans report through this adder, so the unit's Dependencies receive the cache
  // indexes of the units it uses directly and of those they use in turn.
  TDependencyAdder adder(unit.Dependencies);
  for (int i = 0; i < uses.Count(); ++i) {
    // Names read from a library carry no symbol, so errors about them fall back to the current
    // position.
    const auto* at = dynamic_cast<const TSymbol*>(uses.Objects(i));
    const TPosition position = at ? PackPosition(at->DeclLine, at->DeclColumn) : CurrentPosition();
    std::string name = ChangeFileExt(uses[i], "");
    if (!FindInSearchPaths(name, ".vrsc", searchPaths) && !FindInSearchPaths(name, ".vlb", searchPaths)) {
      Error(7, position, ChangeFileExt(uses[i], "") + ".vrsc", "", file);
      return 0;
    }
    // This test has to come before ScanUnit: a unit enters the cache only after its uses are
    // scanned, so a cycle would otherwise recurse without end.
    const int open = FInProgress.IndexOf(ChangeFileExt(name, ""));
    if (open >= 0) {
      Error(68, position, CycleText(FInProgress, open), "", file);
      return 0;
    }
    if (ScanUnit(name, searchPaths, dependencies, &adder) == 0) return 0;
  }
  return 1;
}

// Scans depth first and returns 1, or 0 after an error. A unit is added to the cache and to
// dependencies only after the units it uses, which gives the dependencies-first order that
// DecideRebuild and RebuildUnits rely on.
int32_t TPascalCompiler::ScanUnit(const std::string& file, const TStringList& searchPaths,
                                  TStringList* dependencies, TDependencyAdder* indexes) {
  const std::string key = ChangeFileExt(file, "");
  const int cached = UnitInfoCache->IndexOf(key);
  if (cached >= 0) {
    // A cached unit is not added to dependencies again, but the unit using it still needs its
    // indexes.
    if (indexes) {
      indexes->AddAll(UnitInfoCache->At(cached)->Dependencies);
      indexes->Add(cached);
    }
    return 1;
  }

  auto unit = std::make_unique<TUnitInfo>();
  unit->Path = file;
  TStringList uses(true);
  const std::string library = ChangeFileExt(file, ".vlb");
  FInProgress.Add(key);
  // HasSource must be set before ReadLibraryInfo, which tests it, and both steps must fill uses
  // before ScanUsedNames walks it.
  if (SameText(ExtractFileExt(file), ".vrsc")) {
    ScanSourceUses(file, uses);
    unit->HasSource = true;
    unit->SourceDate = FileAge(file);
  }
  if (FileExists(library))
    ReadLibraryInfo(*unit, library, uses, FProcessor ? FProcessor->ModelCache() : nullptr);
  const int32_t scanned = ScanUsedNames(file, uses, searchPaths, dependencies, *unit);
  FInProgress.Delete(FInProgress.Count() - 1);  // the scans nest: this one's key is the last
  if (scanned == 0) return 0;

  // The plain pointer is kept because ownership moves to the cache below, while the info is still
  // needed here and in dependencies.
  TUnitInfo* info = unit.get();
  // Libraries the processor has already loaded are cached like other units but kept out of
  // dependencies, so RebuildUnits never builds them.
  const bool processorLibrary = FProcessor && FProcessor->GetLoadedLibraries().IndexOf(library) >= 0;
  if (!processorLibrary && dependencies) dependencies->AddObject(key, info);
  const int index = UnitInfoCache->Add(key, std::move(unit));
  if (indexes) {
    // If A uses B and B uses C, C is cached at 0 and B at 1 with dependencies {0}. A then receives
    // B's 0 followed by 1.
    indexes->AddAll(info->Dependencies);
    indexes->Add(index);
  }
  return 1;
}

// Returns 1 on success and 0 after an error, the reverse of RebuildUnits and LoadUnitLibraries.
int32_t TPascalCompiler::CheckUsedUnits(const TStringList& names, TStringList* dependencies) {
  TStringList own;
  if (!dependencies) dependencies = &own;
  for (int i = 0; i < names.Count(); ++i) {
    std::string name = names[i];
    if (FindInSearchPaths(name, ".vrsc", SearchPaths) || FindInSearchPaths(name, ".vlb", SearchPaths)) {
      if (ScanUnit(name, SearchPaths, dependencies, nullptr) == 0) return 0;
      continue;
    }
    const int used = FUsedUnits.IndexOf(names[i]);
    // Names that LoadUsedUnits added from the project's sources have no symbol, so their error is
    // placed at the current position.
    const auto* at = used >= 0 ? dynamic_cast<const TSymbol*>(FUsedUnits.Objects(used)) : nullptr;
    Error(7, at ? PackPosition(at->DeclLine, at->DeclColumn) : CurrentPosition(), names[i] + ".vrsc");
    return 0;
  }
  return 1;
}

// Sets the mark at the first reason found, from build-wide options down to the unit's
// dependencies. The units it depends on must have been decided before it, since their marks are
// read at the end.
void TPascalCompiler::DecideRebuild(TUnitInfo& unit) {
  // A unit built in this run is current for it, whatever the options ask.
  if (unit.Rebuild || BuiltInThisRun(ChangeFileExt(unit.Path, ""))) return;
  auto mark = [&] { unit.Rebuild = true; };
  if (FProcessor && FProcessor->Rebuild) return mark();
  if (FMcu && FMcu->RebuildAll && unit.HasSource) return mark();
  // Any difference counts, not just a newer file, so putting back an older source also causes a
  // rebuild.
  if (unit.HasSource && unit.SourceDate != unit.RecordedSourceDate) return mark();
  if (unit.ClockRecorded && unit.RecordedClock != Clock) return mark();
  // A library recorded with 0 is marked in an ICD build even without source. One recorded with 1
  // is marked in a non-ICD build only when it has source; otherwise it is kept.
  if ((unit.RecordedIcd == 0 && IcdBuild) || (unit.RecordedIcd == 1 && unit.HasSource && !IcdBuild))
    return mark();
  const std::string recorded = unit.RecordedMcuName;
  const bool recordedP18 = StartsText("P18", Copy(recorded, 1, 3));
  const bool recordedEnhanced = IsPic16Enhanced(recorded);
  // With AllLibraries set, the recorded MCU only has to fit the current family: a recorded
  // "P18F4520" is stale for families 0 and 1 but fits family 2. Without it the recorded name must
  // equal the current one, apart from case.
  if (unit.AllLibraries) {
    const int32_t family = McuFamily(FMcu);
    const bool stale = (family == 0 && (recordedP18 || recordedEnhanced)) ||
                       (family == 1 && (recordedP18 || !recordedEnhanced)) || (family == 2 && !recordedP18);
    if (stale) return mark();
  } else if ((FProcessor && FProcessor->Unallocate) || !SameText(recorded, FMcuName)) {
    return mark();
  }
  for (int32_t d : unit.Dependencies) {
    TUnitInfo* dependency = UnitInfoCache->At(d);
    // A library dated 100 is out of date against a dependency dated 120; equal dates are accepted.
    // The first such dependency settles the matter, and a unit without source keeps its library.
    if (dependency->Rebuild || dependency->LibraryDate > unit.LibraryDate) {
      if (unit.HasSource) mark();
      return;
    }
  }
}

// Compiles one unit with a fresh compiler that takes over this one's settings. UnitInfoCache and
// BuiltUnits are passed on too, so the nested compile works with the same run-wide records.
int32_t TPascalCompiler::BuildUnit(const std::string& sourcePath) {
  std::unique_ptr<TPascalCompiler> compiler = CreateCompiler();
  TStringList text;
  text.LoadFromFile(ResolvePathCase(sourcePath));
  compiler->LastIncludeFolder = LastIncludeFolder;
  compiler->SetFileName(sourcePath);
  compiler->OnMessage = OnMessage;
  compiler->SetMcuName(FMcuName);
  compiler->SetProjectInfo(FProject);
  compiler->SetOptimizationLevel(FOptimizationLevel);
  compiler->SetOutputOptions(FOutputOptions);
  compiler->FDefines = FDefines;
  compiler->SearchPaths = SearchPaths;
  compiler->LoadSource(text.Text(), true);
  compiler->ErrorCount = 0;
  compiler->SetOnMessage(OnMessage);
  compiler->OnHint = OnHint;
  compiler->SetProcessor(FProcessor);
  compiler->Clock = Clock;
  compiler->ContextSavingOff = ContextSavingOff;
  compiler->OnProgress = OnProgress;
  compiler->SetMcuInfo(FMcu);
  compiler->UnitInfoCache = UnitInfoCache;
  compiler->BuiltUnits = BuiltUnits;
  compiler->IcdBuild = IcdBuild;
  compiler->OptimizerFlag = OptimizerFlag;
  compiler->SeparateLiterals = SeparateLiterals;
  // This makes the nested LoadUsedUnits skip scanning and rebuilding and only load libraries, so
  // the libraries the unit uses must be up to date before it is built.
  compiler->UnitBuild = true;
  compiler->Compile(true);
  const int32_t errors = compiler->GetErrorCount();
  // Only a build without errors is recorded in BuiltUnits. With 3 errors, this compiler's
  // ErrorCount grows by 3 and the result is still 1.
  if (errors == 0) {
    if (BuiltUnits) BuiltUnits->Add(ChangeFileExt(sourcePath, ""));
    return 0;
  }
  ErrorCount += errors;
  return 1;
}

// Builds, in list order (dependencies first), every unit marked for rebuild; 0 or the failed build's result.
int32_t TPascalCompiler::RebuildUnits(const TStringList& dependencies) {
  // Every decision is made before the first build, because a build clears the Rebuild mark that
  // the decisions for dependent units read.
  for (int i = 0; i < dependencies.Count(); ++i) DecideRebuild(*UnitAt(dependencies, i));
  for (int i = 0; i < dependencies.Count(); ++i) {
    TUnitInfo& unit = *UnitAt(dependencies, i);
    if (!unit.Rebuild) continue;
    if (!unit.HasSource) {
      Error(7, CurrentPosition(), ChangeFileExt(unit.Path, ".vrsc"));
      return 1;
    }
    const int32_t built = BuildUnit(unit.Path);
    // Cleared before the result is tested, so a failed unit does not stay marked in the cache
    // either.
    unit.Rebuild = false;
    if (built != 0) return built;
    // Later compiles of the run compare their libraries with this one's new date.
    unit.LibraryDate = FileAge(ChangeFileExt(unit.Path, ".vlb"));
  }
  return 0;
}

// Returns 0 when every name is loaded or was loaded before, and 1 at the first failure.
int32_t TPascalCompiler::LoadUnitLibraries(const TStringList& names) {
  for (int i = 0; i < names.Count(); ++i) {
    std::string name = names[i];
    // A name that is not found goes on with the extension added, so it can still match a loaded
    // library and an error names the .vlb file.
    if (!FindInSearchPaths(name, ".vlb", SearchPaths)) name += ".vlb";
    if (FProcessor && FProcessor->GetLoadedLibraries().IndexOf(name) >= 0) continue;
    if (!FProcessor) {
      Error(73, CurrentPosition(), "Processor not found");
      return 1;
    }
    if (LoadUnitSymbols(name) != 0) {
      Error(73, CurrentPosition(), "Error loading .vlb file: " + name);
      return 1;
    }
  }
  return 0;
}

// Scans the processor's libraries, gathers the names to load, rebuilds what is out of date, and
// then loads the libraries. The order matters, as loading must see the rebuilt files. Returns 0 on
// success; errors counted earlier stop it at the start.
int32_t TPascalCompiler::LoadUsedUnits() {
  if (ErrorCount > 0) return ErrorCount;
  try {
    TStringList dependencies;
    // A scan ended by an exception leaves its keys behind, and they would look like a cycle to the
    // next scan.
    FInProgress.Clear();
    if (FProcessor && !UnitBuild && FProcessor->GetLoadedLibraries().Count() > 0) {
      // A library scanned by an earlier compile of the run is in the cache, where a scan would
      // only find it: each compile scans those loaded since.
      const TStringList& libraries = FProcessor->GetLoadedLibraries();
      TUnitInfoCache::TScannedLibraries& scanned = UnitInfoCache->ScannedLibraries;
      // A different list starts again from 0. For the same list with 5 scanned and 7 now loaded,
      // only indexes 5 and 6 are scanned. A failed scan leaves Count at that library, so the next
      // compile tries it again.
      if (scanned.ListId != FProcessor->LoadedLibrariesId()) scanned = {FProcessor->LoadedLibrariesId(), 0};
      for (; scanned.Count < libraries.Count(); ++scanned.Count)
        if (ScanUnit(libraries[scanned.Count], SearchPaths, &dependencies, nullptr) == 0) return 1;
    }
    TStringList toLoad;
    if (!DefinitionUnit) {
      // Each name once without regard to case, through sets: a project may list thousands.
      std::unordered_set<std::string> used;
      for (int i = 0; i < FUsedUnits.Count(); ++i) used.insert(LowerCase(FUsedUnits[i]));
      // Outside unit mode, every project source counts as used, except the file being compiled
      // itself.
      if (!FUnitMode && FProject) {
        for (int i = 0; i < FProject->Sources.Count(); ++i) {
          const std::string name = ChangeFileExt(ExtractFileName(FProject->Sources[i]), "");
          if (!SameText(name, FFileNameNoExt) && used.insert(LowerCase(name)).second) FUsedUnits.Add(name);
        }
      }
      // A second set is needed because FUsedUnits may itself hold repeats: of "Uart" and "UART"
      // only the first is queued, in its own spelling.
      std::unordered_set<std::string> queued;
      for (int i = 0; i < FUsedUnits.Count(); ++i)
        if (queued.insert(LowerCase(FUsedUnits[i])).second) toLoad.Add(FUsedUnits[i]);
    }
    // In a unit build, the compile that started it has already scanned and ordered the units.
    if (!UnitBuild) {
      if (CheckUsedUnits(toLoad, &dependencies) == 0) return 1;
      if (const int32_t failed = RebuildUnits(dependencies); failed != 0) return failed;
    }
    return LoadUnitLibraries(toLoad);
  } catch (const std::exception&) {
    return 1;
  }
}

}  // namespace vel
