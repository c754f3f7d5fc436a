// The COFF writer's sections, line numbers, headers and the file itself.
#include <algorithm>

#include "compiler/frontend/symbols/Symbol.h"
#include "compiler/linker/COFFWriterPIC.h"
#include "compiler/simulator/PicSimulator.h"
#include "platform/Text.h"

namespace vel {

namespace {

// Turns the simulator's variables and address map into COFF sections, then lays out headers,
// section bytes, line numbers, symbol entries and strings as one byte string. The Sections list is
// shared: a section's number is its position in the list plus one, so the order of AddSection
// calls matters. File offsets are unknown while the headers are written, so they go out as zeros
// and are patched later. Symbol entries exist before the sections do, which is why their section
// numbers are worked out only during output.
constexpr uint16_t FileMagic = 0x1240;
constexpr uint16_t OptionalHeaderSize = 18;
constexpr uint16_t FileFlags = 0x00FF;
constexpr uint32_t TextFlags = 0x20;
constexpr std::size_t SectionHeaderSize = 40;

void Append16(std::string& out, uint32_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}

// Low half first, so 0x12345678 comes out as 78 56 34 12.
void Append32(std::string& out, uint32_t value) {
  Append16(out, value);
  Append16(out, value >> 16);
}

// Overwrites four bytes already in the buffer and never grows it, so at + 4 must not pass its end.
void Patch32(std::string& out, std::size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i)
    out[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::string NumberedName(const char* base, std::size_t number) {
  return std::string(base) + static_cast<char>('0' + number);
}

bool IsDataSymbol(const TSymbol& s) {
  const TMemorySpace space = s.MemorySpace;
  return s.Kind == TSymbolKind::_skVariable && s.Address >= 0 && s.Size > 0 &&
         (space == TMemorySpace::_msNone || space == TMemorySpace::_msData || space == TMemorySpace::_msLdm);
}

}  // namespace

void TCOFFWriterPIC::AddSection(const std::string& name, uint32_t address, uint32_t flags) {
  TSection& section = Sections.emplace_back();
  section.Name = name;
  section.Address = address;
  section.Flags = flags;
  // Only the exact text flag marks a text section; both data flags, 0x40 and 0x80, leave this
  // false.
  section.Text = flags == TextFlags;
}

// One data section per run of variables without a gap; overlaid variables share their bytes.
void TCOFFWriterPIC::BuildDataSections() {
  std::vector<const TSymbol*> data;
  for (const TSymbol* s : Simulator->Variables)
    if (IsDataSymbol(*s)) data.push_back(s);
  // A stable sort keeps overlaid variables with the same address in their original order.
  std::stable_sort(data.begin(), data.end(),
                   [](const TSymbol* a, const TSymbol* b) { return a->Address < b->Address; });
  // The first address past the current run. Starting at -1 lets a variable at address 0 open a
  // section, so Sections.back() below has one to return.
  int64_t end = -1;
  for (const TSymbol* s : data) {
    // A variable that starts exactly at the end joins the run: after one at 0x20 with size 2, the
    // next at 0x22 extends the section, while one at 0x23 opens a new one.
    if (s->Address > end) {
      AddSection(NumberedName(".data", Sections.size()), static_cast<uint32_t>(s->Address),
                 Pic18 ? 0x40u : 0x80u);
    }
    // The maximum keeps a small variable overlaid on a larger one from shrinking the section.
    end = std::max<int64_t>(end, int64_t{s->Address} + s->Size);
    TSection& section = Sections.back();
    section.Size = static_cast<uint32_t>(end - section.Address);
  }
}

// One text section per run of instruction and constant records; the routines' records add line
// numbers. Addresses count words on the PIC16 families, bytes on PIC18.
void TCOFFWriterPIC::BuildTextSections() {
  const auto& map = Simulator->AddressMap;
  // The map is indexed by byte. On PIC16, index 0x10 is therefore word address 8.
  const uint32_t unit = Pic18 ? 1 : 2;
  std::size_t number = 0;
  bool open = false;
  for (std::size_t at = 0; at < map.size();) {
    const TDebugCodeStruct* record = map[at];
    if (!record) {
      open = false;
      ++at;
      continue;
    }
    const uint32_t address = static_cast<uint32_t>(at) / unit;
    if (!open) {
      AddSection(NumberedName(".text", number++), address, TextFlags);
      open = true;
    }
    TSection& section = Sections.back();
    // At least 1, so the loop moves on; at most 4, so a count such as 255 copies just four bytes.
    const uint8_t count = std::clamp<uint8_t>(record->Count, 1, 4);
    section.Data.append(reinterpret_cast<const char*>(record->Bytes.data()), count);
    section.Size += count;
    // Depends on Routines and FileIndexes, so the symbol table must be built first. A record
    // outside the routines adds its bytes but no line number.
    const int32_t routine = RoutineIndexAt(address);
    const auto& units = Simulator->UnitNames;
    if (routine >= 0 && record->FileIndex < units.size()) {
      const auto file = FileIndexes.find(units[record->FileIndex]);
      if (file != FileIndexes.end())
        section.Lines.push_back(
            {.FileIndex = file->second, .Line = record->Line, .Address = address, .RoutineIndex = routine});
    }
    at += count;
  }
}

int32_t TCOFFWriterPIC::RoutineIndexAt(int64_t address) const {
  // The end address is exclusive and the first matching routine wins; a routine of size 0 matches
  // nothing.
  for (const auto& [routine, index] : Routines)
    if (address >= routine->Address && address < int64_t{routine->Address} + routine->Size) return index;
  return -1;
}

// A symbol entry whose value lies in a section takes that section's number (the last such
// section); on PIC18 only external symbols do. Variables look among the data sections only,
// routines among the text sections only.
int16_t TCOFFWriterPIC::SectionNumberOf(const TEntry& entry) const {
  const auto current = static_cast<int16_t>(entry.Bytes[12] | entry.Bytes[13] << 8);
  // Auxiliary entries hold other data in bytes 12 and 13, such as a tag's end index, and must come
  // back unchanged. Byte 18 is the storage class.
  if (!entry.IsSymbol || (Pic18 && entry.Bytes[18] != 2)) return current;
  const uint32_t value = static_cast<uint32_t>(entry.Bytes[8] | entry.Bytes[9] << 8 | entry.Bytes[10] << 16 |
                                               static_cast<uint32_t>(entry.Bytes[11]) << 24);
  int16_t number = current;
  for (std::size_t i = 0; i < Sections.size(); ++i) {
    const TSection& section = Sections[i];
    if ((entry.Space == TSpace::Data && section.Text) || (entry.Space == TSpace::Code && !section.Text))
      continue;
    // Checking the lower bound first keeps the unsigned subtraction from wrapping, and no address
    // plus size is formed that could overflow.
    if (value >= section.Address && value - section.Address < section.Size)
      number = static_cast<int16_t>(i + 1);
  }
  return number;
}

std::string TCOFFWriterPIC::FileBytes() const {
  std::string out;
  Append16(out, FileMagic);
  Append16(out, static_cast<uint32_t>(Sections.size()));
  Append32(out, Timestamp);
  Append32(out, 0);  // symbol table offset, patched
  Append32(out, static_cast<uint32_t>(Entries.size()));
  Append16(out, OptionalHeaderSize);
  Append16(out, FileFlags);
  const bool p16 = !Pic18 && McuName.find("P16") != std::string::npos;
  Append16(out, p16 ? 5000 : 0);
  Append32(out, Pic18 ? 42999 : p16 ? 96500 : 0);
  Append32(out, ProcessorType);
  Append32(out, Pic18 ? 8 : p16 ? 14 : 0);
  Append32(out, 8);
  // The two headers before this take 20 and 18 bytes, so section header i starts at 38 + 40 * i.
  const std::size_t headers = out.size();
  for (const TSection& section : Sections) {
    std::string name = section.Name.substr(0, 8);
    name.resize(8, '\0');
    out += name;
    // The zeros at header offsets 20 and 28 are the places for the data and line number offsets,
    // patched below.
    for (uint32_t field : {section.Address, 0u, section.Size, 0u, 0u, 0u}) Append32(out, field);
    Append16(out, 0);
    Append16(out, static_cast<uint32_t>(section.Lines.size()));
    Append32(out, section.Flags);
  }
  for (std::size_t i = 0; i < Sections.size(); ++i) {
    Patch32(out, headers + i * SectionHeaderSize + 20, static_cast<uint32_t>(out.size()));
    // Data sections carry a size but no bytes, so zeros fill their place in the file.
    if (Sections[i].Data.empty())
      out.append(Sections[i].Size, '\0');
    else
      out += Sections[i].Data;
  }
  for (std::size_t i = 0; i < Sections.size(); ++i) {
    // Without lines the header keeps 0 as its line number offset.
    if (Sections[i].Lines.empty()) continue;
    Patch32(out, headers + i * SectionHeaderSize + 28, static_cast<uint32_t>(out.size()));
    for (const TLineNumber& line : Sections[i].Lines) {
      Append32(out, static_cast<uint32_t>(line.FileIndex));
      Append16(out, line.Line);
      Append32(out, line.Address);
      Append16(out, 0);
      Append32(out, static_cast<uint32_t>(line.RoutineIndex));
    }
  }
  // Offset 8 follows the magic, the section count and the timestamp.
  Patch32(out, 8, static_cast<uint32_t>(out.size()));
  for (const TEntry& entry : Entries) {
    TRaw raw = entry.Bytes;
    const auto section = static_cast<uint16_t>(SectionNumberOf(entry));
    raw[12] = static_cast<uint8_t>(section);
    raw[13] = static_cast<uint8_t>(section >> 8);
    out.append(reinterpret_cast<const char*>(raw.data()), raw.size());
  }
  const std::size_t strings = out.size();
  Append32(out, 0);
  for (const auto& entry : StringTable) out += entry.second + '\0';
  // The length counts its own four bytes, so an empty table has length 4.
  Patch32(out, strings, static_cast<uint32_t>(out.size() - strings));
  return out;
}

int32_t TCOFFWriterPIC::WriteFile(const std::string& fileName) const {
  try {
    return WriteFileBytes(fileName, FileBytes()) ? 0 : 1;
  } catch (const std::exception&) {
    return 1;
  }
}

}  // namespace vel
