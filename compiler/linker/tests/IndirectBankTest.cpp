// PIC16 indirect access above 0xFF, read in the listing: a store through FSR into an array that
// the linker places at 0x100 or above has IRP set after FSR is loaded and cleared right after the
// store; one into an array below 0x100 has no IRP write at all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compiler/linker/tests/ProgramListing.h"

namespace vel {
namespace {

using testing::BuildListing;
using testing::Listed;
using testing::TProgramListing;

TEST(IndirectBank, IrpIsSetAroundAStoreAbove0xFFOnly) {
  struct TCase {
    const char* Name;
    const char* Vars;
    const char* Body;
    int Above;  // stores through FSR with IRP set around them
    int Below;  // stores through FSR without an IRP write
  };
  const TCase cases[] = {
      {"one array in bank 0", "Items: array[0..19] of byte;", "Items[Slot] := 5;", 0, 1},
      {"three arrays of 80 bytes", "A1, A2, A3: array[0..79] of byte;",
       "A1[Slot] := 1;\n  A2[Slot] := 2;\n  A3[Slot] := 3;", 2, 1},
  };
  for (const TCase& c : cases)
    for (int level : {0, 6}) {
      SCOPED_TRACE(std::string(c.Name) + " -O" + std::to_string(level));
      TProgramListing listing = BuildListing(
          "P16F887", std::string("program prog;\nvar ") + c.Vars + " Slot: byte;\nbegin\n  " + c.Body + "\nend.\n",
          level);
      ASSERT_EQ(listing.Error, "");
      const std::vector<std::string>& code = listing.Main();
      int above = 0, below = 0, irpWrites = 0;
      bool set = false;  // since FSR was loaded
      for (std::size_t i = 0; i < code.size(); ++i) {
        if (code[i] == "BSF STATUS, 7" || code[i] == "BCF STATUS, 7") ++irpWrites;
        if (code[i] == "MOVWF FSR") set = false;
        if (code[i] == "BSF STATUS, 7") set = true;
        if (code[i] != "MOVWF INDF") continue;
        const bool cleared = i + 1 < code.size() && code[i + 1] == "BCF STATUS, 7";
        EXPECT_EQ(set, cleared) << Listed(code);
        ++(set ? above : below);
      }
      EXPECT_EQ(above, c.Above) << Listed(code);
      EXPECT_EQ(below, c.Below) << Listed(code);
      EXPECT_EQ(irpWrites, 2 * c.Above) << Listed(code);
    }
}

}  // namespace
}  // namespace vel
