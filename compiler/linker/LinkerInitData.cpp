// Initial values: which variables start with a value, whether instructions or block copies set
// them, and the value images of constants and initial values.
#include <algorithm>
#include <array>

#include "compiler/frontend/library/VLBFile.h"
#include "compiler/frontend/mcu/InstructionTables.h"
#include "compiler/frontend/mcu/McuInfo.h"
#include "compiler/frontend/symbols/SymbolRules.h"
#include "compiler/linker/LinkSymbolFields.h"
#include "compiler/linker/P16P18Linker.h"
#include "compiler/linker/RomMemoryChunks.h"
#include "platform/Text.h"

namespace vel {

namespace {

// Per family (PIC16, enhanced PIC16, PIC18).
constexpr std::array<int32_t, 3> LocalBlockThreshold{34, 18, 15};
constexpr std::array<int32_t, 3> InstructionThreshold{34, 22, 15};
constexpr std::array<int32_t, 3> InstructionThresholdWithImages{11, 12, 8};

struct TInitOpcodes {
  uint8_t Movlw, Movwf, Clrf;
};
constexpr std::array<TInitOpcodes, 3> InitOpcodes{{
    {.Movlw = Opc(TP16Op::MOVLW), .Movwf = Opc(TP16Op::MOVWF), .Clrf = Opc(TP16Op::CLRF)},
    {.Movlw = Opc(TP16EnhOp::MOVLW), .Movwf = Opc(TP16EnhOp::MOVWF), .Clrf = Opc(TP16EnhOp::CLRF)},
    {.Movlw = Opc(TP18Op::MOVLW), .Movwf = Opc(TP18Op::MOVWF), .Clrf = Opc(TP18Op::CLRF)},
}};

constexpr uint8_t Retlw = 0x34;  // high byte of the PIC16 word RETLW k

void AddOnceUnlessNull(TSymbolList& list, TSymbol* symbol) {
  if (symbol && std::find(list.begin(), list.end(), symbol) == list.end()) list.push_back(symbol);
}

uint8_t ByteOf(int64_t value, int32_t index) {
  return index < 0 || index >= 8 ? 0 : static_cast<uint8_t>(static_cast<uint64_t>(value) >> (8 * index));
}

// On the PIC16 families a constant lies in program memory as RETLW b words, low byte first.
void ToRetlwWords(TInitList& image) {
  std::vector<uint8_t> words;
  words.reserve(image.Bytes.size() * 2);
  for (uint8_t byte : image.Bytes) {
    words.push_back(byte);
    words.push_back(Retlw);
  }
  image.Bytes = std::move(words);
}

// The address a routine pointer carries in its upper bytes: its parameter block.
int32_t FirstParamAddress(const TSymbol& routine) {
  return routine.FuncPart->Params->front()->Address;
}

bool HasParams(const TSymbol* symbol) {
  return symbol && symbol->Kind == TSymbolKind::_skFunction && symbol->FuncPart &&
         !symbol->FuncPart->Params->empty();
}

}  // namespace

TSymbol* TP16P18Linker::FindInitImage(const TSymbol& variable) const {
  return FindGlobal("?ICS" + variable.AsmName);
}

// Libraries mark assigned variables with the same flag as initialised ones: a variable starts
// with a value only when its unit also exported the image of that value.
bool TP16P18Linker::HasInitialValue(const TSymbol& variable) const {
  return variable.ResultUsed && FindInitImage(variable) != nullptr;
}

void TP16P18Linker::CollectLocalInitImages() {
  for (const TSymbolList& thread : FThreads)
    for (const TSymbol* routine : thread) {
      TSymbolList images;
      int32_t sum = 0;
      for (const TSymbol* local : *routine->FuncPart->Locals) {
        if (local->StorageClass != TStorageClass::_scAuto || !HasInitialValue(*local)) continue;
        TSymbol* image = FindInitImage(*local);
        images.push_back(image);
        sum += image->Size;
      }
      if ((Family() == 0 && sum > 60) || (Family() == 2 && sum > 256)) sum = 0;
      if (images.empty() || sum < LocalBlockThreshold[Family()]) continue;
      EarlierCallDepth(*images.front()) = BlockHeadMark;
      for (TSymbol* image : images) AddOnceUnlessNull(FInitImages, image);
    }
}

// A few initialised bytes, all in the main unit, are set by instructions in "_main"; otherwise
// every initialised global is copied from program memory.
void TP16P18Linker::ChooseInitMethod() {
  const int32_t threshold =
      FInitImages.empty() ? InstructionThreshold[Family()] : InstructionThresholdWithImages[Family()];
  std::stable_sort(FVariables.begin(), FVariables.end(),
                   [](const TSymbol* a, const TSymbol* b) { return a->Address < b->Address; });
  const TSymbolList& entries = FReader->EntryRoutines;
  const std::string mainFile = entries.empty() ? std::string() : entries.front()->DeclFile;
  int64_t sum = 0;
  for (TSymbol* variable : FVariables) {
    if (!HasInitialValue(*variable)) continue;
    FInitVariables.push_back(variable);
    sum += variable->Size + (variable->DeclFile != mainFile ? 10000 : 0);
  }
  FUsesInitByInstructions = sum <= threshold;
  for (const TSymbol* variable : FInitVariables) AddOnceUnlessNull(FInitImages, FindInitImage(*variable));
}

void TP16P18Linker::InsertInitInstructions() {
  if (!FUsesInitByInstructions || FInitVariables.empty() || FReader->EntryRoutines.empty()) return;
  FBuildingInitCode = true;
  TSymbol& main = *FReader->EntryRoutines.front();
  const std::vector<TCodeStruct*>& code = *main.FuncPart->Code;
  const auto bodyStart = std::find_if(code.begin(), code.end(), [](const TCodeStruct* r) {
    return r->RecordKind == TCodeRecordKind::_crBodyStart;
  });
  auto index = static_cast<std::size_t>(bodyStart - code.begin());
  std::string lastFile;
  for (const TSymbol* variable : FInitVariables) {
    TSymbol* image = FindInitImage(*variable);
    BuildValueImage(lastFile, *image);
    EmitInitInstructions(main, *variable, index, FValueImages[image]);
    FInitImages.erase(std::remove(FInitImages.begin(), FInitImages.end(), image), FInitImages.end());
  }
  FBuildingInitCode = false;
}

// MOVLW byte; MOVWF variable+i per byte, CLRF for a zero byte. An address byte of a symbol not
// yet placed is left to the encoder as an address operand.
void TP16P18Linker::EmitInitInstructions(TSymbol& routine, const TSymbol& variable, std::size_t& index,
                                         const TInitList& image) {
  std::vector<TCodeStruct*>& code = *routine.FuncPart->Code;
  const TCodeStruct base = index < code.size() ? *code[index] : code.empty() ? TCodeStruct{} : *code.back();
  const TInitOpcodes& op = InitOpcodes[Family()];
  const auto insert = [&](uint8_t opcode, TOperandKind kind, int32_t value) {
    auto record = std::make_unique<TCodeStruct>(base);
    record->RecordKind = TCodeRecordKind::_crInstruction;
    record->Opcode = opcode;
    record->SetKinds(kind);
    record->Value1 = value;
    record->Value2 = record->Offset1 = record->Offset2 = 0;
    code.insert(code.begin() + static_cast<std::ptrdiff_t>(index++), record.get());
    FOwnedCodes.push_back(std::move(record));
  };
  for (std::size_t i = 0; i < image.Items.size() && i < image.Bytes.size(); ++i) {
    const uint8_t byte = image.Bytes[i];
    const int32_t item = image.Items[i];
    const int32_t target = variable.Address + static_cast<int32_t>(i);
    if (item == TInitList::PlainByte && byte == 0) {
      insert(op.Clrf, TOperandKind::_okAbsolute, target);
      continue;
    }
    if (item == TInitList::PlainByte) {
      insert(op.Movlw, TOperandKind::_okAbsolute, byte);
    } else {
      const TSymbol* symbol = OperandSymbol(item, false);
      switch (byte) {
        case 1:
          insert(op.Movlw, TOperandKind::_okAddrLow, item);
          break;
        case 2:
          insert(op.Movlw, TOperandKind::_okAddrHigh, item);
          break;
        case 3:
          if (HasParams(symbol))
            insert(op.Movlw, TOperandKind::_okAbsolute, FirstParamAddress(*symbol) & 0xFF);
          else
            insert(op.Movlw, TOperandKind::_okAddrUpper, item);
          break;
        default:
          insert(op.Movlw, TOperandKind::_okAbsolute,
                 HasParams(symbol) ? (FirstParamAddress(*symbol) >> 8) & 0xFF : 0);
          break;
      }
    }
    insert(op.Movwf, TOperandKind::_okAbsolute, target);
  }
}

void TP16P18Linker::GroupInitRuns() {
  if (FUsesInitByInstructions || FInitVariables.empty()) return;
  TSymbolList run;
  const auto close = [&] {
    if (run.empty()) return;
    if (TSymbol* image = FindInitImage(*run.front())) EarlierCallDepth(*image) = BlockHeadMark;
    FInitRuns.push_back(std::move(run));
    run.clear();
  };
  for (TSymbol* variable : FInitVariables) {
    if (!run.empty() && variable->Address != run.back()->Address + run.back()->Size) close();
    run.push_back(variable);
  }
  close();
}

// ---- value images ----

void TP16P18Linker::BuildValueImage(std::string& lastFile, TSymbol& symbol) {
  if (!SameText(symbol.DeclFile, lastFile)) {
    lastFile = symbol.DeclFile;
    const std::string path = LibraryPath(lastFile);
    if (!path.empty()) FReader->LoadFile(path, TVlbLoadMode::ConstValues);
    SelectLibrary(lastFile);
  }
  TInitList& image = FValueImages[&symbol];
  image = {};
  if (!FillValueImage(symbol, image))
    Error(TLinkMessage::BadAggregate, symbol.DeclLine, symbol.DeclFile, symbol.Name);
}

// Fills the image from the constant-value records of the symbol's library, from its first one on.
bool TP16P18Linker::FillValueImage(TSymbol& symbol, TInitList& image) {
  const auto& values = FReader->Model().ConstVals;
  const auto size = static_cast<std::size_t>(std::max(symbol.Size, 0));
  image.Items.assign(size, TInitList::PlainByte);
  image.Bytes.clear();
  const auto put = [&](uint8_t byte, int32_t item) {
    if (image.Bytes.size() >= size) return;
    image.Items[image.Bytes.size()] = item;
    image.Bytes.push_back(byte);
  };
  if (FirstConstRecord(symbol) < 0) return size == 0;
  auto k = static_cast<std::size_t>(FirstConstRecord(symbol));
  while (image.Bytes.size() < size) {
    if (k >= values.size()) return false;
    const TConstValVLBStruct& record = *values[k];
    switch (static_cast<TConstValKind>(record.Kind)) {
      case TConstValKind::Data:
        for (int i = 0; i < 4; ++i) put(record.P[static_cast<std::size_t>(i)], TInitList::PlainByte);
        ++k;
        break;
      case TConstValKind::PartialData:
        for (int i = 0; i < std::min<int>(record.P[3], 4); ++i)
          put(record.P[static_cast<std::size_t>(i)], TInitList::PlainByte);
        ++k;
        break;
      case TConstValKind::AddressOf:
      case TConstValKind::CopyOf: {
        if (k + 1 >= values.size()) return false;
        const int32_t index = record.GetInt();
        const int32_t count = values[k + 1]->Kind;
        const int32_t offset = values[k + 1]->GetInt();
        k += 2;
        const TSymbol* target = OperandSymbol(index, true);
        if (!target) return false;
        if (static_cast<TConstValKind>(record.Kind) == TConstValKind::CopyOf) {
          for (int32_t i = 0; i < count; ++i) put(ByteOf(target->Value, offset + i), TInitList::PlainByte);
        } else {
          for (const auto& [byte, item] : AddressBytes(*target, index, count, offset)) put(byte, item);
        }
        break;
      }
      default:
        ++k;
        break;
    }
  }
  if (Family() != 2 && !FBuildingInitCode) ToRetlwWords(image);
  return true;
}

// The bytes of a target's address plus offset, low first; a routine with parameters carries its
// parameter block's address in bytes 2 and 3. While instructions are built, a target without an
// address gives relocation kinds 1, 2, ... for the encoder instead.
std::vector<std::pair<uint8_t, int32_t>> TP16P18Linker::AddressBytes(const TSymbol& target, int32_t index,
                                                                     int32_t count, int32_t offset) const {
  std::vector<std::pair<uint8_t, int32_t>> bytes;
  if (FBuildingInitCode && target.Address < 0) {
    for (int32_t i = 0; i < count; ++i) bytes.emplace_back(static_cast<uint8_t>(i + 1), index);
    return bytes;
  }
  int64_t address = int64_t{target.Address} + offset;
  if (Family() == 1 && IsConstant(&target)) address |= 0x8000;
  if (Family() == 1 && target.MemorySpace == TMemorySpace::_msLdm)
    address = BankedToLinearAddress(static_cast<int32_t>(address));
  for (int32_t i = 0; i < count; ++i) {
    uint8_t byte = ByteOf(address, i);
    if (HasParams(&target) && i >= 2 && (count == 4 || (count == 3 && i == 2)))
      byte = ByteOf(FirstParamAddress(target), i - 2);
    bytes.emplace_back(byte, index);
  }
  return bytes;
}

// The constants still to place, in the order they are given program memory (largest first), each
// with the units it takes: a block of init images takes the sum of its images.
std::vector<std::pair<TSymbol*, int32_t>> TP16P18Linker::ConstantsToPlace() const {
  std::vector<std::pair<TSymbol*, int32_t>> taken;
  for (TSymbol* constant : FConstants)
    if (constant->Kind == TSymbolKind::_skConstant && constant->Address < 0 &&
        std::find(FInitImages.begin(), FInitImages.end(), constant) == FInitImages.end())
      taken.emplace_back(constant, constant->Size);
  int32_t sum = 0;
  for (auto image = FInitImages.rbegin(); image != FInitImages.rend(); ++image) {
    sum += (*image)->Size;
    if (!IsBlockHead(**image)) continue;
    taken.emplace_back(*image, sum);
    sum = 0;
  }
  std::stable_sort(taken.begin(), taken.end(),
                   [](const auto& a, const auto& b) { return a.second > b.second; });
  return taken;
}

// Constants go to program memory largest first; a block of init images lies in one piece, in the
// order of the variables it initialises.
int32_t TP16P18Linker::PlaceConstants() {
  // PIC18 constants start on an instruction word, as tools that load HEX files by words expect.
  for (const auto& [constant, size] : ConstantsToPlace()) {
    constant->Address = FRomChunks->Allocate(size, Family() == 2);
    if (constant->Address < 0)
      Error(TLinkMessage::NoRomSpace, constant->DeclLine, constant->DeclFile, constant->Name);
  }
  const TSymbol* head = nullptr;
  int32_t offset = 0;
  for (TSymbol* image : FInitImages) {
    AddOnceUnlessNull(FConstants, image);
    if (IsBlockHead(*image)) {
      head = image;
      offset = image->Size;
    } else if (head) {
      image->Address = head->Address + offset;
      offset += image->Size;
    }
  }
  return 0;
}

void TP16P18Linker::BuildConstantImages() {
  std::string lastFile;
  for (TSymbol* constant : FConstants)
    if (constant->Kind == TSymbolKind::_skConstant) BuildValueImage(lastFile, *constant);
}

void TP16P18Linker::SetProtectedRegisters() {
  static constexpr std::array<std::string_view, 15> Names{"WREG",    "BSR",     "STATUS",  "RCON", "INTCON",
                                                          "INTCON1", "INTCON2", "INTCON3", "PIR1", "PIR2",
                                                          "PIR3",    "PIE1",    "IPR1",    "IPR2", "IPR3"};
  if (FReader->EntryRoutines.size() < 2) return;
  for (std::string_view name : Names)
    if (TSymbol* reg = FindGlobal(name)) FProtectedRegisters.push_back(reg);
}

}  // namespace vel
