// Simulator throughput: instructions per second on a tight PIC16 loop, through Step and Run.
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <vector>

#include "compiler/frontend/InstructionTables.h"
#include "compiler/frontend/VLBFile.h"
#include "compiler/simulator/Pic16Simulator.h"

namespace {

using vel::TDebugCodeStruct;

TDebugCodeStruct Record(uint16_t word, uint16_t line) {
  TDebugCodeStruct r;
  r.Count = 2;
  r.Bytes = {static_cast<uint8_t>(word & 0xFF), static_cast<uint8_t>(word >> 8), 0, 0};
  const uint16_t words[1] = {word};
  r.Opcode = static_cast<uint8_t>(vel::DecodeInstruction(vel::TPicFamily::PIC16, words).Index);
  r.Line = line;
  r.Flags = 256;
  return r;
}

// loop: incf 0x20,F / movf 0x20,W / addwf 0x21,F / btfsc STATUS,Z / incf 0x22,F / decfsz 0x23,F /
// goto loop / goto loop: eight words, one source line each.
std::unique_ptr<vel::TPic16Simulator> LoadTightLoop() {
  constexpr std::array<uint16_t, 8> words = {0x0AA0, 0x0820, 0x07A1, 0x1903, 0x0AA2, 0x0BA3, 0x2800, 0x2800};
  vel::TVLBFile file;
  for (std::size_t i = 0; i < words.size(); ++i)
    file.AddDebugCode(Record(words[i], static_cast<uint16_t>(i + 1)));
  auto sim = std::make_unique<vel::TPic16Simulator>();
  sim->LoadDebugModel(file, {"bench.vrsc"});
  sim->SetPC(0);
  return sim;
}

void BM_StepTightLoop(benchmark::State& state) {
  auto sim = LoadTightLoop();
  sim->Running = true;
  for (auto _ : state) sim->Step();
  state.SetItemsProcessed(state.iterations());
  state.counters["instructions/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_StepTightLoop);

// Run returns after its quota of 401 instructions, as the front end calls it.
void BM_RunTightLoop(benchmark::State& state) {
  auto sim = LoadTightLoop();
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
BENCHMARK(BM_RunTightLoop);

}  // namespace

BENCHMARK_MAIN();
