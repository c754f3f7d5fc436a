// Compile time of the compiler core against the size of a program: many routines, many types,
// and a long chain of type aliases. Each should grow linearly (the reported complexity is O(N)).
// Then programs of 1k, 100k and 1M lines, with the instructions (where the processor's counter can
// be read) and the CPU time their compile takes a line, which should stay alike.
#include <benchmark/benchmark.h>
#include <linux/perf_event.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "compiler/frontend/project/ProjectInfo.h"
#include "compiler/pic/PascalCompilerPIC.h"

namespace {

void CompileText(const std::string& text) {
  vel::TProjectInfo project;
  project.DeviceName = "P16F877A";
  project.Clock = 8;
  vel::TPascalCompilerPIC compiler;
  compiler.SetProjectInfo(&project);
  // The compiled library is written beside the source.
  compiler.SetFileName((std::filesystem::temp_directory_path() / "compiler-bench.vrsc").string());
  compiler.OnMessage = [](std::unique_ptr<vel::TErrorStructure>) {};
  compiler.Preprocess = false;
  compiler.DefinitionUnit = true;
  compiler.LoadSource(text, true);
  compiler.Compile(false);
}

std::string ManyRoutines(int64_t n) {
  std::string text = "program big;\nvar g: byte;\n";
  for (int64_t i = 0; i < n; ++i)
    text += "procedure p" + std::to_string(i) + ";\nbegin\n  g := g + 1;\nend;\n";
  text += "begin\n";
  for (int64_t i = 0; i < n; i += 97) text += "  p" + std::to_string(i) + ";\n";
  return text + "end.\n";
}

std::string ManyTypes(int64_t n) {
  std::string text = "program types;\n";
  for (int64_t i = 0; i < n; ++i) text += "type n" + std::to_string(i) + " = array[4] of word;\n";
  for (int64_t i = 0; i < n; i += 97) text += "var v" + std::to_string(i) + ": n" + std::to_string(i) + ";\n";
  return text + "begin\nend.\n";
}

std::string AliasChain(int64_t n) {
  std::string text = "program alias;\ntype t0 = byte;\n";
  for (int64_t i = 1; i < n; ++i)
    text += "type t" + std::to_string(i) + " = t" + std::to_string(i - 1) + ";\n";
  return text + "var v: t" + std::to_string(n - 1) + ";\nbegin\n  v := 1;\nend.\n";
}

// A program of about `lines` lines: routines of ten lines each, main calling every 50th.
std::string GeneratedProgram(int64_t lines) {
  const int64_t routines = lines / 10;
  std::string text = "program Generated;\n\nvar\n  G1: byte;\n  G2: word;\n\n";
  text.reserve(static_cast<std::size_t>(lines) * 24);
  for (int64_t i = 0; i < routines; ++i) {
    const std::string n = std::to_string(i);
    text += "procedure P" + n + "(A: byte);\nvar T: word;\nbegin\n  T := G1 + A + " + std::to_string(i % 200) +
            ";\n  if T > 100 then\n    G2 := G2 + T\n  else\n    G2 := G2 - 1;\n  G1 := byte(T);\nend;\n";
  }
  text += "\nbegin\n";
  for (int64_t i = 0; i < routines; i += 50) text += "  P" + std::to_string(i) + "(" + std::to_string(i % 7) + ");\n";
  return text + "end.\n";
}

// The instructions this process retires in user mode, where the processor's counter can be read.
class TInstructionCounter {
 public:
  TInstructionCounter() {
    perf_event_attr attr{};
    attr.type = PERF_TYPE_HARDWARE;
    attr.size = sizeof attr;
    attr.config = PERF_COUNT_HW_INSTRUCTIONS;
    attr.disabled = 1;
    attr.exclude_kernel = 1;
    attr.exclude_hv = 1;
    FFd = static_cast<int>(syscall(SYS_perf_event_open, &attr, 0, -1, -1, 0));
  }
  ~TInstructionCounter() {
    if (FFd >= 0) close(FFd);
  }
  TInstructionCounter(const TInstructionCounter&) = delete;
  TInstructionCounter& operator=(const TInstructionCounter&) = delete;

  bool Available() const { return FFd >= 0; }
  void Start() {
    ioctl(FFd, PERF_EVENT_IOC_RESET, 0);
    ioctl(FFd, PERF_EVENT_IOC_ENABLE, 0);
  }
  int64_t Stop() {
    ioctl(FFd, PERF_EVENT_IOC_DISABLE, 0);
    int64_t count = 0;
    return read(FFd, &count, sizeof count) == sizeof count ? count : -1;
  }

 private:
  int FFd = -1;
};

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Instructions a line ("instr/line", where the counter can be read) and CPU microseconds a line.
void BM_CompileLines(benchmark::State& state) {
  const int64_t lines = state.range(0);
  const std::string text = GeneratedProgram(lines);
  TInstructionCounter counter;
  int64_t instructions = 0;
  double cpu = 0;
  for (auto _ : state) {
    const double before = CpuSeconds();
    if (counter.Available()) counter.Start();
    CompileText(text);
    if (counter.Available()) instructions += counter.Stop();
    cpu += CpuSeconds() - before;
  }
  const auto runs = static_cast<double>(state.iterations()) * static_cast<double>(lines);
  if (counter.Available()) state.counters["instr/line"] = static_cast<double>(instructions) / runs;
  state.counters["cpu_us/line"] = cpu * 1e6 / runs;
}

template <std::string (*Source)(int64_t)>
void BM_Compile(benchmark::State& state) {
  const std::string text = Source(state.range(0));
  for (auto _ : state) CompileText(text);
  state.SetComplexityN(state.range(0));
}

BENCHMARK(BM_Compile<ManyRoutines>)->RangeMultiplier(2)->Range(2500, 20000)->Complexity();
BENCHMARK(BM_Compile<ManyTypes>)->RangeMultiplier(2)->Range(2500, 20000)->Complexity();
BENCHMARK(BM_Compile<AliasChain>)->RangeMultiplier(2)->Range(2500, 20000)->Complexity();
BENCHMARK(BM_CompileLines)->Arg(1000)->Arg(100000)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
