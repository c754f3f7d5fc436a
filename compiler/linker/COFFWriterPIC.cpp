// The COFF writer's string table and symbol table, built from the simulator's view of a debug file.
#include "compiler/linker/COFFWriterPIC.h"

#include <cmath>
#include <ctime>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "compiler/frontend/mcu/McuInfo.h"
#include "compiler/frontend/project/ProjectInfo.h"
#include "compiler/frontend/symbols/Symbol.h"
#include "compiler/simulator/Pic16Simulator.h"
#include "compiler/simulator/Pic18Simulator.h"
#include "platform/FileNames.h"
#include "platform/Text.h"

namespace vel {

namespace {

using K = TSymbolTypeKind;

// Builds a COFF symbol table and string table from the debug file a PIC simulator has loaded. The
// constructor does all the work in a fixed order, as each step reads what earlier ones left
// behind: file names, then symbols, then sections. Entries is one flat list of symbol entries and
// their auxiliaries, and other records refer to an entry by its position in it, so entries are
// only added at the end. A group that must not be split, such as an entry and its auxiliary, has
// to be added without other entries in between.
constexpr int16_t DebugSection = -2;
constexpr int16_t AbsoluteSection = -1;
constexpr uint8_t ClassLocal = 1;
constexpr uint8_t ClassExternal = 2;
constexpr uint8_t ClassStatic = 3;
constexpr uint8_t ClassLabel = 6;
constexpr uint8_t ClassMember = 8;
constexpr uint8_t ClassStructTag = 10;
constexpr uint8_t ClassUnionMember = 11;
constexpr uint8_t ClassUnionTag = 12;
constexpr uint8_t ClassBlock = 101;
constexpr uint8_t ClassEndOfStruct = 102;
constexpr uint8_t ClassFile = 103;
constexpr uint8_t ClassEndOfFile = 107;
constexpr uint32_t DerivedPointer = 1;
constexpr uint32_t DerivedFunction = 2;
constexpr uint32_t DerivedArray = 3;
constexpr uint32_t DerivedRoutinePointer = 4;

struct TBaseType {
  K Kind;
  uint32_t Code;
};
constexpr TBaseType BaseTypes[] = {
    {K::_tkByte, 2},    {K::_tkWord, 14}, {K::_tkDword, 15}, {K::_tkShort, 3},  {K::_tkInteger, 4},
    {K::_tkLongint, 5}, {K::_tkReal, 6},  {K::_tkDouble, 7}, {K::_tkRecord, 8}, {K::_tkUnion, 9},
    {K::_tkVoid, 1},    {K::_tkSbit, 2},  {K::_tkBit, 2},    {K::_tkChar, 2},   {K::_tkBoolean, 2},
};

uint32_t BaseCode(K kind) {
  for (const TBaseType& t : BaseTypes)
    if (t.Kind == kind) return t.Code;
  // Kinds missing from the table get 0. Pointers, arrays, strings and routines are unwrapped by
  // CoffType and do not rely on the table.
  return 0;
}

void Store16(uint8_t* at, uint32_t value) {
  at[0] = static_cast<uint8_t>(value);
  at[1] = static_cast<uint8_t>(value >> 8);
}

void Store32(uint8_t* at, uint32_t value) {
  Store16(at, value);
  Store16(at + 2, value >> 16);
}

bool IsStructured(const TSymbol& s) {
  return s.TypeKind == K::_tkRecord || s.TypeKind == K::_tkUnion;
}

// The pointed-to type of a pointer (the type chain's first symbol marked as pointer).
TSymbol* PointerTarget(TSymbol* pointer) {
  // The limit ends the walk even if the type links form a loop. The result can be null, so callers
  // check it.
  for (int i = 0; pointer && !pointer->IsPointer && i < AliasWalkLimit; ++i) pointer = pointer->TypeLink;
  return pointer ? pointer->TypeLink : nullptr;
}

TSymbol* ElementType(TSymbol* array) {
  TSymbol* type = FindArrayType(array);
  return type ? type->TypeLink : nullptr;
}

// Local seconds since 1970 scaled by the tools' day of 86399.5 seconds.
uint32_t CoffTimestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // Adding the UTC offset gives local time before scaling: two full days, 172800 seconds, come out
  // as 172799.
  const double seconds = static_cast<double>(now) + static_cast<double>(local.tm_gmtoff);
  return static_cast<uint32_t>(std::llround(seconds / 86400.0 * 86399.5));
}

}  // namespace

TCOFFWriterPIC::TCOFFWriterPIC(const TMcuInfoPIC* mcu, const std::string& debugFileName,
                               const std::string& mcuName, const TProjectInfo* project)
    : DebugFileName(ChangeFileExt(debugFileName, ".dbg")), McuName(mcuName), Project(project) {
  // The family decides the simulator class here and, later, whether addresses count words or
  // bytes.
  Pic18 = McuName.find("P18") != std::string::npos;
  if (Pic18)
    Simulator = std::make_unique<TPic18Simulator>(dynamic_cast<const TMcuInfoPIC18*>(mcu));
  else
    Simulator = std::make_unique<TPic16Simulator>(dynamic_cast<const TMcuInfoPIC16*>(mcu));
  // Checked before loading, so a missing file ends construction with an error that names it.
  if (!FileExists(DebugFileName)) throw std::runtime_error("no debug file " + DebugFileName);
  Simulator->LoadDebugInfo(DebugFileName);
  // Symbols are grouped under the file names, so those come first. Text sections look up Routines
  // and FileIndexes, which the symbol table fills in.
  BuildFileNames();
  BuildSymbolTable();
  BuildDataSections();
  BuildTextSections();
  ProcessorType = CoffProcessorType(McuName);
  Timestamp = CoffTimestamp();
}

TCOFFWriterPIC::~TCOFFWriterPIC() = default;

// ---- string table ----

// The unit names in order, first occurrences; an empty name only as the last one.
void TCOFFWriterPIC::BuildFileNames() {
  const std::vector<std::string>& units = Simulator->UnitNames;
  const std::unique_ptr<TSourceFinder> sources =
      Project ? std::make_unique<TSourceFinder>(*Project) : nullptr;
  for (std::size_t i = 0; i < units.size(); ++i) {
    const std::string& name = units[i];
    // FullFileNames doubles as the set of names already seen. Units "a", "", "a", "" give "a" and
    // the final "".
    if (FullFileNames.contains(name) || (name.empty() && i + 1 != units.size())) continue;
    FileNames.push_back(name);
    FullFileNames[name] = FullSourceName(sources.get(), name);
    // The offset is not needed yet; the call puts the full paths into the string table ahead of
    // all symbol names.
    StringOffset(FullFileNames[name]);
  }
}

std::string TCOFFWriterPIC::FullSourceName(const TSourceFinder* sources, const std::string& unitName) {
  if (!sources || unitName.empty()) return unitName;
  std::string found = sources->Find(unitName);
  return found.empty() ? unitName : found;
}

// The name's offset in the string table; a name met the first time is appended.
uint32_t TCOFFWriterPIC::StringOffset(const std::string& name) {
  // An existing name keeps its first offset, so equal names share one copy in the table.
  const auto [known, added] = StringOffsets.try_emplace(name, NextStringOffset);
  if (!added) return known->second;
  const uint32_t offset = NextStringOffset;
  StringTable.emplace_back(offset, name);
  // One more than the length, for the closing zero: an 8-character name moves the next offset on
  // by 9.
  NextStringOffset += static_cast<uint32_t>(name.size()) + 1;
  return offset;
}

// Up to 7 characters in the entry itself; a longer name as four zero bytes and its offset.
void TCOFFWriterPIC::PutName(TRaw& raw, const std::string& name) {
  // "Counter" with 7 characters is stored in place, while "Delay_ms" with 8 goes to the string
  // table.
  if (name.size() <= 7) {
    for (std::size_t i = 0; i < name.size(); ++i) raw[i] = static_cast<uint8_t>(name[i]);
    return;
  }
  Store32(&raw[4], StringOffset(name));
}

// ---- symbol table ----

int32_t TCOFFWriterPIC::AddEntry(const std::string& name, int32_t value, int16_t section, uint32_t type,
                                 uint8_t storageClass, uint8_t auxCount, bool isSymbol) {
  TEntry entry;
  entry.IsSymbol = isSymbol;
  PutName(entry.Bytes, name);
  Store32(&entry.Bytes[8], static_cast<uint32_t>(value));
  Store16(&entry.Bytes[12], static_cast<uint16_t>(section));
  Store32(&entry.Bytes[14], type);
  entry.Bytes[18] = storageClass;
  entry.Bytes[19] = auxCount;
  Entries.push_back(entry);
  return static_cast<int32_t>(Entries.size()) - 1;
}

int32_t TCOFFWriterPIC::AddAux(const TRaw& raw) {
  // Not being a symbol keeps the section lookup at output from rewriting bytes 12 and 13 of the
  // auxiliary.
  Entries.push_back({.Bytes = raw, .IsSymbol = false});
  return static_cast<int32_t>(Entries.size()) - 1;
}

// The unit-level variables and routines of each file, gathered in one pass over the symbols.
void TCOFFWriterPIC::BuildSymbolTable() {
  std::unordered_map<std::string, std::vector<TSymbol*>> byFile;  // lower-case file name -> symbols
  for (const auto& owned : Simulator->Symbols) {
    TSymbol& symbol = *owned;
    if (symbol.Kind == TSymbolKind::_skFunction && symbol.TypeKind == K::_tkFunction) {
      // A routine without an address has no place in the code and gets no entries.
      if (symbol.Address < 0) continue;
      std::string file = symbol.DeclFile;
      // The address map is indexed by byte, so PIC16 word address 0x123 becomes index 0x246.
      const std::size_t at = Pic18 ? symbol.Address : std::size_t(symbol.Address) * 2;
      if (at < Simulator->AddressMap.size() && Simulator->AddressMap[at]) {
        const std::size_t unit = Simulator->AddressMap[at]->FileIndex;
        // When the routine's first instruction comes from a unit with ".h" in its name, the
        // routine is listed under that unit instead of its declared file.
        if (unit < Simulator->UnitNames.size() && Simulator->UnitNames[unit].find(".h") != std::string::npos)
          file = Simulator->UnitNames[unit];
      }
      byFile[LowerCase(ExtractFileName(file))].push_back(&symbol);
      continue;
    }
    // Keeps out locals, special function registers, single-bit symbols and variables without an
    // address.
    const bool unitLevel =
        symbol.Kind == TSymbolKind::_skVariable && symbol.Address >= 0 &&
        (symbol.ScopeClass == TScopeClass::_scpGlobal || symbol.ScopeClass == TScopeClass::_scpNone) &&
        symbol.MemorySpace != TMemorySpace::_msSfr && symbol.TypeKind != K::_tkSbit;
    if (unitLevel) byFile[LowerCase(ExtractFileName(symbol.DeclFile))].push_back(&symbol);
  }
  // An empty list to refer to for files without symbols, so that such a file still gets its
  // ".file" and ".eof" entries.
  const std::vector<TSymbol*> none;
  for (const std::string& name : FileNames) {
    const auto declared = byFile.find(LowerCase(ExtractFileName(name)));
    AddFileSymbols(name, declared == byFile.end() ? none : declared->second);
  }
}

// Unit-level variables and routines declared in the file; registers are left to the tools.
void TCOFFWriterPIC::AddFileSymbols(const std::string& unitName, const std::vector<TSymbol*>& declared) {
  // The index is kept because line numbers name their file by it.
  FileIndexes[unitName] = AddEntry(".file", 0, DebugSection, 0, ClassFile, 1);
  TRaw aux{};
  Store32(&aux[0], StringOffset(FullFileNames[unitName]));
  AddAux(aux);
  for (TSymbol* symbol : declared) {
    if (symbol->Kind == TSymbolKind::_skFunction) {
      AddRoutineEntries(*symbol);
      // The labels collected for this routine follow its ".ef"; clearing them keeps the next
      // routine from repeating them.
      Entries.insert(Entries.end(), DeferredEntries.begin(), DeferredEntries.end());
      DeferredEntries.clear();
    } else {
      AddSymbolEntries(*symbol, nullptr, symbol->Address);
    }
  }
  AddEntry(".eof", 0, DebugSection, 0, ClassEndOfFile, 0);
}

// The base type in bits 0-4, one derived type per level of 3 bits from bit 5 on.
uint32_t TCOFFWriterPIC::CoffType(TSymbol* symbol) const {
  uint32_t type = 0;
  int shift = 5;
  // Eight levels use shifts 5 to 26 and so fit in 32 bits; the limit also ends a chain that loops.
  // An array of pointers to integer gives 3 << 5 | 1 << 8 | 4 = 356.
  for (int level = 0; symbol && level < 8; ++level) {
    const K kind = symbol->TypeKind;
    uint32_t derived = 0;
    TSymbol* next = nullptr;
    if (kind == K::_tkPointer) {
      next = PointerTarget(symbol);
      // A pointer to a routine takes a single level: the walk goes straight on to the result type,
      // without a separate function level.
      derived = next && next->TypeKind == K::_tkFunction ? DerivedRoutinePointer : DerivedPointer;
      if (derived == DerivedRoutinePointer) next = GetRoutineResultType(next);
    } else if (kind == K::_tkArray || kind == K::_tkString) {
      derived = DerivedArray;
      next = ElementType(symbol);
      // A string without an element type counts as an array of characters, 3 << 5 | 2 = 98 at the
      // outermost level.
      if (!next && kind == K::_tkString) return type | uint32_t{2};
    } else if (kind == K::_tkFunction) {
      derived = DerivedFunction;
      next = GetRoutineResultType(symbol);
      // A routine returned as its own result type would repeat the level; null makes it end as
      // void, 2 << 5 | 1 = 65.
      if (next == symbol) next = nullptr;
    } else {
      return type | BaseCode(kind);
    }
    if (shift < 32) type |= derived << shift;
    shift += 3;
    if (!next) return type | BaseCode(K::_tkVoid);
    symbol = next;
  }
  return type;
}

// A structure's tag group, made the first time the structure type is met: the tag, its members
// and ".eos"; the tag's auxiliary points past the group.
int32_t TCOFFWriterPIC::TagOf(TSymbol* structure) {
  // Tags are keyed by the type that holds the member list, so variables of the same structure
  // share one tag.
  TSymbol* type = FindMemberListType(structure);
  if (!type) type = structure;
  if (const auto it = Tags.find(type); it != Tags.end()) return it->second;
  const int32_t number = static_cast<int32_t>(Tags.size());
  const std::string name = std::string(Pic18 ? "__tag_" : ".u") + static_cast<char>('0' + number);
  const bool isUnion = type->TypeKind == K::_tkUnion;
  const int32_t tag =
      AddEntry(name, 0, DebugSection, isUnion ? 9 : 8, isUnion ? ClassUnionTag : ClassStructTag, 1);
  // Recorded before the members are walked, so a member that leads back to this type finds the tag
  // instead of recursing without end.
  Tags[type] = tag;
  TRaw tagAux{};
  Store16(&tagAux[6], static_cast<uint32_t>(type->Size));
  // Kept as an index, since adding members can reallocate Entries.
  const int32_t auxIndex = AddAux(tagAux);
  int32_t offset = 0;
  if (TSymbolList* members = GetMemberList(type))
    for (TSymbol* member : *members) {
      // Record members get the sum of the sizes before them, so sizes 1, 2, 1 give offsets 0, 1,
      // 3. Union members all start at 0.
      AddSymbolEntries(*member, type, isUnion ? 0 : offset);
      offset += member->Size;
    }
  AddEntry(".eos", 0, DebugSection, 0, ClassEndOfStruct, 1);
  TRaw eos{};
  Store32(&eos[0], static_cast<uint32_t>(tag));
  Store16(&eos[6], static_cast<uint32_t>(type->Size));
  AddAux(eos);
  // Known only now that the group is complete. With the tag at index 10 and two plain members,
  // ".eos" and its auxiliary are 14 and 15, and 16 is stored.
  Store32(&Entries[static_cast<std::size_t>(auxIndex)].Bytes[12], static_cast<uint32_t>(Entries.size()));
  return tag;
}

// The entries of a variable, member, local or parameter with its parent's class and section.
void TCOFFWriterPIC::AddSymbolEntries(TSymbol& symbol, const TSymbol* parent, int32_t value) {
  // Such a pointer gets no entry, but as a record member its size still counts towards the next
  // offset in TagOf.
  if (symbol.TypeKind == K::_tkPointer && SameText(symbol.Name, "su_addr")) return;
  uint8_t storageClass = ClassExternal;
  int16_t section = 0;
  if (parent) {
    // A member's value is an offset and needs no section. For locals and parameters the section
    // lookup at output can still replace this on PIC16.
    section = AbsoluteSection;
    if (parent->TypeKind == K::_tkRecord)
      storageClass = ClassMember;
    else if (parent->TypeKind == K::_tkUnion)
      storageClass = ClassUnionMember;
    else if (parent->TypeKind == K::_tkFunction)
      storageClass = ClassLocal;
  } else if (!Pic18 && symbol.Owner && symbol.Owner->TypeKind == K::_tkFunction) {
    storageClass = ClassStatic;
  }
  const uint32_t type = CoffType(&symbol);
  TSymbol* structure = nullptr;
  TSymbol* array = nullptr;
  if (IsStructured(symbol)) {
    structure = &symbol;
  } else if (symbol.TypeKind == K::_tkArray) {
    array = &symbol;
  } else if (symbol.TypeKind == K::_tkPointer) {
    TSymbol* target = PointerTarget(&symbol);
    // Strips nested pointers, so a pointer to a pointer to a record still refers to the record's
    // tag.
    for (int i = 0; target && target->TypeKind == K::_tkPointer && i < 8; ++i) target = PointerTarget(target);
    if (target && IsStructured(*target)) structure = target;
    if (target && target->TypeKind == K::_tkArray) array = target;
  }
  TSymbol* element = array ? ElementType(array) : nullptr;
  const bool parentIsStructure = parent && IsStructured(*parent);
  int32_t tag = -1;
  // Must precede AddEntry below: a new tag group adds entries of its own, which would otherwise
  // land between this symbol and its auxiliary.
  if (structure && !parentIsStructure) tag = TagOf(structure);
  if (element && IsStructured(*element)) tag = TagOf(element);
  const bool withAux = array || tag >= 0;
  const int32_t index = AddEntry(symbol.Name, value, section, type, storageClass, withAux ? 1 : 0);
  // Marks the value as a data address, so it is matched with data sections only. Structure members
  // are left out because their values are offsets.
  if (!parentIsStructure) Entries[static_cast<std::size_t>(index)].Space = TSpace::Data;
  if (!withAux) return;
  TRaw aux{};
  if (array) {
    const int32_t fileIndex = FileIndexes.empty() ? 0 : std::prev(FileIndexes.end())->second;
    Store32(&aux[0], static_cast<uint32_t>(tag >= 0 ? tag : fileIndex));
    Store16(&aux[6], static_cast<uint32_t>(array->Size));
    TSymbol* level = array;
    // Up to four dimensions, outermost first: an array of 3 arrays of 5 stores 3 at byte 8 and 5
    // at byte 10.
    for (int d = 0; d < 4 && level && level->TypeKind == K::_tkArray; ++d) {
      const TSymbol* arrayType = FindArrayType(level);
      if (!arrayType || !arrayType->ArrayPart) break;
      Store16(&aux[8 + 2 * d], static_cast<uint32_t>(arrayType->ArrayPart->Count()));
      level = arrayType->TypeLink;
    }
  } else {
    Store32(&aux[0], static_cast<uint32_t>(tag));
    Store16(&aux[6], static_cast<uint32_t>(structure->Size));
  }
  AddAux(aux);
}

// The routine's entry, ".bf", its locals and parameters, ".ef"; on PIC16 each local and parameter
// also gets a label entry after the routine's group.
void TCOFFWriterPIC::AddRoutineEntries(TSymbol& routine) {
  const int32_t index = AddEntry(routine.Name, routine.Address, 0, CoffType(&routine), ClassExternal, 1);
  // Limits the section lookup to text sections, since a data section can cover the same numeric
  // address.
  Entries[static_cast<std::size_t>(index)].Space = TSpace::Code;
  // RoutineIndexAt searches this list when line numbers are assigned to routines.
  Routines.emplace_back(&routine, index);
  // The routine's entry announces one auxiliary, so a blank one has to follow.
  AddAux(TRaw{});
  Entries[static_cast<std::size_t>(AddEntry(".bf", routine.Address, 0, 0, ClassBlock, 1))].Space =
      TSpace::Code;
  TRaw begin{};
  Store16(&begin[4], static_cast<uint32_t>(routine.DeclLine));
  AddAux(begin);
  if (routine.FuncPart)
    for (TSymbolList* list : {routine.FuncPart->Locals.get(), routine.FuncPart->Params.get()})
      for (TSymbol* local : *list) {
        AddSymbolEntries(*local, &routine, local->Address);
        if (Pic18) continue;
        TEntry label;
        label.IsSymbol = true;
        PutName(label.Bytes, local->Name);
        Store32(&label.Bytes[8], static_cast<uint32_t>(local->Address));
        label.Bytes[18] = ClassLabel;
        label.Space = TSpace::Data;
        // Held back until ".ef" is written, so that the labels do not break up the routine's
        // group.
        DeferredEntries.push_back(label);
      }
  AddEntry(".ef", 0, 0, 0, ClassBlock, 1);
  // Converts the routine's end to a byte address: on PIC16, address 0x10 with size 4 ends at 0x28,
  // and the search begins at 0x27.
  const int64_t unit = Pic18 ? 1 : 2;
  TRaw end{};
  Store16(&end[4], static_cast<uint32_t>(LastLineBefore((int64_t{routine.Address} + routine.Size) * unit)));
  AddAux(end);
}

// The line of the last instruction record below the byte address.
int32_t TCOFFWriterPIC::LastLineBefore(int64_t byteAddress) const {
  const auto& map = Simulator->AddressMap;
  // Starts inside the map even if the routine ends beyond it, and steps back over slots without a
  // record. The search does not stop at the routine's start; 0 means no record was found.
  for (int64_t at = std::min<int64_t>(byteAddress, static_cast<int64_t>(map.size())) - 1; at >= 0; --at)
    if (map[static_cast<std::size_t>(at)]) return map[static_cast<std::size_t>(at)]->Line;
  return 0;
}

}  // namespace vel
