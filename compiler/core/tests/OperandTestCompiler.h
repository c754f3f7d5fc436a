// A PIC compiler for tests of the operand, designator and constant levels: temporaries and
// integer literals are made directly, and every message is kept.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "compiler/frontend/symbols/SymbolRules.h"
#include "compiler/mir/MirMachine.h"
#include "compiler/pic/PascalCompilerPIC.h"
#include "platform/Text.h"

namespace vel {

// A PIC compiler that unit tests drive without source text. The using declarations make inherited
// state and MemberOffsetOf public, so a test can set up a situation directly, and the overridden
// factories give symbols whose kind and size are fixed here.
class TOperandTestCompiler : public TPascalCompilerPIC {
 public:
  using TPascalCompiler::FAddressTaken;
  using TPascalCompiler::FCharType;
  using TPascalCompiler::FConcatOffset;
  using TPascalCompiler::FCurrentFileName;
  using TPascalCompiler::FExpectedTypes;
  using TPascalCompiler::FExterns;
  using TPascalCompiler::FMir;
  using TPascalCompiler::FParamDepth;
  using TPascalCompiler::FSizeWarningGiven;
  using TPascalCompiler::FWithStack;
  using TPascalCompiler::MemberOffsetOf;

  TOperandTestCompiler() {
    // The record is copied out because the unique_ptr frees it on return. The lambda holds this,
    // so an instance must not be copied or moved: the handler would still write to the old object.
    OnMessage = [this](std::unique_ptr<TErrorStructure> record) { Messages.push_back(*record); };
    // Hints go to the same vector as errors and warnings, so their relative order is kept.
    OnHint = OnMessage;
    // Built-in types as the type level settles them.
    FCharType->SetTypeKind(TSymbolTypeKind::_tkChar);
    FCharType->Size = 1;
    FBooleanType->SetTypeKind(TSymbolTypeKind::_tkByte);
    FBooleanType->Size = 1;
  }

  TSymbol* NewTempSymbol() override {
    TSymbol* temp = NewOwnedSymbol();
    temp->SetKind(TSymbolKind::_skVariable);
    temp->ScopeClass = TScopeClass::_scpTemporary;
    // Name and AsmName must carry the same number, so the counter is read here and advanced on the
    // next line. The first temporary is "?T0" with the assembler name "T0".
    temp->Name = "?T" + std::to_string(FTempCount);
    temp->AsmName = Joined("T", std::to_string(FTempCount++));
    temp->SetTypeKind(TSymbolTypeKind::_tkByte);
    temp->Size = 1;
    UpdateStorageType(*temp);
    return temp;
  }

  TSymbol* NewIntegerConstant(int64_t value) override {
    using K = TSymbolTypeKind;
    TSymbol* s = NewOwnedSymbol();
    s->SetKind(TSymbolKind::_skLiteralConstant);
    s->Assignable = false;
    s->Name = s->AsmName = std::to_string(value);
    s->Value = value;
    // A value outside the 32-bit signed and unsigned ranges reports an error but still returns a
    // symbol, with its Value set and no type or size chosen here.
    if (value > 4294967295LL || value < -2147483648LL) {
      Error(5, CurrentPosition());
      return s;
    }
    // The narrowest kind wins, tested from the most negative bound upwards: -200 is an integer, -1
    // a short, 200 a byte and 40000 a word. Reordering the tests would change the kinds.
    K kind = value < -32768  ? K::_tkLongint
             : value < -128  ? K::_tkInteger
             : value < 0     ? K::_tkShort
             : value < 256   ? K::_tkByte
             : value < 65536 ? K::_tkWord
                             : K::_tkDword;
    s->SetTypeKind(kind);
    s->Size =
        kind == K::_tkByte || kind == K::_tkShort ? 1 : (kind == K::_tkWord || kind == K::_tkInteger ? 2 : 4);
    UpdateStorageType(*s);
    return s;
  }

  // The base class builds the constant; kind and size are then forced to a 4-byte double.
  TSymbol* NewRealConstant(long double value) override {
    TSymbol* s = TPascalCompilerPIC::NewRealConstant(value);
    s->SetTypeKind(TSymbolTypeKind::_tkDouble);
    s->Size = 4;
    return s;
  }

  // Ignores both pointers and returns the code the test has set, so each outcome of a pointer
  // check can be reached without building the matching pointer types.
  int32_t ComparePointerSpaces(TSymbol* /*first*/, TSymbol* /*second*/) override { return PointerSpaceCode; }

  // A variable of a kind; size 0 for bits.
  TSymbol* Var(TSymbolTypeKind kind, int32_t size, const std::string& name = "v") {
    TSymbol* s = NewOwnedSymbol();
    s->SetKind(TSymbolKind::_skVariable);
    s->Name = name;
    s->AsmName = "_" + name;
    s->ScopeClass = TScopeClass::_scpGlobal;
    s->SetTypeKind(kind);
    s->Size = size;
    // Runs after kind, scope and size are set, as it works on the finished symbol.
    UpdateStorageType(*s);
    return s;
  }

  // Number and text are joined and the position is dropped, so expectations do not depend on where
  // the compiler stood.
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const auto& m : Messages) texts.push_back(std::to_string(m.Number) + " " + m.Text);
    return texts;
  }

  int32_t PointerSpaceCode = 0;
  std::vector<TErrorStructure> Messages;
};

}  // namespace vel
