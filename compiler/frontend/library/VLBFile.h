// In-memory model of a compiled library file (".vlb", magic "VLB") and of the debug file
// (".dbg", magic "QDG"), with their save and load operations.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/frontend/symbols/RecordPool.h"

namespace vel {

inline constexpr int32_t VlbFormatVersion = 6;

// Kinds of symbol records.
enum class TVlbSymKind : uint8_t {
  Variable = 0,  // global, parameter or local
  Routine = 1,
  RecordBody = 2,  // record or union type body
  MemberSeparator = 3,
  Bit = 4,
  TypedConst = 5,
  Type = 8,  // unnamed part of a type chain
  NamedType = 9,
  TypeExtra = 10,  // pointer target, array bounds, record key
  SourceName = 11,
  LibraryName = 12,
  Call = 13,            // entry of a routine's call list
  RoutineDetails = 15,  // after a routine; after a typed constant: its first constant-value record
  ExternCall = 17,      // entry of an extern routine's call list
  Consumed = 18,        // a function-type parameter already read (set by the reader)
  AddressTaken = 19,
  Origin = 20,  // routine placed at a fixed address
};

// Flags of variable, constant and type records.
namespace VlbFlag {
inline constexpr uint32_t Volatile = 0x001;
inline constexpr uint32_t IsPublic = 0x002;
inline constexpr uint32_t ByReference = 0x004;
inline constexpr uint32_t Extern = 0x008;
inline constexpr uint32_t Static = 0x010;
inline constexpr uint32_t Constant = 0x020;
inline constexpr uint32_t Global = 0x040;
inline constexpr uint32_t Parameter = 0x080;
inline constexpr uint32_t Local = 0x100;
inline constexpr uint32_t ResultUsed = 0x200;
inline constexpr uint32_t ExternLink = 0x400;  // the link is an extern index
}  // namespace VlbFlag

// Kinds of constant-value records. The record after an address or copy item holds a byte count
// in its kind byte instead.
enum class TConstValKind : uint8_t { Data = 6, AddressOf = 7, PartialData = 19, CopyOf = 21 };

// Kinds of code records; every kind not listed is an instruction.
enum class TCodeRecordKind : uint8_t {
  _crInstruction = 0,
  _crAsmInstruction = 1,
  _crLabel = 2,         // Value1 = string-table index
  _crRoutineBegin = 3,  // Value1 = routine index
  _crRoutineEnd = 4,    // Value1 = routine index
  _crAccessBit = 5,     // third operand of the PIC18 instruction before it
  _crBodyStart = 6,
  // PIC16: Value1 names a variable (as an address operand). Opcode 0: the instruction after it
  // selects the bank of indirect access and stays only when the variable lies at 0x100 or above;
  // Opcode 1: every address of the variable the routine's code takes reaches memory with that
  // bank selected.
  _crIndirectBank = 7,
  _crSignature = 12,
  _crSourcePos = 13,    // Value1 = source file index, Value2 = line
  _crRefVariable = 14,  // Value1 = symbol index
  _crRefOther = 15,     // Value1 = symbol index
  _crDeleted = 16,
};

// Kinds of code-record operands, one nibble each.
enum class TOperandKind : uint8_t {
  _okNone = 0,
  _okRamSymbol = 1,    // symbol plus offset
  _okConstSymbol = 2,  // extern symbol plus offset
  _okRelUpper = 3,     // bits 16-23 of the address at a distance
  _okAbsolute = 4,     // number or register address
  _okAddrLow = 5,
  _okAddrHigh = 6,
  _okAddrUpper = 7,
  _okLabel = 8,  // Value = string-table index
  _okLabelHigh = 9,
  _okLiteral = 10,
  _okRelative = 11,  // distance from the instruction
  _okBitPos = 12,
  _okBitMask = 13,
  _okLabelUpper = 14,
  _okRelHigh = 15,
};

struct TGeneralInfoVlb {
  VEL_POOL_ALLOCATED
  uint8_t Kind = 0;
  int32_t Value = 0;
  std::string Text;

  bool operator==(const TGeneralInfoVlb&) const = default;
};

struct TSymbolVLBStruct {
  VEL_POOL_ALLOCATED
  uint32_t Flags = 0;
  TVlbSymKind RecordKind = TVlbSymKind::Variable;
  uint8_t TypeCode = 0;   // type kind minus 1; bit records: BitNumber
  uint8_t Alignment = 0;  // bit records: BitWidth
  uint8_t MemorySpace = 0;
  uint16_t A = 0;  // source index or a count, by record kind
  uint16_t Line = 0;
  uint16_t Column = 0;
  uint16_t Size = 0;
  int32_t Value = 0;
  int32_t Link = 0;
  std::string Name;
  std::string Name2;  // assembler name

  bool operator==(const TSymbolVLBStruct&) const = default;
};

struct TExternStruct {
  VEL_POOL_ALLOCATED
  uint8_t TypeCode = 0;
  uint8_t Reserved = 0;
  uint16_t Size = 0;
  uint16_t SourceIndex = 0;
  std::string Name;
  std::string Name2;

  bool operator==(const TExternStruct&) const = default;
};

struct TConstValVLBStruct {
  VEL_POOL_ALLOCATED
  uint8_t Kind = 0;
  std::array<uint8_t, 5> P{};  // p1..p5

  int32_t GetInt() const;  // p1..p4, little-endian
  void SetInt(int32_t value);

  bool operator==(const TConstValVLBStruct&) const = default;
};

struct TCodeStruct {
  VEL_POOL_ALLOCATED
  uint8_t Opcode = 0;        // position in the family's instruction table
  uint8_t OperandKinds = 0;  // low nibble: operand 1, high nibble: operand 2
  TCodeRecordKind RecordKind = TCodeRecordKind::_crInstruction;
  int16_t FileIndex = 0;
  int16_t Line = 0;
  int16_t Offset1 = 0;
  int16_t Offset2 = 0;
  int32_t Value1 = 0;
  int32_t Value2 = 0;

  static constexpr std::size_t PayloadSize = 18;  // every field but the record kind
  // Fills every field but the record kind from bytes laid out as in the record (opcode, operand
  // kinds, the four 16-bit and the two 32-bit fields, low byte first); missing bytes are 0.
  void Assign(std::span<const uint8_t> bytes);
  std::array<uint8_t, PayloadSize> Payload() const;

  TOperandKind Kind1() const { return static_cast<TOperandKind>(OperandKinds & 0x0F); }
  TOperandKind Kind2() const { return static_cast<TOperandKind>(OperandKinds >> 4); }
  void SetKinds(TOperandKind k1, TOperandKind k2 = TOperandKind::_okNone) {
    OperandKinds = static_cast<uint8_t>(static_cast<uint8_t>(k1) | static_cast<uint8_t>(k2) << 4);
  }

  bool operator==(const TCodeStruct&) const = default;
};

struct TDebugCodeStruct {
  VEL_POOL_ALLOCATED
  static constexpr uint8_t AddressRecord = 255;  // count of a record that holds an address
  static constexpr uint8_t ContinuationOpcode = 50;
  static constexpr uint16_t BodyStartFlag = 256;

  uint8_t Count = 0;               // valid instruction bytes, 1 to 4
  std::array<uint8_t, 4> Bytes{};  // little-endian, first word first
  uint8_t Opcode = 0;
  uint16_t FileIndex = 0;
  uint16_t Line = 0;
  uint16_t Flags = 0;

  // Of an address record: FileIndex + Line * 65536.
  uint32_t Address() const { return FileIndex | static_cast<uint32_t>(Line) << 16; }

  bool operator==(const TDebugCodeStruct&) const = default;
};

// Sections a load reads.
enum class TVlbLoadMode : int32_t {
  All = 0,          // everything of the library form
  Code = 2,         // general information, code records, string table
  ConstValues = 3,  // general information, constant values
  Symbols = 4,      // general information, symbols, externs, constant values
  Debug = 5,        // the debug form: general information, symbols, externs, debug-code records
  GeneralInfo = 6,  // general information only, either form
  UnitNames = 7,    // general information and the leading source and library names
};

// Records keep their addresses while their list grows (code records are referenced by pointer).
template <class T>
using TRecordList = std::vector<std::unique_ptr<T>>;

class TVLBFile {
 public:
  explicit TVLBFile(int32_t version = VlbFormatVersion) : Version(version) {}

  int32_t Version = VlbFormatVersion;  // written by a save
  int32_t LoadedVersion = 0;           // read by a load
  std::string Name;
  TRecordList<TGeneralInfoVlb> GeneralInfos;
  TRecordList<TSymbolVLBStruct> Symbols;
  TRecordList<TExternStruct> Externs;
  TRecordList<TConstValVLBStruct> ConstVals;
  TRecordList<TCodeStruct> Codes;            // library form
  TRecordList<TDebugCodeStruct> DebugCodes;  // debug form
  std::vector<std::string> Strings;          // string table: the unit's labels

  TVLBFile(const TVLBFile&) = delete;
  TVLBFile& operator=(const TVLBFile&) = delete;
  TVLBFile(TVLBFile&&) = default;
  TVLBFile& operator=(TVLBFile&&) = default;

  void Clear();
  int AddGeneralInfo(TGeneralInfoVlb rec);
  int AddSymbol(TSymbolVLBStruct rec);
  int AddExtern(TExternStruct rec);
  int AddConstVal(TConstValVLBStruct rec);
  int AddCode(TCodeStruct rec);
  int AddDebugCode(TDebugCodeStruct rec);

  // 0 on success; 1 when the model cannot be stored (a text holding a 0 byte, an empty
  // string-table entry) or the file cannot be written, and then no file is left.
  int SaveToFile(const std::string& path) const;
  int SaveDebugFile(const std::string& path) const;
  // The bytes a save writes; false when the model cannot be stored.
  bool BuildLibraryImage(std::string& out) const;
  bool BuildDebugImage(std::string& out) const;

  // 0 on success, 1 for a missing, foreign or damaged file; the records read before the fault
  // stay in the model. Never reads outside the file.
  int LoadFromFile(const std::string& path, TVlbLoadMode mode);
  int LoadFromBuffer(std::string_view data, TVlbLoadMode mode);
  // The sections a load in the mode reads that the model lacks, from the bytes of the library it
  // was loaded from (a unit-name load reads all symbols; not for the debug form). 0 on success; on
  // a fault the model stays as it was and 1 is returned.
  int LoadMissingSections(std::string_view data, TVlbLoadMode mode);

  // Bits of the sections read whole: general information, symbols with externs, constant
  // values, code with the string table.
  enum : uint8_t { GeneralSection = 1, SymbolSection = 2, ConstSection = 4, CodeSection = 8 };
  static constexpr int SectionCount = 4;
  uint8_t Sections() const { return FSections; }

 private:
  // Reads the sections of the mode, leaving out those of `skipped`.
  void LoadSections(std::string_view data, TVlbLoadMode mode, uint8_t skipped = 0);

  uint8_t FSections = 0;
};

}  // namespace vel
