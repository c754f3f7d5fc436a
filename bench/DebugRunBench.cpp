// The IDE's debug Run against the bare simulator: one program of each family, built by tallix,
// runs from the debugger's start to a breakpoint some hundred million instructions on, once
// through the main window's Run/Pause command (offscreen, with its event loop visited between
// slices) and once through the simulator's own Run calls. Wall time, the fastest of alternating
// turns; the summary gives the IDE's speed as a share of the simulator's (the aim is at least 0.9).
#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "compiler/frontend/mcu/McuInfo.h"
#include "compiler/simulator/Pic16EnhSimulator.h"
#include "compiler/simulator/Pic16Simulator.h"
#include "compiler/simulator/Pic18Simulator.h"
#include "ide/common/Dialogs.h"
#include "ide/common/tests/RecordingDialogs.h"
#include "ide/debugger/windows/BreakPoints.h"
#include "ide/editor/EditorControl.h"
#include "ide/editor/EditorForm.h"
#include "ide/shell/MainDebug.h"
#include "ide/shell/MainFiles.h"
#include "ide/shell/MainForm.h"
#include "ide/shell/MainMarks.h"
#include "platform/FileNames.h"
#include "tests/support/TallixRun.h"

namespace {

// The three loops run the inner statement 5 * 200 * 50000 = 50,000,000 times. The byte count
// simply wraps on the way, and the endless loop at the end keeps the program from running off its
// code.
const char* const kSource =
    "program Spin;\n"
    "var\n"
    "  i: word;\n"
    "  j, k, count: byte;\n"
    "begin\n"
    "  count := 0;\n"
    "  for j := 1 to 5 do\n"
    "    for k := 1 to 200 do\n"
    "      for i := 1 to 50000 do\n"
    "        count := count + 1;\n"
    "  count := 255;\n"  // the breakpoint
    "  while true do\n"
    "  begin\n"
    "  end;\n"
    "end.\n";
// One-based line of "count := 255;" in kSource, the first statement after the loops. It has to
// move with any line added or removed above it.
constexpr int kBreakLine = 11;

struct TFamily {
  const char* Name;
  const char* Device;
};
// The benchmark's argument indexes this table and gResults alike, so a new family also needs a
// larger gResults and a wider DenseRange.
constexpr std::array<TFamily, 3> kFamilies{{
    {"PIC16", "P16F887"},
    {"enhanced PIC16", "P16F1825"},
    {"PIC18", "P18F4520"},
}};

// Fastest times of one family. Cycles stays 0 until a turn has completed, which main takes as "no
// result".
struct TResult {
  double Ide = 0, Bare = 0;  // seconds
  int64_t Cycles = 0;
};
std::array<TResult, 3> gResults;

double Seconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// QAction::trigger does nothing on a disabled action, so the actions are brought up to date first.
void Trigger(vel::ide::TfrmMain& window, const char* id) {
  window.Actions().UpdateAll();
  window.Actions().Find(id)->trigger();
}

// The static casts rely on Family matching the real type of mcu: 0 and 1 are both described by
// TMcuInfoPIC16, the rest by TMcuInfoPIC18.
std::unique_ptr<vel::TAbstractDebuger> CreateSimulator(const vel::TMcuInfoPIC& mcu) {
  if (mcu.Family == 0) return std::make_unique<vel::TPic16Simulator>(static_cast<const vel::TMcuInfoPIC16*>(&mcu));
  if (mcu.Family == 1)
    return std::make_unique<vel::TPIC16_Enh_Simulator>(static_cast<const vel::TMcuInfoPIC16*>(&mcu));
  return std::make_unique<vel::TPic18Simulator>(static_cast<const vel::TMcuInfoPIC18*>(&mcu));
}

void BM_DebugRun(benchmark::State& state) {
  const TFamily& family = kFamilies[static_cast<std::size_t>(state.range(0))];
  const vel::testing::TScratchFolder folder;
  folder.Write("Spin.vrsc", kSource);
  const std::string project =
      folder.Write("Spin.vrprj", vel::testing::ProjectFileText(family.Device, 8000000, {"Spin.vrsc"}));
  // Built once, outside the timed loop. The bare simulator later loads the Spin.dbg that belongs
  // to this project.
  if (vel::testing::RunTallix({"-DBG", "-MSF", "-PF" + project}, folder.Path()).ExitCode != 0)
    return state.SkipWithError("tallix failed");
  // Declared before the window, so that it outlives it; its recorded calls are checked after the
  // last turn.
  vel::ide::testing::TRecordingDialogs dialogs;  // none is shown
  vel::ide::TDialogsScope scope{dialogs};
  std::unique_ptr<vel::ide::TfrmMain> window =
      vel::ide::CreateMainWindow(std::string(VEL_BIN_DIR) + "/", {project});
  window->show();
  QApplication::processEvents();
  vel::ide::TMainDebug& debug = window->Debug();

  std::unique_ptr<vel::TMcuInfoPIC> mcu = vel::CreateMcuInfo(family.Device);
  mcu->LoadFromFile(std::string(VEL_BIN_DIR) + "/Defs/" + family.Device + ".vdev");
  TResult& best = gResults[static_cast<std::size_t>(state.range(0))];
  // The huge start times let the first turn's std::min take its own measurement.
  best = {1e9, 1e9, 0};
  for (auto _ : state) {
    for (int turn = 0; turn < 3; ++turn) {
      Trigger(*window, "actStartDebugger");
      if (!debug.DebugActive) return state.SkipWithError("no debug session");
      // The command toggles, so it is given in the first turn only; a second one would remove the
      // breakpoint that the later turns still need.
      if (turn == 0) {
        window->Files().GetActiveEditor()->SrcEditor()->SetCaret(kBreakLine, 3);
        Trigger(*window, "actToggleBreakpoint");
      }
      const int64_t start = debug.Debugger->CycleTotal;
      auto began = std::chrono::steady_clock::now();
      // The clock is read as soon as trigger returns, so the command has to return only once the
      // run has stopped. The CurrentLine check rejects a run that ended elsewhere.
      Trigger(*window, "actPauseDebugger");
      best.Ide = std::min(best.Ide, Seconds(began));
      if (debug.Debugger->CurrentLine != kBreakLine) return state.SkipWithError("the IDE's run missed the line");
      const int64_t cycles = debug.Debugger->CycleTotal - start;

      // The bare simulator as the IDE sets it up, with the same breakpoints.
      std::unique_ptr<vel::TAbstractDebuger> sim = CreateSimulator(*mcu);
      const vel::TBreakPointList breakpoints = window->Marks().BreakPoints().Rows().List();
      sim->SetBreakpointList(&breakpoints);
      sim->LoadDebugInfo(vel::ChangeFileExt(project, ".dbg"));
      // Matches the 8000000 Hz written into the project file.
      sim->ClockMHz = 8;
      sim->Reset();
      // Taken after Reset, so only cycles of the run itself are compared.
      const int64_t bareStart = sim->CycleTotal;
      began = std::chrono::steady_clock::now();
      sim->Running = true;
      // Run works in slices and returns 1 while there is more to do; any other value ends the
      // loop.
      while (sim->Run() == 1) {
      }
      best.Bare = std::min(best.Bare, Seconds(began));
      // Equal cycle counts show that both sides did the same work, without which the ratio would
      // mean nothing.
      if (sim->CycleTotal - bareStart != cycles) return state.SkipWithError("the two runs differ");
      best.Cycles = cycles;
    }
  }
  if (!dialogs.Calls().empty()) return state.SkipWithError("the IDE showed a dialog");
  state.counters["IDE s"] = best.Ide;
  state.counters["simulator s"] = best.Bare;
  // Speed is the inverse of time, hence bare over IDE: 1.8 s against 2.0 s gives 0.9.
  state.counters["IDE/simulator speed"] = best.Bare / best.Ide;
  state.SetLabel(family.Name);
}

// One iteration is enough, as the body repeats its measurement three times itself.
BENCHMARK(BM_DebugRun)->ArgName("family")->DenseRange(0, 2)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
  // Must precede the QApplication, which picks its platform plugin when constructed.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // Initialize takes the benchmark flags out of argv; whatever is left is reported as unknown and
  // ends the program.
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("\n%-16s %14s %16s %16s %10s\n", "family", "cycles", "IDE run (s)", "simulator (s)", "IDE/sim");
  for (std::size_t f = 0; f < kFamilies.size(); ++f) {
    const TResult& r = gResults[f];
    // A family that was filtered out or failed before completing a turn has no row, which also
    // avoids dividing zero by zero.
    if (r.Cycles == 0) continue;
    std::printf("%-16s %14lld %16.3f %16.3f %10.3f\n", kFamilies[f].Name, static_cast<long long>(r.Cycles),
                r.Ide, r.Bare, r.Bare / r.Ide);
  }
  return 0;
}
