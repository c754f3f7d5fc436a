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

// Program memory, one entry per address from 0 to the end of the device's last ROM range, with
// a mark each for the entries the last read changed.
class TCodeImage {
 public:
  static constexpr int32_t WordsPerRow = 8;

  // Entries 0 to the last ROM address (16 without a device); marks cleared.
  void Bind(const TMcuInfoPIC* mcu);
  int32_t Size() const { return static_cast<int32_t>(FWords.size()); }
  // Grid rows of eight entries; the last entry always has its row.
  int32_t Rows() const { return (Size() + WordsPerRow - 1) / WordsPerRow; }
  // 0 outside the buffer.
  uint32_t ReadWord(int32_t index) const;
  bool Marked(int32_t index) const;
  // Stores a differing value and marks it.
  void SetWord(int32_t index, uint32_t value);
  void ClearMarks();

 private:
  std::vector<uint32_t> FWords;
  std::vector<uint8_t> FMarks;
};

}  // namespace vel
