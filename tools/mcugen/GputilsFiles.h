// What mcugen reads from gputils' processor headers (p*.inc) and generic linker scripts (*_g.lkr).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace vel {

struct TEquate {
  std::string Name;
  int64_t Value = 0;
};

/// The bits of one register, in header order.
struct TBitGroup {
  std::string Register;
  std::vector<TEquate> Bits;
};

struct TAddressRange {
  int64_t Start = 0;
  int64_t End = 0;  // inclusive
};

/// One option of a configuration register: "_FOSC_HS EQU H'3FFE' ; HS oscillator".
struct TConfigOption {
  std::string Name;
  int64_t Value = 0;
  std::string Comment;  // trimmed; empty when the line has none
};

/// The options of one configuration register ("CONFIG1H Options"), in the blocks that blank
/// lines separate, header order.
struct TConfigOptions {
  std::string Register;
  std::vector<std::vector<TConfigOption>> Blocks;
};

/// Descriptions of the CONFIG directive's keys: "OSC" -> "Oscillator Selection bits".
using TFieldTexts = std::map<std::string, std::string>;

struct TProcessorHeader {
  std::vector<TEquate> FamilyEquates;  // the constants before the register list (W, F, ACCESS, ...)
  std::vector<TEquate> Registers;      // name and address, header order
  std::vector<TBitGroup> BitGroups;
  int64_t MaxRam = -1;  // __MAXRAM; -1 when missing
  std::vector<TAddressRange> BadRam;
  std::vector<TEquate> ConfigRegisters;  // "CONFIG1H" (without the header's "_") and its address
  std::vector<TConfigOptions> ConfigOptions;
  TFieldTexts FieldTexts;  // from the settings list PIC18 headers carry; empty on the others
};

enum class TLkrKind : uint8_t { CodePage, DataBank, ShareBank, AccessBank, LinearMem };

struct TLkrRange {
  TLkrKind Kind = TLkrKind::CodePage;
  std::string Name;
  int64_t Start = 0;
  int64_t End = 0;
  bool Protected = false;
};

/// The memory directives of a linker script, with the branch for the non-extended
/// instruction set taken where the script offers both.
struct TLinkerScript {
  std::vector<TLkrRange> Ranges;
};

/// Parses header text; false when it holds no register list.
bool ParseProcessorHeader(std::string_view text, TProcessorHeader& header);
void ParseLinkerScript(std::string_view text, TLinkerScript& script);

}  // namespace vel
