// Compiled libraries written by hand in the compiler's layout, and a linker set up over them.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "compiler/frontend/library/VLBFile.h"
#include "compiler/frontend/library/VlbWriter.h"
#include "compiler/frontend/mcu/InstructionTables.h"
#include "compiler/frontend/mcu/McuInfo.h"
#include "compiler/frontend/project/ProjectInfo.h"
#include "compiler/linker/P16P18Linker.h"
#include "platform/FileNames.h"
#include "platform/IntObject.h"
#include "platform/Numbers.h"
#include "tests/support/TallixRun.h"

namespace vel::testing {

// An instruction record with up to two operands.
inline TCodeStruct Instr(uint8_t opcode, TOperandKind kind1 = TOperandKind::_okNone, int32_t value1 = 0,
                         TOperandKind kind2 = TOperandKind::_okNone, int32_t value2 = 0) {
  TCodeStruct record{.Opcode = opcode, .Value1 = value1, .Value2 = value2};
  record.SetKinds(kind1, kind2);
  return record;
}

// The same for an instruction of the PIC16 or the PIC18 table.
inline TCodeStruct P16(TP16Op op, TOperandKind kind1 = TOperandKind::_okNone, int32_t value1 = 0,
                       TOperandKind kind2 = TOperandKind::_okNone, int32_t value2 = 0) {
  return Instr(Opc(op), kind1, value1, kind2, value2);
}
inline TCodeStruct P18(TP18Op op, TOperandKind kind1 = TOperandKind::_okNone, int32_t value1 = 0,
                       TOperandKind kind2 = TOperandKind::_okNone, int32_t value2 = 0) {
  return Instr(Opc(op), kind1, value1, kind2, value2);
}

// The records of a code list as "MNEMONIC v1,v2" with the stored values, "s" for a symbol
// (access-bit records as "ACCESS v"); deleted records and those without code are left out.
inline std::vector<std::string> CodeText(const std::vector<TCodeStruct*>& code, TPicFamily family) {
  std::vector<std::string> lines;
  for (const TCodeStruct* r : code) {
    if (r->RecordKind == TCodeRecordKind::_crAccessBit) {
      lines.push_back("ACCESS " + IntToStr(r->Value1));
      continue;
    }
    if (r->RecordKind != TCodeRecordKind::_crInstruction &&
        r->RecordKind != TCodeRecordKind::_crAsmInstruction)
      continue;
    const auto text = [](TOperandKind kind, int32_t value) {
      return kind == TOperandKind::_okRamSymbol ? std::string("s") : IntToStr(value);
    };
    std::string line(FindInstruction(family, r->Opcode)->Mnemonic);
    if (r->Kind1() != TOperandKind::_okNone) line += " " + text(r->Kind1(), r->Value1);
    if (r->Kind2() != TOperandKind::_okNone) line += "," + text(r->Kind2(), r->Value2);
    lines.push_back(line);
  }
  return lines;
}

// One unit: globals, routines with parameters, locals, calls and code, externs.
class TUnitBuilder {
 public:
  explicit TUnitBuilder(std::string sourceName) : FSource(std::move(sourceName)) {}

  TSymbol* Global(const std::string& name, int32_t size, int32_t address = -1,
                  TMemorySpace space = TMemorySpace::_msData) {
    TSymbol* s = Make(name, "_" + name, size == 0 ? TSymbolTypeKind::_tkBit : TSymbolTypeKind::_tkByte, size);
    s->SetKind(TSymbolKind::_skVariable);
    s->Address = address;
    s->MemorySpace = space;
    s->IsPublic = true;
    FGlobals.push_back(s);
    return s;
  }
  // A special function register as the device's definition unit declares it.
  TSymbol* Register(const std::string& name, int32_t address) {
    TSymbol* s = Global(name, 1, address, TMemorySpace::_msSfr);
    s->AsmName = name;
    return s;
  }
  // A typed constant with its bytes, exported under `linkName`.
  TSymbol* Constant(const std::string& name, const std::string& linkName, const std::vector<uint8_t>& bytes) {
    TSymbol* s = Make(name, linkName, TSymbolTypeKind::_tkArray, static_cast<int32_t>(bytes.size()));
    s->SetKind(TSymbolKind::_skConstant);
    s->Qualifier = TTypeQualifier::_tqConst;
    s->MemorySpace = TMemorySpace::_msCode;
    s->IsPublic = true;
    s->ArrayPart = std::make_unique<TArrayContent>();
    s->ArrayPart->SetLow(0);
    s->ArrayPart->SetHigh(static_cast<int32_t>(bytes.size()) - 1);
    s->TypeLink = Make("", "", TSymbolTypeKind::_tkByte, 1);
    s->InitValues = std::make_unique<TSymbolList>();
    for (uint8_t b : bytes) {
      TSymbol* literal = Make("", "", TSymbolTypeKind::_tkByte, 1);
      literal->SetKind(TSymbolKind::_skLiteralConstant);
      literal->Value = b;
      s->InitValues->push_back(literal);
    }
    FGlobals.push_back(s);
    return s;
  }
  TSymbol* NumericConstant(const std::string& name, const std::string& linkName, int64_t value) {
    TSymbol* s = Make(name, linkName, TSymbolTypeKind::_tkDword, 4);
    s->SetKind(TSymbolKind::_skConstant);
    s->Qualifier = TTypeQualifier::_tqConst;
    s->MemorySpace = TMemorySpace::_msCode;
    s->IsPublic = true;
    s->Value = value;
    FGlobals.push_back(s);
    return s;
  }
  // A global with an initial value: marked, and its image "?ICS" + link name exported.
  TSymbol* Initialised(const std::string& name, const std::vector<uint8_t>& bytes) {
    TSymbol* s = Global(name, static_cast<int32_t>(bytes.size()));
    s->ResultUsed = true;
    Constant("?ICS" + name, "?ICS_" + name, bytes);
    return s;
  }
  TSymbol* Routine(const std::string& name, int32_t line = 0) {
    TSymbol* r = Make(name, "_" + name, TSymbolTypeKind::_tkFunction, 0);
    r->SetKind(TSymbolKind::_skFunction);
    r->FuncPart = std::make_unique<TFuncContent>();
    r->TypeLink = Make("", "", TSymbolTypeKind::_tkVoid, 0);
    r->IsPublic = true;
    r->DeclLine = line;
    FRoutines.push_back(r);
    return r;
  }
  // A routine type, as a routine pointer's type link.
  TSymbol* RoutineType() {
    TSymbol* t = Make("", "", TSymbolTypeKind::_tkFunction, 0);
    t->FuncPart = std::make_unique<TFuncContent>();
    t->TypeLink = Make("", "", TSymbolTypeKind::_tkVoid, 0);
    return t;
  }
  // A function type without parts of its own that links to `type`, as the target of a routine
  // variable links to its named routine type.
  TSymbol* TypeLinkTo(TSymbol* type) {
    TSymbol* t = Make("", "", TSymbolTypeKind::_tkFunction, 0);
    t->TypeLink = type;
    return t;
  }
  // A nameless type or member of the kind, for a global's type link or a record's members.
  TSymbol* Type(TSymbolTypeKind kind, int32_t size) { return Make("", "", kind, size); }
  // The PIC18 system library's save variables of low-priority handlers.
  void LowPrioritySaves() {
    for (const char* name : {"__Low_saveWREG", "__Low_saveSTATUS", "__Low_saveBSR"}) Global(name, 1);
  }
  TSymbol* Interrupt(const std::string& name, int64_t vector, int32_t level) {
    TSymbol* r = Routine(name);
    r->FuncPart->VectorAddress = vector;
    r->FuncPart->InterruptLevel = level;
    return r;
  }
  TSymbol* Param(TSymbol* routine, const std::string& name, int32_t size) {
    TSymbol* p = Make(name, routine->Name + "_" + name, TSymbolTypeKind::_tkByte, size);
    p->SetKind(TSymbolKind::_skVariable);
    p->MemorySpace = TMemorySpace::_msData;
    routine->FuncPart->Params->push_back(p);
    return p;
  }
  TSymbol* Local(TSymbol* routine, const std::string& name, int32_t size) {
    TSymbol* l = Make(name, routine->Name + "_" + name, TSymbolTypeKind::_tkByte, size);
    l->SetKind(TSymbolKind::_skVariable);
    l->MemorySpace = TMemorySpace::_msData;
    l->StorageClass = TStorageClass::_scAuto;
    routine->FuncPart->Locals->push_back(l);
    return l;
  }
  // An extern reference to a routine (or variable) of another unit.
  TSymbol* Extern(const std::string& name, TSymbolTypeKind kind = TSymbolTypeKind::_tkFunction) {
    TSymbol* e = Make(name, "_" + name, kind, 0);
    e->StorageClass = TStorageClass::_scExtern;
    if (kind == TSymbolTypeKind::_tkFunction) {
      e->SetKind(TSymbolKind::_skFunction);
      e->FuncPart = std::make_unique<TFuncContent>();
    } else {
      e->SetKind(TSymbolKind::_skVariable);
      e->Size = 1;
    }
    e->LibIndex = ~static_cast<int32_t>(FExterns.size());
    FExterns.push_back(e);
    return e;
  }
  void Call(TSymbol* caller, TSymbol* callee) { caller->AddReferencedItem(callee); }
  // A reference record in the routine's head: the linker allocates what the code references.
  void Uses(TSymbol* routine, TSymbol* symbol) { routine->FuncPart->UsedSymbols->push_back(symbol); }
  // An instruction of the routine; a symbol operand takes the symbol's record index when saved.
  void Code(TSymbol* routine, const TCodeStruct& record, TSymbol* operand1 = nullptr,
            TSymbol* operand2 = nullptr) {
    FCode[routine].push_back({record, operand1, operand2});
  }
  // A label name of the unit's string table; its number goes into label records and operands.
  int32_t NewLabel(const std::string& name) {
    FLabels.push_back(name);
    return static_cast<int32_t>(FLabels.size() - 1);
  }
  void PlaceLabel(TSymbol* routine, int32_t label) {
    Code(routine, {.RecordKind = TCodeRecordKind::_crLabel, .Value1 = label});
  }
  void UsesLibrary(const std::string& fileName) { FLibraries.push_back(fileName); }
  // A routine placed by "org" in this unit.
  void Origin(const std::string& routineName, int32_t address) {
    FOrigins.AddObject(routineName, IntToObject(address));
  }
  void GeneralInfo(uint8_t kind, int32_t value) {
    FInfos.push_back({.Kind = kind, .Value = value, .Text = ""});
  }

  // Writes "<source bare name>.vlb" into the folder; returns its path.
  std::string Save(const std::string& folder, const std::string& mcu) {
    TVLBFile model;
    model.Name = ChangeFileExt(FSource, ".vlb");
    TVlbWriter writer;
    writer.Model = &model;
    writer.BuildSymbolRecords({}, FGlobals, FRoutines);
    model.Strings = FLabels;
    for (TSymbol* routine : FRoutines) WriteCode(model, *routine);
    writer.WriteExterns(FExterns);
    writer.WriteCallRecords(FRoutines, FExterns, FAddressTaken);
    writer.WriteRoutineOrigins(FOrigins);
    for (const std::string& library : FLibraries) writer.LibraryNames.Add(library);
    writer.InsertNameRecords();
    model.AddGeneralInfo({.Kind = 0, .Value = 0, .Text = mcu});
    model.AddGeneralInfo({.Kind = 1, .Value = 0, .Text = FSource});
    for (const TGeneralInfoVlb& info : FInfos) model.AddGeneralInfo(info);
    const std::string path = folder + ChangeFileExt(FSource, ".vlb");
    EXPECT_EQ(model.SaveToFile(path), 0) << path;
    return path;
  }

  void TakeAddress(TSymbol* routine) { FAddressTaken.push_back(routine); }

 private:
  TSymbol* Make(const std::string& name, const std::string& asmName, TSymbolTypeKind kind, int32_t size) {
    FOwned.push_back(std::make_unique<TSymbol>());
    TSymbol* s = FOwned.back().get();
    s->Name = name;
    s->AsmName = asmName;
    s->TypeKind = kind;
    UpdateStorageType(*s);
    s->Size = size;
    s->DeclFile = FSource;
    s->DeclLine = static_cast<int32_t>(FOwned.size());
    return s;
  }

  void WriteCode(TVLBFile& model, TSymbol& routine) {
    TCodeStruct begin{.RecordKind = TCodeRecordKind::_crRoutineBegin, .Value1 = routine.LibIndex};
    begin.SetKinds(TOperandKind::_okRamSymbol);
    const int first = model.AddCode(begin);
    model.Symbols[static_cast<std::size_t>(routine.WorkValue1)]->Value = first;
    model.Strings.push_back(routine.AsmName);
    model.AddCode(
        {.RecordKind = TCodeRecordKind::_crLabel, .Value1 = static_cast<int32_t>(model.Strings.size() - 1)});
    for (const TSymbol* used : *routine.FuncPart->UsedSymbols) {
      const auto kind = used->Kind == TSymbolKind::_skVariable ? TCodeRecordKind::_crRefVariable
                                                               : TCodeRecordKind::_crRefOther;
      model.AddCode({.RecordKind = kind, .Value1 = used->LibIndex});
    }
    model.AddCode({.RecordKind = TCodeRecordKind::_crBodyStart});
    for (const TCodeItem& item : FCode[&routine]) {
      TCodeStruct record = item.Record;
      if (item.Operand1) record.Value1 = item.Operand1->LibIndex;
      if (item.Operand2) record.Value2 = item.Operand2->LibIndex;
      model.AddCode(record);
    }
    TCodeStruct end{.RecordKind = TCodeRecordKind::_crRoutineEnd, .Value1 = routine.LibIndex};
    end.SetKinds(TOperandKind::_okRamSymbol);
    const int last = model.AddCode(end);
    model.Symbols[static_cast<std::size_t>(routine.WorkValue2)]->Link = last;
  }

  std::string FSource;
  std::vector<std::unique_ptr<TSymbol>> FOwned;
  TSymbolList FGlobals, FRoutines, FExterns, FAddressTaken;
  struct TCodeItem {
    TCodeStruct Record;
    TSymbol* Operand1 = nullptr;
    TSymbol* Operand2 = nullptr;
  };
  std::map<const TSymbol*, std::vector<TCodeItem>> FCode;
  std::vector<std::string> FLabels;
  std::vector<std::string> FLibraries;
  TStringList FOrigins;
  std::vector<TGeneralInfoVlb> FInfos;
};

// A linker over a device description from the build's definitions folder, with the scratch
// folder as search path. Messages are kept as "number text".
class TLinkFixture : public ::testing::Test {
 protected:
  void UseDevice(const std::string& device) {
    FMcu = CreateMcuInfo(device);
    ASSERT_TRUE(FMcu->LoadFromFile(std::string(VEL_BIN_DIR) + "/Defs/" + device + ".vdev")) << device;
    FDevice = device;
    FProject.SetDeviceName(device);
    FProject.SearchPaths.Clear();
    FProject.SearchPaths.Add(FFolder.Path());
    FProject.SetProjectFileName(FFolder.Path() + "project.vrprj");
    FProject.ProjectName = "project.vrprj";
  }

  TUnitBuilder& Unit(const std::string& sourceName) {
    FUnits.push_back(std::make_unique<TUnitBuilder>(sourceName));
    return *FUnits.back();
  }

  // Saves every unit and links them in the order they were made.
  int32_t Link() {
    TStringList files;
    for (auto& unit : FUnits) files.Add(unit->Save(FFolder.Path(), FDevice));
    return LinkFiles(files);
  }
  int32_t LinkFiles(const TStringList& files) {
    Messages.clear();
    Records.clear();
    FLinker.FProject = &FProject;
    FLinker.FMcu = FMcu.get();
    FLinker.FOnMessage = [this](std::unique_ptr<TErrorStructure> r) {
      Messages.push_back(IntToStr(r->Number) + " " + r->Text);
      Records.push_back(std::move(r));
    };
    FLinker.Reset();
    return FLinker.Link(files);
  }

  // The link's errors, without the one that stands for the output steps still missing.
  std::vector<std::string> Errors() const {
    std::vector<std::string> errors;
    for (std::size_t i = 0; i < Records.size(); ++i)
      if (Records[i]->Kind == TMessageKind::Error &&
          Records[i]->Text.find("not built yet") == std::string::npos)
        errors.push_back(Messages[i]);
    return errors;
  }

  TSymbol* Global(const std::string& linkName) const { return FLinker.FindGlobal(linkName); }
  // The linked variable of that name; nullptr when there is none.
  const TSymbol* Variable(const std::string& name) const {
    for (const TSymbol* v : FLinker.Variables())
      if (v->Name == name) return v;
    return nullptr;
  }
  TSymbol* Linked(const std::string& name) const {
    for (const TSymbolList& thread : FLinker.Threads())
      for (TSymbol* routine : thread)
        if (routine->Name == name) return routine;
    return nullptr;
  }
  std::vector<std::string> CodeOf(const std::string& routine) const {
    return CodeText(*Linked(routine)->FuncPart->Code, static_cast<TPicFamily>(FMcu->Family));
  }

  TScratchFolder FFolder;
  std::unique_ptr<TMcuInfoPIC> FMcu;
  std::string FDevice;
  TProjectInfo FProject;
  TP16P18Linker FLinker;
  std::vector<std::unique_ptr<TUnitBuilder>> FUnits;
  std::vector<std::string> Messages;
  std::vector<std::unique_ptr<TErrorStructure>> Records;
};

}  // namespace vel::testing
