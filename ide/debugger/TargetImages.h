// Copies of the target's data EEPROM and program memory as the in-circuit session reads them and
// the EEPROM and code windows show them.
#pragma once

#include <cstdint>
#include <vector>

namespace vel {

class TMcuInfoPIC;

// The EEPROM's bytes with a change mark each; at least 256 bytes when the device has EEPROM.
class TEepromImage {
 public:
  enum TMark : uint8_t { Unchanged = 0, ReadFromTarget = 1, EditedByUser = 3 };

  // Sized for the device: its EEPROM, at least 256 bytes; empty without EEPROM. Marks cleared.
  void Bind(const TMcuInfoPIC* mcu);
  int32_t Size() const { return static_cast<int32_t>(FBytes.size()); }
  int32_t Rows() const { return Size() / 16 + 1; }
  // 0 outside the buffer.
  uint8_t ReadByte(int32_t index) const;
  uint8_t Mark(int32_t index) const;
  // Stores a differing value and marks it: read from the target while busy, else edited.
  void SetByte(int32_t index, uint8_t value);
  void ClearMarks();

  bool Busy = false;

 private:
  std::vector<uint8_t> FBytes;
  std::vector<uint8_t> FMarks;
};

// Program memory, one entry per program word.
struct TCodeImage {
  std::vector<uint32_t> Words;
};

}  // namespace vel
