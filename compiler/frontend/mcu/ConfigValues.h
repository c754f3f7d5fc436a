// Configuration words of a project's ".cfg" file, and the unsigned 64-bit number reader.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vel {

/// One configuration word and its address; both -1 until read. `Entry` is the file's
/// "address:value" text; `Parsed` is false when either side is not an integer.
struct TConfigValue {
  int32_t Address = -1;
  int32_t Value = -1;
  std::string Entry;
  bool Parsed = true;
};

/// Replaces `values` by the configuration words of the file. 0 on success; 1 when the file is
/// missing or unreadable, lacks a required element, has a bad COUNT or names another device
/// (compared without regard to case).
int32_t LoadConfigValues(const std::string& fileName, std::string_view mcuName,
                         std::vector<TConfigValue>& values);

/// Optional leading blanks and "+", then decimal digits or hexadecimal digits after "$", "0x"
/// or "0X". Anything else, or a value above 2^64 - 1, raises EConvertError
/// ("'<text>' is not a valid UInt64 value").
uint64_t StrToUInt64(std::string_view text);

}  // namespace vel
