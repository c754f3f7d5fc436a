// The PIC layer: family objects, memory spaces, sizes, real constants and the library records.
#include "compiler/pic/PascalCompilerPIC.h"

#include <cmath>
#include <cstring>
#include <stdexcept>

#include "compiler/codegen/VirtualCodeGen.h"
#include "compiler/frontend/library/VLBFile.h"
#include "compiler/frontend/library/VlbExporterPIC.h"
#include "compiler/frontend/mcu/McuInfo.h"
#include "compiler/frontend/project/Processor.h"
#include "compiler/frontend/project/ProjectInfo.h"
#include "compiler/frontend/source/PascalParser.h"
#include "compiler/mir/MirMachine.h"
#include "compiler/mir/OptimizerPIC.h"
#include "platform/FileNames.h"
#include "platform/Format.h"
#include "platform/Text.h"

namespace vel {

namespace {

// Twice MaxSingle, because the PIC layout also uses exponent 255 for numbers, where IEEE single
// precision keeps it for infinity and NaN.
constexpr long double MaxPicReal = 6.80564774407e38L;
// About the smallest normal single. A smaller magnitude other than zero is reported as error 5 and
// not silently rounded to zero.
constexpr long double MinPicReal = 1.17549435082e-38L;
constexpr long double MaxSingle = 3.402823872035e38L;
constexpr int32_t LinearMemoryThreshold = 80;

}  // namespace

// The base's state initialiser cannot reach this class's built-ins while it is constructed.
TPascalCompilerPIC::TPascalCompilerPIC() {
  RegisterBuiltins();
}

TPascalCompilerPIC::~TPascalCompilerPIC() = default;

void TPascalCompilerPIC::SetProjectInfo(TProjectInfo* project) {
  FProject = project;
  // The family objects are created again at every call. Without a project the device name is
  // empty.
  CreateFamilyObjects(project ? project->DeviceName : std::string());
}

void TPascalCompilerPIC::Reset() {
  TPascalCompiler::Reset();
  // WriteLibraryHeader adds a record when this flag is set, so it must not carry over from one
  // compilation into the next.
  ReentrancyCheckOff = false;
  FDummyPointerCount = 0;
}

void TPascalCompilerPIC::SetMemoryModel(uint8_t model) {
  FMemoryModel = model;
}

std::unique_ptr<TPascalCompiler> TPascalCompilerPIC::CreateCompiler() {
  return std::make_unique<TPascalCompilerPIC>();
}

// The rest of this class branches on the number: 0 has a single FSR and one-byte references, 1 is
// the enhanced PIC16 with linear memory, and 2 aligns functions to two bytes.
int32_t TPascalCompilerPIC::Family() const {
  return McuFamily(FMcu);
}

void TPascalCompilerPIC::ApplyMemoryModel(TSymbol* routine) {
  // Parameters go to data memory whatever FMemoryModel holds.
  if (routine->FuncPart) routine->FuncPart->SetParamSpace(TMemorySpace::_msData);
}

// Makes the result symbol another name for the register R0 and records in the current routine that
// the register is used. The size of the result must be known before the call, since the register
// mask depends on it.
void TPascalCompilerPIC::SetupResultLocation(TSymbol* result) {
  result->Name = "R0";
  result->AsmName = "R0";
  if (TSymbol* r0 = FindLocalSymbol("R0", nullptr)) {
    // A negative address means that R0 has no fixed place, so the result is tied to it by library
    // index instead.
    if (r0->Address >= 0)
      result->Address = r0->Address;
    else
      result->LibIndex = r0->LibIndex;
  }
  result->ScopeClass = TScopeClass::_scpGlobal;
  result->MemorySpace = TMemorySpace::_msRx;
  result->Qualifier = TTypeQualifier::_tqVolatile;
  if (FCurrentRoutine && FCurrentRoutine->FuncPart) {
    // Bit 0 is set for every result, and a two-byte result adds bit 1, which makes the mask 1 | 2
    // = 3.
    FCurrentRoutine->FuncPart->RxMask |= 1u;
    if (result->Size == 2) FCurrentRoutine->FuncPart->RxMask |= 2u;
  }
}

// Adds one more memory space to those already read. The first space fills an empty slot, a
// repeated one changes nothing, and a conflict reports error 77 and leaves the earlier space in
// place.
void TPascalCompilerPIC::MergeMemorySpace(TMemorySpace space, TQualifierRecord& specifiers, bool force) {
  using M = TMemorySpace;
  const M current = specifiers.MemorySpace;
  auto inconsistent = [&] { Error(77, CurrentPosition()); };
  switch (space) {
    case M::_msRx:
      if (current == M::_msNone)
        specifiers.MemorySpace = space;
      else if (current != M::_msRx)
        inconsistent();
      break;
    case M::_msSfr:
      // SFR and data are compatible. The earlier of the two wins, except that force lets SFR
      // replace data.
      if (current == M::_msNone || (current == M::_msData && force))
        specifiers.MemorySpace = space;
      else if (current != M::_msSfr && current != M::_msData)
        inconsistent();
      break;
    case M::_msData:
      if (current == M::_msNone)
        specifiers.MemorySpace = space;
      else if (current != M::_msSfr && current != M::_msData)
        inconsistent();
      break;
    case M::_msCode:
      if (current == M::_msNone)
        specifiers.MemorySpace = space;
      else if (current != M::_msCode)
        inconsistent();
      break;
    case M::_msLdm:
      // The order of the words counts: after data this space is accepted and data stays, while
      // data after this space is error 77.
      if (current == M::_msNone)
        specifiers.MemorySpace = space;
      else if (current != M::_msData && current != M::_msLdm)
        inconsistent();
      break;
    default:
      break;
  }
  // Code memory implies const, added to a volatile that is already there. The test looks at the
  // requested space, so the qualifier changes even when the space itself was refused above.
  if (space == M::_msCode) {
    if (specifiers.Qualifier == TTypeQualifier::_tqNone)
      specifiers.Qualifier = TTypeQualifier::_tqConst;
    else if (specifiers.Qualifier == TTypeQualifier::_tqVolatile)
      specifiers.Qualifier = TTypeQualifier::_tqConstVolatile;
  }
}

// The PIC layout of a real: 0 and error 5 for a magnitude the layout cannot hold. A magnitude
// above the single-precision range is halved and its exponent raised by one afterwards.
int64_t TPascalCompilerPIC::EncodePicReal(long double value) {
  long double m = std::fabs(value);
  // Zero has to leave first, since it would fail the test against MinPicReal.
  if (m == 0) return 0;
  if (std::isnan(m) || m > MaxPicReal || m < MinPicReal) {
    Error(5, CurrentPosition(), FloatToStr(value));
    return 0;
  }
  uint32_t extraStep = 0;
  // 5e38 is too large for a single, so 2.5e38 is converted and the missing factor of two is put
  // back as one exponent step.
  if (m > MaxSingle) {
    m /= 2;
    extraStep = 1;
  }
  float single = static_cast<float>(m);
  // MaxSingle lies slightly above the largest finite single, so a value just below it can still
  // round to infinity. It is then halved like the larger ones.
  if (std::isinf(single) && extraStep == 0) {
    m /= 2;
    extraStep = 1;
    single = static_cast<float>(m);
  }
  // Reached by magnitudes just under MaxPicReal, whose half still rounds to infinity.
  if (std::isinf(single)) {
    Error(5, CurrentPosition(), FloatToStr(value));
    return 0;
  }
  if (value < 0) single = -single;
  uint32_t ieee = 0;
  std::memcpy(&ieee, &single, sizeof ieee);
  // IEEE has the sign in bit 31 and the exponent below it; the PIC layout has the exponent in the
  // top byte and the sign in bit 23. So 1.0 goes from 0x3F800000 to 0x7F000000, and -1.0 to
  // 0x7F800000. A finite single has an exponent of at most 254, so the extra step reaches 255 and
  // never overflows the byte.
  const uint32_t b0 = ieee & 0xFF, b1 = (ieee >> 8) & 0xFF, b2 = (ieee >> 16) & 0xFF, b3 = ieee >> 24;
  const uint32_t exponent = ((b3 << 1) & 0xFF) + (b2 >> 7) + extraStep;
  const uint32_t byte2 = (b3 & 0x80) | (b2 & 0x7F);
  return static_cast<int64_t>(b0 | (b1 << 8) | (byte2 << 16) | (exponent << 24));
}

TSymbol* TPascalCompilerPIC::NewRealConstant(long double value) {
  TSymbol* symbol = NewOwnedSymbol();
  symbol->SetKind(TSymbolKind::_skLiteralConstant);
  symbol->Assignable = false;
  symbol->StorageType = TStorageType::_stDouble;
  symbol->Signedness = TSignedness::_sgNotSet;
  symbol->Qualifier = TTypeQualifier::_tqNone;
  symbol->Placement = 0;
  symbol->MemorySpace = TMemorySpace::_msNone;
  symbol->StorageClass = TStorageClass::_scNone;
  symbol->AsmName = FParser ? FParser->Tokens(1).LowerText : std::string();

  // Value holds the PIC layout, which GetRealConstantValue turns back into a number. A value out
  // of range has reported error 5 by now and becomes the constant 0.
  symbol->Value = EncodePicReal(value);
  ResolveSymbolType(symbol);
  return symbol;
}

// Reverses EncodePicReal by moving the exponent and the sign back to their IEEE places.
double TPascalCompilerPIC::GetRealConstantValue(TSymbol* constant) {
  const auto raw = static_cast<uint32_t>(static_cast<uint64_t>(constant->Value));
  uint32_t bytes = raw;
  // Other kinds hold the value in three bytes without the lowest mantissa byte. Shifting restores
  // the four-byte form with zeros there: 0x7F0000 becomes 0x7F000000, which is 1.0.
  if (constant->TypeKind != TSymbolTypeKind::_tkReal && constant->TypeKind != TSymbolTypeKind::_tkDouble)
    bytes = (raw & 0xFFFFFF) << 8;
  uint32_t exponent = bytes >> 24;
  bool doubled = false;
  // As an IEEE exponent 255 would read as infinity or NaN. The value is decoded with 254 and
  // doubled afterwards in double precision, where the product fits.
  if (exponent == 255) {
    exponent = 254;
    doubled = true;
  }
  const uint32_t byte2 = (bytes >> 16) & 0xFF;
  const uint32_t ieee2 = ((exponent & 1) << 7) | (byte2 & 0x7F);
  const uint32_t ieee3 = (byte2 & 0x80) | (exponent >> 1);
  const uint32_t ieee = (bytes & 0xFFFF) | (ieee2 << 16) | (ieee3 << 24);
  float single = 0;
  std::memcpy(&single, &ieee, sizeof single);
  const double result = single;
  return doubled ? result * 2 : result;
}

// Returns a size already known, or derives it from the kind by following type links and calling
// itself for elements and members. The result is 0 after an earlier error and for a type that
// can't be completed.
int32_t TPascalCompilerPIC::SizeOfSymbol(TSymbol* symbol, TSymbolTypeKind kind) {
  TSymbol* current = symbol;
  // Enhanced PIC16: a variable of more than 80 bytes lands in linear memory with the anonymous
  // type symbols of its declaration.
  auto linearMemoryRule = [&] {
    if (!FMcu || ErrorCount > 0 || !current) return;
    if (current->Kind != TSymbolKind::_skVariable || current->AsmName.empty() ||
        current->Size <= LinearMemoryThreshold || Family() != 1)
      return;
    for (TSymbol* s = current;;) {
      // Only symbols without a space or in plain data memory move; one placed elsewhere keeps its
      // space.
      if (s->MemorySpace == TMemorySpace::_msNone || s->MemorySpace == TMemorySpace::_msData)
        s->MemorySpace = TMemorySpace::_msLdm;
      // The walk ends at a pointer or a named type, because what lies behind them is not part of
      // this declaration alone and may be shared with others.
      if (s->IsPointer || s->StorageType == TStorageType::_stNamedType || !s->TypeLink) break;
      s = s->TypeLink;
    }
  };
  // Runs the rule at every return below, after the size has been stored. It sees current as the
  // switch left it, which for an array can be a symbol further down the type links.
  struct TRuleGuard {
    decltype(linearMemoryRule)& Rule;
    ~TRuleGuard() { Rule(); }
  } guard{linearMemoryRule};

  if (symbol->Size > 0) return symbol->Size;
  // A reference takes the size of an address and not that of its type: one byte in family 0, two
  // in the others and when no device is set.
  if (symbol->ByReference) return FMcu && Family() == 0 ? 1 : 2;
  if (ErrorCount > 0) return 0;
  symbol->Alignment = 1;
  using K = TSymbolTypeKind;
  switch (kind) {
    case K::_tkByte:
    case K::_tkShort:
    case K::_tkChar:
    case K::_tkBoolean:
    case K::_tkNone:
    case K::_tkBitfield:
    case K::_tkField:
    case K::_tkEllipsis:
    case K::_tkVoid:
      return 1;
    case K::_tkWord:
    case K::_tkInteger:
      return 2;
    case K::_tkDword:
    case K::_tkLongint:
    case K::_tkReal:
    case K::_tkDouble:
      return 4;
    case K::_tkPointer:
      return FMir->PointerSizeOf(symbol);
    case K::_tkArray: {
      // Looks for the link that carries the bounds. A link whose size is known ends the search
      // early, and a chain that runs out gives 0.
      while (!current->ArrayPart) {
        current = current->TypeLink;
        if (!current) return 0;
        if (current->Size > 0) return current->Size;
      }
      TSymbol* element = current->TypeLink;
      int32_t elementSize = 0;
      if (element) elementSize = SizeOfSymbol(element, ResolveSymbolType(element));
      // Ten words give 10 * 2 = 20. The size is kept on the symbol with the bounds, so the next
      // call for it returns at once.
      current->Size = current->ArrayPart->Count() * elementSize;
      current->SetTypeKind(K::_tkArray);
      return current->Size;
    }
    case K::_tkRecord: {
      while (current->TypeLink) current = current->TypeLink;
      if (!current->Members) return 0;
      int32_t size = 0;
      for (TSymbol* member : *current->Members) {
        // A record that directly contains itself would make the recursion endless, so the member
        // is reported and left out of the sum.
        if (member->TypeLink == current) {
          Error(45, CurrentPosition());
          continue;
        }
        size += SizeOfSymbol(member, ResolveSymbolType(member));
      }
      // Members are packed without padding: a byte, a word and a dword make 7. Unlike an array's
      // size, the sum is not stored here.
      return size;
    }
    case K::_tkFunction:
      if (Family() == 2) symbol->Alignment = 2;
      return 1;
    default:
      return 0;
  }
}

// Register addresses are set before the base class compiles the source. The result is 0 in any
// case, so errors have to be read from ErrorCount.
int32_t TPascalCompilerPIC::Compile(bool isUnit) {
  CreateMainRoutine(isUnit);
  SetupRegisterAddresses();
  FModuleUsedSymbols.clear();
  TPascalCompiler::Compile(isUnit);
  return 0;
}

void TPascalCompilerPIC::SetupRegisterAddresses() {
  struct TRegisterAddress {
    std::string_view Name;
    int32_t Address;
  };
  auto apply = [&](std::initializer_list<TRegisterAddress> registers, int32_t top) {
    // A register the library doesn't define is skipped.
    for (const TRegisterAddress& r : registers)
      if (TSymbol* symbol = FindLibraryVariable(r.Name)) symbol->Address = r.Address | top;
  };
  switch (Family()) {
    case 0:
      apply({{"FSR", 4}}, 0);
      break;
    case 1:
      apply({{"FSR0", 4}, {"FSR0L", 4}, {"FSR0H", 5}, {"FSR1", 6}, {"FSR1L", 6}, {"FSR1H", 7}}, 0);
      break;
    default: {
      // The registers lie in the last bank, so the upper address bits come from the top of RAM:
      // with a top of 0x3FFF, FSR0 becomes 0xFE9 | 0x3000 = 0x3FE9. This branch needs FMcu to be
      // set.
      const int32_t top = static_cast<int32_t>(static_cast<uint32_t>(FMcu->GetRamTop()) & 0xF000);
      apply({{"FSR0", 0xFE9},
             {"FSR0L", 0xFE9},
             {"FSR0H", 0xFEA},
             {"FSR1", 0xFE1},
             {"FSR1L", 0xFE1},
             {"FSR1H", 0xFE2},
             {"FSR2", 0xFD9},
             {"FSR2L", 0xFD9},
             {"FSR2H", 0xFDA},
             {"TBLPTRL", 0xFF6},
             {"TBLPTRH", 0xFF7},
             {"TBLPTRU", 0xFF8}},
            top);
      break;
    }
  }
}

// The MCU description as the class the family's generator takes; a description of another
// family cannot be used.
TMcuInfoPIC* TPascalCompilerPIC::GeneratorMcu() const {
  // No device gives null without an exception; only a description that doesn't match the MIR
  // machine throws below.
  if (!FMcu) return nullptr;
  TMcuInfoPIC* mcu = nullptr;
  if (dynamic_cast<const TMIRmachinePIC18*>(FMir.get()))
    mcu = dynamic_cast<TMcuInfoPIC18*>(FMcu);
  else if (dynamic_cast<const TMIRmachinePIC16_Enh*>(FMir.get()))
    mcu = dynamic_cast<TMcuInfoPIC16_Enh*>(FMcu);
  else
    mcu = dynamic_cast<TMcuInfoPIC16*>(FMcu);
  if (!mcu) throw std::runtime_error("Invalid class typecast");
  return mcu;
}

// Hands the device, the symbol lookup and the context-saving flag to the generator and the
// optimiser before the base class finishes the unit with them. The assembly export comes last,
// because it starts from the library path.
int32_t TPascalCompilerPIC::FinishUnit() {
  RegisterInterruptHandlers();
  FCodeGen->FMcu = GeneratorMcu();
  if (auto* optimizer = dynamic_cast<ToptimizerPIC*>(FMir->Optimizer.get())) {
    optimizer->Mcu = dynamic_cast<TMcuInfoPIC*>(FMcu);
    // The lookup captures this, so the optimiser must not call it after the compiler object is
    // gone.
    optimizer->FindSymbol = [this](const std::string& name) { return FindLocalSymbol(name, nullptr); };
  }
  FCodeGen->FNoContextSaving = ContextSavingOff;
  const int32_t result = TPascalCompiler::FinishUnit();
  // The device's definition unit holds no code: its assembly text would be an empty file.
  if (ErrorCount == 0 && (FOutputOptions & 1) != 0 && !DefinitionUnit) {
    TVlbExporterPIC exporter;
    exporter.DataSymbols = FProcessor ? &FProcessor->DataNames : nullptr;
    if (FProject)
      exporter.FindSource = [this](std::string_view name) { return FProject->FindSourceFile(name); };
    // The export is given the .vlb path, while the error names the .asm file that could not be
    // written.
    if (!exporter.Export(ChangeFileExt(FSourcePath, ".vlb"), (FOutputOptions & 64) != 0,
                         FProject ? FProject->DeviceName : std::string()))
      Error(
          73, 0,
          "Could not save the assembly file " + ChangeFileExt(FSourcePath, ".asm") + ": " + LastWriteError());
  }
  // A failed export shows only as error 73; the returned value is still the one from the base
  // class.
  return result;
}

void TPascalCompilerPIC::WriteLibraryHeader() {
  TPascalCompiler::WriteLibraryHeader();
  TVLBFile& library = *FCodeGen->FCode;
  // Records 7 and 11 say something by being there at all and are left out when their flag is off,
  // whereas record 8 is written each time with 0 or 1.
  if (ContextSavingOff) library.AddGeneralInfo({.Kind = 7, .Value = 0, .Text = ""});
  if (ReentrancyCheckOff) library.AddGeneralInfo({.Kind = 11, .Value = 0, .Text = ""});
  library.AddGeneralInfo({.Kind = 8, .Value = IcdBuild ? 1 : 0, .Text = ""});
}

}  // namespace vel
