#include "ide/debugger/TargetImages.h"

#include <gtest/gtest.h>

#include <memory>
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

// One entry per address up to the last ROM address, so the grid's last row holds the last one;
// a read marks only the entries it changed.
TEST(CodeImage, HoldsEveryProgramAddressAndMarksChanges) {
  struct TCase {
    const char* Device;
    int32_t Size;
    int32_t Rows;
  };
  const TCase cases[] = {
      {"P16F887", 0x2000, 0x400}, {"P16F1527", 0x4000, 0x800}, {"P18F4520", 0x8000, 0x1000}};
  for (const TCase& c : cases) {
    std::unique_ptr<TMcuInfoPIC> mcu = CreateMcuInfo(c.Device);
    ASSERT_TRUE(mcu->LoadFromFile(std::string(VEL_BIN_DIR) + "/Defs/" + c.Device + ".vdev")) << c.Device;
    TCodeImage image;
    image.Bind(mcu.get());
    EXPECT_EQ(image.Size(), c.Size) << c.Device;
    EXPECT_EQ(image.Rows(), c.Rows) << c.Device;
  }
  TCodeImage image;
  image.Bind(nullptr);  // no device: 0 to 16
  ASSERT_EQ(image.Size(), 17);
  EXPECT_EQ(image.Rows(), 3);
  image.SetWord(16, 0x3FFF);
  EXPECT_EQ(image.ReadWord(16), 0x3FFFu);
  EXPECT_TRUE(image.Marked(16));
  image.SetWord(3, 0);  // unchanged
  EXPECT_FALSE(image.Marked(3));
  image.SetWord(17, 1);  // outside: ignored
  EXPECT_EQ(image.ReadWord(17), 0u);
  image.ClearMarks();
  EXPECT_FALSE(image.Marked(16));
  image.SetWord(16, 0x3FFF);
  EXPECT_FALSE(image.Marked(16));
}

}  // namespace
}  // namespace vel
