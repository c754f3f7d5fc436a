// Test utility: a code generator of one family for a real device of the generated definitions,
// with the device's registers, symbols made to measure, a MIR machine to write instructions
// with, and the generated records as assembly text.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "compiler/codegen/VirtualCodeGen.h"
#include "compiler/codegen/tests/RecordPrinter.h"
#include "compiler/frontend/library/LabelList.h"
#include "compiler/frontend/library/VLBFile.h"
#include "compiler/frontend/mcu/McuInfo.h"
#include "compiler/frontend/symbols/Symbol.h"
#include "compiler/frontend/symbols/SymbolRules.h"
#include "compiler/mir/MirMachine.h"
#include "tests/support/TextScan.h"

namespace vel::testing {

using K = TSymbolTypeKind;

// A device of each family, with gpasm's processor name.
struct TDevice {
  TPicFamily Family;
  const char* Name;        // the definitions' name, "P16F887"
  const char* Processor;   // gpasm and gpsim, "p16f887"
  const char* NoWatchdog;  // gpasm's configuration setting that keeps the watchdog off
};

inline constexpr TDevice P16F887{TPicFamily::PIC16, "P16F887", "p16f887", "WDTE=OFF"};
inline constexpr TDevice P16F1825{TPicFamily::PIC16_Enh, "P16F1825", "p16f1825", "WDTE=OFF"};
inline constexpr TDevice P18F4520{TPicFamily::PIC18, "P18F4520", "p18f4520", "WDT=OFF"};
inline constexpr TDevice AllDevices[] = {P16F887, P16F1825, P18F4520};

class TCodeGenHarness {
 public:
  explicit TCodeGenHarness(const TDevice& device) : Device(device) {
    Mcu = CreateMcuInfo(device.Name);
    Mcu->LoadFromFile(std::string(VEL_BIN_DIR) + "/Defs/" + device.Name + ".vdev");
    ReadRegisters();
    Gen = CreateCodeGen(device.Family);
    Gen->FLabels = &Labels;
    Gen->FMcu = Mcu.get();
    Gen->FCode->Name = "unit.vlb";
    Gen->FFindGlobal = [this](const std::string& name) -> TSymbol* {
      auto it = Globals.find(name);
      return it == Globals.end() ? nullptr : it->second;
    };
    Gen->FOnCallRoutine = [this](TSymbol* caller, const std::string& name) -> TSymbol* {
      Calls.push_back(name);
      for (const auto& [key, symbol] : Globals)
        if (symbol->Kind == TSymbolKind::_skFunction && symbol->AsmName == name) {
          if (caller && caller->FuncPart) caller->AddReferencedItem(symbol);
          return symbol;
        }
      Errors.push_back("303 " + name);
      return nullptr;
    };
    Gen->FOnInternalError = [this](const std::string& text, int32_t, int32_t) { Errors.push_back(text); };
    Printer.Family = device.Family;
    Printer.Labels = &Labels;
    Printer.FindByIndex = [this](int32_t index) -> const TSymbol* {
      return index >= 0 && index < static_cast<int32_t>(Symbols.size())
                 ? Symbols[static_cast<size_t>(index)].get()
                 : nullptr;
    };
  }

  // A variable at a fixed address, or (address -1) one the linker would place.
  TSymbol* Var(const std::string& name, K kind, int32_t size, int32_t address = -1) {
    TSymbol* s = NewSymbol(name, TSymbolKind::_skVariable);
    s->SetTypeKind(kind);
    UpdateStorageType(*s);
    s->Size = size;
    s->Address = address;
    return s;
  }
  // A literal constant of a chosen type.
  TSymbol* Const(int64_t value, K kind, int32_t size) {
    TSymbol* s = NewSymbol(std::to_string(value), TSymbolKind::_skLiteralConstant);
    s->SetTypeKind(kind);
    UpdateStorageType(*s);
    s->Size = size;
    s->Value = value;
    return s;
  }
  TSymbol* RealConst(long double value) {
    Symbols.push_back(CreateRealConstSymbol(value));
    TSymbol* s = Symbols.back().get();
    s->LibIndex = static_cast<int32_t>(Symbols.size()) - 1;
    return s;
  }
  // A named bit of a register (sbit at register.bit).
  TSymbol* Sbit(const std::string& name, TSymbol* holder, int32_t bit) {
    TSymbol* s = NewSymbol(name, TSymbolKind::_skVariable);
    s->SetTypeKind(K::_tkSbit);
    s->Owner = holder;
    s->BitNumber = bit;
    return s;
  }
  // The object of the given type reached through a pointer variable.
  TSymbol* Through(TSymbol* pointer, K kind, int32_t size) {
    TSymbol* s = Var(pointer->Name + "^", kind, size);
    s->AsmName = Gen->FIndirectRegName;
    s->PointerBase = pointer;
    return s;
  }
  TSymbol* Routine(const std::string& name) {
    TSymbol* r = NewSymbol(name, TSymbolKind::_skFunction);
    r->AsmName = "_" + name;
    r->FuncPart = std::make_unique<TFuncContent>();
    TSymbolVLBStruct record;
    record.RecordKind = TVlbSymKind::Routine;
    Gen->FCode->AddSymbol(record);
    record.RecordKind = TVlbSymKind::RoutineDetails;
    Gen->FCode->AddSymbol(record);
    record.RecordKind = TVlbSymKind::Type;
    r->WorkValue1 = r->WorkValue2 = Gen->FCode->AddSymbol(record);
    Globals[r->AsmName] = r;
    return r;
  }
  // A pointer into program memory (to a const-qualified word) at a fixed address.
  TSymbol* PointerToConst(int32_t size, int32_t address) {
    TSymbol* target = Var("cdata", K::_tkWord, 2);
    target->Qualifier = TTypeQualifier::_tqConst;
    TSymbol* type = Var("^cdata", K::_tkPointer, size);
    type->IsPointer = true;
    type->TypeLink = target;
    TSymbol* p = Var("cp", K::_tkPointer, size, address);
    p->TypeLink = type;
    return p;
  }
  // Inline-assembly operands and instructions.
  static TAsmOpnd FileOp(int32_t address) { return TAsmOpnd{.Value = address, .Form = 4, .Flags = 1}; }
  static TAsmOpnd LiteralOp(int32_t value) { return TAsmOpnd{.Value = value, .Form = 10, .Flags = 1}; }
  void Asm(uint8_t opcode, const TAsmOpnd& first = {}, const TAsmOpnd& second = {}) {
    Mir.EmitAsm(opcode, first, second, 1);
  }
  // "mn file" or, with a destination of 0 (W) or 1 (F), "mn file, d".
  void AsmOnFile(TMn mn, const TSymbol* file, int32_t destination = -1) {
    Asm(Gen->Op(mn), FileOp(file->Address), destination < 0 ? TAsmOpnd{} : LiteralOp(destination));
  }
  // Declares a symbol under a name that the generator looks up (a run-time routine or variable).
  void Declare(const std::string& name, TSymbol* symbol) { Globals[name] = symbol; }

  // Starts a run without instructions, so that emitters can be called directly.
  void Start() {
    TMirList none;
    Gen->GenerateRoutine(none);
  }
  // Runs the generator over the MIR written so far inside a routine "main" (no routine frame
  // when `framed` is false).
  void Generate(bool framed = true) {
    if (framed) {
      TSymbol* main = Routine("main");
      Mir.Items.insert(Mir.Items.begin(), std::make_unique<TinstMIR>());
      Mir.Items.front()->Kind = TMirInstKind::_mkRoutineBegin;
      Mir.Items.front()->Src1 = main;
      Mir.EmitRoutineEnd(main);
      Main = main;
    }
    Gen->GenerateRoutine(Mir.Items);
  }
  // The instructions between the routine's body start and its end label (all without a frame).
  std::string Body() const {
    std::string text;
    bool inBody = Main == nullptr;
    for (const auto& record : Gen->FCode->Codes) {
      if (record->RecordKind == TCodeRecordKind::_crBodyStart) inBody = true;
      if (!inBody) continue;
      if (record->RecordKind == TCodeRecordKind::_crLabel && Labels[record->Value1].starts_with("L_end_"))
        break;
      if (record->RecordKind == TCodeRecordKind::_crLabel) text += Labels[record->Value1] + ":\n";
      if (record->RecordKind == TCodeRecordKind::_crInstruction ||
          record->RecordKind == TCodeRecordKind::_crAsmInstruction)
        text += Printer.Instruction(*record) + "\n";
    }
    return text;
  }
  // The generated program for gpasm, with the watchdog off so that long runs are not reset.
  std::string Program() const {
    return " CONFIG " + std::string(Device.NoWatchdog) + "\n" + Printer.Program(*Gen->FCode);
  }
  std::string Listing() const { return Printer.Listing(*Gen->FCode); }
  std::string ErrorText() const {
    std::string text;
    for (const std::string& e : Errors) text += e + "\n";
    return text;
  }

  TDevice Device;
  std::unique_ptr<TMcuInfoPIC> Mcu;
  std::unique_ptr<TVirtualCodeGen> Gen;
  TLabelList Labels;
  std::unique_ptr<TMIRmachine> MirOwner = NewMir();
  TMIRmachine& Mir = *MirOwner;
  TRecordPrinter Printer;
  std::map<std::string, TSymbol*> Globals;  // by the names the generator looks up
  std::vector<std::string> Errors;
  std::vector<std::string> Calls;  // run-time routines asked for
  TSymbol* Main = nullptr;
  std::vector<std::unique_ptr<TSymbol>> Symbols;  // a symbol's record index is its position here

 private:
  std::unique_ptr<TMIRmachine> NewMir() const {
    if (Device.Family == TPicFamily::PIC18) return std::make_unique<TMIRmachinePIC18>();
    if (Device.Family == TPicFamily::PIC16_Enh) return std::make_unique<TMIRmachinePIC16_Enh>();
    return std::make_unique<TMIRmachinePIC16>();
  }
  TSymbol* NewSymbol(const std::string& name, TSymbolKind kind) {
    Symbols.push_back(std::make_unique<TSymbol>());
    TSymbol* s = Symbols.back().get();
    s->Name = s->AsmName = name;
    s->SetKind(kind);
    s->LibIndex = static_cast<int32_t>(Symbols.size()) - 1;
    s->DeclFile = "unit.vrsc";
    return s;
  }
  // The registers ("NAME: byte; absolute 0xA;") and bit constants ("Z = 2;") of the device's
  // definition unit.
  void ReadRegisters() {
    std::ifstream in(std::string(VEL_BIN_DIR) + "/Defs/" + Device.Name + ".vrsc");
    for (std::string line; std::getline(in, line);) {
      const std::size_t start = line.find_first_not_of(" \t");
      if (start == 0 || start == std::string::npos) continue;
      const std::size_t end = std::min(line.find_first_not_of(kWordChars, start), line.size());
      const std::string name = line.substr(start, end - start);
      if (name.empty() || Globals.contains(name)) continue;
      if (const auto address = NumberBetween(line, end, ": byte; absolute 0x", 16, ";")) {
        Globals[name] = Var(name, K::_tkByte, 1, static_cast<int32_t>(*address));
      } else if (const auto value = NumberBetween(line, end, " = ", 10, ";")) {
        TSymbol* c = Const(*value, K::_tkByte, 1);
        c->SetKind(TSymbolKind::_skConstant);
        c->Name = c->AsmName = name;
        Globals[name] = c;
      }
    }
  }
  static constexpr const char* kWordChars = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_";
};

// A device and the listing expected on it.
struct TFamilyListing {
  TDevice Device;
  const char* Listing;
};

// The operands most cases use: x at 0x20, y at 0x24.
inline TSymbol* X(TCodeGenHarness& h, K kind = K::_tkByte, int32_t size = 1) {
  return h.Var("x", kind, size, 0x20);
}
inline TSymbol* Y(TCodeGenHarness& h, K kind = K::_tkByte, int32_t size = 1) {
  return h.Var("y", kind, size, 0x24);
}

}  // namespace vel::testing
