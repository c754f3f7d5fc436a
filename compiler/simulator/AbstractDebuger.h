// The interface every debug session runs behind, with the state all sessions share.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "compiler/frontend/library/VLBFile.h"
#include "compiler/simulator/BreakPoint.h"
#include "compiler/simulator/RamArrayList.h"
#include "compiler/simulator/WatchClass.h"
#include "platform/StringList.h"

namespace vel {

class TDisAssmList;
class TMcuInfoPIC;
class TVLBFile;
class TVlbReader;
class TSymbol;

// Raised by an operation a session class does not implement.
struct EAbstractError : std::logic_error {
  using std::logic_error::logic_error;
};

class TAbstractDebuger {
 public:
  // The MCU description is kept, never changed and not owned.
  explicit TAbstractDebuger(const TMcuInfoPIC* mcu = nullptr);
  virtual ~TAbstractDebuger();
  TAbstractDebuger(const TAbstractDebuger&) = delete;
  TAbstractDebuger& operator=(const TAbstractDebuger&) = delete;

  // Session operations, in their contract order.
  virtual void SetPC(int64_t address) { PC = address; }
  virtual void WriteRam(int32_t address, uint8_t value);
  virtual uint8_t ReadRam(int32_t address);
  // What the watch and RAM views read.
  virtual uint8_t ReadRamForInstruction(int32_t address) { return TAbstractDebuger::ReadRam(address); }
  // One instruction.
  virtual int32_t Step() = 0;
  virtual bool IsBreakpointHit() { return false; }
  virtual bool IsRamChanged(int32_t address) const;
  virtual uint8_t ReadPreviousRam(int32_t address) const { return PreviousRam.ReadByte(address); }
  virtual void PrepareAdvancedBreakpoints(int32_t a, int32_t b);
  virtual void UpdateAdvancedBreakpoints(int32_t a, int32_t b);
  virtual bool CanAddBreakpoint() { return true; }
  virtual void GetAdvancedBreakpoints(TStringList& list);
  virtual bool IsBusy() { return false; }
  virtual void SyncDisplayMode() = 0;
  virtual void BeforeCommand() {}
  virtual void SpareOperation();
  virtual void ReadEeprom();
  virtual void ReadCodeMemory();
  virtual int32_t WriteEeprom();
  // Reads the debug file through the reader; a missing file leaves everything unchanged.
  virtual void LoadDebugInfo(const std::string& fileName);
  // buffer[i] := ReadRam(address + i); -1 when count is 0.
  virtual int32_t ReadRamBlock(int32_t address, uint32_t count, uint8_t* buffer);
  virtual int32_t Reset() = 0;
  // The commands return 0 when finished and 1 when they must be called again.
  virtual int32_t StepOver() = 0;
  virtual int32_t StepInto() = 0;
  virtual int32_t StepOut() = 0;
  virtual int32_t Run() = 0;
  virtual int32_t RunToCursor(const std::string& fileName, int32_t line) = 0;
  virtual int32_t Stop(int32_t result) = 0;
  virtual void SpareHook() {}
  virtual int32_t CheckAfterHalt() = 0;
  virtual void SetPeripheralFreeze(bool freeze);

  int64_t AddCycles(int64_t n);
  static void SignExtend(int32_t& value, int bits);
  // The symbol watched under the name (without regard to case), nil when none.
  TSymbol* FindWatch(std::string_view name) const;
  // The routine whose code holds the program address (its address up to its size), nil when
  // none; the routine found last is tried first.
  TSymbol* FindRoutineAt(int64_t address);
  const TMcuInfoPIC* GetMcuInfo() const { return Mcu; }

  // What a load does after the reader: takes the file's unit-file names, MCU name and build flag,
  // sorts the symbols into routines and types, creates the watch entries of the variables and
  // builds AddressMap and LineIndex from the debug-code records (copied, in file order). The
  // symbols are those already in Symbols and Variables.
  virtual void LoadDebugModel(const TVLBFile& file, const std::vector<std::string>& unitNames);

  // Objects the front end attaches; not owned.
  void SetBreakpointList(const TBreakPointList* list) { FBreakpoints = list; }

  // Shows a "Simulator Error: ..." text; the graphical program shows it in a message box.
  std::function<void(const std::string&)> OnError;

  TSymbol* CurrentRoutine = nullptr;  // the front end's routine lookup cache
  double ClockMHz = 8.0;
  std::string McuName;
  std::vector<TSymbol*> Variables;  // every data symbol read from the debug file
  // Index = program byte address: the record of the instruction starting there, or nil.
  std::vector<const TDebugCodeStruct*> AddressMap;
  std::vector<std::unique_ptr<TSymbol>> Symbols;  // owns every symbol read for this session
  bool IcdBuild = false;
  int32_t StepStartLine = -1;
  int32_t StepStartUnit = -1;
  int64_t LastCycles = 0;
  int64_t PC = 0;  // word address on PIC16, byte address on PIC18
  std::vector<TSymbol*> Routines;
  bool HardwareActive = false;
  TStringList Types;  // second name -> type symbol
  TRamArrayList Ram;
  TRamArrayList PreviousRam;
  bool SessionActive = false;
  const TMcuInfoPIC* Mcu = nullptr;
  TDisAssmList* DisAssmList = nullptr;  // attached by the front end when a ".dlt" file exists
  std::string ListingFileName;          // attached by the front end
  bool DisassemblyMode = false;
  std::vector<std::string> UnitNames;
  std::string CurrentFile;
  int32_t CurrentLine = 0;
  int64_t CycleTotal = 0;
  std::unique_ptr<TVarStringList> Watches = std::make_unique<TVarStringList>();
  std::unique_ptr<TVarStringList> ElementWatches = std::make_unique<TVarStringList>();
  // Unit-file name -> source line of every instruction record, sorted by name after loading.
  std::vector<std::pair<std::string, int32_t>> LineIndex;
  bool Running = false;

 protected:
  void ShowError(const std::string& text);
  void BuildAddressMap(const TRecordList<TDebugCodeStruct>& records);
  // The 21-bit program counter of the largest family bounds every program.
  static constexpr std::size_t MaxProgramBytes = 0x200000;

  const TBreakPointList* FBreakpoints = nullptr;
  std::vector<TDebugCodeStruct> FRecords;  // what AddressMap points into
  std::unique_ptr<TVlbReader> FReader;     // its symbols go to Symbols and Variables
};

}  // namespace vel
