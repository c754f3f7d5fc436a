// The closing step of a compile: checks on the parsed module, optimisation, code generation
// and the writing of the unit's compiled library.
#include <algorithm>
#include <ctime>

#include "compiler/codegen/VirtualCodeGen.h"
#include "compiler/core/PascalCompiler.h"
#include "compiler/frontend/library/VLBFile.h"
#include "compiler/frontend/library/VlbWriter.h"
#include "compiler/frontend/project/Processor.h"
#include "compiler/frontend/project/ProjectInfo.h"
#include "compiler/frontend/source/PascalParser.h"
#include "compiler/frontend/symbols/SymbolRules.h"
#include "compiler/mir/MirMachine.h"
#include "platform/FileDates.h"
#include "platform/FileNames.h"
#include "platform/Format.h"

namespace vel {

namespace {

TPosition DeclPosition(const TSymbol* symbol) {
  return PackPosition(symbol->DeclLine, symbol->DeclColumn);
}

// Entries without a symbol are skipped, so a position in the result may differ from the position
// in the list.
TSymbolList SymbolsOf(const TStringList& list) {
  TSymbolList symbols;
  for (int i = 0; i < list.Count(); ++i)
    if (auto* symbol = static_cast<TSymbol*>(list.Objects(i))) symbols.push_back(symbol);
  return symbols;
}

bool IsBitWithoutAddress(const TSymbol* symbol) {
  return (symbol->TypeKind == TSymbolTypeKind::_tkBit || symbol->TypeKind == TSymbolTypeKind::_tkSbit) &&
         symbol->Address < 0;
}

}  // namespace

// Prepares the routines for optimisation: resolves their types, reports unused parameters and
// locals, and replaces marked symbols in their call lists by the ones found under the same name.
// It stops after the first routine at which the error count is above 0, which includes errors
// reported earlier.
void TPascalCompiler::CheckRoutineSymbols() {
  for (int i = 0; i < FRoutines.Count(); ++i) {
    auto* routine = static_cast<TSymbol*>(FRoutines.Objects(i));
    ResolveSymbolType(routine);
    routine->DeclFile = FCurrentFileName;
    if (!routine->FuncPart) continue;
    TFuncContent& func = *routine->FuncPart;
    for (TSymbol* param : *func.Params)
      if (param->Kind == TSymbolKind::_skVariable && !param->Referenced)
        Hint(1, DeclPosition(param), param->Name);
    for (TSymbol* local : *func.Locals) {
      if (local->Kind != TSymbolKind::_skVariable || local->Referenced) continue;
      // An unused local loses its type kind, while an unused parameter merely gets the hint. Since
      // such a local is not referenced, the later check in FinishUnit passes over it and it is not
      // reported twice.
      local->SetTypeKind(TSymbolTypeKind::_tkNone);
      Hint(1, DeclPosition(local), local->Name);
    }
    // Bit variables without an address move behind the other locals. The partition is stable, so
    // the order within both groups is kept.
    std::stable_partition(func.Locals->begin(), func.Locals->end(),
                          [](const TSymbol* local) { return !IsBitWithoutAddress(local); });
    for (TCallItem& item : *func.Calls) {
      TSymbol* called = item.Symbol;
      if (!called || called->WorkValue2 != 1 ||
          (called->Kind != TSymbolKind::_skConstant && called->Kind != TSymbolKind::_skVariable))
        continue;
      // The lookup goes by name and is given the old symbol as well. If nothing is found, the
      // error names the routine, and the rest of its calls are left alone.
      TSymbol* found = FindLocalSymbol(called->Name, called);
      if (!found) {
        Error(56, DeclPosition(routine), routine->Name);
        break;
      }
      item.Symbol = found;
    }
    // The call items may have just been given other symbols, so what the index remembers about the
    // earlier ones is dropped.
    func.CallIndex->Forget();
    if (ErrorCount > 0) return;
  }
}

// Runs the closing steps in a fixed order: call edges, the module routine, missing forwards,
// symbol checks, optimisation, then WriteLibrary. The result is 0 on success, and otherwise an
// error count or the code from WriteLibrary.
int32_t TPascalCompiler::FinishUnit() {
  ResolveExtraCallEdges();

  if (!FModuleUsedSymbols.empty()) {
    // A unit that is not the main program gets an extern "main" that refers to its module routine,
    // and an empty body is emitted for that routine. This ties the module's used symbols to a
    // routine that "main" references.
    if (FModuleRoutine->Name != "main") {
      TSymbol* main = NewRoutineSymbol("main", "_main");
      main->StorageClass = TStorageClass::_scExtern;
      main->AddReferencedItem(FModuleRoutine);
      // AddObject returns the list index, and its inversion is the same negative numbering that
      // RegisterExternName uses.
      main->LibIndex = ~FExterns.AddObject(main->Name, main);
      *FModuleRoutine->FuncPart->UsedSymbols = FModuleUsedSymbols;
      FMir->EmitRoutineBegin(FModuleRoutine);
      FMir->EmitRoutineEnd(FModuleRoutine);
    } else {
      *FModuleRoutine->FuncPart->UsedSymbols = FModuleUsedSymbols;
    }
  }

  // What is still in the two pending lists at the end of the unit was announced but never
  // completed. The errors are reported here, and the symbol checks below still run.
  for (int i = 0; i < FPendingForwardRoutines.Count(); ++i)
    if (auto* routine = static_cast<TSymbol*>(FPendingForwardRoutines.Objects(i)))
      Error(56, DeclPosition(routine), FPendingForwardRoutines[i]);
  for (int i = 0; i < FPendingForwards.Count(); ++i) {
    auto* symbol = static_cast<TSymbol*>(FPendingForwards.Objects(i));
    const bool variable = symbol && symbol->Kind == TSymbolKind::_skVariable;
    Error(73, symbol ? DeclPosition(symbol) : CurrentPosition(),
          std::string(variable ? "Forward variable '" : "Forward constant '") + FPendingForwards[i] +
              "' is missing implementation");
  }

  int32_t result = 0;
  try {
    for (int i = 0; i < FTypes.Count(); ++i)
      static_cast<TSymbol*>(FTypes.Objects(i))->DeclFile = FCurrentFileName;
    for (int i = 0; i < FGlobals.Count(); ++i) {
      auto* global = static_cast<TSymbol*>(FGlobals.Objects(i));
      // The type is resolved before the size is asked for, as the size depends on it. The largest
      // size accepted is 65535 bytes.
      ResolveSymbolType(global);
      if (SizeOfSymbol(global, global->TypeKind) >= 65536) Error(69, DeclPosition(global), global->Name);
      global->DeclFile = FCurrentFileName;
    }
    CheckRoutineSymbols();

    // The optimiser works on the module as a whole, so no routine may still count as the current
    // one.
    FCurrentRoutine = nullptr;
    // The optimiser may be absent, so it is tested here and again when its errors are counted. Its
    // settings must be in place before Optimize runs.
    if (Toptimizer* optimizer = FMir->Optimizer.get()) {
      optimizer->SetLevel(FOptimizationLevel);
      optimizer->OnMessage = FOptimizerMessage;
      optimizer->Labels = FLabels.get();
      optimizer->SourceFiles = FSourceFiles;
      // Real constants needed during optimisation are made by the compiler's own NewRealConstant.
      // The lambda captures this, so it must not be called after the compiler object is gone.
      optimizer->NewRealConst = [this](bool, long double value) { return NewRealConstant(value); };
    }
    FMir->Optimize();

    // Must follow Optimize: it looks for locals that are referenced and yet have no type kind
    // left. CheckRoutineSymbols clears the kind of unreferenced locals alone, so these lost theirs
    // elsewhere.
    for (int i = 0; i < FRoutines.Count(); ++i) {
      auto* routine = static_cast<TSymbol*>(FRoutines.Objects(i));
      if (!routine->FuncPart) continue;
      // A Result computed straight into the return registers is no variable the user lost.
      for (TSymbol* local : *routine->FuncPart->Locals)
        if (local->Kind == TSymbolKind::_skVariable && local->Referenced &&
            local->TypeKind == TSymbolTypeKind::_tkNone && !IsResultVariable(*local, *routine))
          Hint(11, DeclPosition(local), local->Name);
    }

    const int32_t optimizerErrors = FMir->Optimizer ? FMir->Optimizer->ErrorCount() : 0;
    if (optimizerErrors > 0) {
      Error(21, CurrentPosition(), "optimizer failed");
      result = optimizerErrors;
    } else {
      // Earlier errors also prevent the library from being written, and their count becomes the
      // result.
      result = ErrorCount > 0 ? ErrorCount : WriteLibrary();
    }
  } catch (...) {
    // The library numbers of used symbols with an address are reset on failure as well as on
    // success, so that a failed unit leaves no numbers behind. The exception is then passed on.
    for (TSymbol* used : FModuleUsedSymbols)
      if (used->Address >= 0) used->LibIndex = 0;
    throw;
  }
  for (TSymbol* used : FModuleUsedSymbols)
    if (used->Address >= 0) used->LibIndex = 0;
  return result;
}

// Builds the library in memory and saves it as the last step, so an error during code generation
// leaves no new file. Symbol records come first, then the code, then externs, calls, unit names,
// origins, name records and the header.
int32_t TPascalCompiler::WriteLibrary() {
  TVLBFile& library = *FCodeGen->FCode;
  TVlbWriter writer;
  writer.Model = &library;
  writer.SetSourceNames(FSourceFiles);

  const TSymbolList routines = SymbolsOf(FRoutines);
  TSymbolList globals = SymbolsOf(FGlobals);
  if (!FModuleUsedSymbols.empty()) {
    // The module's used symbols come first, so that their records lead the library.
    TSymbolList ordered;
    // Negative numbers belong to externs, which are left out here, and a used symbol must also be
    // one of this unit's globals.
    for (TSymbol* used : FModuleUsedSymbols)
      if (used->LibIndex >= 0 && std::find(globals.begin(), globals.end(), used) != globals.end())
        ordered.push_back(used);
    // The remaining globals follow in their old order. With globals a, b, c and c used by the
    // module, the result is c, a, b.
    for (TSymbol* global : globals)
      if (std::find(ordered.begin(), ordered.end(), global) == ordered.end()) ordered.push_back(global);
    globals = std::move(ordered);
  }
  writer.BuildSymbolRecords(SymbolsOf(FTypes), globals, routines);

  // The generator gets a pointer to the compiler's own list, not a copy, and needs it before
  // GenerateRoutine runs.
  FCodeGen->FUnitRefs = &FModuleUsedSymbols;
  FCodeGen->FSourceFiles = FSourceFiles;
  library.Name = ChangeFileExt(FCurrentFileName, ".vlb");
  FCodeGen->GenerateRoutine(FMir->Items);
  if (ErrorCount > 0) return ErrorCount;

  // The string table is rebuilt from the labels after code generation, so labels added up to this
  // point are included and older entries do not remain.
  library.Strings.clear();
  for (int i = 0; i < FLabels->Count(); ++i) library.Strings.push_back((*FLabels)[i]);
  // The externs are collected here and not with the routines above, so that entries added to the
  // list in the meantime are part of it.
  const TSymbolList externs = SymbolsOf(FExterns);
  writer.WriteExterns(externs);
  writer.WriteCallRecords(routines, externs, SymbolsOf(FAddressTaken));
  for (int i = 0; i < FUsedUnits.Count(); ++i) writer.LibraryNames.Add(FUsedUnits[i] + ".vlb");
  writer.WriteRoutineOrigins(FRoutineOrigins);
  writer.InsertNameRecords();
  WriteLibraryHeader();

  // The file goes beside the source, under the same name with another extension, whereas the name
  // stored inside the library comes from the current file name.
  const std::string path = ChangeFileExt(FSourcePath, ".vlb");
  if (library.SaveToFile(path) != 0) {
    // A library that could not be written is a failed compile, not a success.
    Error(55, CurrentPosition(), path);
    return 1;
  }
  return 0;
}

void TPascalCompiler::WriteLibraryHeader() {
  TVLBFile& library = *FCodeGen->FCode;
  library.AddGeneralInfo({.Kind = 0, .Value = 0, .Text = FProject ? FProject->DeviceName : "Unknown"});
  library.AddGeneralInfo({.Kind = 1, .Value = 0, .Text = FCurrentFileName});
  // FileAge returns -1 when the source file cannot be read, and the current time is used in its
  // place.
  int32_t date = FileAge(FSourcePath);
  if (date == -1) date = DateTimeToFileDate(std::time(nullptr));
  library.AddGeneralInfo({.Kind = 2, .Value = date, .Text = ""});
  // The value records whether the unit used the clock. With 1 the text holds the project's clock,
  // or "-1.0" without a project; with 0 the text carries no clock.
  if (FClockUsed)
    library.AddGeneralInfo({.Kind = 3, .Value = 1, .Text = FProject ? FloatToStr(FProject->Clock) : "-1.0"});
  else
    library.AddGeneralInfo({.Kind = 3, .Value = 0, .Text = "zzz"});
  library.AddGeneralInfo({.Kind = 5, .Value = FProcessor && FProcessor->Unallocate ? 1 : 0, .Text = ""});
  // The entries of kind 4 and kind 10 are written just for values above 0, so a reader has to cope
  // with their absence.
  if (FOrgAllAddress > 0)
    library.AddGeneralInfo({.Kind = 4, .Value = static_cast<int32_t>(FOrgAllAddress), .Text = ""});
  if (FHandlerTableSize > 0)
    library.AddGeneralInfo({.Kind = 10, .Value = static_cast<int32_t>(FHandlerTableSize), .Text = ""});
}

}  // namespace vel
