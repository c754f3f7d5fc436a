// Static initialisation by block copy: the routine "?InitStaticLink" that copies each run of
// initialised globals from its program-memory image through the run-time routine "___CC2DW",
// called at the start of "_main"'s body.
#include <algorithm>

#include "compiler/frontend/mcu/InstructionTables.h"
#include "compiler/frontend/mcu/McuInfo.h"
#include "compiler/frontend/symbols/SymbolRules.h"
#include "compiler/linker/LinkSymbolFields.h"
#include "compiler/linker/P16P18Linker.h"
#include "compiler/linker/RomMemoryChunks.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

namespace vel {

namespace {

constexpr const char* CopyRoutineName = "___CC2DW";
constexpr const char* InitRoutineName = "?InitStaticLink";

// Byte 0 is the lowest: for 0x12345, index 0 gives 0x45, index 1 gives 0x23 and index 2 gives
// 0x01.
constexpr int32_t LiteralByte(int64_t value, int index) {
  return static_cast<int32_t>((value >> (8 * index)) & 0xFF);
}

// Count registers take the byte count as low byte and a loop count of 256-byte rounds.
constexpr int32_t RoundsOf(int32_t size) {
  // A size of 600 gives a low byte of 88 and 3 rounds, one of 88 bytes and two of 256. A size of
  // 512 gives a low byte of 0 and 2 rounds.
  return size / 256 + (size % 256 != 0 ? 1 : 0);
}

// Without a body marker the body counts as starting at the first record. Empty code also gives 0,
// so the caller has to check for that before using the index.
std::size_t BodyStartIndex(const std::vector<TCodeStruct*>& code) {
  const auto found = std::find_if(code.begin(), code.end(), [](const TCodeStruct* r) {
    return r->RecordKind == TCodeRecordKind::_crBodyStart;
  });
  return found == code.end() ? 0 : static_cast<std::size_t>(found - code.begin());
}

}  // namespace

// The new record takes its file and line from the given one. FOwnedCodes owns it, and the returned
// pointer stays good as that list grows, because only the owning pointers move.
TCodeStruct* TP16P18Linker::NewInstruction(const TCodeStruct& at, uint8_t opcode, TOperandKind kind1,
                                           int64_t value1, TOperandKind kind2, int64_t value2) {
  auto record = std::make_unique<TCodeStruct>();
  record->RecordKind = TCodeRecordKind::_crInstruction;
  record->FileIndex = at.FileIndex;
  record->Line = at.Line;
  record->Opcode = opcode;
  record->SetKinds(kind1, kind2);
  record->Value1 = static_cast<int32_t>(value1);
  record->Value2 = static_cast<int32_t>(value2);
  FOwnedCodes.push_back(std::move(record));
  return FOwnedCodes.back().get();
}

// The program has initialised variables: the block copy joins "_main"'s tree two calls deep
// (through the initialisation routine), so that it is loaded, given RAM and placed.
void TP16P18Linker::AddInitCopyRoutine(TSymbol& main) {
  FInitCopyRoutines.clear();
  TSymbol* copy = FindGlobal(CopyRoutineName);
  // A copy routine already in the call tree is linked anyway. The list then stays empty, so
  // DropUnusedInitCopy will not remove a routine the program itself calls.
  if (!copy || copy->Kind != TSymbolKind::_skFunction || !copy->FuncPart || IsExtern(copy) ||
      std::find(FCallTree.begin(), FCallTree.end(), copy) != FCallTree.end())
    return;
  bool initialised = false;
  for (int i = 0; i < FSymbols.Count() && !initialised; ++i) {
    const std::string& name = static_cast<TSymbol*>(FSymbols.Items(i))->AsmName;
    initialised = name.starts_with('?') && StartsText("?ICS", name);  // '?' has no case
  }
  if (!initialised) return;
  // What CollectCallTree appends from this position on is remembered as added for the block copy
  // alone.
  const std::size_t before = FCallTree.size();
  // With "_main" at depth 0 the copy routine gets 2, which leaves 1 for the initialisation routine
  // that is built only later.
  CallDepth(*copy) = CallDepth(main) + 2;
  CollectCallTree(copy);
  FInitCopyRoutines.assign(FCallTree.begin() + static_cast<std::ptrdiff_t>(before), FCallTree.end());
}

// With the instruction method chosen the block copy is not needed after all.
void TP16P18Linker::DropUnusedInitCopy() {
  if (UsesStaticInitCall() || FThreads.empty()) return;
  TSymbolList& main = FThreads.front();
  for (const TSymbol* routine : FInitCopyRoutines) std::erase(main, routine);
  FInitCopyRoutines.clear();
}

// Builds the routine run by run, closes it with RETURN, places it and then calls it from "_main".
// It needs final addresses for the variables, their images and the copy routine, so it comes after
// their placement. On an error in a run it returns before the routine is placed or called.
void TP16P18Linker::BuildStaticInit() {
  if (!UsesStaticInitCall() || FReader->EntryRoutines.empty()) return;
  TSymbol& main = *FReader->EntryRoutines.front();
  std::vector<TCodeStruct*>& mainCode = *main.FuncPart->Code;
  const std::size_t bodyStart = BodyStartIndex(mainCode);
  TSymbol* routine = NewOwnedSymbol(InitRoutineName, InitRoutineName);
  routine->SetKind(TSymbolKind::_skFunction);
  routine->TypeKind = TSymbolTypeKind::_tkFunction;
  routine->FuncPart = std::make_unique<TFuncContent>();
  routine->DeclFile = main.DeclFile;
  std::vector<TCodeStruct*>& code = *routine->FuncPart->Code;
  // The conditional yields a copy in both cases, and the reference keeps it alive, so it does not
  // depend on the code of "_main".
  const TCodeStruct& at = mainCode.empty() ? TCodeStruct{} : *mainCode[bodyStart];
  // The new routine needs a first record before any run is emitted, since EmitInitRun takes its
  // file and line from there.
  auto head = std::make_unique<TCodeStruct>(at);
  head->RecordKind = TCodeRecordKind::_crBodyStart;
  code.push_back(head.get());
  FOwnedCodes.push_back(std::move(head));
  for (const TSymbolList& run : FInitRuns) {
    int32_t size = 0;
    for (const TSymbol* variable : run) size += variable->Size;
    TSymbol* copy = FindGlobal(CopyRoutineName);
    if (!copy || copy->Address < 0) {
      Error(TLinkMessage::NoInitRoutine, run.back()->DeclLine, run.back()->DeclFile, run.back()->Name);
      return;
    }
    if (!EmitInitRun(run, size, *routine, *copy)) return;
  }
  FInitRuns.clear();
  const uint8_t ret = Family() == 0 ? Opc(TP16Op::RETURN) : Family() == 1 ? Opc(TP16EnhOp::RETURN) : Opc(TP18Op::RETURN);
  code.push_back(Family() == 2 ? NewInstruction(at, ret, TOperandKind::_okAbsolute, 0) : NewInstruction(at, ret));
  FThreads.front().push_back(routine);
  PlaceStaticInit(*routine);
  if (routine->Address >= 0) CallStaticInit(*routine, main, bodyStart);
}

// The code of one run: the destination, the byte count and the image's address, then the copy.
bool TP16P18Linker::EmitInitRun(const TSymbolList& run, int32_t size, TSymbol& routine, TSymbol& copy) {
  const TSymbol& first = *run.front();
  // One image serves the whole run: it is looked up by the first variable, and the copy goes on
  // through the others for the summed size.
  const TSymbol* image = FindInitImage(first);
  if (!image || image->Address < 0) {
    Error(TLinkMessage::NoInitRoutine, first.DeclLine, first.DeclFile, first.Name);
    return false;
  }
  std::vector<TCodeStruct*>& code = *routine.FuncPart->Code;
  const TCodeStruct& at = *code.front();
  const int64_t d = first.Address;
  const int64_t i = image->Address;
  const auto put = [&](uint8_t opcode, int64_t value) {
    code.push_back(NewInstruction(at, opcode, TOperandKind::_okAbsolute, value));
  };
  switch (Family()) {
    case 0:
      return EmitInitRunP16(code, at, d, i, size, copy);
    case 1: {
      // On these chips an FSR with bit 15 set reads program memory. An image at 0x0234 becomes
      // 0x8234, with 0x34 going to FSR0L at address 4 and 0x82 to FSR0H at 5.
      const int64_t source = i | 0x8000;
      // A bank holds 80 bytes of general RAM. A longer run spans banks, whose banked addresses
      // have gaps, so it is written through the linear address, where those bytes are contiguous.
      const int64_t target = size <= 80 ? d : BankedToLinearAddress(static_cast<int32_t>(d));
      // The FSRs at 4 to 7 and the common RAM at 0x70 and 0x71 are reachable from every bank, so
      // these loads do not depend on the selected bank.
      const std::array<std::pair<int64_t, int64_t>, 6> loads{{{LiteralByte(source, 0), 4},
                                                              {LiteralByte(source, 1), 5},
                                                              {size % 256, 0x70},
                                                              {RoundsOf(size), 0x71},
                                                              {LiteralByte(target, 0), 6},
                                                              {LiteralByte(target, 1), 7}}};
      for (const auto& [value, address] : loads) {
        put(Opc(TP16EnhOp::MOVLW), value);
        put(Opc(TP16EnhOp::MOVWF), address);
      }
      code.push_back(NewInstruction(at, Opc(TP16EnhOp::CALL), TOperandKind::_okAbsolute, GetCallAddress(&copy),
                                    TOperandKind::_okAbsolute, 0));
      return true;
    }
    default: {
      const TSymbol* tblptrl = FindGlobal("TBLPTRL");
      if (!tblptrl) {
        Error(TLinkMessage::Undeclared, 0, "", "TBLPTRL");
        return false;
      }
      code.push_back(NewInstruction(at, Opc(TP18Op::LFSR), TOperandKind::_okAbsolute, 1, TOperandKind::_okAbsolute, d));
      put(Opc(TP18Op::MOVLW), size % 256);
      put(Opc(TP18Op::MOVWF), 0);
      put(Opc(TP18Op::MOVLW), RoundsOf(size));
      put(Opc(TP18Op::MOVWF), 1);
      // The table pointer is three bytes wide, at consecutive addresses from TBLPTRL upwards,
      // lowest byte first.
      for (int k = 0; k < 3; ++k) {
        put(Opc(TP18Op::MOVLW), LiteralByte(i, k));
        put(Opc(TP18Op::MOVWF), tblptrl->Address + k);
      }
      // GetCallAddress gives the routine's real code even if its address is now a handler table
      // entry. CALL reaches all of program memory, so the detour is not needed.
      code.push_back(NewInstruction(at, Opc(TP18Op::CALL), TOperandKind::_okAbsolute, GetCallAddress(&copy),
                                    TOperandKind::_okAbsolute, 0));
      return true;
    }
  }
}

// PIC16: FSR (with IRP above 255) takes the destination, R0 the count, "___DoICPAddr" the image.
bool TP16P18Linker::EmitInitRunP16(std::vector<TCodeStruct*>& code, const TCodeStruct& at, int64_t d, int64_t i,
                                   int32_t size, TSymbol& copy) {
  const TSymbol* r0 = FindGlobal("R0");
  const TSymbol* pointer = FindGlobal("___DoICPAddr");
  // "___DoICPAddr" is a variable that must have been given RAM; a negative address is reported in
  // the same way as a missing symbol.
  if (!r0 || !pointer || pointer->Address < 0) {
    Error(TLinkMessage::Undeclared, 0, "", !r0 ? "R0" : "___DoICPAddr");
    return false;
  }
  TCodeStruct noLine = at;
  noLine.FileIndex = 0;
  noLine.Line = 0;
  const auto put = [&](const TCodeStruct& base, TP16Op op, int64_t value) {
    code.push_back(NewInstruction(base, Opc(op), TOperandKind::_okAbsolute, value));
  };
  // Sets or clears bit 7 of STATUS at address 3, the IRP bit, which serves as the ninth address
  // bit for indirect access.
  const auto irp = [&](TP16Op op) {
    code.push_back(NewInstruction(noLine, Opc(op), TOperandKind::_okAbsolute, 3, TOperandKind::_okAbsolute, 7));
  };
  put(at, TP16Op::MOVLW, d & 0xFF);
  // For a destination of 0x120 FSR gets 0x20 and IRP supplies the 0x100. BSF leaves W alone, so it
  // may stand between the two halves of the FSR load.
  if (d >= 256) irp(TP16Op::BSF);
  put(noLine, TP16Op::MOVWF, 4);
  put(at, TP16Op::MOVLW, size % 256);
  put(at, TP16Op::MOVWF, r0->Address);
  put(at, TP16Op::MOVLW, LiteralByte(i, 0));
  put(at, TP16Op::MOVWF, pointer->Address);
  put(at, TP16Op::MOVLW, LiteralByte(i, 1));
  put(at, TP16Op::MOVWF, pointer->Address + 1);
  put(at, TP16Op::CALL, GetCallAddress(&copy));
  // IRP is cleared again after the copy, so the next run or the program's own indirect accesses do
  // not start in the upper banks.
  if (d >= 256) irp(TP16Op::BCF);
  return true;
}

// Banks are selected first; the room then covers the largest page selects the calls can need,
// so the routine still fits once they are inserted for its real address.
void TP16P18Linker::PlaceStaticInit(TSymbol& routine) {
  SelectBanks(routine);
  const int32_t room = RoutineSize(routine, false) + PageSelectOverhead(routine, false);
  // A negative address means that no free block was large enough. It stays in the routine, and
  // BuildStaticInit then leaves out the call.
  routine.Address = FRomChunks->Allocate(room, Family() == 2);
  if (routine.Address < 0) {
    Error(TLinkMessage::NoRomSpace, 0, "", routine.Name + "[" + IntToStr(routine.Address) + "]");
    return;
  }
  // PIC18 has no program pages, so only the other families need page selects before their calls.
  if (Family() != 2) {
    InsertPageSelects(routine);
    FInsertions.InsertInto(*routine.FuncPart->Code, FOwnedCodes);
  }
  routine.Size = RoutineSize(routine, true);
  // Gives back in the ROM count what was reserved but not needed: with a room of 30 and a final
  // size of 26, Used drops by 4.
  FRomChunks->Used -= room - routine.Size;
}

// CALL of the initialisation at the start of "_main"'s body, in the room placement left for it.
void TP16P18Linker::CallStaticInit(TSymbol& routine, TSymbol& main, std::size_t bodyStart) {
  std::vector<TCodeStruct*>& code = *main.FuncPart->Code;
  // Refers to the record itself, not to its place in the list, so it survives the insertion below.
  const TCodeStruct& at = *code.front();
  TCodeStruct* call = nullptr;
  if (Family() == 2)
    call = NewInstruction(at, Opc(TP18Op::CALL), TOperandKind::_okAbsolute, routine.Address, TOperandKind::_okAbsolute, 0);
  else
    call = NewInstruction(at, Family() == 0 ? Opc(TP16Op::CALL) : Opc(TP16EnhOp::CALL), TOperandKind::_okAbsolute,
                          routine.Address);
  // The call lands in front of the body marker and takes over its index, which is why the page
  // switch below is inserted at the same position.
  code.insert(code.begin() + static_cast<std::ptrdiff_t>(bodyStart), call);
  const int32_t from = PageOf(main.Address);
  const int32_t to = PageOf(routine.Address);
  // A PIC16 CALL carries only the address within a 2K-word page. With "_main" at 0x0100 and the
  // routine at 0x0900 the page has to be switched first; within one page nothing is added.
  if (Family() != 2 && from != to) {
    if (Family() == 0)
      InsertPageSwitchP16(to, code, false, false, from, bodyStart);
    else
      InsertPageSwitchEnh(to, code, false, false, from, bodyStart);
    FInsertions.InsertInto(code, FOwnedCodes);
  }
  // The inserted instructions moved the labels behind them, so the size and the recorded label
  // offsets are computed afresh.
  main.Size = RoutineSize(main, true);
}

}  // namespace vel
