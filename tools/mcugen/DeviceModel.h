// A device as mcugen describes it: memory map and registers of one 14-bit, enhanced 14-bit or
// PIC18 device, built from its gputils files and the rules of its family.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/mcugen/GputilsFiles.h"

namespace vel {

enum class TDeviceFamily : uint8_t { PIC16 = 0, PIC16_Enh = 1, PIC18 = 2 };

struct TVectorRule {
  const char* Name;
  int64_t Address;
};

/// Facts gputils lacks, per family.
struct TFamilyRules {
  TDeviceFamily Family;
  int32_t CallStackDepth;
  int32_t BankSize;
  int32_t WorkingRegisters;  // R0..Rn-1
  const TVectorRule* Vectors;
  int32_t VectorCount;
};

const TFamilyRules& RulesOf(TDeviceFamily family);

struct TSfr {
  std::string Name;
  int64_t Address = 0;
  int32_t Size = 1;  // 2 for a register pair declared as one word
};

/// One setting of a configuration field: its option's name in the header ("HS" of "_FOSC_HS"),
/// its value on the field's bits and the header's comment.
struct TConfigSetting {
  std::string Name;
  int64_t Value = 0;
  std::string Description;
};

/// A configuration field: the bits where its options differ.
struct TConfigField {
  std::string Key;  // the name the CONFIG directive knows: "FOSC", "OSC"
  std::string Description;
  int64_t Mask = 0;
  std::vector<TConfigSetting> Settings;
};

/// A configuration register: word address on the PIC16 families, byte address on PIC18.
struct TConfigRegister {
  std::string Key;  // "CONFIG", "CONFIG1H"
  int64_t Address = 0;
  int64_t UnusedMask = 0;  // the bits of the register that no field covers
  std::vector<TConfigField> Fields;
};

struct TDevice {
  std::string Name;  // "P16F877A"
  TDeviceFamily Family = TDeviceFamily::PIC16;
  int64_t RomEnd = 0;                                    // last program-memory word (PIC18: byte) address
  std::vector<TAddressRange> Ram;                        // general-purpose RAM, without the working registers
  std::vector<TAddressRange> Banks;                      // by number
  TAddressRange Rx;                                      // the working registers
  std::vector<TAddressRange> BadRam;                     // excluded from allocation, sorted and merged
  std::vector<std::vector<TAddressRange>> MappedGroups;  // mirrors into several banks
  std::optional<int64_t> EepromSize;
  int64_t GprEnd = 0;              // PIC18: first address above the general-purpose RAM
  int64_t AccessBank = 0;          // PIC18: bytes of the access bank's lower part
  std::vector<TEquate> Constants;  // W, F and the family's other operand constants
  std::vector<TSfr> Registers;
  std::vector<TBitGroup> BitGroups;
  std::vector<TConfigRegister> Config;
};

/// The configuration registers of a header with their fields and settings; `shared` describes
/// the keys that neither mcugen nor the header itself describes.
std::vector<TConfigRegister> ConfigRegistersOf(const TProcessorHeader& header, TDeviceFamily family,
                                               const TFieldTexts& shared = {});

/// The description most of the headers give each key.
TFieldTexts CommonFieldTexts(const std::vector<TProcessorHeader>& headers);

/// The device of a header and its linker script, or nothing for a device of another core
/// (baseline 12-bit) or one whose files lack what a definition needs.
std::optional<TDevice> BuildDevice(const std::string& name, const TProcessorHeader& header,
                                   const TLinkerScript& script, const TFieldTexts& sharedFieldTexts = {});

}  // namespace vel
