// Test utility: assembles a PIC16 program with gpasm and turns it into the debug records the
// simulator loads (one record per instruction word, address records at gaps, the listing's
// source lines), so the simulator can be tested without the compiler.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "compiler/frontend/InstructionTables.h"
#include "compiler/frontend/VLBFile.h"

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

// Intel HEX (INHX32): data records, extended linear address records; bytes little-endian words.
inline bool ReadHexWords(const std::string& text, std::map<int32_t, uint16_t>& words) {
  std::map<uint32_t, uint8_t> bytes;
  uint32_t base = 0;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] != ':') continue;
    auto byteAt = [&line](std::size_t i) {
      return static_cast<uint32_t>(std::stoul(line.substr(1 + 2 * i, 2), nullptr, 16));
    };
    const uint32_t count = byteAt(0), address = byteAt(1) << 8 | byteAt(2), type = byteAt(3);
    if (type == 4) base = (byteAt(4) << 8 | byteAt(5)) << 16;
    if (type != 0) continue;
    for (uint32_t i = 0; i < count; ++i) bytes[base + address + i] = static_cast<uint8_t>(byteAt(4 + i));
  }
  for (const auto& [a, b] : bytes) {
    if (a >= 0x4000) continue;  // configuration and ID words
    uint16_t& w = words[static_cast<int32_t>(a / 2)];
    w = static_cast<uint16_t>((a & 1) != 0 ? (w & 0x00FF) | (b << 8) : (w & 0xFF00) | b);
  }
  return !words.empty();
}

// Listing lines "LLLL   WWWW           NNNNN source": word address, word, source line.
inline void ReadListingLines(const std::string& text, std::map<int32_t, int32_t>& lines) {
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    unsigned address = 0, word = 0, source = 0;
    if (std::sscanf(line.c_str(), "%4x %4x %5u", &address, &word, &source) == 3 && line.size() > 20 &&
        line[4] == ' ' && line[9] != ' ' && !lines.contains(static_cast<int32_t>(address)))
      lines[static_cast<int32_t>(address)] = static_cast<int32_t>(source);
  }
}
}  // namespace detail

// Assembles `source` for the PIC16F877A. Every source line that holds an instruction starts a
// line step (flags 256); a gap in the code is bridged by an address record.
inline TGpasmProgram AssembleP16(std::string_view source, const std::string& name = "prog") {
  TGpasmProgram p;
  const std::string dir = TestWorkDir();
  const std::string asmFile = dir + name + ".asm";
  p.HexFile = dir + name + ".hex";
  p.UnitName = name + ".asm";
  std::ofstream(asmFile, std::ios::binary) << source;
  const std::string log = dir + name + ".log";
  const std::string cmd =
      "cd '" + dir + "' && gpasm -p p16f877a -o '" + name + ".hex' '" + name + ".asm' >'" + log + "' 2>&1";
  if (std::system(cmd.c_str()) != 0 || !detail::ReadHexWords(detail::ReadText(p.HexFile), p.Words)) {
    p.Error = "gpasm failed: " + detail::ReadText(log);
    return p;
  }
  detail::ReadListingLines(detail::ReadText(dir + name + ".lst"), p.Lines);
  std::vector<TDebugCodeStruct> records;
  int32_t next = 0;
  int32_t lastLine = -1;
  for (const auto& [address, word] : p.Words) {
    if (address != next) records.push_back(MakeAddressRecord(static_cast<uint32_t>(address) * 2));
    const auto it = p.Lines.find(address);
    const int32_t line = it == p.Lines.end() ? 0 : it->second;
    records.push_back(MakeP16Record(word, static_cast<uint16_t>(line), line != lastLine ? 256 : 0));
    lastLine = line;
    next = address + 1;
  }
  p.Records = records;
  p.DebugFile = MakeDebugFile(records, p.UnitName);
  return p;
}

}  // namespace vel::testing
