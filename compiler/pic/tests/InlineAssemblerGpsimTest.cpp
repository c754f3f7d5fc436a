// Assembly blocks built by tallix and run in gpsim and in our simulator: calls to a unit's own
// routines and labels named like device constants.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "compiler/pic/tests/TallixProgram.h"
#include "platform/Text.h"

namespace vel::testing {
namespace {

const TPicDevice Devices[] = {
    {"P16F887", TPicFamily::PIC16, "PORTB", 0x06},
    {"P16F1825", TPicFamily::PIC16_Enh, "PORTC", 0x0E},
    {"P18F4520", TPicFamily::PIC18, "PORTB", 0xF81},
};

// Builds Prog.vrsc (and any further units) for the device; returns the HEX file's path.
std::string BuildProgram(const TScratchFolder& folder, const TPicDevice& device,
                         const std::vector<std::pair<std::string, std::string>>& files,
                         std::string& messages) {
  for (const char* unit : {"System", "Math", "MathDouble"})
    folder.Write(std::string("__Lib_") + unit + ".vrsc",
                 std::string("unit __Lib_") + unit + ";\nimplementation\nend.\n");
  std::vector<std::string> names;
  for (const auto& [name, text] : files) {
    folder.Write(name, text);
    names.push_back(name);
  }
  folder.Write("Prog.vrprj", ProjectFileText(device.Name, 8000000, names, {folder.Path()}));
  messages = RunTallix({"-PF", folder.Path() + "Prog.vrprj"}, folder.Path()).Output;
  return folder.Path() + "Prog.hex";
}

// The values the program writes to the device's port (six bits wide on P16F1825), first in gpsim,
// then in our simulator.
void ExpectPortWrites(const std::string& hex, const TPicDevice& device,
                      const std::vector<int64_t>& expected) {
  std::string error;
  const std::vector<int64_t> gpsim =
      GpsimValues(hex, device, static_cast<int>(expected.size()), LowerCase(device.Port) + "\n", error);
  EXPECT_EQ(error, "");
  EXPECT_EQ(gpsim, expected);
  // Our enhanced PIC16 simulator lacks an instruction of the start-up code.
  if (device.Family == TPicFamily::PIC16_Enh) return;
  std::vector<int64_t> ours;
  RunToPortChanges(
      hex, device, expected.size(), [&](auto& sim) { ours.push_back(sim.Ram.ReadByte(device.PortAddress)); },
      error);
  EXPECT_EQ(error, "");
  EXPECT_EQ(ours, expected);
}

// "CALL _Name" reaches a routine declared only in the unit's implementation part, as a call from
// Pascal code would.
TEST(InlineAssemblerGpsim, CallsARoutineOfTheImplementationPart) {
  for (const TPicDevice& device : Devices) {
    SCOPED_TRACE(device.Name);
    const std::string port = device.Port;
    const std::string unit =
        "unit Helpers;\nprocedure Show;\nimplementation\n"
        "procedure Mark;\nbegin\n  " +
        port + " := $25;\nend;\n" + "procedure Show;\nbegin\n  asm\n    CALL _Mark\n  end;\n  " + port +
        " := $3C;\nend;\nend.\n";
    const std::string program = "program Prog;\nuses Helpers;\nbegin\n  Show;\n  while true do ;\nend.\n";
    TScratchFolder folder;
    std::string messages;
    const std::string hex =
        BuildProgram(folder, device, {{"Prog.vrsc", program}, {"Helpers.vrsc", unit}}, messages);
    ASSERT_TRUE(std::ifstream(hex).good()) << messages;
    EXPECT_EQ(messages.find("not declared"), std::string::npos) << messages;
    ExpectPortWrites(hex, device, {0x25, 0x3C});
  }
}

// GO is a bit number of every device (1): a label of that name must still be the jump target,
// reached ahead of its definition and behind it.
TEST(InlineAssemblerGpsim, LabelWinsOverADeviceConstant) {
  for (const TPicDevice& device : Devices) {
    SCOPED_TRACE(device.Name);
    const bool pic18 = device.Family == TPicFamily::PIC18;
    const std::string port = std::string(device.Port) + (pic18 ? ", 0" : "");
    const std::string block = "    MOVLW 3\n    MOVWF R2\n    GOTO GO\n    MOVLW $11\n    MOVWF " + port +
                              "\n  GO:\n    MOVF R2, 0" + (pic18 ? ", 0" : "") + "\n    MOVWF " + port +
                              "\n    DECFSZ R2, 1" + (pic18 ? ", 0" : "") + "\n    GOTO GO\n";
    const std::string program = "program Prog;\nbegin\n  asm\n" + block + "  end;\n  " + device.Port +
                                " := $3C;\n  while true do ;\nend.\n";
    TScratchFolder folder;
    std::string messages;
    const std::string hex = BuildProgram(folder, device, {{"Prog.vrsc", program}}, messages);
    ASSERT_TRUE(std::ifstream(hex).good()) << messages;
    ExpectPortWrites(hex, device, {3, 2, 1, 0x3C});
  }
}

}  // namespace
}  // namespace vel::testing
