// Simulator throughput: instructions per second on a tight loop of each family (PIC16, enhanced
// PIC16, PIC18), through Step and through Run as the front end calls it.
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <vector>

#include "compiler/frontend/library/VLBFile.h"
#include "compiler/frontend/mcu/InstructionTables.h"
#include "compiler/simulator/Pic16Simulator.h"
#include "compiler/simulator/Pic18Simulator.h"
#include "ide/debugger/Pic16EnhSimulator.h"

namespace {

using vel::TDebugCodeStruct;
using vel::TPicFamily;

TDebugCodeStruct Record(TPicFamily family, uint16_t word, uint16_t line) {
  TDebugCodeStruct r;
  r.Count = 2;
  r.Bytes = {static_cast<uint8_t>(word & 0xFF), static_cast<uint8_t>(word >> 8), 0, 0};
  const uint16_t words[1] = {word};
  r.Opcode = static_cast<uint8_t>(vel::DecodeInstruction(family, words).Index);
  r.Line = line;
  r.Flags = 256;
  return r;
}

// loop: incf 0x20,F / movf 0x20,W / addwf 0x21,F / btfsc STATUS,Z / incf 0x22,F / decfsz 0x23,F /
// goto loop / goto loop: eight one-word instructions, one source line each.
constexpr std::array<uint16_t, 8> kP16Loop = {0x0AA0, 0x0820, 0x07A1, 0x1903, 0x0AA2, 0x0BA3, 0x2800, 0x2800};
// The same loop in the access bank, closed by BRA.
constexpr std::array<uint16_t, 8> kP18Loop = {0x2A20, 0x5020, 0x2621, 0xB4D8, 0x2A22, 0x2E23, 0xD7F9, 0xD7F8};

template <class TSim>
std::unique_ptr<TSim> LoadTightLoop(TPicFamily family, const std::array<uint16_t, 8>& words) {
  vel::TVLBFile file;
  for (std::size_t i = 0; i < words.size(); ++i)
    file.AddDebugCode(Record(family, words[i], static_cast<uint16_t>(i + 1)));
  auto sim = std::make_unique<TSim>();
  sim->LoadDebugModel(file, {"bench.vrsc"});
  sim->SetPC(0);
  return sim;
}

std::unique_ptr<vel::TPicSimulator> LoadFamily(TPicFamily family) {
  switch (family) {
    case TPicFamily::PIC16:
      return LoadTightLoop<vel::TPic16Simulator>(family, kP16Loop);
    case TPicFamily::PIC16_Enh: {
      auto sim = LoadTightLoop<vel::TPIC16_Enh_Simulator>(family, kP16Loop);
      sim->Ram.WriteByte(vel::TPIC16_Enh_Simulator::kStkptr, vel::TPIC16_Enh_Simulator::kStackEmpty);
      return sim;
    }
    case TPicFamily::PIC18:
      return LoadTightLoop<vel::TPic18Simulator>(family, kP18Loop);
  }
  return nullptr;
}

void BM_StepTightLoop(benchmark::State& state) {
  auto sim = LoadFamily(static_cast<TPicFamily>(state.range(0)));
  sim->Running = true;
  for (auto _ : state) sim->Step();
  state.SetItemsProcessed(state.iterations());
  state.counters["instructions/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// Run returns after its quota of 401 instructions.
void BM_RunTightLoop(benchmark::State& state) {
  auto sim = LoadFamily(static_cast<TPicFamily>(state.range(0)));
  int64_t instructions = 0;
  for (auto _ : state) {
    sim->Running = true;
    benchmark::DoNotOptimize(sim->Run());
    instructions += vel::TPicSimulator::kRunQuota + 1;
  }
  state.SetItemsProcessed(instructions);
  state.counters["instructions/s"] =
      benchmark::Counter(static_cast<double>(instructions), benchmark::Counter::kIsRate);
}

// Argument: the family code (0 PIC16, 1 enhanced PIC16, 2 PIC18).
BENCHMARK(BM_StepTightLoop)->ArgName("family")->DenseRange(0, 2);
BENCHMARK(BM_RunTightLoop)->ArgName("family")->DenseRange(0, 2);

}  // namespace

BENCHMARK_MAIN();
