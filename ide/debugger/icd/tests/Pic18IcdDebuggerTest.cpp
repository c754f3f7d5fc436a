// The PIC18 in-circuit session over the stand-in against the simulator session on the same
// in-circuit build: every command leaves both on the same source line with the same values.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "compiler/frontend/mcu/InstructionTables.h"
#include "compiler/frontend/mcu/McuInfo.h"
#include "compiler/frontend/symbols/Symbol.h"
#include "compiler/simulator/Pic16EnhSimulator.h"
#include "compiler/simulator/Pic16Simulator.h"
#include "compiler/simulator/Pic18Simulator.h"
#include "ide/debugger/icd/FormDbg.h"
#include "ide/debugger/icd/Pic16IcdDebugger.h"
#include "ide/debugger/icd/Pic18IcdDebugger.h"
#include "ide/debugger/icd/tests/IcdBuilds.h"
#include "platform/FileNames.h"
#include "platform/Text.h"
#include "tests/support/StateWait.h"
#include "tests/support/TallixRun.h"

namespace vel::icd {
namespace {

// Loops inside one line, an early return, a call ending a line, two-word moves and a delay.
const char* const kDiffSource = R"(program IcdSteps;

var
  total: byte;
  count: byte;
  i: byte;
  big: array[0..3] of byte;

function Limited(x: byte): byte;
begin
  Result := x;
  if x > 20 then exit;
  Result := x + 1;
end;

procedure Bump;
begin
  total := total + 1;
end;

begin
  total := 1;
  count := 3;
  for i := 0 to 5 do total := total + i;
  count := Limited(count);
  Bump;
  big[2] := total; big[1] := count;
  count := Limited(total + 30);
  Delay_us(50);
  total := total + count;
  Bump;
  while true do
    count := count + 2;
end.
)";

struct TDiffPosition {
  std::string File;
  int32_t Line = 0;
  uint8_t Total = 0;
  uint8_t Count = 0;
  bool operator==(const TDiffPosition&) const = default;
};

std::ostream& operator<<(std::ostream& out, const TDiffPosition& p) {
  return out << ExtractFileName(p.File) << ":" << p.Line << " total=" << int{p.Total}
             << " count=" << int{p.Count};
}

// One in-circuit build of the fixture program per device, made on first use.
struct TIcdDiffBuild {
  std::unique_ptr<testing::TScratchFolder> Folder;
  std::string Error;
  std::unique_ptr<TMcuInfoPIC> Mcu;
};

const TIcdDiffBuild& IcdDiffBuild(const std::string& device) {
  static std::map<std::string, TIcdDiffBuild> builds;
  TIcdDiffBuild& build = builds[device];
  if (build.Folder != nullptr) return build;
  build.Folder = std::make_unique<testing::TScratchFolder>();
  std::string source = kDiffSource;
  // On the PIC16 families the routine with the early return lies in a page of its own, on the
  // 16K-word device above 8K words, and the line stepped into it loops: the breakpoint on the
  // call's target needs the page bits set before the call.
  if (device == "P16F887" || device == "P16F1527") {
    source = StringReplaceAll(source, "function Limited(x: byte): byte;",
                              device == "P16F887" ? "function Limited(x: byte): byte; org $0900;"
                                                  : "function Limited(x: byte): byte; org $2400;");
    source = StringReplaceAll(source, "  count := Limited(count);",
                              "  for i := 0 to 0 do count := Limited(count);");
  }
  // On PIC18 it lies beyond the reach of a relative call, so that it is called with CALL.
  if (device.starts_with("P18"))
    source = StringReplaceAll(source, "function Limited(x: byte): byte;",
                              "function Limited(x: byte): byte; org $1000;");
  build.Folder->Write("IcdSteps.vrsc", source);
  build.Folder->Write("IcdSteps.vrprj", testing::ProjectFileText(device, 8000000, {"IcdSteps.vrsc"}));
  const testing::TTallixRun run = BuildForIcd(build.Folder->Path(), "IcdSteps.vrprj");
  build.Error = run.ExitCode == 0 ? "" : run.Output;
  if (device.starts_with("P18"))
    build.Mcu = std::make_unique<TMcuInfoPIC18>();
  else if (device.starts_with("P16F1"))
    build.Mcu = std::make_unique<TMcuInfoPIC16_Enh>();
  else
    build.Mcu = std::make_unique<TMcuInfoPIC16>();
  build.Mcu->LoadFromFile(std::string(VEL_BIN_DIR) + "/Defs/" + device + ".vdev");
  return build;
}

// The in-circuit session of the device's family and the simulator session, on the same build.
class IcdSessionFixture {
 protected:
  explicit IcdSessionFixture(const std::string& device)
      : Device(device),
        Build(IcdDiffBuild(device)),
        Form(std::string(VEL_BIN_DIR) + "/", ".icd." + std::to_string(getpid())) {
    const auto* mcu = Build.Mcu.get();
    if (device.starts_with("P18")) {
      Icd = std::make_unique<TPic18ICDDebugger>(static_cast<const TMcuInfoPIC18*>(mcu));
      Sim = std::make_unique<TPic18Simulator>(static_cast<const TMcuInfoPIC18*>(mcu));
    } else if (device.starts_with("P16F1")) {
      Icd = std::make_unique<TPIC16EnhICDDebugger>(static_cast<const TMcuInfoPIC16*>(mcu));
      Sim = std::make_unique<TPIC16_Enh_Simulator>(static_cast<const TMcuInfoPIC16*>(mcu));
    } else {
      Icd = std::make_unique<TPic16ICDDebugger>(static_cast<const TMcuInfoPIC16*>(mcu));
      Sim = std::make_unique<TPic16Simulator>(static_cast<const TMcuInfoPIC16*>(mcu));
    }
    Form.OnHalted = [this] { ++Halts; };
    Icd->Form = &Form;
    Icd->SetBreakpointList(&Breakpoints);
    Sim->SetBreakpointList(&Breakpoints);
    Form.SetProject(Build.Folder->Path() + "IcdSteps.vrprj", device);
    Icd->LoadDebugInfo(Build.Folder->Path() + "IcdSteps.dbg");
    Sim->LoadDebugInfo(Build.Folder->Path() + "IcdSteps.dbg");
  }
  ~IcdSessionFixture() {
    if (Form.IsLoaded()) Form.StopDebugger();
  }

  // Waits for the target's halts until the session has settled; false when it stopped outside
  // the program or never halted.
  bool Settle() {
    while (Icd->Running) {
      const int before = Halts;
      if (!vel::testing::WaitForState([&] { return Halts != before; })) return false;
      if (Icd->CheckAfterHalt() != 0) return false;
    }
    return !Icd->Running;
  }
  // A command as the main window gives it to the simulator: the session runs, and the command is
  // repeated while it answers that its slice ran out.
  void SimulatorDoes(const std::function<int32_t(TPicSimulator&)>& command) {
    Sim->Running = true;
    Sim->BeforeCommand();
    for (int n = 0; n < 1000 && command(*Sim) == 1; ++n) {
    }
  }
  static TDiffPosition Where(TPicSimulator& s) {
    return {s.CurrentFile, s.CurrentLine, s.ReadRam(s.GetVariableAddress("_total")),
            s.ReadRam(s.GetVariableAddress("_count"))};
  }
  static int32_t LineOf(const std::string& text) {
    int32_t n = 1;
    const std::string source = kDiffSource;
    for (std::size_t at = 0; at < source.size(); ++n) {
      const std::size_t end = source.find('\n', at);
      if (source.substr(at, end - at).find(text) != std::string::npos) return n;
      at = end + 1;
    }
    return -1;
  }

  // The window's EEPROM image written and read back; the program read into the code image.
  void ReadsAndWritesTheEeprom();
  void ReadsTheCode();

  std::string Device;
  const TIcdDiffBuild& Build;
  TForm_Dbg Form;
  std::unique_ptr<TIcdSession> Icd;
  std::unique_ptr<TPicSimulator> Sim;
  TBreakPointList Breakpoints;
  int Halts = 0;
};

class Pic18IcdDebuggerTest : public IcdSessionFixture, public ::testing::Test {
 protected:
  Pic18IcdDebuggerTest() : IcdSessionFixture("P18F4520") {}
};

// The same commands on each family.
class IcdSessionDiffTest : public IcdSessionFixture, public ::testing::TestWithParam<const char*> {
 protected:
  IcdSessionDiffTest() : IcdSessionFixture(GetParam()) {}
};

TEST_P(IcdSessionDiffTest, VisitsTheLinesTheSimulatorVisits) {
  ASSERT_EQ(Build.Error, "");
  ASSERT_TRUE(Form.IsLoaded());
  ASSERT_FALSE(Icd->AddressMap.empty());
  ASSERT_TRUE(Icd->IcdBuild);
  const std::string unit = "IcdSteps.vrsc";
  using TCommand = std::function<int32_t(TPicSimulator&)>;
  const TCommand over = [](TPicSimulator& s) { return s.StepOver(); };
  const TCommand into = [](TPicSimulator& s) { return s.StepInto(); };
  const TCommand out = [](TPicSimulator& s) { return s.StepOut(); };
  const auto cursor = [&](const std::string& text) {
    return TCommand([line = LineOf(text), unit](TPicSimulator& s) { return s.RunToCursor(unit, line); });
  };
  const TCommand run = [](TPicSimulator& s) { return s.Run(); };
  // Over the loop inside one line and a call, into the routine with the early return, through it
  // and back; over a line that is one call, the early return taken, the delay; to a breakpoint
  // and to the cursor in the endless loop. Then out of both routines from inside, and into the
  // routine whose early return is taken.
  const std::vector<TCommand> first = {over, over, over, into, over,
                                       over, over, over, over, over,
                                       over, over, over, run,  cursor("count := count + 2;")};
  const std::vector<TCommand> second = {cursor("if x > 20 then exit;"),
                                        out,
                                        cursor("total := total + 1;"),
                                        out,
                                        cursor("Limited(total + 30)"),
                                        into,
                                        over,
                                        over,
                                        over,
                                        over};
  for (const char* count : {"1", "3", "5"}) {
    SCOPED_TRACE(std::string("hardware breakpoints ") + count);
    setenv("VEL_ICD_BREAKPOINTS", count, 1);
    std::vector<TDiffPosition> icdSeen;
    std::vector<TDiffPosition> simSeen;
    for (const std::vector<TCommand>* commands : {&first, &second}) {
      ASSERT_EQ(Icd->Reset(), 0);
      ASSERT_TRUE(Settle());
      Sim->Reset();
      // Both start on the program's first line.
      ASSERT_EQ(Where(*Icd), Where(*Sim));
      ASSERT_EQ(Icd->CurrentLine, LineOf("total := 1;"));
      Breakpoints = {TBreakPoint{LineOf("total := total + count;") + 1, unit, 0, true, 0}};
      for (const TCommand& command : *commands) {
        SCOPED_TRACE("after " + std::to_string(icdSeen.size()) + " commands");
        command(*Icd);
        ASSERT_TRUE(Settle());
        SimulatorDoes(command);
        icdSeen.push_back(Where(*Icd));
        simSeen.push_back(Where(*Sim));
      }
      Breakpoints.clear();
      Icd->Stop(0);
      Sim->Stop(0);
    }
    EXPECT_EQ(icdSeen, simSeen);
    // The simulator's own path, so that both cannot go wrong alike.
    std::vector<int32_t> lines;
    for (const TDiffPosition& p : simSeen) lines.push_back(p.Line);
    const int32_t firstBump = LineOf("big[2]") - 1;
    const int32_t secondBump = LineOf("while true") - 1;
    const std::vector<int32_t> expected = {LineOf("count := 3;"),
                                           LineOf("for i"),
                                           LineOf("count := Limited(count);"),
                                           LineOf("Result := x;"),
                                           LineOf("if x > 20"),
                                           LineOf("Result := x + 1;"),
                                           LineOf("end;"),
                                           LineOf("count := Limited(count);"),
                                           firstBump,
                                           LineOf("big[2]"),
                                           LineOf("Limited(total + 30)"),
                                           LineOf("Delay_us"),
                                           LineOf("total + count"),
                                           secondBump,
                                           LineOf("count := count + 2;")};
    EXPECT_EQ(std::vector<int32_t>(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(first.size())),
              expected);
  }
  unsetenv("VEL_ICD_BREAKPOINTS");
}

// A breakpoint on a line whose call returns within the line: the simulator stops there again
// after the call, from inside the routine, from the line's start by a run and by a step over;
// the target stops at the same instruction.
TEST_P(IcdSessionDiffTest, StopsWhereACallReturnsOnABreakpointLine) {
  ASSERT_EQ(Build.Error, "");
  setenv("VEL_ICD_BREAKPOINTS", "3", 1);
  const std::string unit = "IcdSteps.vrsc";
  const int32_t caller = LineOf("count := Limited(count);");
  // On PIC18 the line's call is the far, two-word CALL.
  if (Device.starts_with("P18")) {
    bool far = false;
    for (const TDebugCodeStruct* r : Sim->AddressMap)
      far = far || (r != nullptr && r->Line == caller && r->Count == 4 && r->Opcode == Opc(TP18Op::CALL));
    EXPECT_TRUE(far);
  }
  const auto both = [&](const std::function<int32_t(TPicSimulator&)>& command) {
    command(*Icd);
    ASSERT_TRUE(Settle());
    SimulatorDoes(command);
    EXPECT_EQ(Where(*Icd), Where(*Sim));
    EXPECT_EQ(Icd->GetPCByteAddress(), Sim->GetPCByteAddress());
  };
  const auto run = [](TPicSimulator& s) { return s.Run(); };
  const auto over = [](TPicSimulator& s) { return s.StepOver(); };
  const auto inside = [&](TPicSimulator& s) { return s.RunToCursor(unit, LineOf("if x > 20 then exit;")); };
  for (const bool fromInside : {true, false}) {
    SCOPED_TRACE(fromInside ? "from inside the routine" : "from the line's start");
    ASSERT_EQ(Icd->Reset(), 0);
    ASSERT_TRUE(Settle());
    Sim->Reset();
    if (fromInside) {
      both(inside);
      Breakpoints = {TBreakPoint{caller, unit, 0, true, 0}};
      both(run);
    } else {
      Breakpoints = {TBreakPoint{caller, unit, 0, true, 0}};
      both(run);
      ASSERT_EQ(Sim->CurrentLine, caller);
      const int64_t start = Sim->GetPCByteAddress();
      both(run);
      EXPECT_GT(Sim->GetPCByteAddress(), start);
      // Back to the line's start, then over the call.
      Icd->Stop(0);
      Sim->Stop(0);
      ASSERT_EQ(Icd->Reset(), 0);
      ASSERT_TRUE(Settle());
      Sim->Reset();
      both(run);
      both(over);
    }
    // Stopped within the line, after the call.
    EXPECT_EQ(Sim->CurrentLine, caller);
    EXPECT_EQ(Sim->ReadRam(Sim->GetVariableAddress("_count")), 3);
    // On to the next line.
    both(over);
    EXPECT_NE(Sim->CurrentLine, caller);
    Breakpoints.clear();
    Icd->Stop(0);
    Sim->Stop(0);
  }
  unsetenv("VEL_ICD_BREAKPOINTS");
}

// Out of a routine through the breakpoint at its end, and out of one with an early return
// through the library's step out: both reach the caller.
TEST_F(Pic18IcdDebuggerTest, StepsOutToTheCaller) {
  ASSERT_EQ(Build.Error, "");
  const std::string unit = "IcdSteps.vrsc";
  ASSERT_EQ(Icd->Reset(), 0);
  ASSERT_TRUE(Settle());
  Icd->RunToCursor(unit, LineOf("Result := x;"));
  ASSERT_TRUE(Settle());
  ASSERT_TRUE(Icd->CanStepOut());
  Icd->StepOut();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Icd->CurrentLine, LineOf("count := Limited(count);"));
  Icd->RunToCursor(unit, LineOf("total := total + 1;"));
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Where(*Icd), (TDiffPosition{unit, LineOf("total := total + 1;"), 16, 4}));
  Icd->StepOut();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Where(*Icd).Total, 17);
  EXPECT_TRUE(Icd->CurrentLine == LineOf("count := Limited(count);") + 1 ||
              Icd->CurrentLine == LineOf("big[2]"))
      << Icd->CurrentLine;
}

// Program bytes come from the debug records, as the simulator reads them; none past the end.
TEST_P(IcdSessionDiffTest, ReadsProgramBytesFromTheRecords) {
  ASSERT_EQ(Build.Error, "");
  const int64_t size = static_cast<int64_t>(Icd->AddressMap.size());
  for (int64_t a = 0; a < size; ++a)
    if (Icd->AddressMap[static_cast<std::size_t>(a)] != nullptr) {
      ASSERT_EQ(Icd->ReadProgramByte(a), Sim->ReadProgramByte(a) & 0xFF) << a;
      ASSERT_EQ(Icd->ReadProgramByte(a + 1), Sim->ReadProgramByte(a + 1) & 0xFF) << a;
    }
  if (Device.starts_with("P18")) {
    EXPECT_EQ(Icd->ReadProgramByte(size + 8), -1);
  }
}

// Start answers the library's start code, and 1 when the library does not take the device.
TEST_F(Pic18IcdDebuggerTest, StartAnswersTheLibrarysRefusals) {
  ASSERT_EQ(Build.Error, "");
  for (const char* code : {"-1", "-6"}) {
    setenv("VEL_ICD_START_CODE", code, 1);
    EXPECT_EQ(Icd->Reset(), std::stoi(code));
  }
  unsetenv("VEL_ICD_START_CODE");
  Form.SetProject(Build.Folder->Path() + "IcdSteps.vrprj", "P16F887");
  EXPECT_EQ(Icd->Reset(), 1);
  Form.SetProject(Build.Folder->Path() + "IcdSteps.vrprj", "P18F4520");
  EXPECT_EQ(Icd->Reset(), 0);
  EXPECT_TRUE(Settle());
  EXPECT_EQ(Icd->CurrentLine, LineOf("total := 1;"));
}

// A halt on a listing-line breakpoint switches to the listing; a run to a cursor address there
// halts at the library's breakpoint and returns to the source.
TEST_F(Pic18IcdDebuggerTest, ChoosesTheListingByTheHalt) {
  ASSERT_EQ(Build.Error, "");
  ASSERT_EQ(Icd->Reset(), 0);
  ASSERT_TRUE(Settle());
  int64_t loopStart = -1;
  for (std::size_t a = 0; a < Icd->AddressMap.size() && loopStart < 0; a += 2)
    if (Icd->AddressMap[a] != nullptr && Icd->AddressMap[a]->Line == LineOf("count := count + 2;") &&
        Icd->AddressMap[a]->FileIndex == 1)
      loopStart = static_cast<int64_t>(a);
  ASSERT_GE(loopStart, 0);
  Breakpoints = {TBreakPoint{0, "", loopStart, true, 1}};
  Icd->Run();
  ASSERT_TRUE(Settle());
  Icd->SyncDisplayMode();
  EXPECT_EQ(Icd->PC, loopStart);
  EXPECT_TRUE(Icd->DisassemblyMode);
  Breakpoints.clear();
  Icd->RunToCursor("", static_cast<int32_t>(loopStart));
  ASSERT_TRUE(Settle());
  Icd->SyncDisplayMode();
  EXPECT_EQ(Icd->PC, loopStart);
  EXPECT_FALSE(Icd->DisassemblyMode);
}

// PCL is not written: neither the image nor the target's mirror change.
TEST_P(IcdSessionDiffTest, IgnoresWritesToPcl) {
  ASSERT_EQ(Build.Error, "");
  ASSERT_EQ(Icd->Reset(), 0);
  ASSERT_TRUE(Settle());
  const int32_t pcl =
      Device.starts_with("P18") ? TPic18ICDDebugger::PclAddress : TPic16ICDDebugger::PclAddress;
  Icd->WriteRam(pcl, 2);
  EXPECT_EQ(Icd->ReadRam(pcl), 0);
  EXPECT_EQ(Form.Exchange.Mirrors.RamDirty[static_cast<std::size_t>(pcl)], 0);
  Icd->WriteRam(0x10, 2);
  EXPECT_EQ(Icd->ReadRam(0x10), 2);
  EXPECT_NE(Form.Exchange.Mirrors.RamDirty[0x10], 0);
}

// The EEPROM edited in the window's image, written and read back into a fresh image (a device
// without EEPROM has an empty image and nothing to send); the code read gives the program's words
// up to the last entry.
TEST_P(IcdSessionDiffTest, WritesTheEepromAndReadsItAndTheCodeBack) {
  ASSERT_EQ(Build.Error, "");
  ASSERT_EQ(Icd->Reset(), 0);
  ASSERT_TRUE(Settle());
  TEepromImage edited;
  edited.Bind(Build.Mcu.get());
  if (!Build.Mcu->HasEeprom) {
    // Nothing to read or send.
    EXPECT_EQ(edited.Size(), 0);
    Icd->EepromImage = &edited;
    Icd->ReadEeprom();
    EXPECT_EQ(Icd->WriteEeprom(), 0);
    EXPECT_EQ(edited.Size(), 0);
  } else {
    ReadsAndWritesTheEeprom();
  }
  ReadsTheCode();
}

void IcdSessionFixture::ReadsAndWritesTheEeprom() {
  TEepromImage edited;
  edited.Bind(Build.Mcu.get());
  // 256 bytes on the devices of the other families, 1 KB on the P18F26K42.
  const int32_t last = Device == "P18F26K42" ? 1023 : 255;
  ASSERT_EQ(edited.Size(), last + 1);
  Icd->EepromImage = &edited;
  Icd->ReadEeprom();
  EXPECT_EQ(edited.ReadByte(2), 0xFF);
  EXPECT_EQ(edited.Mark(2), TEepromImage::ReadFromTarget);
  edited.SetByte(2, 0x5A);
  edited.SetByte(last, 0x11);
  EXPECT_EQ(Icd->WriteEeprom(), 0);
  TEepromImage fresh;
  fresh.Bind(Build.Mcu.get());
  Icd->EepromImage = &fresh;
  Icd->ReadEeprom();
  EXPECT_EQ(fresh.ReadByte(2), 0x5A);
  EXPECT_EQ(fresh.ReadByte(last), 0x11);
  EXPECT_EQ(fresh.ReadByte(3), 0xFF);
  EXPECT_EQ(fresh.Mark(3), TEepromImage::ReadFromTarget);
  // A buffer past the exchange's mirror is read and written only as far as the mirror goes.
  TMcuInfoPIC16 large;
  large.HasEeprom = true;
  large.EepromRange.SetRange(0, 0x1FFF);
  TEepromImage wide;
  wide.Bind(&large);
  wide.SetByte(0x1800, 7);
  Icd->EepromImage = &wide;
  Icd->ReadEeprom();
  EXPECT_EQ(wide.ReadByte(2), 0x5A);
  EXPECT_EQ(wide.ReadByte(0x1800), 7);
  EXPECT_EQ(Icd->WriteEeprom(), 0);
}

void IcdSessionFixture::ReadsTheCode() {
  TCodeImage code;
  code.Bind(Build.Mcu.get());
  Icd->CodeImage = &code;
  Form.Exchange.ReadRequest = TReadRequest{};
  Icd->ReadCodeMemory();
  ASSERT_EQ(code.Size(), Build.Mcu->GetRomSize());
  const bool bytes = Device.starts_with("P18");
  const auto word = [&](int64_t a) -> uint32_t {
    if (bytes) return static_cast<uint32_t>(Sim->ReadProgramByte(a) & 0xFF);
    return static_cast<uint32_t>((Sim->ReadProgramByte(2 * a) & 0xFF) |
                                 ((Sim->ReadProgramByte(2 * a + 1) & 0xFF) << 8));
  };
  // Every word of the program, the routine placed high included.
  const int64_t unit = bytes ? 1 : 2;
  for (int64_t a = 0; a < static_cast<int64_t>(Icd->AddressMap.size()); a += unit) {
    if (Icd->AddressMap[static_cast<std::size_t>(a)] == nullptr) continue;
    ASSERT_EQ(code.ReadWord(static_cast<int32_t>(a / unit)), word(a / unit)) << a;
  }
  EXPECT_EQ(code.ReadWord(code.Size() - 1),
            Form.Exchange.Mirrors.Code[static_cast<std::size_t>(code.Size() - 1)]);
}

// A program built without the in-circuit option is refused before the library is asked.
TEST(Pic18IcdDebuggerStart, NeedsAnInCircuitBuild) {
  testing::TScratchFolder folder;
  folder.Write("Plain.vrsc", "program Plain;\nbegin\nend.\n");
  folder.Write("Plain.vrprj", testing::ProjectFileText("P18F4520", 8000000, {"Plain.vrsc"}));
  ASSERT_EQ(
      testing::RunTallix({"-DBG", "-MSF", "-PF" + folder.Path() + "Plain.vrprj"}, folder.Path()).ExitCode, 0);
  TMcuInfoPIC18 mcu;
  mcu.LoadFromFile(std::string(VEL_BIN_DIR) + "/Defs/P18F4520.vdev");
  TPic18ICDDebugger icd(&mcu);
  icd.LoadDebugInfo(folder.Path() + "Plain.dbg");
  ASSERT_FALSE(icd.AddressMap.empty());
  EXPECT_EQ(icd.Reset(), 2);
  EXPECT_FALSE(icd.Running);
}

class Pic16EnhIcdSessionTest : public IcdSessionFixture, public ::testing::Test {
 protected:
  Pic16EnhIcdSessionTest() : IcdSessionFixture("P16F1825") {}
};

// Linear data memory is read and written at its banked address, in the image and the mirror.
TEST_F(Pic16EnhIcdSessionTest, MapsLinearDataToBanks) {
  ASSERT_EQ(Build.Error, "");
  Icd->WriteRam(0x2050, 9);
  EXPECT_EQ(Icd->ReadRam(0x2050), 9);
  EXPECT_EQ(Icd->ReadRam(160), 9);
  EXPECT_TRUE(Icd->IsRamChanged(0x2050));
  EXPECT_NE(Form.Exchange.Mirrors.RamDirty[160], 0);
  EXPECT_EQ(Form.Exchange.Mirrors.RamDirty[0x50], 0);
  Icd->WriteRam(0x2000 + 3 * 80 + 5, 4);
  EXPECT_EQ(Icd->ReadRam(3 * 128 + 32 + 5), 4);
}

// Variables in linear data memory are split at bank ends; ranges less than 81 bytes apart join;
// special registers and the FSRs' low bytes are not read.
TEST(Pic16EnhIcdRamRanges, SplitAtBanksAndJoinNearOnes) {
  TMcuInfoPIC16_Enh mcu;
  mcu.LoadFromFile(std::string(VEL_BIN_DIR) + "/Defs/P16F1825.vdev");
  TPIC16EnhICDDebugger icd(&mcu);
  struct TVar {
    int32_t Address;
    int32_t Size;
    TMemorySpace Space;
  };
  const std::vector<TVar> vars = {{0x2040, 40, TMemorySpace::_msLdm}, {0x70, 1, TMemorySpace::_msData},
                                  {0x0C, 1, TMemorySpace::_msSfr},    {4, 2, TMemorySpace::_msData},
                                  {0x1A0, 2, TMemorySpace::_msData},  {0x2140, 3, TMemorySpace::_msLdm}};
  std::vector<std::unique_ptr<TSymbol>> symbols;
  for (const TVar& v : vars) {
    symbols.push_back(std::make_unique<TSymbol>());
    symbols.back()->Address = v.Address;
    symbols.back()->Size = v.Size;
    symbols.back()->MemorySpace = v.Space;
    icd.Variables.push_back(symbols.back().get());
  }
  // Not an in-circuit build: refused after the ranges are made.
  EXPECT_EQ(icd.Reset(), 2);
  // 0x2040..0x204F at 96..111, 0x2050..0x2067 at 160..183, 0x70; then 0x1A0 and 0x2140 (bank 4).
  const std::vector<std::pair<int32_t, int32_t>> expected = {
      {96, 183}, {0x1A0, 0x1A1}, {4 * 128 + 32, 4 * 128 + 34}};
  EXPECT_EQ(icd.RamRanges, expected);
}

INSTANTIATE_TEST_SUITE_P(Families, IcdSessionDiffTest,
                         ::testing::Values("P18F4520", "P16F887", "P16F1825", "P16F1527", "P18F26K42"));

}  // namespace
}  // namespace vel::icd
