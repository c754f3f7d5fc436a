// Hand-built MIR for the optimiser's tests: symbols of every scope, one routine at a time, and a
// device description from the generated definitions.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "compiler/frontend/mcu/McuInfo.h"
#include "compiler/frontend/project/Project.h"
#include "compiler/frontend/symbols/Symbol.h"
#include "compiler/frontend/symbols/SymbolRules.h"
#include "compiler/mir/MirMachine.h"
#include "compiler/mir/OptimizerPIC.h"

namespace vel::testing {

using K = TSymbolTypeKind;
using O = TMirOperator;

// Kinds not listed count as one byte, records included, so whoever builds a record sets its Size
// afterwards, as Field does with 4. Bits have size 0 because they take no whole byte.
inline int32_t SizeOfKind(K kind) {
  switch (kind) {
    case K::_tkWord:
    case K::_tkInteger:
      return 2;
    case K::_tkDword:
    case K::_tkLongint:
    case K::_tkReal:
    case K::_tkDouble:
      return 4;
    case K::_tkBit:
    case K::_tkSbit:
      return 0;
    default:
      return 1;
  }
}

// Holds the device, the MIR machine and every symbol of one test. The usual order is Begin,
// operands and instructions, End, Optimize, then Body. The callbacks set in the constructor
// capture this, so a builder must stay where it was constructed.
class TMirBuilder {
 public:
  // The device name selects both the definition file, which must exist under VEL_BIN_DIR, and the
  // machine: a name starting with P18 gets the PIC18 one, and the others are split by
  // IsPic16Enhanced.
  explicit TMirBuilder(const std::string& device = "P16F877A") {
    Mcu = CreateFamilyMcuInfo(device);
    Mcu->LoadFromFile(std::string(VEL_BIN_DIR) + "/Defs/" + device + ".vdev");
    if (device.rfind("P18", 0) == 0)
      Mir = std::make_unique<TMIRmachinePIC18>();
    else if (IsPic16Enhanced(device))
      Mir = std::make_unique<TMIRmachinePIC16_Enh>();
    else
      Mir = std::make_unique<TMIRmachinePIC16>();
    Opt().Mcu = Mcu.get();
    Opt().FindSymbol = [this](const std::string& name) -> TSymbol* {
      // Stands in for the compiler's symbol lookup: only names of R and a number are known, others
      // give null. Each call creates a new symbol, so two requests for R3 return different
      // pointers that share LibIndex 103. The text after R must start with a number, or stoi
      // throws.
      if (name.size() < 2 || name[0] != 'R') return nullptr;
      TSymbol* reg = Symbol(name, K::_tkByte, TScopeClass::_scpGlobal);
      reg->LibIndex = 100 + std::stoi(name.substr(1));
      return reg;
    };
    // Text and kind are stored together, so Messages and Kinds have the same length and equal
    // indices belong to the same message.
    Opt().OnMessage = [this](std::unique_ptr<TErrorStructure> e) {
      Messages.push_back(e->Text);
      Kinds.push_back(e->Kind);
    };
  }

  // The cast is unchecked and relies on the chosen machine having created a ToptimizerPIC.
  ToptimizerPIC& Opt() { return static_cast<ToptimizerPIC&>(*Mir->Optimizer); }

  // The returned pointer stays valid for the life of the builder: Symbols holds owning pointers,
  // so its growth moves those and not the symbols that instructions refer to.
  TSymbol* Symbol(const std::string& name, K kind, TScopeClass scope) {
    auto s = std::make_unique<TSymbol>();
    s->Name = s->AsmName = name;
    s->SetKind(TSymbolKind::_skVariable);
    s->SetTypeKind(kind);
    UpdateStorageType(*s);
    s->Size = SizeOfKind(kind);
    s->ScopeClass = scope;
    Symbols.push_back(std::move(s));
    return Symbols.back().get();
  }
  TSymbol* Global(const std::string& name, K kind = K::_tkByte) {
    return Symbol("_" + name, kind, TScopeClass::_scpGlobal);
  }
  TSymbol* Temp(const std::string& name, K kind = K::_tkByte) {
    return Symbol(name, kind, TScopeClass::_scpTemporary);
  }
  // A field of a global record: results are not computed straight into it.
  TSymbol* Field(const std::string& name, K kind = K::_tkByte) {
    // Four bytes hold a member of any size that SizeOfKind returns.
    TSymbol* record = Global(name + "_record", K::_tkRecord);
    record->Size = 4;
    TSymbol* field = Symbol("_" + name, kind, TScopeClass::_scpGlobal);
    field->Owner = record;
    return field;
  }
  TSymbol* Bit(const std::string& name) { return Symbol(name, K::_tkBit, TScopeClass::_scpBitVariable); }
  // Needs an earlier Begin, since the owner and the list of locals come from Routine. The assembly
  // name keeps the routine as prefix, so x in P is listed as P_x, while Name is only x.
  TSymbol* Local(const std::string& name, K kind = K::_tkByte) {
    TSymbol* s = Symbol(Routine->Name + "_" + name, kind, TScopeClass::_scpLocal);
    s->Name = name;
    s->StorageClass = TStorageClass::_scAuto;
    s->Owner = Routine;
    Routine->FuncPart->Locals->push_back(s);
    return s;
  }
  // The size follows the kind and not the value, so a constant wider than a byte needs its kind
  // passed in.
  TSymbol* Const(int64_t value, K kind = K::_tkByte) {
    auto s = std::make_unique<TSymbol>();
    s->SetKind(TSymbolKind::_skLiteralConstant);
    s->SetTypeKind(kind);
    UpdateStorageType(*s);
    s->Size = SizeOfKind(kind);
    s->Value = value;
    s->Name = s->AsmName = std::to_string(value);
    Symbols.push_back(std::move(s));
    return Symbols.back().get();
  }
  TSymbol* Real(long double value) {
    Symbols.push_back(CreateRealConstSymbol(value));
    return Symbols.back().get();
  }

  // Opens a routine; what is emitted until End belongs to it.
  TSymbol* Begin(const std::string& name, const std::string& file = "prog.vrsc") {
    TSymbol* routine = Symbol(name, K::_tkFunction, TScopeClass::_scpGlobal);
    routine->SetKind(TSymbolKind::_skFunction);
    routine->AsmName = "_" + name;
    routine->FuncPart = std::make_unique<TFuncContent>();
    routine->DeclFile = file;
    // Stays set after End, so a Local created before the next Begin still joins this routine.
    Routine = routine;
    Mir->EmitRoutineBegin(routine);
    return routine;
  }
  void End() { Mir->EmitRoutineEnd(Routine); }

  // For a unary operator b is ignored. A null dest is allowed and gives type index 0.
  TinstMIR* Op(O op, TSymbol* dest, TSymbol* a, TSymbol* b = nullptr) {
    TinstMIR* i = IsBinaryOperator(op) ? Mir->NewBinary(dest, a, b) : Mir->NewUnary(dest, a);
    i->Op = op;
    // The later lines override the earlier ones: a bit destination replaces the index of its kind
    // by 18, and a copy ends with 0 even when it writes a bit.
    i->Midx = dest && dest->TypeKind != K::_tkNone ? TypeKindIndex(dest->TypeKind) : 0;
    if (dest && IsBitKind(dest->TypeKind)) i->Midx = 18;
    if (op == O::_moCopy) i->Midx = 0;
    return i;
  }
  TinstMIR* Copy(TSymbol* dest, TSymbol* src) { return Op(O::_moCopy, dest, src); }
  TinstMIR* IfNot(TSymbol* cond, int32_t label) { return Mir->EmitJumpIfFalse(cond, label); }
  TinstMIR* If(TSymbol* cond, int32_t label) { return Mir->EmitJumpIfTrue(cond, label); }

  void Optimize(int level) {
    Opt().SetLevel(level);
    Mir->Optimize();
  }
  // The routine's listing between its begin and its end, without what generates nothing.
  std::vector<std::string> Body(int routine = 0) {
    std::vector<std::string> lines;
    // Starting at -1 makes the first routine begin number 0. An index beyond the last routine
    // gives an empty list.
    int seen = -1;
    bool inside = false;
    for (const auto& i : Mir->Items) {
      if (i->Kind == TMirInstKind::_mkRoutineBegin)
        inside = ++seen == routine;
      else if (i->Kind == TMirInstKind::_mkRoutineEnd)
        inside = false;
      else if (inside && i->Kind != TMirInstKind::_mkInitDone)
        lines.push_back(InstToMIRText(*i));
    }
    return lines;
  }

  std::unique_ptr<TMcuInfoPIC> Mcu;
  std::unique_ptr<TMIRmachine> Mir;
  std::vector<std::unique_ptr<TSymbol>> Symbols;
  TSymbol* Routine = nullptr;
  std::vector<std::string> Messages;
  std::vector<TMessageKind> Kinds;
};

// The listing text of an instruction without its type index.
inline std::string Text(const std::string& line) {
  // Cuts at the marker and drops all that follows; a line without it is returned whole.
  const size_t at = line.find("   (midx:");
  return at == std::string::npos ? line : line.substr(0, at);
}

inline std::vector<std::string> Texts(const std::vector<std::string>& lines) {
  std::vector<std::string> texts;
  for (const std::string& l : lines) texts.push_back(Text(l));
  return texts;
}

}  // namespace vel::testing
