// Lock-step comparison with gpsim over programs built by tallix: the simulator of each family
// loads the debug file tallix wrote, as the debugger does, and W, STATUS, PC, the cycle count
// and the data memory must agree with gpsim after every instruction, start-up code and run-time
// routines included.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "compiler/frontend/mcu/InstructionTables.h"
#include "compiler/frontend/mcu/McuInfo.h"
#include "compiler/frontend/symbols/Symbol.h"
#include "compiler/simulator/Pic16EnhSimulator.h"
#include "compiler/simulator/Pic16Simulator.h"
#include "compiler/simulator/Pic18Simulator.h"
#include "compiler/simulator/tests/GpsimCompared.h"
#include "compiler/simulator/tests/GpsimFamilyHarness.h"
#include "compiler/simulator/tests/Pic16EnhSimulatorFixture.h"
#include "tests/support/GpsimRun.h"
#include "tests/support/TallixRun.h"

namespace vel {
namespace {

// What is compared on a device, and where our simulator keeps W and STATUS.
struct TLockStepDevice {
  const char* Name;  // as the definitions name it
  int32_t RamSize;   // data addresses compared
  int32_t WAddress, StatusAddress;
  uint8_t StatusBits;
  uint8_t (*ComparedBits)(int32_t address);  // 0: the register is not compared
};

const TLockStepDevice kPic16{.Name = "P16F877A",
                             .RamSize = 0x200,
                             .WAddress = TPic16Simulator::kW,
                             .StatusAddress = 0x03,
                             .StatusBits = 0xFF,
                             .ComparedBits = testing::Pic16ComparedBits};
const TLockStepDevice kEnhanced{.Name = "P16F1825",
                                .RamSize = 0x1000,
                                .WAddress = 0x09,
                                .StatusAddress = 0x03,
                                .StatusBits = 0xFF,
                                .ComparedBits = testing::EnhancedComparedBits};
// gpsim sets OV on sums that cannot overflow (0xF9 + 0x07): N, Z, DC and C are compared.
const TLockStepDevice kPic18{.Name = "P18F4520",
                             .RamSize = 0x1000,
                             .WAddress = 0xFE8,
                             .StatusAddress = 0xFD8,
                             .StatusBits = 0x17,
                             .ComparedBits = testing::Pic18ComparedBits};

std::unique_ptr<TPicSimulator> CreateSimulator(const TMcuInfoPIC& mcu) {
  if (mcu.Family == 2) return std::make_unique<TPic18Simulator>(static_cast<const TMcuInfoPIC18*>(&mcu));
  const auto* p16 = static_cast<const TMcuInfoPIC16*>(&mcu);
  if (mcu.Family == 1) return std::make_unique<TPIC16_Enh_Simulator>(p16);
  return std::make_unique<TPic16Simulator>(p16);
}

// A PIC18 table read takes two cycles on the chip; gpsim counts one.
bool IsTableRead(const TPicSimulator& sim, const TLockStepDevice& device) {
  if (&device != &kPic18 || sim.PC < 0 || sim.PC >= static_cast<int64_t>(sim.AddressMap.size())) return false;
  const TDebugCodeStruct* r = sim.AddressMap[static_cast<std::size_t>(sim.PC)];
  return r != nullptr && r->Opcode >= Opc(TP18Op::TBLRD) && r->Opcode <= Opc(TP18Op::TBLRD_PREINC);
}

// A global of the program and the value it must hold when the program has run.
struct TExpectedGlobal {
  const char* Name;  // as the debug file names it
  uint64_t Value;    // its bytes, little-endian
};

// The global's value from our simulator's data memory; nullopt when the debug file lacks it.
std::optional<uint64_t> ReadGlobal(TPicSimulator& sim, const std::string& name) {
  for (const TSymbol* s : sim.Variables) {
    if (s->AsmName != name || s->Size <= 0 || s->Size > 8) continue;
    uint64_t v = 0;
    for (int32_t k = s->Size - 1; k >= 0; --k) v = v << 8 | sim.ReadRamForInstruction(s->Address + k);
    return v;
  }
  return std::nullopt;
}

// Builds `source` for the device with its debug file and runs it `steps` instructions from
// power-on in gpsim and in our simulator; then the globals must hold the values expected.
void RunLockStep(const TLockStepDevice& device, const std::string& source, int steps,
                 const std::vector<TExpectedGlobal>& globals) {
  SCOPED_TRACE(device.Name);
  testing::TScratchFolder folder;
  folder.Write("Prog.vrsc", source);
  folder.Write("Prog.vrprj", testing::ProjectFileText(device.Name, 8000000, {"Prog.vrsc"}));
  const testing::TTallixRun built =
      testing::RunTallix({"-DBG", "-MSF", "-PF" + folder.Path() + "Prog.vrprj"}, folder.Path());
  ASSERT_EQ(built.ExitCode, 0) << built.Output;
  // gpsim's default configuration leaves the watchdog on.
  testing::SwitchWatchdogOff(folder.Path() + "Prog.hex", device.Name);
  const testing::TGpsimFamilyRun gpsim = testing::RunGpsimSteps(
      folder.Path() + "Prog.hex", testing::GpsimProcessor(device.Name), steps, device.RamSize);
  ASSERT_EQ(gpsim.Error, "");

  std::unique_ptr<TMcuInfoPIC> mcu = CreateMcuInfo(device.Name);
  mcu->LoadFromFile(std::string(VEL_BIN_DIR) + "/Defs/" + device.Name + ".vdev");
  std::unique_ptr<TPicSimulator> sim = CreateSimulator(*mcu);
  std::vector<std::string> errors;
  sim->OnError = [&errors](const std::string& e) { errors.push_back(e); };
  sim->LoadDebugInfo(folder.Path() + "Prog.dbg");
  ASSERT_FALSE(sim->AddressMap.empty()) << "no debug file";
  sim->SetPC(0);
  sim->Running = true;
  int64_t tableReads = 0;
  for (int i = 0; i < steps; ++i) {
    const int64_t pc = sim->PC;
    if (IsTableRead(*sim, device)) ++tableReads;
    sim->Step();
    const testing::TGpsimFamilyState& g = gpsim.States[static_cast<std::size_t>(i)];
    SCOPED_TRACE("step " + std::to_string(i + 1) + ", instruction at " + std::to_string(pc));
    ASSERT_TRUE(errors.empty()) << errors[0];
    ASSERT_EQ(sim->PC, g.PC);
    ASSERT_EQ(sim->ReadRamForInstruction(device.WAddress), g.W);
    ASSERT_EQ(sim->ReadRamForInstruction(device.StatusAddress) & device.StatusBits,
              g.Status & device.StatusBits);
    ASSERT_EQ(sim->CycleTotal, g.Cycles + tableReads);
    for (int32_t a = 0; a < device.RamSize; ++a) {
      const int bits = device.ComparedBits(a), value = g.Ram[static_cast<std::size_t>(a)];
      if (bits != 0 && value >= 0) {
        ASSERT_EQ(sim->ReadRamForInstruction(a) & bits, value & bits) << "RAM 0x" << std::hex << a;
      }
    }
  }
  for (const TExpectedGlobal& global : globals)
    EXPECT_EQ(ReadGlobal(*sim, global.Name), global.Value) << global.Name;
}

struct TProgramCase {
  const char* Name;
  const char* Source;
  int Steps;  // enough for every family to reach the endless loop at the end
  std::vector<TExpectedGlobal> Globals;
};

const TProgramCase kPrograms[] = {
    // Array indexing, a function with a parameter and a result, a product and a signed quotient
    // through the run-time library.
    {"arithmetic",
     R"(program Prog;

var
  values: array[5] of byte;
  i: byte;
  sum, product: word;
  q: integer;

function Twice(x: byte): byte;
begin
  Result := x + x;
end;

begin
  sum := 0;
  for i := 0 to 4 do
  begin
    values[i] := Twice(i) + i;
    sum := sum + values[i];
  end;
  product := sum * 300;
  q := -1234;
  q := q div 7;
  while true do
    ;
end.
)",
     2500,
     {{"_sum", 30}, {"_product", 9000}, {"_q", 0x10000 - 176}, {"_values", 0x0C09060300}}},
    // A constant table in program memory (a computed jump through PCL, a read through FSR's
    // program window, table reads), a parameter by reference, a case over lists, shifts and
    // 32-bit sums with a signed comparison.
    {"tables, case and shifts",
     R"(program Prog;

const
  table: array[6] of byte = (3, 1, 4, 1, 5, 9);

var
  i, total, kinds, above: byte;
  mask: word;
  big: longint;

procedure Accumulate(var acc: byte; x: byte);
var
  t: byte;
begin
  t := x and $0F;
  acc := acc + t;
end;

function Classify(x: byte): byte;
begin
  case x of
    0: Result := 10;
    1, 2, 3: Result := 20;
    4, 5, 6, 7, 8, 9: Result := 30
  else
    Result := 50;
  end;
end;

begin
  total := 0;
  kinds := 0;
  for i := 0 to 5 do
  begin
    Accumulate(total, table[i]);
    kinds := kinds + Classify(table[i]);
  end;
  mask := $8001;
  mask := (mask shl 3) or (mask shr 5);
  big := 100000;
  big := big + 70000 - mask;
  above := 0;
  if big > 150000 then
    above := 1;
  while true do
    ;
end.
)",
     1200,
     {{"_total", 23}, {"_kinds", 150}, {"_mask", 0x0408}, {"_big", 168968}, {"_above", 1}}},
    // Timer 0 through its prescaler raises interrupts while main counts and timer 1 runs; the
    // handler's context saving, the entry, RETFIE and the timer registers are compared.
    {"timer interrupt",
     R"(program Prog;

var
  ticks, seen: byte;
  count: word;

procedure interrupt;
begin
  if INTCON.2 = 1 then
  begin
    Inc(ticks);
    seen := seen + TMR1L;
    INTCON.2 := 0;
  end;
end;

begin
  ticks := 0;
  seen := 0;
  count := 0;
{$IFDEF P18}
  T0CON := $C0;
  TMR0L := 200;
{$ELSE}
  OPTION_REG := $80;
  TMR0 := 200;
{$ENDIF}
  T1CON := $11;
  INTCON.5 := 1;
  INTCON.7 := 1;
  while ticks < 3 do
    Inc(count);
  INTCON.7 := 0;
  while true do
    ;
end.
)",
     1500,
     {{"_ticks", 3}}},
};

TEST(TallixProgramsGpsim, RunInLockStepOnEveryFamily) {
  for (const TProgramCase& program : kPrograms) {
    SCOPED_TRACE(program.Name);
    for (const TLockStepDevice* device : {&kPic16, &kEnhanced, &kPic18})
      RunLockStep(*device, program.Source, program.Steps, program.Globals);
  }
}

}  // namespace
}  // namespace vel
