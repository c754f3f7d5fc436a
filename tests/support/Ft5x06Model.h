// Test model of an FT5x06 capacitive touch controller on the I2C bus: its vendor id, one finger
// in contact or none, and a gesture id.
#pragma once

#include <cstdint>

#include "tests/support/I2cModel.h"

namespace vel::testing {

constexpr uint8_t kFt5DeviceMode = 0x00, kFt5GestId = 0x01, kFt5TdStatus = 0x02, kFt5Touch1Xh = 0x03,
                  kFt5GMode = 0xA4, kFt5Cipher = 0xA3;
constexpr uint8_t kFt5MoveUp = 0x10, kFt5MoveLeft = 0x14, kFt5MoveDown = 0x18, kFt5MoveRight = 0x1C;

class TFt5x06Model : public TI2cRegisterDevice {
 public:
  TFt5x06Model() : TI2cRegisterDevice(0x38) { Registers[kFt5Cipher] = 0x55; }

  void Touch(uint16_t x, uint16_t y, uint8_t gesture) {
    constexpr uint8_t contact = 0x80;
    Registers[kFt5GestId] = gesture;
    Registers[kFt5TdStatus] = 1;
    Registers[kFt5Touch1Xh] = static_cast<uint8_t>(contact | x >> 8);
    Registers[kFt5Touch1Xh + 1] = static_cast<uint8_t>(x);
    Registers[kFt5Touch1Xh + 2] = static_cast<uint8_t>(y >> 8);
    Registers[kFt5Touch1Xh + 3] = static_cast<uint8_t>(y);
  }
  void Release() {
    Registers[kFt5GestId] = 0;
    Registers[kFt5TdStatus] = 0;
  }
};

}  // namespace vel::testing
