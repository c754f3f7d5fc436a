// Small library and debug models with a record of every section, shared by the format tests.
#pragma once

#include "compiler/frontend/VLBFile.h"

namespace vel::testing {

// Builds two small in-memory models, one shaped like a library and one like a debug file, by
// appending hand-picked records in a set order. Each function returns a new model by value, so a
// test can change its own without touching another's. Fields left out of a record's initializer
// take their defaults.
inline TVLBFile SampleLibraryModel() {
  TVLBFile f;
  f.AddGeneralInfo({.Kind = 0, .Value = 0, .Text = "P16F877A"});
  f.AddGeneralInfo({.Kind = 1, .Value = 0, .Text = "unit1.vrsc"});
  f.AddGeneralInfo({.Kind = 2, .Value = 0x5A3C1234, .Text = ""});
  f.AddSymbol({.RecordKind = TVlbSymKind::SourceName, .Name = "unit1.vrsc", .Name2 = ""});
  f.AddSymbol({.RecordKind = TVlbSymKind::LibraryName, .Name = "system.vlb", .Name2 = ""});
  // Value and Link are negative, so a field that loses its sign on the way shows up; 255 is the
  // largest value a byte can hold.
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
  // 0x13 sets bits 0, 1 and 4. 0x123 does not fit in one byte, so a cut-off Value would come back
  // as 0x23.
  f.AddSymbol({.Flags = 0x13,
               .RecordKind = TVlbSymKind::Routine,
               .TypeCode = 16,
               .Value = 0x123,
               .Link = -2,
               .Name = "Main",
               .Name2 = "_main"});
  f.AddExtern({.TypeCode = 15, .Size = 0, .SourceIndex = 0, .Name = "Delay_ms", .Name2 = "_Delay_ms"});
  TConstValVLBStruct c{.Kind = 6};
  // Four different bytes make a swapped byte order visible: stored low byte first they read 01 02
  // 03 04.
  c.SetInt(0x04030201);
  f.AddConstVal(c);
  f.AddConstVal({.Kind = 19, .P = {9, 8, 0, 2, 0}});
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
  // Only the high byte of this file index is set, so reading a single byte would yield 0.
  f.AddDebugCode({.Count = 255, .FileIndex = 0x0100, .Line = 0});
  f.AddDebugCode(
      {.Count = 2, .Bytes = {0x20, 0x0E, 0, 0}, .Opcode = 64, .FileIndex = 0, .Line = 3, .Flags = 256});
  f.AddDebugCode({.Count = 4, .Bytes = {0x60, 0xC0, 0x61, 0xF0}, .Opcode = 16, .FileIndex = 0, .Line = 4});
  return f;
}

}  // namespace vel::testing
