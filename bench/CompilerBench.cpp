// Compile time of the compiler core against the size of a program: many routines, many types,
// and a long chain of type aliases. Each should grow linearly (the reported complexity is O(N)).
#include <benchmark/benchmark.h>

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

template <std::string (*Source)(int64_t)>
void BM_Compile(benchmark::State& state) {
  const std::string text = Source(state.range(0));
  for (auto _ : state) CompileText(text);
  state.SetComplexityN(state.range(0));
}

BENCHMARK(BM_Compile<ManyRoutines>)->RangeMultiplier(2)->Range(2500, 20000)->Complexity();
BENCHMARK(BM_Compile<ManyTypes>)->RangeMultiplier(2)->Range(2500, 20000)->Complexity();
BENCHMARK(BM_Compile<AliasChain>)->RangeMultiplier(2)->Range(2500, 20000)->Complexity();

}  // namespace

BENCHMARK_MAIN();
