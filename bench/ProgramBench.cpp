// Whole-program figures of tallix. For five programs of the dialect (bench/programs) and one
// device of each family: tallix's time per process, source to HEX, as a user runs it (the median
// of several runs) at the highest optimisation level; the program words it used and the cycles
// from reset to the end of the program in our simulator at the lowest and the highest level, each
// result checked against the value computed here on the host. Then tallix's time on generated
// programs of growing size, on projects of growing numbers of units in folders of their own and on
// chains of units each using the one before.
// Each figure stands beside its target; the words and cycles also beside the peers'
// (bench/PEERS.md).
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "compiler/frontend/mcu/InstructionTables.h"
#include "compiler/frontend/mcu/McuInfo.h"
#include "compiler/frontend/symbols/Symbol.h"
#include "compiler/simulator/Pic16EnhSimulator.h"
#include "compiler/simulator/Pic16Simulator.h"
#include "compiler/simulator/Pic18Simulator.h"
#include "platform/Text.h"

namespace {

namespace fs = std::filesystem;
using vel::TPicFamily;

// The results, computed as the programs compute them.
int64_t Arith() {
  uint8_t low = 1;
  uint16_t mid = 1;
  uint32_t sum = 0;
  for (int turn = 1; turn <= 200; ++turn) {
    low = static_cast<uint8_t>((low ^ turn) + 7);
    mid = static_cast<uint16_t>(mid * 3 + low - turn);
    sum += mid;
    sum += static_cast<uint32_t>(low) << 16;
  }
  return sum;
}

int64_t Bsort() {
  std::array<uint8_t, 32> items{};
  uint8_t seed = 1;
  for (uint8_t& item : items) {
    item = seed;
    seed = static_cast<uint8_t>(seed * 13 + 7);
  }
  std::sort(items.begin(), items.end());
  uint16_t result = 0;
  for (int i = 0; i < 32; ++i) result = static_cast<uint16_t>(result + items[i] * (i + 1));
  return result;
}

int64_t Crc() {
  uint16_t crc = 0xFFFF;
  uint8_t seed = 0x5A;
  for (int count = 0; count < 64; ++count) {
    crc ^= static_cast<uint16_t>(seed << 8);
    for (int bit = 0; bit < 8; ++bit)
      crc = static_cast<uint16_t>(crc & 0x8000 ? (crc << 1) ^ 0x1021 : crc << 1);
    seed = static_cast<uint8_t>(seed * 13 + 7);
  }
  return crc;
}

// In 32-bit reals, as the run-time library computes them; whole parts truncate toward zero.
int64_t Float() {
  float harmonic = 0;
  float growth = 1;
  for (int step = 1; step <= 40; ++step) {
    harmonic += 1.0F / static_cast<float>(step);
    growth *= 1.0625F;
  }
  float root = harmonic;
  for (int step = 1; step <= 6; ++step) root = (root + harmonic / root) * 0.5F;
  return static_cast<int32_t>(root * 1000.0F) + static_cast<int32_t>(growth * 10.0F);
}

struct TProgram {
  const char* Name;  // bench/programs/<Name>.vrsc
  int64_t (*Expected)();
  int ResultSize;  // bytes of the global "Result"
  int Pic16Words;  // targets
  int Pic18Words;
};

constexpr std::array<TProgram, 5> kPrograms{{
    {"Arith", Arith, 4, 150, 98},
    {"Bsort", Bsort, 2, 122, 120},
    {"Crcbit", Crc, 2, 91, 79},
    {"Crc16", Crc, 2, 590, 312},
    {"Float", Float, 4, 685, 700},
}};

struct TDevice {
  const char* Name;
  TPicFamily Family;
};

constexpr std::array<TDevice, 3> kDevices{{
    {"P16F887", TPicFamily::PIC16},
    {"P16F1825", TPicFamily::PIC16_Enh},
    {"P18F4520", TPicFamily::PIC18},
}};

constexpr double kTargetMs = 10;
constexpr int64_t kCycleBudget = 20'000'000;

struct TTallixRun {
  int ExitCode = -1;
  std::string Output;
  double CpuMs = 0;  // user + system
  double WallMs = 0;
};

// tallix in its own process, in `folder`, its output in a file there. Spawned rather than forked,
// so the child pays for no copy of this process.
TTallixRun RunTallix(const std::string& folder, const std::vector<std::string>& args) {
  const std::string program = std::string(VEL_BIN_DIR) + "/tallix";
  const std::string output = folder + "tallix.txt";
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  TTallixRun run;
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  rusage usage{};
  if (spawned != 0 || wait4(pid, &status, 0, &usage) != pid) return run;
  run.WallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  run.CpuMs = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
              static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-3;
  run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(output, std::ios::binary);
  run.Output.assign(std::istreambuf_iterator<char>(in), {});
  return run;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

struct TTiming {
  TTallixRun Last;
  double CpuMs = 0;
  double WallMs = 0;
};

// A warm-up build when asked, then `runs` timed builds of the project with `options` added; the
// medians.
TTiming TimeBuilds(const std::string& folder, const std::string& project,
                   const std::vector<std::string>& options, int runs, bool warmUp) {
  std::vector<std::string> args{"-MSF", "-DBG"};
  args.insert(args.end(), options.begin(), options.end());
  args.push_back("-PF" + folder + project);
  TTiming timing;
  timing.Last.ExitCode = 0;
  if (warmUp) timing.Last = RunTallix(folder, args);
  std::vector<double> cpu;
  std::vector<double> wall;
  for (int i = 0; i < runs && timing.Last.ExitCode == 0; ++i) {
    timing.Last = RunTallix(folder, args);
    cpu.push_back(timing.Last.CpuMs);
    wall.push_back(timing.Last.WallMs);
  }
  timing.CpuMs = Median(cpu);
  timing.WallMs = Median(wall);
  return timing;
}

std::string WriteProject(const std::string& folder, const std::string& name, const std::string& device) {
  const std::string project = name + ".vrprj";
  std::ofstream(folder + project) << "[DEVICE]\nName=" << device
                                  << "\nClock=8000000\n\n[FILES]\nCount=1\nFile0=" << name << ".vrsc\n";
  return project;
}

// The linker's "Used ROM" message: program words on PIC16, bytes on PIC18.
int WordsUsed(const std::string& output) {
  std::smatch m;
  if (std::regex_search(output, m, std::regex(R"(Used ROM \(program words\): (\d+))")))
    return std::stoi(m[1]);
  if (std::regex_search(output, m, std::regex(R"(Used ROM \(bytes\): (\d+))"))) return std::stoi(m[1]) / 2;
  return -1;
}

std::unique_ptr<vel::TPicSimulator> MakeSimulator(const TDevice& device, const vel::TMcuInfoPIC* mcu) {
  switch (device.Family) {
    case TPicFamily::PIC16:
      return std::make_unique<vel::TPic16Simulator>(static_cast<const vel::TMcuInfoPIC16*>(mcu));
    case TPicFamily::PIC16_Enh:
      return std::make_unique<vel::TPIC16_Enh_Simulator>(static_cast<const vel::TMcuInfoPIC16*>(mcu));
    default:
      return std::make_unique<vel::TPic18Simulator>(static_cast<const vel::TMcuInfoPIC18*>(mcu));
  }
}

struct TRun {
  int64_t Cycles = -1;  // to the jump onto itself that ends main; -1 when the budget ran out
  int64_t Result = -1;  // -1 when the debug file names no "Result"
};

// Runs the program from its debug file until main ends in its jump onto itself.
TRun Simulate(const TDevice& device, const std::string& debugFile, int resultSize) {
  std::unique_ptr<vel::TMcuInfoPIC> mcu = vel::CreateMcuInfo(device.Name);
  mcu->LoadFromFile(std::string(VEL_BIN_DIR) + "/Defs/" + device.Name + ".vdev");
  std::unique_ptr<vel::TPicSimulator> sim = MakeSimulator(device, mcu.get());
  sim->LoadDebugInfo(debugFile);
  sim->SetPC(0);
  sim->Running = true;
  TRun run;
  while (sim->CycleTotal < kCycleBudget) {
    const int64_t pc = sim->PC;
    sim->Step();
    if (sim->PC == pc) {
      run.Cycles = sim->CycleTotal - sim->LastCycles;
      break;
    }
  }
  for (const vel::TSymbol* v : sim->Variables) {
    if (v->Name != "Result") continue;
    run.Result = 0;
    for (int k = resultSize - 1; k >= 0; --k) run.Result = run.Result << 8 | sim->ReadRam(v->Address + k);
  }
  return run;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

constexpr int kLowestLevel = 0;
constexpr int kHighestLevel = 6;

// One program built at one optimisation level and run.
struct TBuild {
  TTiming Timing;
  int Words = -1;
  TRun Run;
  std::string Verdict;
};

TBuild BuildAndRun(const TDevice& device, const TProgram& program, const fs::path& work, int level,
                   int runs) {
  const std::string folder =
      (work / (std::string(device.Name) + "-" + program.Name + "-O" + std::to_string(level))).string() + "/";
  fs::create_directories(folder);
  std::ofstream(folder + program.Name + ".vrsc", std::ios::binary)
      << ReadFile(fs::path(VEL_SOURCE_DIR) / "bench/programs" / (std::string(program.Name) + ".vrsc"));
  TBuild build;
  build.Timing = TimeBuilds(folder, WriteProject(folder, program.Name, device.Name),
                            {"-O" + std::to_string(level)}, runs, true);
  if (build.Timing.Last.ExitCode != 0) {
    build.Verdict = "tallix failed (exit code " + std::to_string(build.Timing.Last.ExitCode) + "):\n" +
                    build.Timing.Last.Output;
    return build;
  }
  build.Words = WordsUsed(build.Timing.Last.Output);
  build.Run = Simulate(device, folder + program.Name + ".dbg", program.ResultSize);
  const int64_t expected = program.Expected();
  build.Verdict = build.Run.Result == expected ? "right"
                                               : "WRONG: " + std::to_string(build.Run.Result) +
                                                     ", expected " + std::to_string(expected);
  return build;
}

// The smallest and the fastest peer of one program on one device.
struct TPeerFigures {
  int Words = -1;  // -1: no peer has a figure
  int64_t Cycles = -1;
};

// Our words at the highest level are to stay at most this share of the smallest peer's.
constexpr double kPeerWordsShare = 0.8;

// Program and device -> the peers' figures, from bench/PEERS.md's table rows
// "| peer | program | device | words | cycles | note |"; "n/a" figures are skipped.
std::map<std::pair<std::string, std::string>, TPeerFigures> ReadPeers() {
  std::map<std::pair<std::string, std::string>, TPeerFigures> peers;
  std::ifstream in(fs::path(VEL_SOURCE_DIR) / "bench/PEERS.md");
  const std::regex row(R"(^\|[^|]*\|([^|]*)\|([^|]*)\|([^|]*)\|([^|]*)\|)");
  const std::regex number(R"(\d+)");
  for (std::string line; std::getline(in, line);) {
    std::smatch m;
    if (!std::regex_search(line, m, row)) continue;
    const std::string words = vel::Trim(m.str(3));
    const std::string cycles = vel::Trim(m.str(4));
    if (!std::regex_match(words, number) && !std::regex_match(cycles, number)) continue;
    TPeerFigures& figures = peers[{vel::Trim(m.str(1)), vel::Trim(m.str(2))}];
    if (std::regex_match(words, number) && (figures.Words < 0 || std::stoi(words) < figures.Words))
      figures.Words = std::stoi(words);
    if (std::regex_match(cycles, number) && (figures.Cycles < 0 || std::stoll(cycles) < figures.Cycles))
      figures.Cycles = std::stoll(cycles);
  }
  return peers;
}

// Our figure against a peer's, marked "*" where it misses its target; "-" without a peer figure.
std::string PeerRatio(int64_t ours, int64_t peer, bool missed) {
  if (peer <= 0) return "-";
  char text[32];
  std::snprintf(text, sizeof text, "%.2f%s", static_cast<double>(ours) / static_cast<double>(peer),
                missed ? "*" : " ");
  return text;
}

std::string Figure(int64_t value) {
  return value < 0 ? "-" : std::to_string(value);
}

// A figure of the highest level, marked "!" where it is larger than the lowest level's.
std::string Marked(int64_t highest, int64_t lowest) {
  return std::to_string(highest) + (highest > lowest ? "!" : " ");
}

// Each program at the lowest and the highest optimisation level: tallix's time at the highest,
// words and cycles at both, the highest level's against the smallest and the fastest peer.
void BenchDevice(const TDevice& device, const fs::path& work, int runs,
                 const std::map<std::pair<std::string, std::string>, TPeerFigures>& peers) {
  const std::string low = "-O" + std::to_string(kLowestLevel);
  const std::string high = "-O" + std::to_string(kHighestLevel);
  std::printf(
      "\n%s (tallix at %s; \"!\": %s larger than %s)\n%-8s %9s %9s %7s %6s %7s %7s %9s %10s %7s %7s %9s %8s  "
      "%s\n",
      device.Name, high.c_str(), high.c_str(), low.c_str(), "program", "cpu ms", "wall ms", "target",
      ("w" + low).c_str(), ("w" + high).c_str(), "target", ("cyc" + low).c_str(), ("cyc" + high).c_str(),
      "peer w", "w/peer", "peer cyc", "cyc/peer", "result");
  for (const TProgram& program : kPrograms) {
    const TBuild lowest = BuildAndRun(device, program, work, kLowestLevel, 1);
    const TBuild highest = BuildAndRun(device, program, work, kHighestLevel, runs);
    if (lowest.Words < 0 || highest.Words < 0) {
      std::printf("%-8s %s\n", program.Name, (lowest.Words < 0 ? lowest : highest).Verdict.c_str());
      continue;
    }
    const int wordsTarget = device.Family == TPicFamily::PIC18 ? program.Pic18Words : program.Pic16Words;
    const std::string verdict = lowest.Verdict == highest.Verdict
                                    ? lowest.Verdict + " (" + std::to_string(program.Expected()) + ")"
                                    : "-O" + std::to_string(kLowestLevel) + " " + lowest.Verdict + ", -O" +
                                          std::to_string(kHighestLevel) + " " + highest.Verdict;
    const auto found = peers.find({program.Name, device.Name});
    const TPeerFigures peer = found == peers.end() ? TPeerFigures{} : found->second;
    std::printf("%-8s %9.1f %9.1f %7.0f %6d %7s %7d %9lld %10s %7s %7s %9s %8s  %s\n", program.Name,
                highest.Timing.CpuMs, highest.Timing.WallMs, kTargetMs, lowest.Words,
                Marked(highest.Words, lowest.Words).c_str(), wordsTarget,
                static_cast<long long>(lowest.Run.Cycles),
                Marked(highest.Run.Cycles, lowest.Run.Cycles).c_str(), Figure(peer.Words).c_str(),
                PeerRatio(highest.Words, peer.Words,
                          static_cast<double>(highest.Words) > kPeerWordsShare * peer.Words)
                    .c_str(),
                Figure(peer.Cycles).c_str(),
                PeerRatio(highest.Run.Cycles, peer.Cycles, highest.Run.Cycles >= peer.Cycles).c_str(),
                verdict.c_str());
    std::fflush(stdout);
  }
}

// A program of about `lines` lines: routines of ten lines each, main calling every 50th.
std::string GeneratedProgram(int lines) {
  const int routines = lines / 10;
  std::string text = "program Generated;\n\nvar\n  G1: byte;\n  G2: word;\n\n";
  for (int i = 0; i < routines; ++i) {
    const std::string n = std::to_string(i);
    text += "procedure P" + n + "(A: byte);\nvar T: word;\nbegin\n  T := G1 + A + " +
            std::to_string(i % 200) +
            ";\n  if T > 100 then\n    G2 := G2 + T\n  else\n    G2 := G2 - 1;\n  G1 := byte(T);\nend;\n";
  }
  text += "\nbegin\n";
  for (int i = 0; i < routines; i += 50)
    text += "  P" + std::to_string(i) + "(" + std::to_string(i % 7) + ");\n";
  return text + "end.\n";
}

void BenchGrowth(const fs::path& work, const std::vector<int>& sizes) {
  constexpr TDevice device{"P18F4520", TPicFamily::PIC18};
  std::printf("\nGenerated programs, %s\n%-8s %9s %9s %11s\n", device.Name, "lines", "cpu ms", "wall ms",
              "cpu ms/1k");
  for (int lines : sizes) {
    const std::string folder = (work / ("lines-" + std::to_string(lines))).string() + "/";
    fs::create_directories(folder);
    std::ofstream(folder + "Generated.vrsc", std::ios::binary) << GeneratedProgram(lines);
    // The large ones take long: one run each, no warm-up.
    const bool large = lines >= 10000;
    const TTiming timing =
        TimeBuilds(folder, WriteProject(folder, "Generated", device.Name), {}, large ? 1 : 3, !large);
    if (timing.Last.ExitCode != 0) {
      std::printf("%-8d tallix failed (exit code %d):\n%s\n", lines, timing.Last.ExitCode,
                  timing.Last.Output.substr(0, 2000).c_str());
      continue;
    }
    std::printf("%-8d %9.1f %9.1f %11.2f\n", lines, timing.CpuMs, timing.WallMs, timing.CpuMs * 1000 / lines);
    std::fflush(stdout);
  }
}

// A project of `units` units, each in a folder of its own that the project lists among its search
// paths, and a main program using them all: the first build compiles every unit, the second finds
// every library current, a third does so writing the debug and COFF files as well. All should grow
// linearly (cpu ms per 1k units alike).
void BenchUnitFolders(const fs::path& work, const std::vector<int>& counts) {
  constexpr TDevice device{"P16F877A", TPicFamily::PIC16};
  std::printf("\nUnits in folders of their own, %s\n%-8s %11s %11s %11s %11s\n", device.Name, "units",
              "first cpu ms", "again cpu ms", "again ms/1k", "-GC cpu ms");
  for (int units : counts) {
    const std::string folder = (work / ("units-" + std::to_string(units))).string() + "/";
    fs::create_directories(folder);
    std::ofstream project(folder + "Main.vrprj", std::ios::binary);
    project << "[DEVICE]\nName=" << device.Name << "\nClock=8000000\n\n[SEARCH_PATH]\nCount=" << units
            << "\n";
    std::string uses;
    for (int i = 0; i < units; ++i) {
      const std::string n = std::to_string(i);
      const std::string unitFolder = folder + "u" + n + "/";
      fs::create_directories(unitFolder);
      std::ofstream(unitFolder + "U" + n + ".vrsc", std::ios::binary)
          << "unit U" << n << ";\nfunction F" << n << "(x: byte): byte;\nimplementation\nfunction F" << n
          << "(x: byte): byte;\nbegin\n  result := x + 1;\nend;\nend.\n";
      project << "Path" << n << "=" << unitFolder << "\n";
      uses += (i == 0 ? "" : ", ") + ("U" + n);
    }
    project << "\n[FILES]\nCount=1\nFile0=Main.vrsc\n";
    project.close();
    std::ofstream(folder + "Main.vrsc", std::ios::binary)
        << "program Main;\nuses " << uses << ";\nbegin\n  PORTB := F0(1);\nend.\n";
    const std::vector<std::string> args{"-MSF", "-PF" + folder + "Main.vrprj"};
    const TTallixRun first = RunTallix(folder, args);
    const TTallixRun again = first.ExitCode == 0 ? RunTallix(folder, args) : first;
    const TTallixRun coff = again.ExitCode == 0
                                ? RunTallix(folder, {"-MSF", "-DBG", "-GC", "-PF" + folder + "Main.vrprj"})
                                : again;
    if (coff.ExitCode != 0) {
      std::printf("%-8d tallix failed (exit code %d):\n%s\n", units, coff.ExitCode,
                  coff.Output.substr(0, 2000).c_str());
      continue;
    }
    std::printf("%-8d %11.1f %11.1f %11.2f %11.1f\n", units, first.CpuMs, again.CpuMs,
                again.CpuMs * 1000 / units, coff.CpuMs);
    std::fflush(stdout);
  }
}

// A chain of `units` units in the program's folder, each using the one before it, and a main
// program using the last: each unit depends on every unit before it. The first build compiles every
// unit, the second finds every library current; both should grow linearly.
void BenchUnitChain(const fs::path& work, const std::vector<int>& counts) {
  constexpr TDevice device{"P16F877A", TPicFamily::PIC16};
  std::printf("\nA chain of units, each using the one before, %s\n%-8s %11s %11s %11s\n", device.Name,
              "units", "first cpu ms", "again cpu ms", "again ms/1k");
  for (int units : counts) {
    const std::string folder = (work / ("chain-" + std::to_string(units))).string() + "/";
    fs::create_directories(folder);
    for (int i = 0; i < units; ++i) {
      const std::string n = std::to_string(i);
      std::ofstream(folder + "U" + n + ".vrsc", std::ios::binary)
          << "unit U" << n << ";\n"
          << (i == 0 ? "" : "uses U" + std::to_string(i - 1) + ";\n") << "function F" << n
          << "(x: byte): byte;\nimplementation\nfunction F" << n
          << "(x: byte): byte;\nbegin\n  result := x + " << i % 200 << ";\nend;\nend.\n";
    }
    const std::string last = std::to_string(units - 1);
    std::ofstream(folder + "Main.vrsc", std::ios::binary)
        << "program Main;\nuses U" << last << ";\nbegin\n  PORTB := F" << last << "(1);\nend.\n";
    const std::vector<std::string> args{"-MSF", "-PF" + folder + WriteProject(folder, "Main", device.Name)};
    const TTallixRun first = RunTallix(folder, args);
    const TTallixRun again = first.ExitCode == 0 ? RunTallix(folder, args) : first;
    if (again.ExitCode != 0) {
      std::printf("%-8d tallix failed (exit code %d):\n%s\n", units, again.ExitCode,
                  again.Output.substr(0, 2000).c_str());
      continue;
    }
    std::printf("%-8d %11.1f %11.1f %11.2f\n", units, first.CpuMs, again.CpuMs, again.CpuMs * 1000 / units);
    std::fflush(stdout);
  }
}

}  // namespace

// ProgramBench [runs [lines ...]]: timed runs per program (default 11), generated program sizes
// (default 1000 10000 100000).
int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 11;
  std::vector<int> sizes;
  for (int i = 2; i < argc; ++i) sizes.push_back(std::max(10, std::atoi(argv[i])));
  if (argc <= 2) sizes = {1000, 10000, 100000};
  std::string pattern = (fs::temp_directory_path() / "tallix-bench-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return 1;
  const fs::path work = pattern;
  std::printf("tallix time per process: median of %d runs after a warm-up; cpu = user + system\n", runs);
  std::printf(
      "peer w, peer cyc: the smallest and the fastest peer (bench/PEERS.md); \"*\": %s words above %.1f "
      "of the peer's, or cycles not fewer\n",
      ("-O" + std::to_string(kHighestLevel)).c_str(), kPeerWordsShare);
  const auto peers = ReadPeers();
  for (const TDevice& device : kDevices) BenchDevice(device, work, runs, peers);
  BenchGrowth(work, sizes);
  BenchUnitFolders(work, {1000, 5000, 20000});
  BenchUnitChain(work, {1000, 2000, 4000});
  fs::remove_all(work);
  return 0;
}
