#include "ide/debugger/TargetImages.h"

#include <gtest/gtest.h>

#include <string>

#include "compiler/frontend/mcu/McuInfo.h"

namespace vel {
namespace {

struct TEepromSizeCase {
  const char* Device;
  int32_t Size;
  int32_t Rows;
};

TEST(EepromImage, HoldsAtLeast256BytesOfADevicesEeprom) {
  const TEepromSizeCase cases[] = {
      {"P16F628A", 256, 17},  // 128 bytes of EEPROM
      {"P16F887", 256, 17},
      {"P16F1527", 0, 1},  // no EEPROM
  };
  for (const TEepromSizeCase& c : cases) {
    TMcuInfoPIC16 mcu;
    ASSERT_TRUE(mcu.LoadFromFile(std::string(VEL_BIN_DIR) + "/Defs/" + c.Device + ".vdev")) << c.Device;
    TEepromImage image;
    image.Bind(&mcu);
    EXPECT_EQ(image.Size(), c.Size) << c.Device;
    EXPECT_EQ(image.Rows(), c.Rows) << c.Device;
  }
  // An EEPROM described at a device address is sized by its extent.
  TMcuInfoPIC18 mcu;
  mcu.HasEeprom = true;
  mcu.EepromRange.SetRange(0xF00000, 0xF003FF);
  TEepromImage image;
  image.Bind(&mcu);
  EXPECT_EQ(image.Size(), 1024);
  EXPECT_EQ(image.Rows(), 65);
}

TEST(EepromImage, MarksReadsAndEditsThatChangeAByte) {
  TMcuInfoPIC16 mcu;
  mcu.HasEeprom = true;
  mcu.EepromRange.SetRange(0, 127);
  TEepromImage image;
  image.Bind(&mcu);
  image.SetByte(5, 0);  // unchanged: no mark
  EXPECT_EQ(image.Mark(5), TEepromImage::Unchanged);
  image.SetByte(5, 0x41);
  EXPECT_EQ(image.ReadByte(5), 0x41);
  EXPECT_EQ(image.Mark(5), TEepromImage::EditedByUser);
  image.Busy = true;
  image.SetByte(6, 0x42);
  EXPECT_EQ(image.Mark(6), TEepromImage::ReadFromTarget);
  image.SetByte(256, 1);  // outside: ignored
  EXPECT_EQ(image.ReadByte(256), 0);
  EXPECT_EQ(image.ReadByte(-1), 0);
  image.ClearMarks();
  EXPECT_EQ(image.Mark(5), TEepromImage::Unchanged);
  EXPECT_EQ(image.ReadByte(5), 0x41);
}

}  // namespace
}  // namespace vel
