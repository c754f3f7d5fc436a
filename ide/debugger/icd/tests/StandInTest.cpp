// The stand-in library under the real loader and channel, over in-circuit builds that tallix
// makes of a small program for one device of each family: it stops where the library's lists
// say, reports the halts on the GUI thread after the call returned, and its replies hold what
// our simulator holds at the same halt.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include <unistd.h>

#include "compiler/frontend/mcu/McuInfo.h"
#include "compiler/simulator/Pic16EnhSimulator.h"
#include "compiler/simulator/Pic16Simulator.h"
#include "compiler/simulator/Pic18Simulator.h"
#include "ide/common/tests/RecordingDialogs.h"
#include "ide/debugger/icd/FormDbg.h"
#include "ide/debugger/icd/tests/IcdBuilds.h"
#include "platform/Text.h"
#include "tests/support/StateWait.h"
#include "tests/support/TallixRun.h"

namespace vel::icd {
namespace {

const char* const kStandInSource = R"(program IcdFixture;

var
  total: byte;
  count: byte;

procedure AddTwice(x: byte);
begin
  total := total + x;
  total := total + x;
end;

begin
  total := 1;
  count := 3;
  AddTwice(count);
  count := count + 1;
  AddTwice(total);
  total := total + 5;
  while true do
    count := count + 2;
end.
)";

// Our simulator of the family from power-on, as the reference of what the target holds.
template <class TSimulator>
class TReferenceSimulator : public TSimulator {
 public:
  using TSimulator::TSimulator;
  void PowerOn() {
    this->PC = 0;
    this->Ram.Clear();
    this->ClearFamilyState();
    this->Timers.Reset(this->CycleTotal);
  }
};

struct TStandInBuild {
  explicit TStandInBuild(const std::string& device) {
    Folder.Write("IcdFixture.vrsc", kStandInSource);
    Folder.Write("IcdFixture.vrprj", testing::ProjectFileText(device, 8000000, {"IcdFixture.vrsc"}));
    Project = Folder.Path() + "IcdFixture.vrprj";
    const testing::TTallixRun run = BuildForIcd(Folder.Path(), "IcdFixture.vrprj");
    Error = run.ExitCode == 0 ? "" : run.Output;
    Mcu = CreateMcuInfo(device);
    Mcu->LoadFromFile(std::string(VEL_BIN_DIR) + "/Defs/" + device + ".vdev");
    if (Mcu->Family == 0) {
      auto sim = std::make_unique<TReferenceSimulator<TPic16Simulator>>(
          static_cast<const TMcuInfoPIC16*>(Mcu.get()));
      PowerOn = [raw = sim.get()] { raw->PowerOn(); };
      Sim = std::move(sim);
    } else if (Mcu->Family == 1) {
      auto sim = std::make_unique<TReferenceSimulator<TPIC16_Enh_Simulator>>(
          static_cast<const TMcuInfoPIC16*>(Mcu.get()));
      PowerOn = [raw = sim.get()] { raw->PowerOn(); };
      Sim = std::move(sim);
    } else {
      auto sim = std::make_unique<TReferenceSimulator<TPic18Simulator>>(
          static_cast<const TMcuInfoPIC18*>(Mcu.get()));
      PowerOn = [raw = sim.get()] { raw->PowerOn(); };
      Sim = std::move(sim);
    }
    Sim->LoadDebugInfo(Folder.Path() + "IcdFixture.dbg");
    PowerOn();
  }

  // The library's address unit: bytes on PIC18, words on the PIC16 families.
  int32_t LibraryAddress(int64_t byteAddress) const {
    return static_cast<int32_t>(Mcu->Family == 2 ? byteAddress : byteAddress / 2);
  }
  // The first and last instruction of the source line holding the text, in the library's unit.
  std::pair<int32_t, int32_t> Line(const std::string& text) const {
    int line = 0;
    for (std::size_t at = 0, n = 1; at < std::string(kStandInSource).size(); ++n) {
      const std::size_t end = std::string(kStandInSource).find('\n', at);
      if (std::string(kStandInSource).substr(at, end - at).find(text) != std::string::npos) {
        line = static_cast<int>(n);
        break;
      }
      at = end + 1;
    }
    int64_t first = -1;
    int64_t last = -1;
    for (std::size_t b = 0; b < Sim->AddressMap.size(); b += 2) {
      const TDebugCodeStruct* r = Sim->AddressMap[b];
      if (r == nullptr || r->Line != line || !EndsText("IcdFixture.vrsc", Sim->UnitNames[r->FileIndex]))
        continue;
      if (first < 0) first = static_cast<int64_t>(b);
      last = static_cast<int64_t>(b);
    }
    return {LibraryAddress(first), LibraryAddress(last)};
  }
  // Steps the reference until its PC is at the library address.
  void RunReferenceTo(int32_t address) {
    for (int n = 0; n < 100000 && LibraryAddress(Sim->GetPCByteAddress()) != address; ++n) Sim->Step();
  }
  int64_t CodeWord(int64_t address) {
    if (Mcu->Family == 2) return Sim->ReadProgramByte(address) & 0xFF;
    return (Sim->ReadProgramByte(2 * address) & 0xFF) | ((Sim->ReadProgramByte(2 * address + 1) & 0xFF) << 8);
  }

  testing::TScratchFolder Folder;
  std::string Project;
  std::string Error;
  std::unique_ptr<TMcuInfoPIC> Mcu;
  std::unique_ptr<TPicSimulator> Sim;
  std::function<void()> PowerOn;
};

// The form over the stand-in beside the test programs, counting the halts it reports.
class StandInTest : public ::testing::Test {
 protected:
  StandInTest() : Form(std::string(VEL_BIN_DIR) + "/", ".standin." + std::to_string(getpid())) {
    Form.OnHalted = [this] {
      EXPECT_FALSE(InCall);
      EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
      ++Halts;
    };
    Form.OnDetached = [this] {
      EXPECT_FALSE(InCall);
      ++Detaches;
    };
  }

  // Runs a library call; a report that arrives during it fails the test.
  void During(const std::function<void()>& call) {
    InCall = true;
    call();
    InCall = false;
  }
  // Waits for the next halt; the library's stop address.
  int32_t NextHalt(const std::function<void()>& call) {
    const int before = Halts;
    During(call);
    vel::testing::WaitForState([&] { return Halts != before; });
    EXPECT_EQ(Halts, before + 1);
    return Form.GetBreakAddress();
  }
  void Breakpoint(int32_t address) {
    Form.RemoveAllStdBreakpoints();
    Form.AddStdBreakpoint(address);
  }
  void LineRange(std::pair<int32_t, int32_t> range) {
    Form.RemoveAllBuff2();
    Form.AddBuff2(range.first);
    Form.AddBuff2(range.second);
  }

  TForm_Dbg Form;
  bool InCall = false;
  int Halts = 0;
  int Detaches = 0;
};

TEST_F(StandInTest, DebugsInCircuitBuildsOfEachFamily) {
  ASSERT_TRUE(Form.IsLoaded());
  struct TCase {
    const char* Device;
    int32_t Family;
  };
  for (const TCase& c :
       {TCase{"P16F887", 0}, TCase{"P16F1825", 10}, TCase{"P18F4520", 1}, TCase{"P18F26K42", 8}}) {
    SCOPED_TRACE(c.Device);
    TStandInBuild build(c.Device);
    ASSERT_EQ(build.Error, "");
    Form.SetProject(build.Project, c.Device);
    ASSERT_TRUE(Form.InitDebugger("PIC" + std::string(c.Device).substr(1)));
    EXPECT_EQ(Form.Exchange.Family, c.Family);
    EXPECT_EQ(Form.GetHwBreakpointCount(), build.Mcu->HwBreakpoints);
    EXPECT_EQ(Form.StartDebugger(), 0);
    EXPECT_EQ(Form.StartDebugger(), -2);

    // To the program's first line, then over the first call.
    const auto first = build.Line("total := 1;");
    Breakpoint(first.first);
    EXPECT_EQ(NextHalt([&] { Form.RunPause(true); }), first.first);
    const auto call = build.Line("AddTwice(count);");
    Breakpoint(call.first);
    EXPECT_EQ(NextHalt([&] { Form.RunPause(false); }), call.first);
    Form.RemoveAllStdBreakpoints();
    LineRange(call);
    const auto after = build.Line("count := count + 1;");
    EXPECT_EQ(NextHalt([&] { Form.StepOver(); }), after.first);
    // Into the second call and out of it.
    LineRange(after);
    const auto second = build.Line("AddTwice(total);");
    EXPECT_EQ(NextHalt([&] { Form.StepOver(); }), second.first);
    LineRange(second);
    const int32_t inside = NextHalt([&] { Form.StepInto(); });
    EXPECT_TRUE(inside < first.first || inside > second.second)
        << inside << " " << first.first << " " << second.first << "-" << second.second;
    EXPECT_TRUE(Form.CanStepOut());
    const int32_t back = NextHalt([&] { Form.StepOut(); });
    EXPECT_TRUE(back >= second.first && back <= second.second + 2) << back;
    // To the cursor in the endless loop; the memories are what our simulator holds there.
    const auto last = build.Line("count := count + 2;");
    Breakpoint(last.first);
    EXPECT_EQ(NextHalt([&] { Form.RunToCursor(); }), last.first);
    build.RunReferenceTo(last.first);
    Form.Exchange.ReadRequest = TReadRequest{};
    Form.Exchange.ReadRam();
    const int64_t ramSize = build.Mcu->Family == 2 ? 4096 : int64_t{build.Mcu->GetBankCount()} * 128;
    for (int32_t a = 0; a < ramSize; ++a)
      ASSERT_EQ(Form.Exchange.Mirrors.Ram[static_cast<std::size_t>(a)], build.Sim->Ram.ReadByte(a)) << a;
    Form.Exchange.ReadCode();
    for (int64_t a = 0; a < build.Mcu->GetRomSize(); ++a)
      ASSERT_EQ(Form.Exchange.Mirrors.Code[static_cast<std::size_t>(a)], build.CodeWord(a)) << a;
    Form.Exchange.ReadData();
    const int64_t eeprom = build.Mcu->HasEeprom ? build.Mcu->EepromRange.Size() : 0;
    for (int64_t a = 0; a < eeprom; ++a)
      ASSERT_EQ(Form.Exchange.Mirrors.Eeprom[static_cast<std::size_t>(a)], 0xFF);
    // Writes reach the target.
    const int32_t total = build.Sim->GetVariableAddress("_total");
    ASSERT_GE(total, 0);
    Form.Exchange.WriteRamByte(total, 0x77);
    Form.Exchange.WriteEepromWord(2, 0x5A);
    Form.Exchange.WriteDataChanges();
    Form.Exchange.WriteRamChanges();
    Form.Exchange.Mirrors.Ram[static_cast<std::size_t>(total)] = 0;
    Form.Exchange.ReadRam();
    Form.Exchange.ReadData();
    EXPECT_EQ(Form.Exchange.Mirrors.Ram[static_cast<std::size_t>(total)], 0x77);
    EXPECT_EQ(Form.Exchange.Mirrors.Eeprom[2], 0x5A);
    // Run into the endless loop, pause, stop.
    Form.RemoveAllStdBreakpoints();
    During([&] { Form.RunPause(false); });
    const int32_t paused = NextHalt([&] { Form.RunPause(false); });
    EXPECT_GE(paused, back);
    const int detachesBefore = Detaches;
    During([&] { Form.StopDebugger(); });
    vel::testing::WaitForState([&] { return Detaches != detachesBefore; });
    EXPECT_EQ(Detaches, detachesBefore + 1);
  }
}

// The stand-in's busy programmer makes the start fail before the library is asked.
TEST(StandInHooks, ABusyProgrammerStopsTheStart) {
  const std::string suffix = ".busy." + std::to_string(getpid());
  setenv("VEL_ICD_BUSY_PROGRAMMER", TProgrammerBus::ServerName(1, suffix).c_str(), 1);
  ide::testing::TRecordingDialogs dialogs;
  ide::TDialogsScope scope(dialogs);
  {
    TForm_Dbg form(std::string(VEL_BIN_DIR) + "/", suffix);
    form.InitDebugger("PIC16F887");
    EXPECT_EQ(form.StartDebugger(), -6);
  }
  unsetenv("VEL_ICD_BUSY_PROGRAMMER");
  ASSERT_EQ(dialogs.Calls().size(), 1u);
  EXPECT_EQ(dialogs.Calls()[0].Instruction,
            "Pindrel:\r\n- Error Starting Debugger\r\n- Programmer activated.");
}

}  // namespace
}  // namespace vel::icd
