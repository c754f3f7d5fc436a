// Small library and debug models with a record of every section, shared by the format tests.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "compiler/frontend/library/VLBFile.h"
#include "compiler/frontend/library/VlbWriter.h"

namespace vel::testing {

// Supplies fixed test data at two levels: two functions fill a TVLBFile record by record with
// hand-picked values, and a third builds a symbol graph, has TVlbWriter turn it into model records
// and returns the serialized bytes. Each call builds its result afresh and returns it by value, so
// a test may change its copy without affecting another. Designated initializers name just the
// fields of interest; the rest keep their defaults, and the names must stay in the declaration
// order of the struct.
inline TVLBFile SampleLibraryModel() {
  TVLBFile f;
  f.AddGeneralInfo({.Kind = 0, .Value = 0, .Text = "P16F877A"});
  f.AddGeneralInfo({.Kind = 1, .Value = 0, .Text = "unit1.vrsc"});
  f.AddGeneralInfo({.Kind = 2, .Value = 0x5A3C1234, .Text = ""});
  f.AddSymbol({.RecordKind = TVlbSymKind::SourceName, .Name = "unit1.vrsc", .Name2 = ""});
  f.AddSymbol({.RecordKind = TVlbSymKind::LibraryName, .Name = "system.vlb", .Name2 = ""});
  // Size and Value differ, and Value and Link are negative, so a reader that swaps the fields or
  // drops the sign gives a visibly different record.
  f.AddSymbol({.Flags = VlbFlag::Global | VlbFlag::IsPublic,
               .RecordKind = TVlbSymKind::Variable,
               .TypeCode = 1,
               .Alignment = 255,
               .MemorySpace = 2,
               .A = 0,
               .Line = 12,
               .Column = 5,
               .Size = 2,
               .Value = -1,
               .Link = -1,
               .Name = "Counter",
               .Name2 = "_Counter"});
  f.AddSymbol({.Flags = 0x13,
               .RecordKind = TVlbSymKind::Routine,
               .TypeCode = 16,
               .Value = 0x123,
               .Link = -2,
               .Name = "Main",
               .Name2 = "_main"});
  f.AddExtern({.TypeCode = 15, .Size = 0, .SourceIndex = 0, .Name = "Delay_ms", .Name2 = "_Delay_ms"});
  TConstValVLBStruct c{.Kind = 6};
  // The four bytes all differ, so a changed byte order cannot go unnoticed.
  c.SetInt(0x04030201);
  f.AddConstVal(c);
  f.AddConstVal({.Kind = 19, .P = {9, 8, 0, 2, 0}});
  // Begin and end records carry the same Value1 of 1 and enclose the label and both instructions;
  // keep them paired when adding code.
  TCodeStruct begin{.RecordKind = TCodeRecordKind::_crRoutineBegin, .Value1 = 1};
  begin.SetKinds(TOperandKind::_okRamSymbol);
  f.AddCode(begin);
  f.AddCode({.RecordKind = TCodeRecordKind::_crLabel, .Value1 = 0});
  f.AddCode({.Opcode = 11, .OperandKinds = 0x01, .FileIndex = 0, .Line = 14, .Offset1 = 1, .Value1 = 0});
  f.AddCode({.Opcode = 26, .OperandKinds = 0x08, .FileIndex = 0, .Line = -2, .Value1 = 1, .Value2 = -7});
  f.AddCode({.RecordKind = TCodeRecordKind::_crRoutineEnd, .Value1 = 1});
  f.Strings = {"_main", "L__main0"};
  return f;
}

inline TVLBFile SampleDebugModel() {
  TVLBFile f;
  f.AddGeneralInfo({.Kind = 0, .Value = 0, .Text = "P18F4520"});
  f.AddSymbol({.RecordKind = TVlbSymKind::SourceName, .Name = "main.vrsc", .Name2 = ""});
  f.AddSymbol({.Flags = VlbFlag::Global,
               .RecordKind = TVlbSymKind::Variable,
               .TypeCode = 0,
               .Size = 1,
               .Value = 0x60,
               .Link = -1,
               .Name = "B",
               .Name2 = "_B"});
  // FileIndex 0x0100 has a zero low byte and Count is 255 with no bytes given, so losing the high
  // byte would turn the index into 0.
  f.AddDebugCode({.Count = 255, .FileIndex = 0x0100, .Line = 0});
  // Count 2 covers only 0x20 and 0x0E, the last two bytes being padding, while the next record
  // fills all four. Flags 256 needs more than eight bits.
  f.AddDebugCode(
      {.Count = 2, .Bytes = {0x20, 0x0E, 0, 0}, .Opcode = 64, .FileIndex = 0, .Line = 3, .Flags = 256});
  f.AddDebugCode({.Count = 4, .Bytes = {0x60, 0xC0, 0x61, 0xF0}, .Opcode = 16, .FileIndex = 0, .Line = 4});
  return f;
}

// The image of a unit written by TVlbWriter: a record type used twice, a nested record, an
// array, a pointer, a pointer to a routine type, a bit field, typed constants with data,
// address and copy items, routines with parameters, locals and calls, an extern.
inline std::string WrittenLibraryImage() {
  using K = TSymbolTypeKind;
  // Owns every symbol until the function returns. The graph links them by raw pointer, which stays
  // valid as the vector grows because only the unique_ptrs move.
  std::vector<std::unique_ptr<TSymbol>> owned;
  auto make = [&owned](std::string name, K type, int32_t size, TSymbolKind kind) {
    owned.push_back(std::make_unique<TSymbol>());
    TSymbol* s = owned.back().get();
    s->Name = name;
    s->AsmName = "_" + name;
    s->SetKind(kind);
    s->TypeKind = type;
    // Runs after both kinds are set; Size is assigned afterwards, so the caller's size stands
    // whatever this call does.
    UpdateStorageType(*s);
    s->Size = size;
    s->IsPublic = true;
    return s;
  };
  auto var = [&](std::string name, K type, int32_t size) {
    return make(name, type, size, TSymbolKind::_skVariable);
  };
  auto lit = [&](K type, int32_t size, int64_t value) {
    TSymbol* l = make("", type, size, TSymbolKind::_skLiteralConstant);
    l->Value = value;
    return l;
  };
  auto routine = [&](std::string name, int32_t address) {
    TSymbol* r = make(name, K::_tkFunction, 0, TSymbolKind::_skFunction);
    r->FuncPart = std::make_unique<TFuncContent>();
    r->TypeLink = make("", K::_tkByte, 1, TSymbolKind::_skNone);
    r->Address = address;
    return r;
  };
  TSymbol* inner = make("TIn", K::_tkRecord, 2, TSymbolKind::_skType);
  TSymbol* bits = var("Bits", K::_tkBitfield, 1);
  bits->Members =
      std::make_shared<TSymbolList>(TSymbolList{var("B0", K::_tkField, 1), var("B1", K::_tkField, 1)});
  (*bits->Members)[1]->BitNumber = 1;
  // TIn's size of 2 is one byte for A plus one for Bits; TOut's 4 is In's 2 plus 2 for W. Sizes
  // are passed by hand, so a new member means updating them.
  inner->Members = std::make_shared<TSymbolList>(TSymbolList{var("A", K::_tkByte, 1), bits});
  TSymbol* innerField = var("In", K::_tkRecord, 2);
  innerField->TypeLink = inner;
  TSymbol* outer = make("TOut", K::_tkRecord, 4, TSymbolKind::_skType);
  outer->Members = std::make_shared<TSymbolList>(TSymbolList{innerField, var("W", K::_tkWord, 2)});
  TSymbol* fnType = make("TProc", K::_tkFunction, 2, TSymbolKind::_skType);
  fnType->FuncPart = std::make_unique<TFuncContent>();
  fnType->TypeLink = make("", K::_tkVoid, 0, TSymbolKind::_skNone);
  fnType->FuncPart->Params->push_back(var("Arg", K::_tkByte, 1));

  TSymbol* r1 = var("R1", K::_tkRecord, 4);
  r1->TypeLink = outer;
  r1->Address = 0x20;
  TSymbol* r2 = var("R2", K::_tkRecord, 4);
  // Shares the TOut symbol with R1 instead of copying it, which gives the record type its second
  // use.
  r2->TypeLink = outer;
  TSymbol* arr = var("Arr", K::_tkArray, 4);
  arr->ArrayPart = std::make_unique<TArrayContent>();
  arr->ArrayPart->SetLow(0);
  arr->ArrayPart->SetHigh(3);
  arr->TypeLink = make("", K::_tkByte, 1, TSymbolKind::_skNone);
  TSymbol* fp = var("Fp", K::_tkPointer, 2);
  fp->IsPointer = true;
  fp->TypeLink = fnType;
  TSymbol* sb = var("Sb", K::_tkSbit, 1);
  sb->BitNumber = 4;
  TSymbol* c1 = make("C1", K::_tkInteger, 2, TSymbolKind::_skConstant);
  c1->Value = -300;
  // Size 7 is the sum of the items in InitValues: three single bytes, a 2-byte address and a
  // 2-byte copy, 3 + 2 + 2.
  TSymbol* c2 = make("C2", K::_tkArray, 7, TSymbolKind::_skConstant);
  c2->ArrayPart = std::make_unique<TArrayContent>();
  c2->ArrayPart->SetLow(0);
  c2->ArrayPart->SetHigh(3);
  c2->TypeLink = make("", K::_tkByte, 1, TSymbolKind::_skNone);
  // Address item: the literal's Value stays 0 and its target is named by TypeLink, here R1.
  TSymbol* address = lit(K::_tkPointer, 2, 0);
  address->IsPointer = true;
  address->TypeLink = r1;
  TSymbol* copy = lit(K::_tkWord, 2, 0);
  // Copy item: Owner names the constant it refers to, C1, which has the same size of 2.
  copy->StorageClass = TStorageClass::_scExtern;
  copy->Owner = c1;
  c2->InitValues = std::make_unique<TSymbolList>(
      TSymbolList{lit(K::_tkByte, 1, 1), lit(K::_tkByte, 1, 2), lit(K::_tkByte, 1, 3), address, copy});

  TSymbol* f = routine("F", 0x100);
  f->FuncPart->Params->assign({var("P1", K::_tkByte, 1), var("P2", K::_tkWord, 2)});
  f->FuncPart->Locals->assign({var("L1", K::_tkByte, 1)});
  TSymbol* mainRoutine = routine("main", 0x200);
  TSymbol* ext = make("Ext", K::_tkFunction, 0, TSymbolKind::_skFunction);
  // Sets all bits, which is -1 in a signed field. Ext also has no FuncPart, unlike the symbols
  // made by routine().
  ext->LibIndex = ~0;
  mainRoutine->AddReferencedItem(f);
  mainRoutine->AddReferencedItem(ext);

  TVLBFile model;
  model.Name = "unit.vlb";
  model.AddGeneralInfo({.Kind = 0, .Value = 0, .Text = "P18F4520"});
  TVlbWriter writer;
  // The writer fills the model through this pointer, so it must be set before the calls below, and
  // the model must outlive the writer.
  writer.Model = &model;
  writer.LibraryNames.Add("system.vlb");
  const TSymbolList routines = {f, mainRoutine};
  // Types come with inner before outer, which contains it. Members, parameters, locals and init
  // items are not listed, being reachable only through their parents.
  writer.BuildSymbolRecords({inner, outer, fnType}, {r1, r2, arr, fp, sb, c1, c2}, routines);
  writer.WriteExterns({ext});
  writer.WriteCallRecords(routines, {ext}, {f});
  writer.InsertNameRecords();
  model.AddCode({.RecordKind = TCodeRecordKind::_crLabel, .Value1 = 0});
  model.Strings = {"_main"};
  std::string image;
  // Serializes last, once the writer's records and the directly added label and string are all in
  // the model. The returned string holds no pointers into the symbols freed on return.
  model.BuildLibraryImage(image);
  return image;
}

}  // namespace vel::testing
