// Links the compiled libraries of a project into the program for one PIC16, enhanced PIC16 or
// PIC18 device: library loading, symbol resolution, call trees, RAM allocation and the outputs.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "compiler/frontend/library/VlbReader.h"
#include "compiler/frontend/symbols/ErrorStructure.h"
#include "compiler/frontend/symbols/StringListOffset.h"
#include "compiler/frontend/symbols/Symbol.h"
#include "compiler/linker/CodeInsertions.h"
#include "compiler/linker/InitList.h"
#include "compiler/linker/LinkNameIndex.h"
#include "compiler/linker/LinkerMessages.h"
#include "platform/EnumSet.h"
#include "platform/StringList.h"
#include "platform/TextLines.h"

namespace vel {

class TAbstractChip;
class TasmBasicBlock;
class TDisAssmList;
class TMcuInfoPIC;
class TMcuInfoPIC16;
class TMcuInfoPIC18;
class TPeepHoleOpt;
class TROMMemoryChunksList;
class TProjectInfo;
class TVlbModelCache;
struct TCodeStruct;
struct TConfigValue;

// The link name of the run-time routine through which every call through a pointer goes.
inline constexpr std::string_view IndirectCallAsmName = "_____DoIFC";

class TP16P18Linker {
 public:
  TP16P18Linker();
  ~TP16P18Linker();
  TP16P18Linker(const TP16P18Linker&) = delete;
  TP16P18Linker& operator=(const TP16P18Linker&) = delete;

  // Set by the driver before Reset or Link; not owned.
  TProjectInfo* FProject = nullptr;
  TMcuInfoPIC* FMcu = nullptr;
  TMessageHandler FOnMessage;  // errors, hints and warnings
  TMessageHandler FOnSummary;  // summary records; without it none are made
  bool FLongHex = false;       // option "LHF"
  bool FSkipIcdCheck = false;  // option "R"; set after Reset, which clears it

  void SetDebugInfo(bool on) { FDebugInfo = on; }
  bool GetDebugInfo() const { return FDebugInfo; }
  // Bit value 8: the listing shows addresses; 2: opcodes.
  void SetOutputOptions(uint32_t bits) { FOutputOptions = bits; }
  // Library models shared with the compiler's loads; not owned.
  void SetModelCache(TVlbModelCache* cache);
  // Clears the previous link and makes the family's objects; FProject and FMcu must be set.
  void Reset();
  // Links the libraries (the device's definition library first). The result is the link's own
  // running result; the driver judges the link by ErrorCount.
  int32_t Link(const TStringList& libraries);
  int32_t ErrorCount() const { return FErrorCount; }

  // Message records with up to two arguments. The 100th and later errors are only counted.
  void Error(TLinkMessage number, int32_t line, const std::string& file, const std::string& arg1 = {},
             const std::string& arg2 = {});
  void Hint(TLinkMessage number, int32_t line, const std::string& file, const std::string& arg1 = {},
            const std::string& arg2 = {});
  void Warning(TLinkMessage number, int32_t line, const std::string& file, const std::string& arg1 = {},
               const std::string& arg2 = {});
  void Summary(TLinkMessage number, int32_t line, const std::string& file, const std::string& arg1 = {},
               const std::string& arg2 = {});

  // By link name: the heap constants, the global table, then every library's symbols.
  TSymbol* FindGlobal(std::string_view name) const;
  TSymbol* FindLinkName(std::string_view name) const;
  // One text per source name of the loaded libraries; SourceText reads it, from the search or
  // include paths, when first asked (the listing shows lines of few of them).
  void LoadSourceTexts();
  const TTextLines& SourceText(int at);
  // The address under which a routine is entered: its handler-table entry holds the real one.
  int32_t GetCallAddress(TSymbol* routine) const;
  // With a handler table above 64 KB, routines take their call addresses for the debug file.
  int32_t FixDebugRoutineAddresses();

  // State of the last link, for the output steps and the tests.
  const std::vector<TSymbolList>& Threads() const { return FThreads; }
  const TSymbolList& Variables() const { return FVariables; }
  const TSymbolList& Constants() const { return FConstants; }
  // The header, then the lines of a saved listing, each closed by CR LF.
  const std::string& Listing() const { return FListingText; }
  bool UsesInitByInstructions() const { return FUsesInitByInstructions; }
  const TInitList* ValueImage(const TSymbol* symbol) const;

  /// Deletes the project's HEX, listing, debug, address-list, COFF and call-tree files, so that
  /// a build that fails leaves none of an earlier one's.
  void RemoveOldOutputs() const;

 private:
  enum class TAllocClass : uint8_t { Plain = 3, Initialised = 4, Fixed = 5 };

  void MakeMessage(TLinkMessage number, TMessageKind kind, int32_t line, const std::string& file,
                   const std::string& arg1, const std::string& arg2, const TMessageHandler& sink);
  bool SameName(std::string_view a, std::string_view b) const;
  uint8_t Family() const { return FFamily; }
  std::string CallTreeFileName() const;
  void PutListingHeader();
  bool LoadAndResolve(const TStringList& libraries, int32_t& result);
  void AllocateMemory();

  // Libraries and symbols (LinkerLibraries.cpp).
  void LoadLibraries(const TStringList& libraries);
  int32_t RegisterLibrary(const std::string& fileName);
  int32_t ReadLibraryInfo(const std::string& fileName);
  void ReadHandlerTableSize(const std::string& fileName);
  void CheckSourceName(const std::string& fileName);
  // Library paths in the order found, each once without regard to case.
  struct TFoundLibraries {
    std::vector<std::string> Paths;
    std::unordered_set<std::string> Folded;
  };
  bool CheckUsedLibraries(const TStringList& names, TFoundLibraries& found);
  void LoadUsedLibraries(TFoundLibraries& found);
  bool LoadLibraryFile(const std::string& path);
  bool IsLoaded(std::string_view path) const;
  void AddLoaded(const std::string& path);
  std::string LibraryPath(std::string_view sourceName) const;
  void SelectLibrary(std::string_view sourceName);
  int32_t BuildGlobalTable();
  TSymbol* ResolveExtern(TSymbol* symbol) const;
  TSymbol* ExternAt(int32_t index, bool report);
  TSymbol* SymbolAt(int32_t index) const;
  TSymbol* OperandSymbol(int32_t value, bool report);
  int32_t ResolveExterns();
  void MapParameterExterns(TSymbol* routine, int& index);
  void ResolveAliasAddress(TSymbol* symbol);
  void ResolveAliasAddresses();
  int32_t ResolveAddressTaken();

  // Call trees and code (LinkerCallTrees.cpp).
  int32_t CollectThreads();
  bool CollectCallTree(TSymbol* routine);
  void WalkCallees(TSymbol* caller);
  void AddCallee(int32_t calleeIndex, TSymbol* caller, std::size_t position);
  void CollectIndirectTargets(TSymbol* pointer, TSymbolList& targets);
  // Whether the routine calls through a pointer.
  bool CallsIndirectly(TSymbol* caller);
  std::vector<uint8_t> GetSignature(TSymbol* routine) const;
  void ApplyOrg(TSymbol* routine);
  bool IsEntryRoutine(const TSymbol* routine) const;
  int32_t LoadRoutineCode();
  bool LoadCodeOfSource(const std::string& source);
  void AddThreadClassFlags(const TSymbol& routine, std::size_t thread, bool high);
  void CopyRoutineCode(TSymbol* routine);
  void CollectReferences(int32_t start);
  bool SignatureMismatch(TSymbol* callee, std::size_t header, const TSymbol& caller);

  // RAM (LinkerRam.cpp).
  TSymbol* NewOwnedSymbol(const std::string& name, const std::string& linkName);
  TSymbol* NewHeapConstant(const std::string& name, int64_t value);
  void SetupHeap();
  void PlaceHeapStart();
  int32_t CheckReentrancy();
  void CheckIsrAddress();
  void AllocateMathTemps();
  void AllocateWorkRegisters();
  void MergeSharedRoutines();
  void SortThreadsByDepth();
  void CollectStaticLocals();
  void AllocateRam(TAllocClass allocClass);
  void AllocateFixed(TAllocClass allocClass);
  void AllocateAddressTakenParams();
  void AllocateThread(std::size_t thread);
  void AllocateFrame(TSymbol& routine);
  struct TPlacement {
    TSymbol* Symbol = nullptr;
    int32_t Address = -1;
    int32_t BitNumber = -1;
  };
  std::vector<TPlacement> PlainPlacements() const;
  void AllocateParamBlock(TSymbol& routine, bool constrained);
  void MarkDepthUsed(const TSymbolList& routines);
  bool IsAllocatable(const TSymbol& symbol);
  static int AreaOfSpace(TMemorySpace space);
  uint8_t PlacementConstraint(const TSymbol& symbol) const;
  int32_t AllocateSymbol(TSymbol& symbol, uint8_t constraint);
  void CollectIndirectVariables();
  bool IsIndirectVariable(const TSymbol& variable) const;
  bool HasIndirectLocalOutOfReach() const;
  void AllocateIndirectGlobals();
  void CheckIndirectVariables();
  void CheckHeapBelowIndirectLimit();
  void ResolveIndirectBanks();

  // Bank selection (LinkerBanks.cpp).
  using TBankSet = std::bitset<256>;
  void RunRoutinePasses();
  int64_t OperandAddress(const TCodeStruct& record, int operand);
  int64_t OperandValueAddress(const TCodeStruct& record, int operand);
  TSymbol* FindSymbolAt(TSymbolKind kind, int64_t address) const;
  // Variables by address for FindSymbolAt while the hex file and the listing are written, when
  // no address changes any more.
  void IndexVariableAddresses();
  bool IsOperandReachable(int32_t bank, const TCodeStruct& record, bool everyBank, int operand);
  bool IsOperandReachableP16(int32_t bank, int64_t address, bool everyBank) const;
  bool IsOperandReachableP18(int64_t address) const;
  int32_t BankOfOperand(const TCodeStruct& record, int operand);
  int32_t CalleeExitBank(const TCodeStruct& record);
  int32_t HighestBank();
  void SelectBanks(TSymbol& routine);
  void BuildBlocks(const std::vector<TCodeStruct*>& code);
  bool ScanBanks(TSymbol& routine, const std::vector<TCodeStruct*>& code);
  void ScanOperand(const std::vector<TCodeStruct*>& code, std::size_t block, std::size_t index,
                   int32_t& running);
  std::size_t SelectPosition(const std::vector<TCodeStruct*>& code, const TasmBasicBlock& block,
                             std::size_t index, int32_t bank);
  void RepairBlockEntries(const std::vector<TCodeStruct*>& code);
  void RepairSkippedSelects(TSymbol& routine);
  bool InvertSkip(TCodeStruct& skip) const;
  void SetRoutineExitBank(TSymbol& routine, const std::vector<TCodeStruct*>& code);
  int32_t AddExitBank(TBankSet& banks, int32_t bank) const;
  void AddUnknownBank(TBankSet& banks) const;
  int32_t CountedBankLimit() const;
  int32_t PickBank(const TBankSet& banks, int32_t chosen, int32_t allowance) const;
  int32_t LabelEntryBank(const std::vector<TCodeStruct*>& code, int32_t label, TBankSet& banks,
                         int32_t chosen);
  int32_t PredecessorBank(const std::vector<TCodeStruct*>& code, std::size_t block, bool force,
                          TBankSet& banks, int32_t chosen);
  void ResolvePartialSwitch(const TasmBasicBlock& block, int32_t& bank, const TBankSet& banks) const;
  std::unique_ptr<TCodeStruct> NewRecordAt(const std::vector<TCodeStruct*>& code, std::size_t position) const;
  int InsertBankSwitch(int32_t newBank, const std::vector<TCodeStruct*>& code, int32_t oldBank,
                       TasmBasicBlock& block, std::size_t position);
  int InsertBankSwitchP16(int32_t newBank, const std::vector<TCodeStruct*>& code, int32_t oldBank,
                          TasmBasicBlock& block, std::size_t position);
  int InsertBankSwitchBsr(int32_t newBank, const std::vector<TCodeStruct*>& code, int32_t oldBank,
                          std::size_t position);
  void SetAccessBit(const std::vector<TCodeStruct*>& code, std::size_t position, int32_t bit);

  // Page selection (LinkerPages.cpp).
  int32_t PageOf(int64_t address) const;
  bool IsPageSelectedCall(const TCodeStruct& record) const;
  std::size_t FirstOfSkips(const std::vector<TCodeStruct*>& code, std::size_t index) const;
  bool InSkipShadow(const std::vector<TCodeStruct*>& code, std::size_t index) const;
  int InsertPageSwitchP16(int32_t newPage, const std::vector<TCodeStruct*>& code, bool force, bool noRestore,
                          int32_t oldPage, std::size_t position);
  int InsertPageSwitchEnh(int32_t newPage, const std::vector<TCodeStruct*>& code, bool force, bool noRestore,
                          int32_t oldPage, std::size_t position);
  void FindIcdRoutines();
  bool IsPclathRoutine(int64_t address, bool withIcp) const;
  bool IsTrialPclathRoutine(int64_t address, bool withIcp) const;
  bool ReadKeepsPage(int64_t target, int32_t from, bool trial) const;
  void PlaceRoutinesInPages(TSymbolList& routines);
  bool ProgramInTablePage() const;
  void InsertPageSelects(TSymbol& routine);
  void InsertAllPageSelects();
  // The calls and far jumps of a routine's code that get page selects, in code order; `Restored`
  // when the page is set back after it (a call, or a jump a skip may pass over).
  struct TPageSelected {
    const TCodeStruct* Record = nullptr;
    bool Restored = false;
  };
  using TCallRecords = std::vector<TPageSelected>;
  TCallRecords PageSelectedCalls(const TSymbol& routine) const;
  int32_t PageSelectOverhead(TSymbol& routine, bool exact);
  int32_t PageSelectOverhead(TSymbol& routine, const TCallRecords& calls, bool exact);

  // Placement (LinkerPlacement.cpp, LinkerShortening.cpp).
  bool PlaceProgram(int32_t& result);
  bool UsesStaticInitCall() const;
  int32_t InstructionUnits(const TCodeStruct& record);
  int32_t RoutineSize(TSymbol& routine, bool exact);
  int32_t LabelOffset(int32_t label) const;
  bool NeedsLongMovff(const TCodeStruct& record);
  void InitRomChunks();
  void ReserveOrgAll(int32_t& result, bool clampToZero);
  int32_t SizeVectorTable() const;
  bool InVectorMode() const;
  void PrepareVectorMode();
  bool IsUnitMainRoutine(const TSymbol& routine) const;
  static std::string MangleUnitName(std::string_view name);
  TSymbolList LinkedRoutines() const;
  void PlaceEntryRoutines();
  int32_t PlaceRoutines(bool secondPass);
  void PlaceFixedConstants(bool secondPass);
  int32_t TryPagedPlacement(TROMMemoryChunksList& work, const TSymbolList& routines,
                            const std::vector<TCallRecords>& fixedCalls,
                            const std::vector<TCallRecords>& calls);
  int32_t PlaceRoutinesPaged(TSymbolList& routines, int32_t previousFailures, bool sortFirst);
  void ReportPagedFailure(const TSymbolList& routines);
  void ShortenGotos(TSymbol& routine);
  int32_t ConvertGoto(TSymbol& routine, std::size_t index, int32_t distance);
  int32_t ShortenCalls(TSymbol& routine);
  void CompactRoutines();
  bool NeedsHandlerTable() const;
  int32_t SizeHandlerTable(int32_t size);
  void FillHandlerTable();

  // Interrupt register saving (LinkerIsrSave.cpp).
  void SaveWorkingRegisters();
  void CheckLowSaveAreas();
  bool IsHighPriority(const TSymbol& routine) const;
  TSymbol* NewSaveVariable(const std::string& name);
  void InsertCopy(int64_t destination, int64_t source, std::size_t& position, std::vector<TCodeStruct*>& code,
                  const TCodeStruct& at);
  std::vector<std::pair<std::string, std::string>> SharedPointers(const TSymbol& routine, bool fsrs) const;
  void CopyPointers(const TSymbol& routine, bool fsrs, bool restore, std::size_t& position,
                    std::vector<TCodeStruct*>& code, const TCodeStruct& at);
  void SaveRegistersAtEntry(TSymbol& routine, uint32_t mask);
  void RestoreRegistersAtExit(TSymbol& routine, uint32_t mask);

  // Listing and debug file (LinkerListing.cpp, LinkerDebugFile.cpp).
  // The texts of the listing, appended to `out`.
  void AppendSymbolOperand(std::string& out, int32_t value, int32_t offset);
  void AppendOperand(std::string& out, const TCodeStruct& record, int operand, bool registerOperand);
  bool IndirectMoveTexts(const TCodeStruct& record, std::array<std::string, 3>& texts) const;
  void AppendInstruction(std::string& out, std::size_t index, const std::vector<TCodeStruct*>& code);
  void AppendSourceLine(std::string& out, const TCodeStruct& record);
  void AppendRecordText(std::string& out, std::size_t index, const std::vector<TCodeStruct*>& code);
  void ReserveListing(const TSymbolList& routines);
  void ListRecord(std::size_t index, const std::vector<TCodeStruct*>& code, int64_t here,
                  std::span<const uint8_t> bytes);
  void ListInstruction(std::size_t index, const std::vector<TCodeStruct*>& code, int64_t here,
                       std::span<const uint8_t> bytes);
  void ListConstant(const TSymbol& constant, int64_t start, std::span<const uint8_t> bytes);
  // Stores the line when the listing is saved; counts it either way.
  void AddListingLine(std::string_view line);
  // Closes the line appended last to the listing's text.
  void EndListingLine();
  void AddDebugAddress(int64_t byteAddress);
  void AddSymbolTable(const char* title, const char* heading, const TSymbolList& symbols);
  void WriteListing();
  void AddDebugInfo();
  void WriteDebugFile();
  // The COFF file, from the debug file this link saved.
  void WriteCoffFile();

  // Reports (LinkerReports.cpp).
  int32_t CountUsedRam() const;
  void ReportMemory();
  void WriteCallTree();
  void AddCallTreeLines(TSymbol& routine, int depth, TStringList& lines, std::set<const TSymbol*>& expanded);

  // Static initialisation (LinkerStaticInit.cpp).
  TCodeStruct* NewInstruction(const TCodeStruct& at, uint8_t opcode,
                              TOperandKind kind1 = TOperandKind::_okNone, int64_t value1 = 0,
                              TOperandKind kind2 = TOperandKind::_okNone, int64_t value2 = 0);
  void AddInitCopyRoutine(TSymbol& main);
  void DropUnusedInitCopy();
  void BuildStaticInit();
  bool EmitInitRun(const TSymbolList& run, int32_t size, TSymbol& routine, TSymbol& copy);
  bool EmitInitRunP16(std::vector<TCodeStruct*>& code, const TCodeStruct& at, int64_t d, int64_t i,
                      int32_t size, TSymbol& copy);
  void PlaceStaticInit(TSymbol& routine);
  void CallStaticInit(TSymbol& routine, TSymbol& main, std::size_t bodyStart);

  // Program image and HEX file (LinkerHex.cpp, LinkerEncoder.cpp).
  using TAppendRecord = std::function<void(uint8_t opcode, TOperandKind kind, int64_t value)>;
  int32_t WriteHexFile();
  void BuildVectorTable();
  uint8_t GotoOpcode() const;
  uint8_t NopOpcode() const;
  void AppendVectorJumps(int32_t& position, const TAppendRecord& append);
  void AppendVectorSlots(int32_t& position, const TAppendRecord& append);
  void WriteRoutine(TSymbol& routine);
  void WriteConstant(TSymbol& constant);
  int EncodeRecord(std::size_t index, std::vector<TCodeStruct*>& code, int64_t start, int64_t here,
                   std::vector<uint8_t>& bytes);
  void WriteConfigWords();
  bool CheckConfigValues(const std::vector<TConfigValue>& values);
  void MergeEepromHex();
  static uint16_t InsertField(uint16_t word, int64_t value, int width, int shift);
  bool IsWideMovlb(uint8_t opcode) const;
  int64_t OperandValue(const TCodeStruct& record, int operand, int64_t routineStart, int64_t here);
  void ReportUnplaced(const TSymbol& symbol);
  std::array<int32_t, 3> Pic16Operands(const TCodeStruct& record, int64_t routineStart, int64_t here);
  int EncodePic16(const TCodeStruct& record, std::vector<uint8_t>& bytes, int64_t routineStart, int64_t here);
  int EncodePic16Enh(const TCodeStruct& record, std::vector<uint8_t>& bytes, int64_t routineStart,
                     int64_t here);
  int EncodePic18(std::size_t index, std::vector<TCodeStruct*>& code, int64_t routineStart, int64_t here,
                  std::vector<uint8_t>& bytes);

  // Initial values and value images (LinkerInitData.cpp).
  bool HasInitialValue(const TSymbol& variable) const;
  void CollectLocalInitImages();
  void ChooseInitMethod();
  void InsertInitInstructions();
  void EmitInitInstructions(TSymbol& routine, const TSymbol& variable, std::size_t& index,
                            const TInitList& image);
  void GroupInitRuns();
  TSymbol* FindInitImage(const TSymbol& variable) const;
  void BuildValueImage(std::string& lastFile, TSymbol& symbol);
  bool FillValueImage(TSymbol& symbol, TInitList& image);
  std::vector<std::pair<uint8_t, int32_t>> AddressBytes(const TSymbol& target, int32_t index, int32_t count,
                                                        int32_t offset) const;
  void SetProtectedRegisters();
  int32_t PlaceConstants();
  std::vector<std::pair<TSymbol*, int32_t>> ConstantsToPlace() const;
  void BuildConstantImages();

  // Symbols and code records made by the reader and by the linker; freed by the next Reset.
  TSymbolOwnerList FOwnedSymbols;
  std::vector<std::unique_ptr<TCodeStruct>> FOwnedCodes;
  std::vector<std::unique_ptr<TCodeStruct[]>> FCopiedCodes;  // a block for each routine's copied code

  // Position of the first library symbol under the name; -1 for none.
  int32_t LinkNamePosition(std::string_view name) const;
  // For each library symbol, the position of the first symbol under its link name.
  const std::vector<int32_t>& FirstPositionsOfNames() const;
  void RefreshLinkNames() const;
  // Every library symbol's position by link name, the first of equal names winning; made when
  // first asked and extended as the libraries' symbols grow, which they do only at the end.
  mutable TLinkNameIndex FLinkNames;  // folds case unless the link is case-sensitive
  mutable std::vector<int32_t> FFirstPositions;
  // The global table, by the position FLinkNames gives a name: the position of the first symbol
  // under that name that may be global, -1 for none; empty until the table is built.
  std::vector<int32_t> FGlobals;
  TSymbol* FHeapStart = nullptr;
  TSymbol* FHeapSize = nullptr;
  TSymbol* FHeapArray = nullptr;
  bool FDisableContextSaving = false;
  bool FReentrancyCheckOff = false;
  TSymbolList FIndirectTargets;
  TSymbolList FProtectedRegisters;
  int32_t FRamSize = 0;
  std::unique_ptr<TAbstractChip> FChip;
  // FMcu's family and FMcu as a PIC18 or a PIC16 description (nil for the other), taken by Reset.
  uint8_t FFamily = 0;
  const TMcuInfoPIC18* FMcu18 = nullptr;
  const TMcuInfoPIC16* FMcu16 = nullptr;
  int32_t FOrgAll = -1;
  int32_t FHandlerTableSize = 0;
  int32_t FHandlerTableCapacity = 200;
  bool FCaseSensitive = false;
  uint32_t FOutputOptions = 255;
  std::unique_ptr<TSymbol> FVectorTable;
  std::unique_ptr<TSymbol> FHandlerTable;
  int32_t FAliasDepth = 0;
  std::vector<std::optional<TTextLines>> FSourceTexts;  // per source name, read when first listed
  TSymbolList FFargRoutines;
  std::string FListingText;
  int32_t FListingLines = 0;                   // lines of FListingText
  std::array<std::string, 3> FOperandTexts;    // reused for each listed instruction
  int32_t FUnsavedLines = 0;                   // listing lines counted but not kept: no listing is saved
  std::unique_ptr<TVLBFile> FDebugFile;        // made by Link when debug information is on
  std::unique_ptr<TDisAssmList> FDisAssmList;  // listing line of each program address
  bool FLineStep = false;                      // a body-start record came since the last debug record
  bool FDebugInfo = false;
  TStringList FLoadedLibraries;
  std::unordered_map<std::string, std::string> FLoadedByName;  // lower-case file name -> first path
  TStringListOffset FSourceNames;
  TStringList FLibraryFiles;
  TStringListOffset FStrings;  // string tables; a label's object is its offset in its routine
  TListOffset FSymbols;
  TListOffset FExterns;
  std::vector<int32_t> FAddressTakenIndexes;  // record indexes as the libraries give them
  TSymbolList FAddressTaken;                  // the same routines, resolved
  TStringList FAddressTakenStarts;            // library file name -> first index (IntToObject)
  std::unique_ptr<TVlbReader> FReader;
  TSymbolList FCallTree;
  std::vector<TSymbolList> FThreads;
  TSymbolList FVariables;
  std::optional<std::unordered_map<int64_t, TSymbol*>> FVariableAt;  // see IndexVariableAddresses
  TSymbolList FOverlaidThreads;  // routines of threads whose RAM the next thread of their level reuses
  TSymbolList FConstants;
  std::vector<TSymbolList> FInitRuns;
  TSymbolList FInitCopyRoutines;  // the block copy and its callees, linked for the initialisation
  TSymbolList FInitImages;
  TSymbolList FInitVariables;
  std::map<const TSymbol*, TInitList> FValueImages;
  bool FUsesInitByInstructions = false;
  bool FBuildingInitCode = false;
  TSymbol* FIcdSaveArea = nullptr;
  TEnumSet<TAllocClass> FAllocatedClasses;
  std::set<const TSymbol*> FUnplacedFixed;     // fixed addresses already reported as not allocatable
  std::set<const TSymbol*> FUnplacedOperands;  // operand symbols already reported without an address
  std::string FSelectedLibrary;                // the library whose indexes operands hold
  std::set<std::string> FDamagedLibraries;     // libraries already reported for a bad index
  bool FInterruptJumps = false;
  bool FExternParamUnresolved = false;
  bool FHasIndirectTargets = false;
  int32_t FErrorCount = 0;
  int32_t FRamUsed = 0;

  // Bank and page selection, placement and the HEX file.
  std::unique_ptr<TPeepHoleOpt> FPeepHole;
  TCodeInsertions FInsertions;
  std::vector<std::unique_ptr<TasmBasicBlock>> FBlocks;
  std::vector<bool> FVisitedBlocks;
  bool FBankPhase2 = false;
  int32_t FHighestBank = 0;
  std::unique_ptr<TROMMemoryChunksList> FRomChunks;
  TSymbolList FFixedRoutines;
  TSymbolList FFixedConstants;
  TSymbolList FIrpWarnings;
  // PIC16 data variables whose address the code takes; Generated: compiler-made code takes it.
  struct TIndirectVariable {
    TSymbol* Variable = nullptr;
    bool Generated = false;
  };
  std::vector<TIndirectVariable> FIndirectVariables;
  TSymbol* FDoIfcRoutine = nullptr;
  TSymbol* FDoIcpRoutine = nullptr;
  // PIC16: the page every table lies in once the program is placed, or -1 when not known.
  int32_t FTablePage = -1;
  TStringList FHexLines;
  int32_t FHexUpperAddress = 0;

  std::deque<const TSymbol*> FSaveQueue;           // working-register save bytes, entry to exit
  std::map<std::string, TSymbol*> FSaveVariables;  // the last save variable of each name

  // Registers and flags each thread class uses: FSR bits, table pointer, product registers.
  int32_t FUsedMaskMain = 0;
  int32_t FUsedMaskHigh = 0;
  int32_t FUsedMaskLow = 0;
  bool FMainUsesTable = false;
  bool FHighUsesTable = false;
  bool FLowUsesTable = false;
  bool FMainUsesProd = false;
  bool FHighUsesProd = false;
  bool FLowUsesProd = false;
};

}  // namespace vel
