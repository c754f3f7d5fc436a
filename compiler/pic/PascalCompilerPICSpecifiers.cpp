// Routine directives (org, iv, ics, ilevel) and the memory specifiers of declarations (const,
// volatile, data, rx, code, sfr, external, register, ldm, forward).
#include <array>

#include "compiler/frontend/mcu/McuInfo.h"
#include "compiler/frontend/source/PascalParser.h"
#include "compiler/pic/PascalCompilerPIC.h"
#include "platform/Numbers.h"

namespace vel {

namespace {

// The numbers are bit positions in the masks that callers pass as `allowed`, for example Rx is 1
// << 4 = 16. Renumbering a value changes the meaning of those masks, while the order of the table
// below is free because it is searched by word.
enum class TSpecifierWord : uint8_t {
  Const = 0,
  Code = 1,
  Volatile = 2,
  Data = 3,
  Rx = 4,
  Sfr = 5,
  Ldm = 6,
  External = 7,
  Register = 8,
  Forward = 9,
};

struct TSpecifierEntry {
  std::string_view Word;
  TSpecifierWord Specifier;
};

// The bit of a specifier in the allowed set is its value.
constexpr std::array<TSpecifierEntry, 10> SpecifierWords{{
    {.Word = "const", .Specifier = TSpecifierWord::Const},
    {.Word = "volatile", .Specifier = TSpecifierWord::Volatile},
    {.Word = "data", .Specifier = TSpecifierWord::Data},
    {.Word = "rx", .Specifier = TSpecifierWord::Rx},
    {.Word = "code", .Specifier = TSpecifierWord::Code},
    {.Word = "sfr", .Specifier = TSpecifierWord::Sfr},
    {.Word = "external", .Specifier = TSpecifierWord::External},
    {.Word = "register", .Specifier = TSpecifierWord::Register},
    {.Word = "ldm", .Specifier = TSpecifierWord::Ldm},
    {.Word = "forward", .Specifier = TSpecifierWord::Forward},
}};

// Matches the lower-case text, so the spelling's case does not matter. The result points into the
// constant table and stays valid; null means that the token is no specifier.
const TSpecifierEntry* SpecifierOf(const TToken& token) {
  if (!token.IsKeyword()) return nullptr;
  for (const TSpecifierEntry& entry : SpecifierWords)
    if (entry.Word == token.LowerText) return &entry;
  return nullptr;
}

bool IsDirective(const TToken& token) {
  if (!token.IsKeyword()) return false;
  return token.LowerText == "org" || token.LowerText == "iv" || token.LowerText == "ics" ||
         token.LowerText == "ilevel";
}

}  // namespace

// Tokens(1) is the current token and Tokens(3) lies two further on, behind the separator. Without
// a directive there, nothing is consumed and the result is 0. Each pass of the loop starts on a
// directive word and ends on the last token of its value, so two NextToken calls reach the next
// directive. The result is 1 as soon as the compiler has any error.
int32_t TPascalCompilerPIC::ParseRoutineDirectives(TSymbol* routine) {
  if (!IsDirective(FParser->Tokens(3))) return 0;
  NextToken();
  Expect(";");
  NextToken();
  // The cast yields null for another family or when no device is set, and the vector table rules
  // are then off.
  const auto* pic18 = dynamic_cast<const TMcuInfoPIC18*>(FMcu);
  const bool vectorTable = pic18 && pic18->GetVectorMode() == 1;
  TFuncContent* func = routine->FuncPart.get();
  while (IsDirective(FParser->Tokens(1))) {
    const std::string directive = CurrentTokenText();
    if (directive == "org") {
      // The alignment in force at this point is used: in vector table mode an "iv" before the
      // "org" has already raised it to 4. A negative result leaves the address as it was.
      const int64_t address = ParseAddressValue(routine->Alignment, true);
      if (address >= 0) routine->Address = static_cast<int32_t>(address);
    } else if (TSymbol* value = ParseAddressConstant(0); value && value->Value >= 0) {
      if (directive == "iv") {
        if (func) func->VectorAddress = value->Value;
        if (vectorTable) routine->Alignment = 4;
        if (!vectorTable && value->Value % 2 != 0)
          Error(73, CurrentPosition(), "Org address must be even number");
        // In vector table mode the value is checked as a vector number. Otherwise it is an address
        // that must be even and, when a device is known, one of its interrupt vectors.
        if (vectorTable) {
          if (!pic18->IsVectorAddress(value->Value))
            Error(73, CurrentPosition(), "Invalid interrupt vector number: " + CurrentTokenText());
        } else if (FMcu && !FMcu->IsInterruptVector(value->Value)) {
          Error(73, CurrentPosition(), "Invalid interrupt address: " + CurrentTokenText());
        }
      } else if (directive == "ics") {
        // Values other than 0 and 3 are rejected, except for a constant whose name begins with
        // "?fake", which is stored unchecked.
        if (!value->Name.starts_with("?fake") && value->Value != 0 && value->Value != 3)
          Error(5, CurrentPosition(), IntToStr(value->Value));
        else if (func)
          func->ContextSave = static_cast<int32_t>(value->Value);
      } else {
        if (func) func->InterruptLevel = static_cast<int32_t>(value->Value);
        if (value->Value > 1) Error(5, CurrentPosition(), "ilevel");
      }
    }
    if (ErrorCount > 0) return 1;
    if (!IsDirective(FParser->Tokens(3))) break;
    NextToken();
    NextToken();
  }
  return 0;
}

// Collects specifier words into specifiers.Qualifiers, on top of what the caller already put
// there. The result is 0 even after an error, so callers must look at ErrorCount. Mode 0 starts on
// the current token and ends on the first token that is no specifier; mode 1 ends on the last
// token it accepted, with the separator still ahead.
int32_t TPascalCompilerPIC::ParseMemorySpecifier(TSpecifiers& specifiers, uint16_t allowed,
                                                 std::string& stopWord, int32_t mode) {
  using M = TMemorySpace;
  TQualifierRecord& record = specifiers.Qualifiers;
  // Mode 1 looks past the separator before the word; "const" there starts a const section.
  auto advance = [&]() -> const TSpecifierEntry* {
    if (mode == 0) return SpecifierOf(FParser->Tokens(1));
    const TSpecifierEntry* entry = SpecifierOf(FParser->Tokens(3));
    if (!entry || entry->Specifier == TSpecifierWord::Const) return nullptr;
    NextToken();
    NextToken();
    return entry;
  };
  auto inconsistent = [&] { Error(77, CurrentPosition()); };
  // Repeating const changes nothing, and volatile survives it: "volatile const" and "const
  // volatile" both end as _tqConstVolatile.
  auto addConst = [&] {
    if (record.Qualifier == TTypeQualifier::_tqNone)
      record.Qualifier = TTypeQualifier::_tqConst;
    else if (record.Qualifier == TTypeQualifier::_tqVolatile)
      record.Qualifier = TTypeQualifier::_tqConstVolatile;
  };
  // External, register and forward share this one slot, so a second word of the three is an error
  // even if it repeats the first.
  auto setClass = [&](TStorageClass storageClass) {
    if (record.StorageClass == TStorageClass::_scNone)
      record.StorageClass = storageClass;
    else
      inconsistent();
  };

  for (const TSpecifierEntry* entry = advance(); entry;) {
    // A word outside the mask still goes through the switch; the ErrorCount test after it then
    // ends the loop.
    if ((allowed & (1u << static_cast<unsigned>(entry->Specifier))) == 0) inconsistent();
    switch (entry->Specifier) {
      case TSpecifierWord::Const:
        addConst();
        // Const also claims code space, which is why it clashes with data, rx, sfr and ldm in
        // either order.
        if (record.MemorySpace == M::_msNone)
          record.MemorySpace = M::_msCode;
        else if (record.MemorySpace != M::_msCode)
          inconsistent();
        break;
      case TSpecifierWord::Volatile:
        if (record.Qualifier == TTypeQualifier::_tqNone)
          record.Qualifier = TTypeQualifier::_tqVolatile;
        else if (record.Qualifier == TTypeQualifier::_tqConst)
          record.Qualifier = TTypeQualifier::_tqConstVolatile;
        break;
      case TSpecifierWord::Data:
        // Sfr counts as a kind of data: "sfr data" stays sfr here, and "data sfr" is narrowed to
        // sfr in the Sfr case.
        if (record.MemorySpace == M::_msNone)
          record.MemorySpace = M::_msData;
        else if (record.MemorySpace != M::_msData && record.MemorySpace != M::_msSfr)
          inconsistent();
        break;
      case TSpecifierWord::Rx:
        // Unlike code or sfr, a repeated rx is already a conflict.
        if (record.MemorySpace == M::_msNone)
          record.MemorySpace = M::_msRx;
        else
          inconsistent();
        break;
      case TSpecifierWord::Code:
        // A typed constant or a "const" target is in code space already.
        if (record.MemorySpace == M::_msNone)
          record.MemorySpace = M::_msCode;
        else if (record.MemorySpace != M::_msCode)
          inconsistent();
        addConst();
        break;
      case TSpecifierWord::Sfr:
        if (record.MemorySpace == M::_msNone || record.MemorySpace == M::_msData)
          record.MemorySpace = M::_msSfr;
        else if (record.MemorySpace != M::_msSfr)
          inconsistent();
        break;
      case TSpecifierWord::External:
        setClass(TStorageClass::_scExtern);
        break;
      case TSpecifierWord::Register:
        setClass(TStorageClass::_scRegister);
        break;
      case TSpecifierWord::Ldm:
        // Ldm needs family 1, the enhanced PIC16; without a device the check is skipped.
        if (FMcu && Family() != 1) Error(73, CurrentPosition(), "invalid memory specifier LDM");
        if (record.MemorySpace == M::_msNone)
          record.MemorySpace = M::_msLdm;
        else if (record.MemorySpace != M::_msLdm && record.MemorySpace != M::_msData)
          inconsistent();
        break;
      case TSpecifierWord::Forward:
        specifiers.Forward = true;
        setClass(TStorageClass::_scExtern);
        break;
    }
    // Stops before moving on, so that stopWord holds the word that was being handled when the
    // error came up.
    if (ErrorCount > 0) break;
    if (mode == 0) {
      NextToken();
      entry = SpecifierOf(FParser->Tokens(1));
    } else {
      entry = advance();
    }
  }
  stopWord = CurrentTokenText();
  return 0;
}

}  // namespace vel
