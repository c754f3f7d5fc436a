/*
 * Finds the test programs, builds them with tallix and compares the globals they leave in memory
 * with the values their folders expect. A folder becomes a specification, which is built per
 * device, level and command line into a scratch folder; the result carries the file paths, the end
 * address and the ROM count a run needs. The value check sees memory only through a byte-reading
 * function, so it does not depend on what ran the program. Most problems travel as text, where an
 * empty string means success, so that one pass can report several of them.
 */
#include "tests/programs/ProgramSuite.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "compiler/frontend/mcu/McuInfo.h"
#include "compiler/frontend/project/Processor.h"
#include "compiler/frontend/project/Project.h"
#include "ide/build/commandline/CommandLine.h"
#include "tests/support/TallixInProcess.h"
#include "tests/support/TallixRun.h"
#include "tests/support/TextScan.h"

namespace vel::testing {

namespace {

std::string Lower(std::string s) {
  // The cast is needed because tolower is undefined for negative values, which a plain char may
  // hold.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The carriage return counts as blank, so files with Windows line ends read the same. For "  a b "
// the first mark is 2 and the last is 4, which keeps three characters, "a b".
std::string Trim(const std::string& s) {
  const std::size_t first = s.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

std::string ProgramsFolder() {
  return std::string(VEL_SOURCE_DIR) + "/tests/programs/";
}

// "# devices: ...", "# cycles: N", "# clock: N", "# heap: N" (the project's heap size),
// "# vector table: yes" (PIC18: interrupts through the vector table),
// "# gpsim fault: <device> <what gpsim does wrong>", "# no simulator: <what our simulator
// lacks>", "# rom not smaller: <device> <why the highest level saves nothing there>"; other
// comments are ignored.
void ReadSetting(const std::string& comment, TProgramSpec& spec) {
  // Only the first colon separates, so a reason may contain others.
  const std::size_t colon = comment.find(':');
  if (colon == std::string::npos) return;
  const std::string key = Lower(Trim(comment.substr(0, colon)));
  std::istringstream value(comment.substr(colon + 1));
  if (key == "devices") {
    // A devices line replaces the list that was there instead of adding to it.
    spec.Devices.clear();
    for (std::string device; value >> device;) spec.Devices.push_back(device);
  } else if (key == "cycles") {
    value >> spec.Cycles;
  } else if (key == "clock") {
    value >> spec.ClockHz;
  } else if (key == "heap") {
    value >> spec.HeapSize;
  } else if (key == "gpsim fault") {
    std::string device, reason;
    // The first word is the device and the rest of the line, blanks included, is the reason.
    value >> device;
    std::getline(value, reason);
    spec.GpsimFaults[device] = Trim(reason);
  } else if (key == "vector table") {
    spec.VectorTable = Lower(Trim(comment.substr(colon + 1))) == "yes";
  } else if (key == "no simulator") {
    spec.NoSimulator = Trim(comment.substr(colon + 1));
  } else if (key == "rom not smaller") {
    std::string device, reason;
    value >> device;
    std::getline(value, reason);
    spec.RomNotSmaller[device] = Trim(reason);
  }
}

void ReadExpected(const std::string& text, TProgramSpec& spec) {
  std::istringstream in(text);
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    // Blank and comment lines count too, so the number matches what an editor shows.
    ++number;
    line = Trim(line);
    if (line.empty()) continue;
    if (line[0] == '#') {
      ReadSetting(line.substr(1), spec);
      continue;
    }
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos) {
      // Errors are gathered and reading goes on, so all bad lines show up in one run.
      spec.Error += "expected.txt line " + std::to_string(number) + ": no \"=\"\n";
      continue;
    }
    // The name is lowered to match the keys of the globals; the value keeps its case because it
    // may be a quoted string. Later "=" signs belong to the value.
    spec.Values.push_back({Lower(Trim(line.substr(0, equals))), Trim(line.substr(equals + 1)), number});
  }
}

// Main's endless loop: the instruction after the label "L_end_main:" of the listing.
int64_t EndAddressOfListing(const std::string& listing) {
  // The newline in the search text ties the label to the start of a line, so a mention of it
  // elsewhere does not match.
  const std::size_t label = listing.find("\nL_end_main:");
  if (label == std::string::npos) return -1;
  const std::size_t next = listing.find("\n0x", label + 1);
  if (next == std::string::npos) return -1;
  // Skips the newline and reads at most "0x" and eight digits, the width of the address column.
  return std::stoll(listing.substr(next + 1, 10), nullptr, 16);
}

// Option -O as the development environment writes it: the listing with opcodes, addresses,
// symbols and source lines; no assembly text of the units. The level digit follows.
constexpr const char* kListingFlags = "-O0111111";

// The count of the linker's "Used ROM (<unit>): N" report; -1 without one.
int64_t RomUsedOfReport(const std::string& messages) {
  const std::size_t report = messages.find("Used ROM (");
  if (report == std::string::npos) return -1;
  // Searching from the report onwards keeps an earlier "): " in the messages from being taken.
  return NumberAfter(std::string_view(messages).substr(report), "): ", 10).value_or(-1);
}

std::string BinFolder() {
  return std::string(VEL_BIN_DIR) + "/";
}

// The harness's options: debug file, short messages, the listing with source lines and the
// project file; the heap and the vector table as the project has them.
std::vector<std::string> PlainArguments(const TProgramSpec& spec, const std::string& project, int level) {
  // Level 4 gives "-O01111114": the fixed flags with the level as their last digit.
  std::vector<std::string> args{"-DBG", "-MSF", kListingFlags + std::to_string(level), "-PF" + project};
  // As the IDE passes a project's heap: after the option that names the device.
  if (spec.HeapSize > 0) args.insert(args.end(), {"-HEAP", std::to_string(spec.HeapSize)});
  // As the IDE passes the vector table's base: after the device is known.
  if (spec.VectorTable) args.insert(args.end(), {"-IVB", "0x00000008"});
  return args;
}

// The IDE's command line for the project with the heap and the vector table set as its settings
// page sets them, the default output options and the level; empty when the project cannot be read.
std::vector<std::string> IdeArguments(const TProgramSpec& spec, const std::string& projectFile, int level) {
  TProject project;
  project.Processor().ProgramFolder = BinFolder();
  // The empty list is turned into an error message by BuildProgram.
  if (!project.LoadFromFile(projectFile)) return {};
  // BuildProgram writes the project file without the heap and the vector table, so they are set on
  // the loaded project here.
  project.SetUseHeap(spec.HeapSize > 0);
  project.McuInfo()->HeapSize = static_cast<int32_t>(spec.HeapSize);
  project.SetVectorMode(spec.VectorTable);
  ide::TOutputOptions options;
  options.OptimizationLevel = level;
  ide::TCommandInputs inputs;
  inputs.SystemLibraries = ide::DeviceSystemLibraries(project, BinFolder());
  return ide::BuildCommandLine(project, options, {}, inputs).Arguments;
}

// Readable tallix output: its records end in the byte 0xFF.
std::string Messages(const std::string& output) {
  std::string text;
  for (char c : output)
    if (c != '\xFF' && c != '\r') text += c;
  return text;
}

// Matters only for how a wrong value is shown; the comparison itself works on bits.
bool IsSigned(TSymbolTypeKind kind) {
  return kind == TSymbolTypeKind::_tkShort || kind == TSymbolTypeKind::_tkInteger ||
         kind == TSymbolTypeKind::_tkLongint;
}

// Takes decimal, "$1F" and "0x1F", each with an optional minus in front. On false the content of
// `value` is not to be used.
bool ParseInteger(const std::string& text, int64_t& value) {
  std::string digits = text;
  const bool negative = !digits.empty() && digits[0] == '-';
  if (negative) digits.erase(0, 1);
  int base = 10;
  if (digits.starts_with("$")) {
    digits.erase(0, 1);
    base = 16;
  } else if (digits.starts_with("0x") || digits.starts_with("0X")) {
    digits.erase(0, 2);
    base = 16;
  }
  if (digits.empty()) return false;
  std::size_t used = 0;
  try {
    // The unsigned conversion accepts the full 64-bit range: 0xFFFFFFFFFFFFFFFF becomes -1, whose
    // bits are the same.
    value = static_cast<int64_t>(std::stoull(digits, &used, base));
  } catch (const std::exception&) {
    return false;
  }
  if (negative) value = -value;
  // Rejects trailing characters: "12x" uses two of its three.
  return used == digits.size();
}

// Little-endian bytes at the address; false when one is unknown.
bool ReadBytes(const std::function<int(int32_t)>& readByte, int32_t address, int32_t size, uint64_t& value) {
  value = 0;
  // Goes from the highest byte down. With 0x34 at the address and 0x12 after it, the value is
  // first 0x12 and then 0x1234.
  for (int32_t i = size - 1; i >= 0; --i) {
    const int b = readByte(address + i);
    if (b < 0) return false;
    value = value << 8 | static_cast<uint64_t>(b);
  }
  return true;
}

std::string ShowInteger(uint64_t value, int32_t size, TSymbolTypeKind kind) {
  // Unsigned kinds and values with a clear sign bit are shown as they are. Eight bytes are left
  // out because the shift by 64 below would be undefined.
  if (!IsSigned(kind) || size <= 0 || size >= 8 || (value >> (8 * size - 1)) == 0)
    return std::to_string(value);
  // One signed byte 0xFE is 254, shown as 254 - 256 = -2.
  return std::to_string(static_cast<int64_t>(value) - (int64_t{1} << (8 * size)));
}

// One integer of `size` bytes at `address`; empty when it holds `text`.
std::string CheckInteger(const std::string& text, int32_t address, int32_t size, TSymbolTypeKind kind,
                         const std::function<int(int32_t)>& readByte) {
  int64_t expected = 0;
  if (!ParseInteger(text, expected)) return "cannot read the value \"" + text + "\"";
  if (size < 1 || size > 8) return "has " + std::to_string(size) + " bytes";
  // A shift by 64 is undefined, hence the separate case for eight bytes.
  const uint64_t mask = size == 8 ? ~uint64_t{0} : (uint64_t{1} << (8 * size)) - 1;
  // Accepts everything from the lowest signed to the highest unsigned value, since either reading
  // may be meant: for one byte, -128 to 255.
  if (size < 8 && (expected < -static_cast<int64_t>(mask / 2 + 1) || expected > static_cast<int64_t>(mask)))
    return "expected value " + text + " does not fit " + std::to_string(size) + " bytes";
  uint64_t actual = 0;
  if (!ReadBytes(readByte, address, size, actual)) return "cannot be read";
  // Under the mask -1 and 255 are the same byte, so the expected value can be written either way.
  if ((static_cast<uint64_t>(expected) & mask) == actual) return {};
  return "is " + ShowInteger(actual, size, kind) + ", expected " + text;
}

// Picks one bit out of its byte: 0x08 with bit 3 gives 1. The expected text must be exactly "0" or
// "1", as it is compared as text.
std::string CheckBit(const std::string& text, const TGlobal& g, const std::function<int(int32_t)>& readByte) {
  const int b = readByte(g.Address);
  if (b < 0) return "cannot be read";
  const int actual = (b >> g.Bit) & 1;
  return std::to_string(actual) == text ? std::string()
                                        : "is " + std::to_string(actual) + ", expected " + text;
}

std::string CheckString(const std::string& text, const TGlobal& g,
                        const std::function<int(int32_t)>& readByte) {
  // The opening quote was seen by CheckValue; the length test rejects a lone quote that would
  // serve as both ends.
  if (text.size() < 2 || text.back() != '\'') return "cannot read the string " + text;
  const std::string expected = text.substr(1, text.size() - 2);
  std::string actual;
  for (int32_t i = 0; i < g.Size; ++i) {
    const int b = readByte(g.Address + i);
    // A zero byte ends the string and so does an unreadable one; a string that fills its whole
    // variable ends at the size instead.
    if (b <= 0) break;
    actual += static_cast<char>(b);
  }
  return actual == expected ? std::string() : "is '" + actual + "', expected " + text;
}

// The text is a value and an absolute tolerance: "3.14~0.01" accepts about 3.13 to 3.15.
// CheckValue calls this only when the tilde is there.
std::string CheckReal(const std::string& text, const TGlobal& g,
                      const std::function<int(int32_t)>& readByte) {
  const std::size_t tilde = text.find('~');
  double expected = 0, tolerance = 0;
  try {
    expected = std::stod(text.substr(0, tilde));
    tolerance = std::stod(text.substr(tilde + 1));
  } catch (const std::exception&) {
    return "cannot read the real " + text;
  }
  uint64_t bits = 0;
  if (g.Size != 4 || !ReadBytes(readByte, g.Address, 4, bits)) return "is no 4-byte real that can be read";
  const double actual = PicFloatToReal(static_cast<uint32_t>(bits));
  // A NaN fails this comparison and is therefore reported.
  if (std::fabs(actual - expected) <= tolerance) return {};
  std::ostringstream s;
  // Nine significant digits tell any two single-precision values apart, so a near miss does not
  // print as the expected number.
  s.precision(9);
  s << "is " << actual << ", expected " << text;
  return s.str();
}

std::string CheckArray(const std::string& text, const TGlobal& g,
                       const std::function<int(int32_t)>& readByte) {
  std::istringstream in(text);
  std::vector<std::string> items;
  for (std::string item; in >> item;) items.push_back(item);
  const auto count = static_cast<int32_t>(items.size());
  // The text has a blank between two items when CheckValue calls this, so the count is at least
  // two and the division is defined.
  if (g.Size % count != 0)
    return "has " + std::to_string(g.Size) + " bytes, no " + std::to_string(count) + " elements";
  // The element size follows from the number of items: 8 bytes against "1 2 3 4" are four elements
  // of 2 bytes. All elements must therefore be listed.
  const int32_t size = g.Size / count;
  std::string result;
  for (int32_t i = 0; i < count; ++i) {
    // The kind given here is not a signed one, so a wrong element is shown as unsigned even where
    // a negative value was expected.
    const std::string e = CheckInteger(items[static_cast<std::size_t>(i)], g.Address + i * size, size,
                                       TSymbolTypeKind::_tkNone, readByte);
    if (!e.empty()) result += (result.empty() ? "" : "; ") + ("[" + std::to_string(i) + "] " + e);
  }
  return result;
}

std::string CheckValue(const TExpectedValue& v, const TGlobal& g,
                       const std::function<int(int32_t)>& readByte) {
  // The order matters: a quoted string may contain a tilde or blanks, so it is recognised first. A
  // single number goes on to the bit or integer check.
  if (v.Text.starts_with("'")) return CheckString(v.Text, g, readByte);
  if (v.Text.find('~') != std::string::npos) return CheckReal(v.Text, g, readByte);
  if (v.Text.find(' ') != std::string::npos) return CheckArray(v.Text, g, readByte);
  if (g.Kind == TSymbolTypeKind::_tkBit || g.Bit >= 0) return CheckBit(v.Text, g, readByte);
  return CheckInteger(v.Text, g.Address, g.Size, g.Kind, readByte);
}

}  // namespace

std::vector<std::string> ProgramNames() {
  std::vector<std::string> names;
  std::error_code ignored;
  // With the error code a missing folder gives an empty list instead of an exception.
  for (const auto& entry : std::filesystem::directory_iterator(ProgramsFolder(), ignored))
    if (entry.is_directory()) names.push_back(entry.path().filename().string());
  // Directory order is unspecified; sorting keeps the order of the cases the same on every
  // machine.
  std::sort(names.begin(), names.end());
  return names;
}

TProgramSpec ReadProgramSpec(const std::string& name) {
  TProgramSpec spec;
  spec.Name = name;
  spec.Folder = ProgramsFolder() + name + "/";
  // The main source has the folder's name and comes first in Sources; the other units follow in
  // sorted order.
  const std::string main = name + ".vrsc";
  std::vector<std::string> units;
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(spec.Folder, ignored)) {
    const std::string file = entry.path().filename().string();
    if (entry.path().extension() == ".vrsc" && file != main) units.push_back(file);
  }
  std::sort(units.begin(), units.end());
  if (!std::filesystem::exists(spec.Folder + main)) spec.Error += "no " + main + "\n";
  spec.Sources.push_back(main);
  spec.Sources.insert(spec.Sources.end(), units.begin(), units.end());
  if (!std::filesystem::exists(spec.Folder + "expected.txt")) spec.Error += "no expected.txt\n";
  ReadExpected(ReadFileText(spec.Folder + "expected.txt"), spec);
  // Also catches a file that has only settings, which would otherwise pass without checking
  // anything.
  if (spec.Values.empty()) spec.Error += "expected.txt names no value\n";
  return spec;
}

std::vector<TProgramCase> AllProgramCases(const std::vector<std::vector<int>>& levelGroups) {
  std::vector<std::pair<std::string, std::string>> programs;
  for (const std::string& name : ProgramNames())
    for (const std::string& device : ReadProgramSpec(name).Devices) programs.emplace_back(name, device);
  std::vector<TProgramCase> cases;
  // The level groups form the outer loop, so all programs run with the first group before the
  // second begins. Two groups and three program and device pairs give six cases.
  for (const std::vector<int>& levels : levelGroups)
    for (const auto& [name, device] : programs) cases.push_back({name, device, levels});
  return cases;
}

// Program "math" on device "P1" with levels 0 and 4 gives "math_P1_O0_O4". Anything but letters
// and digits becomes an underscore, so names differing only there would coincide.
std::string CaseName(const TProgramCase& c) {
  std::string name = c.Program + "_" + c.Device;
  for (const int level : c.Levels) name += "_O" + std::to_string(level);
  for (char& ch : name)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return name;
}

// The folder must end in a separator, because file names are appended to it directly. A failure is
// left in Error, with the later fields not filled in.
TBuiltProgram BuildProgram(const TProgramSpec& spec, const std::string& device, const std::string& folder,
                           int level, TCommandLine line) {
  TBuiltProgram built;
  built.Level = level;
  built.Line = line;
  for (const std::string& file : spec.Sources)
    std::filesystem::copy_file(spec.Folder + file, folder + file,
                               std::filesystem::copy_options::overwrite_existing);
  const std::string project = folder + spec.Name + ".vrprj";
  // The temporary stream is closed at the end of this statement, so the project is completely on
  // disk before it is read.
  std::ofstream(project, std::ios::binary) << ProjectFileText(device, spec.ClockHz, spec.Sources, {folder});
  const std::vector<std::string> args =
      line == TCommandLine::Plain ? PlainArguments(spec, project, level) : IdeArguments(spec, project, level);
  if (args.empty()) {
    built.Error = "the project file " + project + " cannot be read";
    return built;
  }
  const TTallixRun run = RunTallixInProcess(args);
  built.HexFile = folder + spec.Name + ".hex";
  built.DebugFile = folder + spec.Name + ".dbg";
  // An exit code of 0 is not enough: the run needs both the hex and the debug file.
  if (run.ExitCode != 0 || !std::filesystem::exists(built.HexFile) ||
      !std::filesystem::exists(built.DebugFile)) {
    built.Error = "tallix failed (exit " + std::to_string(run.ExitCode) + "):\n" + Messages(run.Output);
    return built;
  }
  built.ListingFile = folder + spec.Name + ".lst";
  built.EndAddress = EndAddressOfListing(ReadFileText(built.ListingFile));
  // The build is kept with its error, and the ROM count is still taken from the messages.
  if (built.EndAddress < 0) built.Error = "the listing shows no end of main";
  built.RomUsed = RomUsedOfReport(Messages(run.Output));
  return built;
}

std::string BuildName(const TBuiltProgram& built) {
  const std::string level = "-O" + std::to_string(built.Level);
  return built.Line == TCommandLine::Plain ? level : level + " by the IDE's command line";
}

TProgramBuilds::TProgramBuilds(const TProgramSpec& spec, const std::string& device,
                               const std::vector<int>& levels) {
  for (const TCommandLine line : {TCommandLine::Plain, TCommandLine::Ide})
    for (const int level : levels) {
      // The IDE offers no level above its highest, so those levels are built by the plain command
      // line only.
      if (line == TCommandLine::Ide && level > ide::HighestOptimizationLevel) continue;
      // Each build has a folder of its own, as the output names are the same at every level. The
      // folders are held as long as this object because the paths in the builds point into them.
      FFolders.push_back(std::make_unique<TScratchFolder>());
      FBuilds.push_back(BuildProgram(spec, device, FFolders.back()->Path(), level, line));
    }
}

// Gives every plain build, and an IDE build only when its hex file differs: running identical code
// again would show nothing new. The pointers lead into this object and are valid only while it
// lives.
std::vector<const TBuiltProgram*> TProgramBuilds::Runs() const {
  std::vector<const TBuiltProgram*> runs;
  for (const TBuiltProgram& built : FBuilds) {
    // Never null here, since the constructor builds each IDE level by the plain command line as
    // well.
    const TBuiltProgram* plain = AtLevel(built.Level);
    if (built.Line == TCommandLine::Plain ||
        ReadFileText(built.HexFile) != ReadFileText(plain->HexFile))
      runs.push_back(&built);
  }
  return runs;
}

// Null when the level was not among those built.
const TBuiltProgram* TProgramBuilds::AtLevel(int level) const {
  for (const TBuiltProgram& built : FBuilds)
    if (built.Level == level && built.Line == TCommandLine::Plain) return &built;
  return nullptr;
}

std::string TProgramBuilds::Errors() const {
  std::string errors;
  for (const TBuiltProgram& built : FBuilds)
    if (!built.Error.empty()) errors += "at " + BuildName(built) + ": " + built.Error + "\n";
  return errors;
}

std::string CompareRomUse(const TBuiltProgram& none, const TBuiltProgram& highest) {
  // The count must really shrink: 512 against 480 passes, 512 against 512 does not, nor does a
  // missing count of -1.
  if (none.RomUsed >= 0 && highest.RomUsed >= 0 && highest.RomUsed < none.RomUsed) return {};
  return "ROM used at -O" + std::to_string(highest.Level) + ": " + std::to_string(highest.RomUsed) +
         ", at -O" + std::to_string(none.Level) + ": " + std::to_string(none.RomUsed);
}

std::string CheckValues(const TProgramSpec& spec, const TGlobals& globals,
                        const std::function<int(int32_t)>& readByte) {
  std::string failures;
  for (const TExpectedValue& v : spec.Values) {
    const auto found = globals.find(v.Name);
    // A name unknown to the debug file is a failure of its own, so a misspelt expectation cannot
    // pass unnoticed.
    const std::string failure =
        found == globals.end() ? "is no global of the debug file" : CheckValue(v, found->second, readByte);
    if (!failure.empty()) failures += v.Name + " (line " + std::to_string(v.Line) + ") " + failure + "\n";
  }
  return failures;
}

}  // namespace vel::testing
