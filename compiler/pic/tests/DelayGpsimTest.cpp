// A delay built by tallix, measured in gpsim and in our simulator: the cycles between two writes
// of PORTB with the delay between them, less those of the same program without it.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "compiler/frontend/mcu/McuInfo.h"
#include "compiler/simulator/Pic16Simulator.h"
#include "compiler/simulator/Pic18Simulator.h"
#include "compiler/simulator/tests/FamilySession.h"
#include "compiler/simulator/tests/GpasmProgram.h"
#include "tests/support/TallixRun.h"

namespace vel::testing {
namespace {

struct TDevice {
  const char* Name;       // as the definitions name it
  const char* Processor;  // as gpsim names it
  TPicFamily Family;
  int32_t Port;  // PORTB's address
};

constexpr TDevice P16{"P16F877A", "p16f877a", TPicFamily::PIC16, 0x06};
constexpr TDevice P18{"P18F4520", "p18f4520", TPicFamily::PIC18, 0xF81};

// The HEX file of a program that writes PORTB, runs `statement` and writes PORTB again.
std::string BuildProgram(const TScratchFolder& folder, const TDevice& device, int64_t clockHz,
                         std::string_view statement, std::string& messages) {
  for (const char* unit : {"System", "Math", "MathDouble"})
    folder.Write(std::string("__Lib_") + unit + ".vrsc",
                 std::string("unit __Lib_") + unit + ";\nimplementation\nend.\n");
  folder.Write("Measure.vrsc", "program Measure;\nlabel done;\nbegin\n  PORTB := 1;\n  " +
                                   std::string(statement) + "\n  PORTB := 2;\n  done:\n  goto done;\nend.\n");
  folder.Write("Measure.vrprj",
               "[DEVICE]\nName=" + std::string(device.Name) + "\nClock=" + std::to_string(clockHz) +
                   "\n\n[FILES]\nCount=1\nFile0=Measure.vrsc\n\n[SEARCH_PATH]\nCount=1\nPath0=" +
                   folder.Path() + "\n");
  messages = RunTallix({"-PF", folder.Path() + "Measure.vrprj"}, folder.Path()).Output;
  return folder.Path() + "Measure.hex";
}

// gpsim's cycle counts at the two writes of PORTB.
int64_t GpsimCyclesBetweenWrites(const std::string& hexFile, const TDevice& device, std::string& error) {
  const std::string dir = TestWorkDir();
  const std::string script = dir + "delay-" + device.Processor + ".cmd";
  const std::string output = dir + "delay-" + device.Processor + ".out";
  std::ofstream(script, std::ios::binary)
      << "break w " << device.Port << "\nrun\ncycles\nrun\ncycles\nquit\n";
  const std::string cmd = "gpsim -i -p " + std::string(device.Processor) + " '" + hexFile + "' <'" + script +
                          "' >'" + output + "' 2>&1";
  if (std::system(cmd.c_str()) != 0) {
    error = "gpsim failed";
    return -1;
  }
  std::vector<int64_t> counts;
  const std::regex cycles(R"((\d+) = 0x[0-9a-fA-F]+\s*$)");
  std::istringstream in(detail::ReadText(output));
  std::smatch m;
  for (std::string line; std::getline(in, line);)
    if (std::regex_search(line, m, cycles)) counts.push_back(std::stoll(m[1].str()));
  if (counts.size() != 2) {
    error = "gpsim did not stop twice at PORTB: " + detail::ReadText(output);
    return -1;
  }
  return counts[1] - counts[0];
}

// Our simulator's cycle counts at the two changes of PORTB.
template <class TSimulator, class TMcu>
int64_t SimulatorCyclesBetweenWrites(const std::string& hexFile, const TDevice& device, std::string& error) {
  std::map<int32_t, uint16_t> words;
  const uint32_t limit = device.Family == TPicFamily::PIC18 ? 0x200000 : 0x4000;
  if (!detail::ReadHexProgram(detail::ReadText(hexFile), limit, words)) {
    error = "no program in " + hexFile;
    return -1;
  }
  auto mcu = std::make_unique<TMcu>();
  mcu->LoadFromFile(std::string(VEL_BIN_DIR) + "/Defs/" + device.Name + ".vdev");
  TFamilySession<TSimulator, TMcu> session(std::move(mcu));
  session.Start(
      MakeDebugFile(detail::RecordsOfWords(device.Family, words, {}), "Measure.vrsc", {}, device.Name),
      {"Measure.vrsc"});
  std::vector<int64_t> at;
  int last = session.Sim->Ram.ReadByte(device.Port);
  for (int step = 0; step < 1000000 && at.size() < 2 && session.Errors.empty(); ++step) {
    session.Sim->Step();
    const int now = session.Sim->Ram.ReadByte(device.Port);
    if (now != last) at.push_back(session.Sim->CycleTotal);
    last = now;
  }
  if (!session.Errors.empty()) error = session.Errors.front();
  if (at.size() != 2) error += " PORTB was not written twice";
  return at.size() == 2 ? at[1] - at[0] : -1;
}

struct TMeasured {
  int64_t Gpsim = -1;
  int64_t Simulator = -1;
};

TMeasured Measure(const TDevice& device, int64_t clockHz, std::string_view statement) {
  TScratchFolder folder;
  std::string messages;
  const std::string hex = BuildProgram(folder, device, clockHz, statement, messages);
  EXPECT_TRUE(std::ifstream(hex).good()) << messages;
  TMeasured measured;
  std::string error;
  measured.Gpsim = GpsimCyclesBetweenWrites(hex, device, error);
  EXPECT_EQ(error, "");
  error.clear();
  measured.Simulator = device.Family == TPicFamily::PIC18
                           ? SimulatorCyclesBetweenWrites<TPic18Simulator, TMcuInfoPIC18>(hex, device, error)
                           : SimulatorCyclesBetweenWrites<TPic16Simulator, TMcuInfoPIC16>(hex, device, error);
  EXPECT_EQ(error, "");
  return measured;
}

TEST(DelayGpsim, A1000MicrosecondDelayTakesItsCycles) {
  struct TCase {
    const TDevice* Device;
    int64_t ClockHz;
  };
  constexpr TCase cases[] = {{&P16, 8000000}, {&P18, 8000000}, {&P18, 40000000}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Device->Name) + " at " + std::to_string(c.ClockHz) + " Hz");
    const int64_t expected = c.ClockHz / 4000;  // instruction cycles in 1000 us
    const TMeasured with = Measure(*c.Device, c.ClockHz, "Delay_us(1000);");
    const TMeasured without = Measure(*c.Device, c.ClockHz, "");
    EXPECT_NEAR(with.Gpsim - without.Gpsim, expected, 1);
    EXPECT_NEAR(with.Simulator - without.Simulator, expected, 1);
  }
}

}  // namespace
}  // namespace vel::testing
