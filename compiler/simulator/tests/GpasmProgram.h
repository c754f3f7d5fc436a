// Test utility: assembles a program for a device of any PIC family with gpasm and turns it into
// the debug records the simulators load (one record per instruction, address records at gaps,
// the listing's source lines), so the simulators can be tested without the compiler.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "compiler/frontend/library/VLBFile.h"
#include "compiler/frontend/mcu/InstructionTables.h"
#include "platform/Text.h"

namespace vel::testing {

namespace detail {
inline std::filesystem::path WorkDirPath() {
  return std::filesystem::temp_directory_path() / ("vel-sim-" + std::to_string(getpid()));
}

// Removes the work folder and everything in it when it goes away.
struct TWorkDirRemover {
  TWorkDirRemover() = default;
  TWorkDirRemover(const TWorkDirRemover&) = delete;
  TWorkDirRemover& operator=(const TWorkDirRemover&) = delete;
  ~TWorkDirRemover() {
    std::error_code ignored;
    std::filesystem::remove_all(WorkDirPath(), ignored);
  }
};

// The programs alive share one hold on the folder; the last one to go removes it.
inline std::shared_ptr<const TWorkDirRemover> HoldWorkDir() {
  static std::weak_ptr<const TWorkDirRemover> shared;
  std::shared_ptr<const TWorkDirRemover> hold = shared.lock();
  if (!hold) shared = hold = std::make_shared<const TWorkDirRemover>();
  return hold;
}
}  // namespace detail

// The files of a program (HexFile and its sources) stay in TestWorkDir while the program lives.
struct TGpasmProgram {
  std::string Error;                  // gpasm's messages when assembling failed
  std::string HexFile;                // the assembled image
  std::string UnitName;               // the source file name, the only unit (index 0)
  std::map<int32_t, uint16_t> Words;  // word address -> instruction word (program memory only)
  std::map<int32_t, int32_t> Lines;   // word address -> source line
  std::vector<TDebugCodeStruct> Records;
  TVLBFile DebugFile;  // debug form: the MCU name, the unit and the records; SaveDebugFile writes it
  std::shared_ptr<const detail::TWorkDirRemover> WorkDir = detail::HoldWorkDir();
};

// A global byte variable of the debug file.
struct TDebugVariable {
  std::string Name;
  int32_t Address = 0;
};

// Debug-file model as the linker would write it: the device, the unit's source name, global
// byte variables and the records.
inline TVLBFile MakeDebugFile(const std::vector<TDebugCodeStruct>& records,
                              const std::string& unitName = "prog.asm",
                              const std::vector<TDebugVariable>& variables = {},
                              const std::string& mcu = "P16F877A") {
  TVLBFile file;
  file.AddGeneralInfo(TGeneralInfoVlb{.Kind = 0, .Value = 0, .Text = mcu});
  TSymbolVLBStruct source;
  source.RecordKind = TVlbSymKind::SourceName;
  source.Name = unitName;
  file.AddSymbol(source);
  for (const TDebugVariable& v : variables) {
    TSymbolVLBStruct r;
    r.RecordKind = TVlbSymKind::Variable;
    r.Flags = VlbFlag::Global;
    r.Size = 1;
    r.Value = v.Address;
    r.Link = -1;
    r.Name = v.Name;
    r.Name2 = v.Name;
    file.AddSymbol(r);
  }
  for (const TDebugCodeStruct& r : records) file.AddDebugCode(r);
  return file;
}

// Instruction record of a PIC16 word; the kind comes from the family's decoder (255 when the
// word is no instruction).
inline TDebugCodeStruct MakeP16Record(uint16_t word, uint16_t line, uint16_t flags, uint16_t unit = 0) {
  TDebugCodeStruct r;
  r.Count = 2;
  r.Bytes = {static_cast<uint8_t>(word & 0xFF), static_cast<uint8_t>(word >> 8), 0, 0};
  const uint16_t words[1] = {word};
  const int kind = DecodeInstruction(TPicFamily::PIC16, words).Index;
  r.Opcode = static_cast<uint8_t>(kind < 0 ? 255 : kind);
  r.FileIndex = unit;
  r.Line = line;
  r.Flags = flags;
  return r;
}

// Record that moves the running address to a program byte address.
inline TDebugCodeStruct MakeAddressRecord(uint32_t byteAddress) {
  TDebugCodeStruct r;
  r.Count = 255;
  r.FileIndex = static_cast<uint16_t>(byteAddress & 0xFFFF);
  r.Line = static_cast<uint16_t>(byteAddress >> 16);
  return r;
}

// This process's scratch folder; it is removed at the latest when the process ends.
inline std::string TestWorkDir() {
  static const detail::TWorkDirRemover atExit;
  const std::filesystem::path dir = detail::WorkDirPath();
  std::filesystem::create_directories(dir);
  return dir.string() + "/";
}

namespace detail {
inline std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline bool IsHexChar(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Program memory of an INHX32 image below `limit` (a byte address), as little-endian words.
inline bool ReadHexProgram(const std::string& text, uint32_t limit, std::map<int32_t, uint16_t>& words) {
  uint32_t base = 0;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (line.size() < 11 || line[0] != ':') continue;
    auto byteAt = [&line](std::size_t i) {
      return static_cast<uint32_t>(std::stoul(line.substr(1 + 2 * i, 2), nullptr, 16));
    };
    const uint32_t count = byteAt(0), address = byteAt(1) << 8 | byteAt(2), type = byteAt(3);
    if (type == 4) base = (byteAt(4) << 8 | byteAt(5)) << 16;
    if (type != 0) continue;
    for (uint32_t i = 0; i < count; ++i) {
      const uint32_t a = base + address + i;
      if (a >= limit) continue;
      uint16_t& w = words[static_cast<int32_t>(a / 2)];
      const uint32_t b = byteAt(4 + i);
      w = static_cast<uint16_t>((a & 1) != 0 ? (w & 0x00FF) | (b << 8) : (w & 0xFF00) | b);
    }
  }
  return !words.empty();
}

// Listing lines "LOC    WWWW ...  NNNNN source": the location (a byte address on PIC18, a word
// address otherwise) from column 0, the first object word at column 7, the line at column 22.
inline void ReadListing(const std::string& text, bool byteLocations, std::map<int32_t, int32_t>& lines) {
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (line.size() < 28 || !IsHexChar(line[7]) || line[22] < '0' || line[22] > '9') continue;
    std::size_t n = 0;
    while (n < line.size() && IsHexChar(line[n])) ++n;
    if ((n != 4 && n != 6) || line[n] != ' ') continue;
    const auto location = static_cast<int32_t>(std::stol(line.substr(0, n), nullptr, 16));
    const int32_t address = byteLocations ? location / 2 : location;
    if (!lines.contains(address)) lines[address] = std::stoi(line.substr(22, 5));
  }
}

inline TDebugCodeStruct MakeRecord(const uint16_t* words, int count, int kind, int32_t line, bool first) {
  TDebugCodeStruct r;
  r.Count = static_cast<uint8_t>(2 * count);
  for (int i = 0; i < count; ++i) {
    r.Bytes[static_cast<std::size_t>(2 * i)] = static_cast<uint8_t>(words[i] & 0xFF);
    r.Bytes[static_cast<std::size_t>(2 * i + 1)] = static_cast<uint8_t>(words[i] >> 8);
  }
  r.Opcode = static_cast<uint8_t>(kind < 0 ? 255 : kind);
  r.Line = static_cast<uint16_t>(line);
  r.Flags = first ? 256 : 0;
  return r;
}

// Debug records of program words (word address -> word): one record per instruction, an address
// record at each gap; a word's source line comes from `lines` (0 when absent) and a new line
// starts a line step (flags 256). A PIC18 MOVFFL becomes a 4-byte record and a record of its
// third word.
inline std::vector<TDebugCodeStruct> RecordsOfWords(TPicFamily family,
                                                    const std::map<int32_t, uint16_t>& program,
                                                    const std::map<int32_t, int32_t>& lines) {
  std::vector<TDebugCodeStruct> records;
  int32_t next = 0;
  int32_t lastLine = -1;
  for (auto it = program.begin(); it != program.end();) {
    const int32_t address = it->first;
    if (address != next) records.push_back(MakeAddressRecord(static_cast<uint32_t>(address) * 2));
    uint16_t words[3] = {it->second, 0, 0};
    int available = 1;
    for (auto more = std::next(it);
         available < 3 && more != program.end() && more->first == address + available; ++more)
      words[available++] = more->second;
    const TDecodedInstr d = DecodeInstruction(family, std::span<const uint16_t>(words, available));
    const int count = d.Index < 0 ? 1 : d.Words;
    const auto found = lines.find(address);
    const int32_t line = found != lines.end() ? found->second : 0;
    if (family == TPicFamily::PIC18 && d.Index == Opc(TP18Op::MOVFFL)) {
      records.push_back(MakeRecord(words, 2, d.Index, line, line != lastLine));
      records.push_back(MakeRecord(words + 2, 1, Opc(TP18Op::NOP2), line, false));
    } else {
      records.push_back(MakeRecord(words, count, d.Index, line, line != lastLine));
    }
    lastLine = line;
    next = address + count;
    std::advance(it, count);
  }
  return records;
}

// Assembles `source` for `processor` (gpasm's name, such as "p18f4520" or "p16f1825"); the
// debug file names the device `mcuName`. Every source line holding an instruction starts a line
// step (flags 256); a gap in the code is bridged by an address record. A PIC18 MOVFFL becomes a
// 4-byte record and a record of its third word.
inline TGpasmProgram Assemble(TPicFamily family, const std::string& processor, const std::string& mcuName,
                              std::string_view source, const std::string& name) {
  TGpasmProgram p;
  const std::string dir = TestWorkDir();
  p.HexFile = dir + name + ".hex";
  p.UnitName = name + ".asm";
  std::ofstream(dir + p.UnitName, std::ios::binary) << source;
  const std::string log = dir + name + ".log";
  const std::string cmd = "cd '" + dir + "' && gpasm -p " + processor + " -o '" + name + ".hex' '" +
                          p.UnitName + "' >'" + log + "' 2>&1";
  // Program memory ends before the configuration words.
  const uint32_t limit = family == TPicFamily::PIC18       ? 0x200000
                         : family == TPicFamily::PIC16_Enh ? 0x10000
                                                           : 0x4000;
  if (std::system(cmd.c_str()) != 0 || !detail::ReadHexProgram(detail::ReadText(p.HexFile), limit, p.Words)) {
    p.Error = "gpasm failed: " + detail::ReadText(log);
    return p;
  }
  detail::ReadListing(detail::ReadText(dir + name + ".lst"), family == TPicFamily::PIC18, p.Lines);
  p.Records = RecordsOfWords(family, p.Words, p.Lines);
  p.DebugFile = MakeDebugFile(p.Records, p.UnitName, {}, mcuName);
  return p;
}
}  // namespace detail

inline TGpasmProgram AssembleFor(TPicFamily family, const std::string& processor, std::string_view source,
                                 const std::string& name = "prog") {
  return detail::Assemble(family, processor, UpperCase(processor.substr(1)), source, name);
}

// Assembles `source` for the PIC16F877A.
inline TGpasmProgram AssembleP16(std::string_view source, const std::string& name = "prog") {
  return detail::Assemble(TPicFamily::PIC16, "p16f877a", "P16F877A", source, name);
}

}  // namespace vel::testing
