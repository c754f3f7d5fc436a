/*
 * Checks which interrupt vectors are offered for a device and how their rows read. The device
 * tests load a description from the Defs directory under VEL_BIN_DIR and pass it to the look-up
 * functions. OnlyOfferedVector yields an address when there is no choice to make, and nullopt for
 * two vectors or a vector table. The row format is also checked on vectors made by hand, without a
 * device file.
 */
#include "ide/debugger/InterruptVectors.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vel::ide {
namespace {

std::unique_ptr<TMcuInfoPIC> LoadVectorDevice(const std::string& device) {
  std::unique_ptr<TMcuInfoPIC> mcu = CreateMcuInfo(device);
  // EXPECT is used because ASSERT cannot return from a function with a result; after a failed load
  // the test goes on with the description as it is.
  EXPECT_TRUE(mcu->LoadFromFile(std::string(VEL_BIN_DIR) + "/Defs/" + device + ".vdev")) << device;
  return mcu;
}

std::vector<std::string> OfferedRows(const TMcuInfoPIC& mcu) {
  std::vector<std::string> rows;
  for (const TMcuVector& v : OfferedVectors(mcu)) rows.push_back(InterruptRowText(v));
  return rows;
}

// The PIC16 families have the one vector at 4 and jump without asking; a PIC18 asks between
// its two vectors.
TEST(InterruptVectors, DevicesOfferTheirInterruptVectors) {
  struct TCase {
    const char* Device;
    std::vector<std::string> Rows;
    bool Single;
  };
  const TCase cases[] = {
      {"P16F887", {"0x0004 : Interrupt"}, true},
      {"P16F1825", {"0x0004 : Interrupt"}, true},
      {"P18F4520", {"0x0008 : Interrupt_High", "0x0018 : Interrupt_Low"}, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Device);
    std::unique_ptr<TMcuInfoPIC> mcu = LoadVectorDevice(c.Device);
    EXPECT_FALSE(OffersVectorTable(*mcu));
    EXPECT_EQ(OfferedRows(*mcu), c.Rows);
    if (c.Single) {
      EXPECT_EQ(OnlyOfferedVector(*mcu), 4);
    } else {
      EXPECT_EQ(OnlyOfferedVector(*mcu), std::nullopt);
    }
  }
}

// In vector-table mode the rows carry the vector numbers of the table.
TEST(InterruptVectors, VectorTableModeOffersTheTable) {
  std::unique_ptr<TMcuInfoPIC> mcu = LoadVectorDevice("P18F26K42");
  // The cast is unchecked, so the device above must be one for which CreateMcuInfo makes a
  // TMcuInfoPIC18.
  auto& pic18 = static_cast<TMcuInfoPIC18&>(*mcu);
  pic18.SetVectorMode(0);
  EXPECT_FALSE(OffersVectorTable(*mcu));
  EXPECT_EQ(OfferedVectors(*mcu).size(), mcu->GetInterruptVectors().size());
  pic18.SetVectorMode(1);
  ASSERT_TRUE(OffersVectorTable(*mcu));
  const std::vector<std::string> rows = OfferedRows(*mcu);
  ASSERT_GT(rows.size(), 1u);
  EXPECT_EQ(rows.front(), "0x0000 : SWINT");
  EXPECT_EQ(OnlyOfferedVector(*mcu), std::nullopt);
}

TEST(InterruptVectors, RowsShowAtLeastFourHexDigits) {
  // Four digits are a minimum: 0x18 is padded, 0x1ABCD keeps all five.
  EXPECT_EQ(InterruptRowText({.Name = "Far", .Address = 0x1ABCD}), "0x1ABCD : Far");
  EXPECT_EQ(InterruptRowText({.Name = "Low", .Address = 0x18}), "0x0018 : Low");
}

}  // namespace
}  // namespace vel::ide
