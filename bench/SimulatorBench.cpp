// Simulator throughput against gpsim: the same tight loop of each family (PIC16, enhanced PIC16,
// PIC18) runs in our simulator, through Run as the debugger calls it, and in gpsim when it is
// installed. Both are timed in CPU seconds; the summary at the end gives instructions per second
// of each and their ratio per family.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "compiler/frontend/mcu/McuInfo.h"
#include "compiler/simulator/Pic16EnhSimulator.h"
#include "compiler/simulator/Pic16Simulator.h"
#include "compiler/simulator/Pic18Simulator.h"
#include "compiler/simulator/tests/GpasmProgram.h"
#include "platform/Text.h"

namespace {

using vel::TPicFamily;

struct TFamilyLoop {
  TPicFamily Family;
  const char* Name;
  const char* Processor;  // gpasm's and gpsim's name
  const char* Gpsim;      // gpsim commands before the run
  const char* Source;     // the reset vector jumps to the loop; the watchdog is off
};

// A counter, a sum, a flag test, an indirect read, a call: the same loop in each family.
constexpr std::array<TFamilyLoop, 3> kLoops{{
    {TPicFamily::PIC16, "PIC16", "p16f877a", "", R"( #include <p16f877a.inc>
 __config _WDT_OFF & _HS_OSC & _LVP_OFF
 org 0
 goto loop
 org 0x20
loop incf 0x20,F
 movf 0x20,W
 addwf 0x21,F
 btfsc STATUS,Z
 incf 0x22,F
 andlw 0x0F
 iorlw 0x30
 movwf FSR
 movf INDF,W
 call sub
 decfsz 0x23,F
 goto loop
 goto loop
sub xorlw 0x5A
 movwf 0x24
 return
 end
)"},
    {TPicFamily::PIC16_Enh, "enhanced PIC16", "p16f1825", "", R"( #include <p16f1825.inc>
 __config _CONFIG1, _WDTE_OFF & _FOSC_HS
 org 0
 goto loop
 org 0x20
loop incf 0x20,F
 movf 0x20,W
 addwf 0x21,F
 btfsc STATUS,Z
 incf 0x22,F
 andlw 0x0F
 iorlw 0x30
 movwf FSR0L
 movf INDF0,W
 call sub
 decfsz 0x23,F
 goto loop
 goto loop
sub xorlw 0x5A
 movwf 0x24
 return
 end
)"},
    // gpsim takes the PIC18 configuration from its command, not from the image.
    {TPicFamily::PIC18, "PIC18", "p18f4520", "p18f4520.CONFIG2H = 0x1E\n", R"( #include <p18f4520.inc>
 config WDT = OFF, LVP = OFF, OSC = HS
 org 0
 goto loop
 org 0x40
loop incf 0x20,F,A
 movf 0x20,W,A
 addwf 0x21,F,A
 btfsc STATUS,Z,A
 incf 0x22,F,A
 andlw 0x0F
 iorlw 0x30
 movwf FSR0L,A
 movf INDF0,W,A
 rcall sub
 decfsz 0x23,F,A
 bra loop
 bra loop
sub xorlw 0x5A
 movwf 0x24,A
 return
 end
)"},
}};

struct TRates {
  double Ours = 0;
  double Gpsim = 0;
};
std::array<TRates, 3> gRates;

const vel::testing::TGpasmProgram& Program(std::size_t family) {
  static std::array<std::unique_ptr<vel::testing::TGpasmProgram>, 3> programs;
  if (!programs[family]) {
    const TFamilyLoop& loop = kLoops[family];
    programs[family] = std::make_unique<vel::testing::TGpasmProgram>(vel::testing::AssembleFor(
        loop.Family, loop.Processor, loop.Source, std::string("bench") + loop.Processor));
  }
  return *programs[family];
}

// The simulator with the device's generated description, loaded with the loop and `watches`
// watched byte variables, at its reset.
struct TLoadedSimulator {
  std::unique_ptr<vel::TMcuInfoPIC> Mcu;
  std::unique_ptr<vel::TPicSimulator> Sim;
};

TLoadedSimulator Load(std::size_t family, int watches = 0) {
  const TFamilyLoop& loop = kLoops[family];
  std::string device = loop.Processor + 1;
  for (char& c : device) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  TLoadedSimulator l;
  l.Mcu = vel::CreateMcuInfo(vel::Joined("P", device));
  l.Mcu->LoadFromFile(std::string(VEL_BIN_DIR) + "/Defs/P" + device + ".vdev");
  switch (loop.Family) {
    case TPicFamily::PIC16:
      l.Sim = std::make_unique<vel::TPic16Simulator>(static_cast<const vel::TMcuInfoPIC16*>(l.Mcu.get()));
      break;
    case TPicFamily::PIC16_Enh:
      l.Sim =
          std::make_unique<vel::TPIC16_Enh_Simulator>(static_cast<const vel::TMcuInfoPIC16*>(l.Mcu.get()));
      break;
    case TPicFamily::PIC18:
      l.Sim = std::make_unique<vel::TPic18Simulator>(static_cast<const vel::TMcuInfoPIC18*>(l.Mcu.get()));
      break;
  }
  const vel::testing::TGpasmProgram& program = Program(family);
  std::vector<vel::testing::TDebugVariable> variables;
  for (int i = 0; i < watches; ++i)
    variables.push_back({vel::Joined("V", std::to_string(i)), 0x20 + i % 0x50});
  l.Sim->LoadDebugModel(
      vel::testing::MakeDebugFile(program.Records, program.UnitName, variables, vel::Joined("P", device)),
      {program.UnitName});
  l.Sim->SetPC(0);
  return l;
}

double CpuSeconds(int who) {
  rusage u{};
  getrusage(who, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

// Run returns after its quota of 401 instructions; the front end calls it again.
int64_t RunCalls(vel::TPicSimulator& sim, int64_t calls) {
  for (int64_t i = 0; i < calls; ++i) {
    sim.Running = true;
    benchmark::DoNotOptimize(sim.Run());
  }
  return calls * (vel::TPicSimulator::kRunQuota + 1);
}

// Arguments: the family and the number of watched variables, which must not slow the loop.
void BM_Run(benchmark::State& state) {
  const auto family = static_cast<std::size_t>(state.range(0));
  if (!Program(family).Error.empty()) return state.SkipWithError("gpasm failed");
  TLoadedSimulator l = Load(family, static_cast<int>(state.range(1)));
  int64_t instructions = 0;
  for (auto _ : state) instructions += RunCalls(*l.Sim, 1);
  state.SetItemsProcessed(instructions);
  state.SetLabel(kLoops[family].Name);
}

// Instructions per cycle of the loop, from our simulator (both simulators agree on cycles).
double InstructionsPerCycle(std::size_t family) {
  TLoadedSimulator l = Load(family);
  l.Sim->Running = true;
  constexpr int kSteps = 100000;
  for (int i = 0; i < kSteps; ++i) l.Sim->Step();
  return static_cast<double>(kSteps) / static_cast<double>(l.Sim->CycleTotal);
}

// CPU seconds gpsim takes to run the loop for `cycles` cycles from power-on; -1 on failure.
double GpsimSeconds(std::size_t family, int64_t cycles) {
  const std::string script = vel::testing::TestWorkDir() + "bench-gpsim.txt";
  std::ofstream(script) << kLoops[family].Gpsim << "break c " << cycles << "\nrun\nquit\n";
  const std::string command = std::string("gpsim -i -p ") + kLoops[family].Processor + " -c '" + script +
                              "' '" + Program(family).HexFile + "' >/dev/null 2>&1";
  const double before = CpuSeconds(RUSAGE_CHILDREN);
  if (std::system(command.c_str()) != 0) return -1;
  return CpuSeconds(RUSAGE_CHILDREN) - before;
}

// Our simulator and gpsim take turns, so that both meet the same load of the machine, and the
// fastest turn of each counts: on a busy machine a turn only gets slower. gpsim's start-up is
// taken out by timing a short and a long run.
void BM_VersusGpsim(benchmark::State& state) {
  const auto family = static_cast<std::size_t>(state.range(0));
  if (!Program(family).Error.empty()) return state.SkipWithError("gpasm failed");
  if (std::system("gpsim --version >/dev/null 2>&1") != 0)
    return state.SkipWithError("gpsim is not installed");
  constexpr int64_t kShort = 1000000, kLong = 41000000, kCalls = 200000;
  constexpr int kTurns = 4;
  const double perCycle = InstructionsPerCycle(family);
  TLoadedSimulator l = Load(family);
  double ours = 1e9, shortRun = 1e9, longRun = 1e9;
  int64_t instructions = 0;
  for (auto _ : state) {
    for (int i = 0; i < kTurns; ++i) {
      const double start = CpuSeconds(RUSAGE_SELF);
      instructions = RunCalls(*l.Sim, kCalls);
      ours = std::min(ours, CpuSeconds(RUSAGE_SELF) - start);
      const double s = GpsimSeconds(family, kShort), g = GpsimSeconds(family, kLong);
      if (s < 0 || g < 0) return state.SkipWithError("gpsim failed");
      shortRun = std::min(shortRun, s);
      longRun = std::min(longRun, g);
    }
  }
  TRates& r = gRates[family];
  r.Ours = static_cast<double>(instructions) / ours;
  r.Gpsim = static_cast<double>(kLong - kShort) * perCycle / (longRun - shortRun);
  state.counters["ours instructions/s"] = r.Ours;
  state.counters["gpsim instructions/s"] = r.Gpsim;
  state.counters["ratio"] = r.Ours / r.Gpsim;
  state.SetLabel(kLoops[family].Name);
}

// The family argument: 0 PIC16, 1 enhanced PIC16, 2 PIC18.
BENCHMARK(BM_Run)->ArgNames({"family", "watches"})->ArgsProduct({{0, 1, 2}, {0, 500}});
BENCHMARK(BM_VersusGpsim)->ArgName("family")->DenseRange(0, 2)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("\n%-16s %22s %22s %8s\n", "family", "ours (instr/s, CPU)", "gpsim (instr/s, CPU)", "ratio");
  for (std::size_t f = 0; f < kLoops.size(); ++f) {
    const TRates& r = gRates[f];
    if (r.Gpsim == 0) continue;
    std::printf("%-16s %22.0f %22.0f %8s\n", kLoops[f].Name, r.Ours, r.Gpsim,
                r.Gpsim > 0 ? std::to_string(r.Ours / r.Gpsim).substr(0, 5).c_str() : "-");
  }
  return 0;
}
