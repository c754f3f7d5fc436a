// The linker object: its reset, the link sequence, messages and global lookup.
#include "compiler/linker/P16P18Linker.h"

#include <ctime>

#include "compiler/frontend/library/VLBFile.h"
#include "compiler/frontend/mcu/Chip.h"
#include "compiler/frontend/mcu/DeviceFamily.h"
#include "compiler/frontend/mcu/InstructionTables.h"
#include "compiler/frontend/mcu/McuInfo.h"
#include "compiler/frontend/project/ProjectInfo.h"
#include "compiler/linker/LinkSymbolFields.h"
#include "compiler/linker/PeepHoleOpt.h"
#include "compiler/linker/RomMemoryChunks.h"
#include "compiler/simulator/AsmBasicBlock.h"
#include "compiler/simulator/DisAssmList.h"
#include "platform/FileNames.h"
#include "platform/Format.h"
#include "platform/Text.h"

namespace vel {

// The reader keeps a reference to FOwnedSymbols and pointers to the linker's own lists, so loading
// a library fills those lists directly. FOwnedSymbols is declared before FReader in the class and
// is therefore constructed before it and destroyed after it; keep that order.
TP16P18Linker::TP16P18Linker()
    : FVectorTable(std::make_unique<TSymbol>()),
      FHandlerTable(std::make_unique<TSymbol>()),
      FReader(std::make_unique<TVlbReader>(FOwnedSymbols)) {
  FDisAssmList = std::make_unique<TDisAssmList>();
  FReader->SetLinkerTargetLists(&FSymbols, &FExterns, nullptr, &FStrings, &FAddressTakenIndexes);
}

// Defined here because the header only forward-declares several types held by unique_ptr, and
// deleting them needs their full definitions.
TP16P18Linker::~TP16P18Linker() = default;

void TP16P18Linker::SetModelCache(TVlbModelCache* cache) {
  FReader->SetModelCache(cache);
}

// ---- messages ----

void TP16P18Linker::MakeMessage(TLinkMessage number, TMessageKind kind, int32_t line, const std::string& file,
                                const std::string& arg1, const std::string& arg2,
                                const TMessageHandler& sink) {
  if (!sink) return;
  try {
    // Formatting and the handler both run inside the try, so a standard exception thrown by the
    // handler is swallowed as well and the link goes on.
    auto record = std::make_unique<TErrorStructure>();
    record->Number = static_cast<int32_t>(number);
    record->Line = line;
    record->FileName = file;
    record->Kind = kind;
    record->Text = Format(LinkMessageText(number), {arg1, arg2});
    sink(std::move(record));
  } catch (const std::exception&) {
    // A record that cannot be made is dropped; the error is counted all the same.
  }
}

void TP16P18Linker::Error(TLinkMessage number, int32_t line, const std::string& file, const std::string& arg1,
                          const std::string& arg2) {
  // Counting comes before the limit and before the handler is looked at, because Link and
  // LoadAndResolve decide by this count whether to stop. The 99th error is the last one delivered.
  ++FErrorCount;
  if (FErrorCount >= 100) return;
  MakeMessage(number, TMessageKind::Error, line, file, arg1, arg2, FOnMessage);
}

void TP16P18Linker::Hint(TLinkMessage number, int32_t line, const std::string& file, const std::string& arg1,
                         const std::string& arg2) {
  MakeMessage(number, TMessageKind::Hint, line, file, arg1, arg2, FOnMessage);
}

void TP16P18Linker::Warning(TLinkMessage number, int32_t line, const std::string& file,
                            const std::string& arg1, const std::string& arg2) {
  MakeMessage(number, TMessageKind::Warning, line, file, arg1, arg2, FOnMessage);
}

void TP16P18Linker::Summary(TLinkMessage number, int32_t line, const std::string& file,
                            const std::string& arg1, const std::string& arg2) {
  MakeMessage(number, TMessageKind::Information, line, file, arg1, arg2, FOnSummary);
}

// ---- lookups ----

bool TP16P18Linker::SameName(std::string_view a, std::string_view b) const {
  return FCaseSensitive ? a == b : SameText(a, b);
}

// The heap constants are compared first and win over a library symbol of the same name. Otherwise
// the name's first position indexes FGlobals: if the name first occurs at 5 and FGlobals[5] is 9,
// symbol 9 is returned; if it is -1, symbol 5 is. While the table is still empty, as when
// LoadAndResolve looks for "_main", the first symbol under the name is the answer.
TSymbol* TP16P18Linker::FindGlobal(std::string_view name) const {
  for (TSymbol* heap : {FHeapSize, FHeapStart})
    if (heap && SameName(heap->AsmName, name)) return heap;
  const int32_t first = LinkNamePosition(name);
  if (first < 0) return nullptr;
  const auto slot = static_cast<std::size_t>(first);
  const int32_t global = slot < FGlobals.size() ? FGlobals[slot] : -1;
  return static_cast<TSymbol*>(FSymbols.Items(global >= 0 ? global : first));
}

// Unlike FindGlobal, this ignores the heap constants and the global table and gives the first
// library symbol under the name.
TSymbol* TP16P18Linker::FindLinkName(std::string_view name) const {
  const int32_t at = LinkNamePosition(name);
  return at < 0 ? nullptr : static_cast<TSymbol*>(FSymbols.Items(at));
}

// Brings the name index level with FSymbols before a lookup. It is const because it changes only
// the mutable caches, so lookups may call it at any time, even between library loads.
void TP16P18Linker::RefreshLinkNames() const {
  const int count = FSymbols.Count();
  // The index is rebuilt when its folding is the wrong one for the current case setting, or when
  // it holds more names than there are symbols, which means the list was emptied. In other cases
  // the existing entries are kept.
  if (FLinkNames.FoldsCase() == FCaseSensitive || FLinkNames.Count() > count) {
    FLinkNames.Clear(!FCaseSensitive);
    FFirstPositions.clear();
  }
  if (FLinkNames.Count() == count) return;
  FLinkNames.Reserve(static_cast<std::size_t>(count));
  FFirstPositions.reserve(static_cast<std::size_t>(count));
  // Only the new tail is added: with 100 names indexed and 130 symbols, positions 100 to 129. Add
  // gives the first position of the name, so link names A, B, A yield 0, 1, 0.
  for (int i = FLinkNames.Count(); i < count; ++i)
    FFirstPositions.push_back(FLinkNames.Add(static_cast<TSymbol*>(FSymbols.Items(i))->AsmName));
}

int32_t TP16P18Linker::LinkNamePosition(std::string_view name) const {
  RefreshLinkNames();
  return FLinkNames.Find(name);
}

// The reference is to the cache itself, so its contents change when symbols are added and a later
// lookup refreshes it.
const std::vector<int32_t>& TP16P18Linker::FirstPositionsOfNames() const {
  RefreshLinkNames();
  return FFirstPositions;
}

// Null means that no image was built for the symbol. The pointer leads into FValueImages and is
// good until Reset clears that map.
const TInitList* TP16P18Linker::ValueImage(const TSymbol* symbol) const {
  const auto found = FValueImages.find(symbol);
  return found == FValueImages.end() ? nullptr : &found->second;
}

// One text per source name; the listing reads a text when it first shows one of its lines.
void TP16P18Linker::LoadSourceTexts() {
  FSourceTexts.assign(static_cast<std::size_t>(FSourceNames.Count()), std::nullopt);
}

// LoadSourceTexts must have run, and the index must be one of FSourceNames, since the slot is
// taken without a range check.
const TTextLines& TP16P18Linker::SourceText(int at) {
  std::optional<TTextLines>& text = FSourceTexts[static_cast<std::size_t>(at)];
  if (text) return *text;
  // The slot is filled before the search, so a source that is not found stays an empty text and is
  // not looked for again on the next line of the listing.
  text.emplace();
  const std::string& name = FSourceNames[at];
  std::string path = FProject->FindInSearchPaths(name);
  // Include paths are tried in their order, and only if the project's search paths gave nothing;
  // the first hit ends the loop.
  for (int k = 0; path.empty() && k < FProject->IncludePaths.Count(); ++k) {
    const std::string candidate = IncludeTrailingPathDelimiter(FProject->IncludePaths[k]) + name;
    if (FileExists(candidate)) path = ResolvePathCase(candidate);
  }
  if (!path.empty()) text->LoadFromFile(path);
  return *text;
}

// ---- reset and the link sequence ----

void TP16P18Linker::Reset() {
  FHandlerTableCapacity = 200;
  FHandlerTableSize = 0;
  FGlobals.clear();
  FIndirectTargets.clear();
  FProtectedRegisters.clear();
  FInitRuns.clear();
  FInitCopyRoutines.clear();
  FSaveQueue.clear();
  FSaveVariables.clear();
  FHasIndirectTargets = FSkipIcdCheck = FDisableContextSaving = FReentrancyCheckOff = false;
  FUsesInitByInstructions = FBuildingInitCode = false;
  FMainUsesTable = FHighUsesTable = FLowUsesTable = false;
  FMainUsesProd = FHighUsesProd = FLowUsesProd = false;
  FUsedMaskMain = FUsedMaskHigh = FUsedMaskLow = 0;
  FIcdSaveArea = nullptr;
  FOrgAll = -1;
  FFixedRoutines.clear();
  FFixedConstants.clear();
  FIrpWarnings.clear();
  FIndirectVariables.clear();
  FInsertions.Clear();
  FRomChunks.reset();
  FHexLines.Clear();
  FHexUpperAddress = 0;
  FDoIfcRoutine = FDoIcpRoutine = nullptr;
  FHandlerTable = std::make_unique<TSymbol>();

  // The family must be taken before the chip and the peephole optimiser are made, since both
  // choices below call Family().
  FFamily = FMcu->Family;
  FMcu18 = dynamic_cast<const TMcuInfoPIC18*>(FMcu);
  FMcu16 = dynamic_cast<const TMcuInfoPIC16*>(FMcu);
  // PIC18 is decided by the device name; only the choice between enhanced and plain PIC16 rests on
  // the family number, where 1 is enhanced.
  const bool isPic18 = DeviceFamily(FProject->DeviceName) == TPicFamily::PIC18;
  if (isPic18)
    FChip = std::make_unique<TP18Chip>();
  else if (Family() == 1)
    FChip = std::make_unique<TP16_EnhChip>();
  else
    FChip = std::make_unique<TP16Chip>();
  // The chip finds registers through the linker's own lookup. The callback runs when it is called,
  // so it sees libraries loaded long after this Reset.
  FChip->FindRegister = [this](std::string_view name) { return FindGlobal(name); };
  FPeepHole = CreatePeepHoleOpt(isPic18 ? TPicFamily::PIC18 : static_cast<TPicFamily>(Family()));
  // Records the optimiser creates go to FOwnedCodes, so they live as long as the linker's other
  // code and not just as long as the optimiser.
  FPeepHole->SetRecordOwner(&FOwnedCodes);
  FPeepHole->SetAddressResolver(
      [this](const TCodeStruct& record, int operand) { return OperandAddress(record, operand); });

  FVectorTable = std::make_unique<TSymbol>();
  FFargRoutines.clear();
  FErrorCount = 0;
  FSourceTexts.clear();
  FListingText.clear();
  FListingLines = 0;
  FUnsavedLines = 0;
  FInitVariables.clear();
  FInitImages.clear();
  FValueImages.clear();
  FUnplacedFixed.clear();
  FUnplacedOperands.clear();
  FDamagedLibraries.clear();
  FAllocatedClasses = {};
  FLoadedLibraries.Clear();
  FLoadedByName.clear();
  FCallTree.clear();
  FThreads.clear();
  FVariables.clear();
  FConstants.clear();
  FLibraryFiles.Clear();
  FAddressTaken.clear();
  FAddressTakenIndexes.clear();
  FAddressTakenStarts.Clear();
  FSourceNames.ClearAll();
  FSymbols.ClearAll();
  // Clearing also sets the folding mode anew, in case the case setting changed since the last
  // link.
  FLinkNames.Clear(!FCaseSensitive);
  FFirstPositions.clear();
  FExterns.ClearAll();
  FStrings.ClearAll();
  FHeapStart = FHeapSize = FHeapArray = nullptr;
  FReader->Reset();
  FReader->ClearEntryRoutines();
  // The owners are emptied after the symbol, thread and call-tree lists above, which hold raw
  // pointers into them.
  FOwnedCodes.clear();
  FCopiedCodes.clear();
  FOwnedSymbols.clear();
}

// A link that fails must not leave the outputs of an earlier build looking current.
void TP16P18Linker::RemoveOldOutputs() const {
  const TProjectInfo& p = *FProject;
  for (const std::string& name : {p.HexFileName, p.LstFileName, p.DbgFileName})
    if (!name.empty()) DeleteFile(name);
  // The address list, COFF and call-tree names are all derived from the debug file's name, so
  // without one there is nothing to delete.
  if (!p.DbgFileName.empty()) {
    DeleteFile(ChangeFileExt(p.DbgFileName, ".dlt"));
    DeleteFile(ChangeFileExt(p.DbgFileName, ".cof"));
    DeleteFile(CallTreeFileName());
  }
}

// The file goes into the debug file's directory, under the project's name, wherever the project
// itself lies.
std::string TP16P18Linker::CallTreeFileName() const {
  return ExtractFilePath(FProject->DbgFileName) + ExtractBareFileName(FProject->ProjectName) +
         "_callertable.txt";
}

void TP16P18Linker::PutListingHeader() {
  char stamp[64];
  const std::time_t now = std::time(nullptr);
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", std::localtime(&now));
  // With both bits set the heading reads ";Address Opcode", then a tab and "ASM"; with neither,
  // only the semicolon, the tab and "ASM" remain.
  std::string columns = ";";
  if (FOutputOptions & 8) columns += "Address ";
  if (FOutputOptions & 2) columns += "Opcode ";
  columns += "\tASM";
  std::string header = ";  LST file generated by KorvaListExporter - v.2.0 \r\n; Date/Time: ";
  header.append(stamp).append("\r\n;----------------------------------------------\r\n\r\n");
  header.append(columns).append("\r\n");
  FListingText.insert(0, header);
  // Five line ends were inserted: title, date, rule, blank line and column heading. This count
  // must change together with the header's text.
  FListingLines += 5;
}

// Each stage needs the results of the one before, so the order is fixed. The early returns hand
// back the result as it stands, which can be 0 although an error was counted, as with the debugger
// check below.
int32_t TP16P18Linker::Link(const TStringList& libraries) {
  int32_t result = 0;
  RemoveOldOutputs();
  FExternParamUnresolved = false;
  if (FMcu->GetIcdBuild() && !FMcu->IcdInfoComplete && !FSkipIcdCheck) {
    Error(TLinkMessage::IcdNotSupported, 0, "", FProject->DeviceName);
    return result;
  }
  FReader->Mcu = FMcu;
  if (FDebugInfo) {
    PutListingHeader();
    FDebugFile = std::make_unique<TVLBFile>(VlbFormatVersion);
    FDisAssmList->Clear();
  }
  // The RAM size is read with memory space 0 selected; the selection is state of FMcu that
  // AllocateMemory changes and puts back.
  FMcu->SelectMemorySpace(0);
  FRamSize = static_cast<int32_t>(FMcu->GetRamSize());
  if (!LoadAndResolve(libraries, result)) return result;
  AllocateMemory();
  RunRoutinePasses();
  if (!PlaceProgram(result)) return result;
  result += PlaceConstants();
  // Images are built even if a constant found no place, so errors from both steps are reported
  // before the link stops.
  BuildConstantImages();
  if (result != 0 || FErrorCount > 0) return result;
  BuildStaticInit();
  if (FErrorCount > 0) return result;
  LoadSourceTexts();
  if (FErrorCount == 0 && FExternParamUnresolved)
    Error(TLinkMessage::Text, 0, "", "Extern param not resolved");
  // Nothing is lost by this assignment, because a nonzero result has already returned above. An
  // unresolved extern parameter does not stop the writing; its error makes the end of Link delete
  // the outputs.
  result = WriteHexFile();
  if (Family() == 0)
    for (const TSymbol* variable : FIrpWarnings)
      Warning(TLinkMessage::IrpManual, variable->DeclLine, variable->DeclFile, variable->Name);
  ReportMemory();
  for (TSymbolList* list : {&FVariables, &FConstants})
    for (TSymbol* symbol : *list) symbol->Referenced = true;
  WriteCallTree();
  // The debug file has to be saved before WriteCoffFile, which works from it.
  WriteDebugFile();
  WriteListing();
  FRomChunks.reset();
  WriteCoffFile();
  // A late failure (listing, address list, COFF) leaves no output that looks current; success is
  // told only once every output is written.
  if (FErrorCount != 0)
    RemoveOldOutputs();
  else
    Summary(TLinkMessage::LinkedSuccessfully, 0, FProject->ProjectName);
  return result;
}

// Loading, resolution, call trees and the reentrancy check; false when the link stops.
bool TP16P18Linker::LoadAndResolve(const TStringList& libraries, int32_t& result) {
  LoadLibraries(libraries);
  // Load errors do not stop the link here, so a missing main routine is reported in the same run;
  // the nonzero result stops it after the global table is built.
  result = FErrorCount;
  SetupHeap();
  // Registers are symbols of the loaded libraries, so this has to follow loading.
  FChip->ResolveRegisters();
  if (!FindGlobal("_main")) {
    Error(TLinkMessage::NoMain, 0, "");
    return false;
  }
  result += BuildGlobalTable();
  if (result != 0) return false;
  ResolveExterns();
  if (FErrorCount != 0) return false;
  ResolveAddressTaken();
  if (FErrorCount != 0) return false;
  CollectThreads();
  // CollectThreads reports through the error count; the result is raised so that the link stops.
  if (FErrorCount != 0) ++result;
  if (result != 0) return false;
  if (!FReentrancyCheckOff) result += CheckReentrancy();
  return result == 0;
}

// Per routine, callees before their callers: peephole rules, bank selection, a second peephole
// run that repairs skips followed by a bank select, jumps around the selects still left after a
// skip and, on PIC18, GOTO shortening.
void TP16P18Linker::RunRoutinePasses() {
  if (auto* pic18 = dynamic_cast<TP18PeepHoleOpt*>(FPeepHole.get()))
    pic18->SetProtectedRegisters(&FProtectedRegisters);
  const TSymbol* wreg = FindGlobal("WREG");
  const TSymbol* status = FChip->Register("STATUS");
  // An address of -1 tells the optimiser that the register was not found.
  FPeepHole->SetRegisterAddresses(wreg ? wreg->Address : -1, status ? status->Address : -1);
  // A thread lists callers ahead of their callees, so it is walked backwards. Bank selection at a
  // call depends on the bank the callee leaves selected, which must be settled first.
  for (const TSymbolList& thread : FThreads)
    for (auto it = thread.rbegin(); it != thread.rend(); ++it) {
      TSymbol& routine = **it;
      EntryAddress(routine) = IsrCodeAddress(routine) = -1;
      // Operands hold indexes relative to their own library, so the name and symbol lists must be
      // switched to this routine's library before its code is read.
      FSourceNames.SelectLibrary(routine.DeclFile);
      SelectLibrary(routine.DeclFile);
      FPeepHole->SetCodeList(routine.FuncPart->Code.get());
      FPeepHole->Optimize();
      SelectBanks(routine);
      // Selected again because SelectBanks may look into other libraries, and the second optimiser
      // run must resolve this routine's operands.
      SelectLibrary(routine.DeclFile);
      FPeepHole->Optimize();
      RepairSkippedSelects(routine);
      if (FPeepHole->SelectInSkipShadow())
        Error(TLinkMessage::Internal, routine.DeclLine, routine.DeclFile,
              "bank select after a skip in " + routine.Name);
      // Shortening comes last, since jump distances count only once the selects and repairs above
      // are in the code.
      if (Family() == 2) ShortenGotos(routine);
    }
}

// Routines and tables in program memory; false when the link stops.
bool TP16P18Linker::PlaceProgram(int32_t& result) {
  FRomChunks = std::make_unique<TROMMemoryChunksList>();
  InitRomChunks();
  if (Family() != 2) FindIcdRoutines();
  if (Family() == 2) {
    if (InVectorMode()) PrepareVectorMode();
    // The first pass never runs out of room; the second reports what lies beyond the end.
    if (!FRomChunks->Chunks.empty())
      FRomChunks->Chunks.back().Length = 0x7FFFFFFF - FRomChunks->Chunks.back().Start;
    SizeHandlerTable(-1);
    // A table that turns out to be needed is sized a second time, now from the size the first call
    // found.
    if (FHandlerTable->Size != 0) SizeHandlerTable(FHandlerTable->Size);
  }
  result += PlaceRoutines(false);
  if (Family() == 2) {
    // Compacting uses the first pass's trial addresses. InitRomChunks then drops the stretched
    // chunk and the space already taken, so the second pass places the shortened code in the real
    // memory.
    CompactRoutines();
    InitRomChunks();
    result += PlaceRoutines(true);
    // The entries hold routine addresses, which are final only after the second pass.
    FillHandlerTable();
  } else {
    // Page selects depend on where the call targets lie, so they are inserted after placement.
    InsertAllPageSelects();
  }
  return result == 0;
}

// Fixed addresses, overlaid frames, globals, working registers and the initial-value plan.
void TP16P18Linker::AllocateMemory() {
  FAllocatedClasses = {};
  // Fixed addresses are taken first, so that everything placed later has to go around them.
  AllocateRam(TAllocClass::Fixed);
  AllocateMathTemps();
  FMcu->SelectMemorySpace(0);
  CheckIsrAddress();
  SaveWorkingRegisters();
  MergeSharedRoutines();
  SortThreadsByDepth();
  CollectStaticLocals();
  CollectLocalInitImages();
  ChooseInitMethod();
  // Whether the copy routine is needed is known only once the initialisation method is chosen.
  DropUnusedInitCopy();
  AllocateWorkRegisters();
  CollectIndirectVariables();
  AllocateIndirectGlobals();
  FAllocatedClasses = {};
  // Initialised variables are placed as a class of their own ahead of the plain ones, which lets
  // GroupInitRuns find neighbours to copy together.
  AllocateRam(TAllocClass::Initialised);
  FMcu->SelectMemorySpace(6);
  FAllocatedClasses = {};
  AllocateRam(TAllocClass::Plain);
  // An alias takes its address from another symbol, so it waits until all the allocation passes
  // are done.
  ResolveAliasAddresses();
  PlaceHeapStart();
  CheckIndirectVariables();
  CheckHeapBelowIndirectLimit();
  ResolveIndirectBanks();
  FMcu->SelectMemorySpace(0);
  // The inserted instructions and the runs both work on variable addresses, so no variable may
  // move after this point.
  InsertInitInstructions();
  GroupInitRuns();
  if (Family() == 2) SetProtectedRegisters();
}

}  // namespace vel
