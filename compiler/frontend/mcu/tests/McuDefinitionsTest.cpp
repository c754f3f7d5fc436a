// The generated device definitions in bin/Defs.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "compiler/frontend/mcu/McuInfo.h"
#include "platform/FileNames.h"

namespace vel {
namespace {

namespace fs = std::filesystem;

const std::string DefsFolder = VEL_BIN_DIR "/Defs/";

// Loads a definition and selects space 0, so that the RAM size and allocations asked for
// afterwards refer to it. A failed load is reported with EXPECT because ASSERT cannot be used in a
// function that returns a value.
std::unique_ptr<TMcuInfoPIC> Load(const std::string& device) {
  std::unique_ptr<TMcuInfoPIC> mcu = CreateMcuInfo(device);
  EXPECT_TRUE(mcu->LoadFromFile(DefsFolder + device + ".vdev")) << device;
  mcu->SelectMemorySpace(0);
  return mcu;
}

TEST(McuDefinitions, EveryDefinitionLoadsWithoutErrors) {
  int count = 0;
  for (const auto& entry : fs::directory_iterator(DefsFolder)) {
    if (entry.path().extension() != ".vdev") continue;
    // The file name without folder and extension is the device name, from which CreateMcuInfo
    // makes the description.
    const std::string device = ExtractBareFileName(entry.path().string());
    SCOPED_TRACE(device);
    std::unique_ptr<TMcuInfoPIC> mcu = CreateMcuInfo(device);
    EXPECT_TRUE(mcu->LoadFromFile(entry.path().string()));
    EXPECT_EQ(mcu->ErrorCount, 0);
    EXPECT_GT(mcu->GetCallStackDepth(), 0);
    EXPECT_FALSE(mcu->GetInterruptVectors().empty());
    EXPECT_GE(mcu->GetRxStart(), 0);
    EXPECT_EQ(mcu->GetRxEnd() - mcu->GetRxStart() + 1, 16);  // R0..R15, which the code generators use
    EXPECT_EQ(mcu->GetSystemLibraryFiles().Count(), 3);
    EXPECT_TRUE(FileExists(ChangeFileExt(entry.path().string(), ".vrsc")));
    mcu->SelectMemorySpace(0);
    EXPECT_GT(mcu->GetRamSize(), 0);
    ++count;
  }
  EXPECT_GT(count, 500);  // every 14-bit, enhanced and PIC18 device of gputils
}

// Memory maps of the data sheets. RAM counts the working registers too (space 0 leaves them out).
TEST(McuDefinitions, DataSheetMemoryMaps) {
  // Family is 0 for PIC16, 1 for enhanced PIC16 and 2 for PIC18. RomEnd is the last valid address,
  // counted in words for the first two and in bytes for PIC18: 0x1FFF means 8192 words, 0x7FFF
  // means 32768 bytes.
  struct TCase {
    const char* Device;
    uint8_t Family;
    int64_t Ram;
    int64_t RomEnd;
    int64_t Eeprom;
    int32_t Banks;
    int32_t CallStack;
  };
  constexpr TCase cases[] = {
      {.Device = "P16F877A",
       .Family = 0,
       .Ram = 368,
       .RomEnd = 0x1FFF,
       .Eeprom = 256,
       .Banks = 4,
       .CallStack = 8},
      {.Device = "P16F887",
       .Family = 0,
       .Ram = 368,
       .RomEnd = 0x1FFF,
       .Eeprom = 256,
       .Banks = 4,
       .CallStack = 8},
      {.Device = "P16F1827",
       .Family = 1,
       .Ram = 384,
       .RomEnd = 0x0FFF,
       .Eeprom = 256,
       .Banks = 32,
       .CallStack = 16},
      {.Device = "P16F1825",
       .Family = 1,
       .Ram = 1024,
       .RomEnd = 0x1FFF,
       .Eeprom = 256,
       .Banks = 32,
       .CallStack = 16},
      {.Device = "P18F4520",
       .Family = 2,
       .Ram = 1536,
       .RomEnd = 0x7FFF,
       .Eeprom = 256,
       .Banks = 16,
       .CallStack = 31},
      {.Device = "P18F45K22",
       .Family = 2,
       .Ram = 1536,
       .RomEnd = 0x7FFF,
       .Eeprom = 256,
       .Banks = 16,
       .CallStack = 31},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Device);
    std::unique_ptr<TMcuInfoPIC> mcu = Load(c.Device);
    EXPECT_EQ(mcu->Family, c.Family);
    // Adds the 16 working registers back to the space 0 size: for P16F877A, 352 + 16 = 368.
    EXPECT_EQ(mcu->GetRamSize() + (mcu->GetRxEnd() - mcu->GetRxStart() + 1), c.Ram);
    EXPECT_EQ(mcu->GetRomEnd(), c.RomEnd);
    EXPECT_TRUE(mcu->HasEeprom);
    EXPECT_EQ(mcu->EepromRange.Size(), c.Eeprom);
    EXPECT_EQ(mcu->GetBankCount(), c.Banks);
    EXPECT_EQ(mcu->GetCallStackDepth(), c.CallStack);
  }
}

TEST(McuDefinitions, FamilyDetails) {
  std::unique_ptr<TMcuInfoPIC> p16 = Load("P16F877A");
  // The cast to a reference throws if CreateMcuInfo chose another class for this device, so it
  // checks the type as well.
  auto& pic16 = dynamic_cast<TMcuInfoPIC16&>(*p16);
  ASSERT_EQ(pic16.RomRanges.size(), 4u);  // four 2048-word pages
  EXPECT_EQ(pic16.GetInterruptVectors()[0].Address, 4);
  EXPECT_EQ(pic16.GetRxStart(), 0x70);  // working registers in common RAM
  // The first argument is the bank and the second an address that may belong to another one: 0x75
  // is common RAM, so bank 3 reaches it too.
  EXPECT_TRUE(pic16.IsMappedAddress(3, 0x75));
  EXPECT_TRUE(pic16.IsMappedAddress(2, 0x83));  // STATUS in every bank
  // Address 0x05 is PORTA in bank 0, but the same offset in bank 1 is TRISA, so it is not
  // mirrored.
  EXPECT_FALSE(pic16.IsMappedAddress(1, 0x05));
  EXPECT_EQ(pic16.FindRamRange(0x8F), 0);  // unimplemented
  // The first object goes to the start of bank 0's general RAM.
  int64_t address = -1;
  int32_t bit = 0;
  EXPECT_EQ(pic16.Allocate(address, 2, bit, 1), 0);
  EXPECT_EQ(address, 0x20);

  std::unique_ptr<TMcuInfoPIC> p18 = Load("P18F45K22");
  auto& pic18 = dynamic_cast<TMcuInfoPIC18&>(*p18);
  EXPECT_EQ(pic18.GetRxStart(), 0);
  EXPECT_EQ(pic18.GetRxEnd(), 15);
  // GprEnd is exclusive: general RAM of 1536 bytes fills 0x000 to 0x5FF.
  EXPECT_EQ(pic18.GprEnd, 0x600);
  EXPECT_EQ(pic18.GetAccessBankHighStart(), 0xF60);
  EXPECT_EQ(pic18.GetRamTop(), 0xFFF);
  ASSERT_EQ(pic18.GetInterruptVectors().size(), 2u);
  // The two PIC18 vectors lie at 0x08 and 0x18, hence the distance of 0x10.
  EXPECT_EQ(pic18.VectorSpacing, 0x10);
  address = -1;
  EXPECT_EQ(pic18.Allocate(address, 1, bit, 0), 0);
  EXPECT_EQ(address, 0x10);  // after the working registers
  address = 0x5FF;
  EXPECT_EQ(pic18.Allocate(address, 2, bit, 0), 1);  // runs into unimplemented memory
  address = -1;
  // 0x5F0 is 1520 bytes, which is all the RAM above the working registers. The object placed at
  // 0x10 has taken one of them, so the search ends with result 3.
  EXPECT_EQ(pic18.Allocate(address, 0x5F0, bit, 0), 3);

  // Special-function registers at 0x3Fxx: the upper access bank follows the end of RAM.
  std::unique_ptr<TMcuInfoPIC> k42 = Load("P18F26K42");
  auto& vectored = dynamic_cast<TMcuInfoPIC18&>(*k42);
  EXPECT_EQ(vectored.GetRamTop(), 0x3FFF);
  // The upper access part is the top 160 bytes: 0x3FFF - 0x9F = 0x3F60, just as 0xFFF - 0x9F =
  // 0xF60 on the device above.
  EXPECT_EQ(vectored.GetAccessBankHighStart(), 0x3F60);
  ASSERT_EQ(vectored.GetVectorList().size(), 32u);
  EXPECT_EQ(vectored.GetVectorList()[8].Name, "INT0");
  EXPECT_EQ(vectored.GetVectorList()[31].Name, "TMR0");
  // Must come before the two checks below, which pass positions in the vector list: 8 is INT0, and
  // 32 is one past the last entry.
  vectored.SetVectorMode(1);
  EXPECT_TRUE(vectored.IsInterruptVector(8));
  EXPECT_FALSE(vectored.IsInterruptVector(32));

  std::unique_ptr<TMcuInfoPIC> enh = Load("P16F1827");
  EXPECT_EQ(enh->GetRxStart(), 0x70);
  // INTCON at 0x0B is a core register, so even bank 31, the last one, reaches it.
  EXPECT_TRUE(dynamic_cast<TMcuInfoPIC16&>(*enh).IsMappedAddress(31, 0x0B));
}

}  // namespace
}  // namespace vel
