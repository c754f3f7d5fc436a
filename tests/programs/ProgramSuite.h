// The programs of tests/programs: each folder holds a main program, its units and the values its
// globals must hold at its end (expected.txt). Built by tallix per device and checked after runs
// in our simulator and in gpsim.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "compiler/frontend/symbols/Symbol.h"
#include "tests/support/TallixRun.h"

namespace vel::testing {

struct TExpectedValue {
  std::string Name;  // lower case
  std::string Text;  // as written after "="
  int Line = 0;
};

struct TProgramSpec {
  std::string Name;
  std::string Folder;                // with its trailing "/"
  std::vector<std::string> Sources;  // file names, the main program first
  std::vector<TExpectedValue> Values;
  std::vector<std::string> Devices{"P16F887", "P16F1825", "P18F4520"};
  int64_t Cycles = 1000000;
  int64_t ClockHz = 8000000;
  int64_t HeapSize = 0;  // the project's heap size in bytes; 0: no heap
  // Devices whose gpsim run is skipped, with the gpsim fault that makes it wrong.
  std::map<std::string, std::string> GpsimFaults;
  // Why our simulator cannot run the program (a peripheral it does not model); empty: it can.
  std::string NoSimulator;
  // PIC18: built for the interrupt vector table (the IDE's vector mode, option -IVB) and run with
  // interrupts dispatched through it.
  bool VectorTable = false;
  // Devices on which the highest optimisation level cannot take fewer program words, with why;
  // on the others it must.
  std::map<std::string, std::string> RomNotSmaller;
  std::string Error;  // what is wrong with the folder or its expected.txt
};

// One program built for one device at some optimisation levels: the test's parameter.
struct TProgramCase {
  std::string Program;
  std::string Device;
  std::vector<int> Levels;
};

inline void PrintTo(const TProgramCase& c, std::ostream* os) {
  *os << c.Program << " on " << c.Device << " at";
  for (const int level : c.Levels) *os << " -O" << level;
}

// The folders of tests/programs, sorted by name.
std::vector<std::string> ProgramNames();
TProgramSpec ReadProgramSpec(const std::string& name);
// Every program on every device it names, once for each group of levels: all programs with the
// first group, then all with the next, so that the shards of a test program (which take every
// n-th case) each get a like share of every group.
std::vector<TProgramCase> AllProgramCases(const std::vector<std::vector<int>>& levelGroups);
// "Name_Device_O<level>...", as the test names it.
std::string CaseName(const TProgramCase& c);

// The command line a program is built with: the harness's own options, or the whole command line
// the IDE composes with its default output options (among them "-DL", every unit built as a
// library, and "-Y").
enum class TCommandLine { Plain, Ide };

struct TBuiltProgram {
  int Level = 0;  // the optimisation level it was built at
  TCommandLine Line = TCommandLine::Plain;
  std::string Error;  // why the program did not build: tallix's messages
  std::string HexFile;
  std::string DebugFile;
  std::string ListingFile;
  int64_t EndAddress = -1;  // main's endless loop: a word address, a byte address on PIC18
  int64_t RomUsed = -1;     // program words (bytes on PIC18) as the linker reports them
};

// The optimisation levels: none, and the highest the compiler takes; every program is built at
// each from the one to the other.
constexpr int kNoOptimization = 0;
constexpr int kHighestOptimization = 6;

// Copies the sources into `folder`, writes the project file and builds it with the tallix of
// this build at the optimisation level, by the command line.
TBuiltProgram BuildProgram(const TProgramSpec& spec, const std::string& device, const std::string& folder,
                           int level = kNoOptimization, TCommandLine line = TCommandLine::Plain);

// "-O<level>", and how the IDE's command line built it.
std::string BuildName(const TBuiltProgram& built);

// The program built at each of the levels, each in a scratch folder of its own, by the plain
// command line and, at the levels the IDE offers, by the IDE's.
class TProgramBuilds {
 public:
  TProgramBuilds(const TProgramSpec& spec, const std::string& device, const std::vector<int>& levels);
  TProgramBuilds(const TProgramBuilds&) = delete;
  TProgramBuilds& operator=(const TProgramBuilds&) = delete;

  // Every build, plain and the IDE's.
  const std::vector<TBuiltProgram>& Builds() const { return FBuilds; }
  // The plain builds, and the IDE's whose HEX file differs from the plain build's at its level
  // (an identical one would run the same).
  std::vector<const TBuiltProgram*> Runs() const;
  // The plain build at the level; nullptr when there is none.
  const TBuiltProgram* AtLevel(int level) const;
  // Empty when each build succeeded, else the messages of those that did not.
  std::string Errors() const;

 private:
  std::vector<std::unique_ptr<TScratchFolder>> FFolders;
  std::vector<TBuiltProgram> FBuilds;
};

// Empty when the highest level uses fewer program words than none, else the two counts.
std::string CompareRomUse(const TBuiltProgram& none, const TBuiltProgram& highest);

// A global variable as the debug file places it.
struct TGlobal {
  int32_t Address = 0;
  int32_t Size = 0;
  int32_t Bit = -1;  // the bit of a bit variable
  TSymbolTypeKind Kind = TSymbolTypeKind::_tkNone;
};

// Global name (lower case, without the assembler prefix) -> place.
using TGlobals = std::map<std::string, TGlobal>;

// Each expected value against data memory read through `readByte` (-1: unknown); empty when
// all hold, else one line per difference.
std::string CheckValues(const TProgramSpec& spec, const TGlobals& globals,
                        const std::function<int(int32_t)>& readByte);

}  // namespace vel::testing
