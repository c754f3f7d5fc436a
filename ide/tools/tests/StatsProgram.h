// A program with nested and shared calls, a constant table and SFR uses, built by the real tallix
// into a scratch folder as Stats.vrprj.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Numbers.h"
#include "tests/support/TallixRun.h"

namespace vel::ide {

// Nested and shared calls (main / Alpha / Gamma / Delta, Beta / Xeno / Gamma), a constant table and SFR uses.
constexpr const char* StatsSource = R"(program Stats;

const
  Table: array[4] of byte = (1, 2, 3, 4);

var
  total: byte;
  counter: word;

procedure Delta;
begin
  total := total + 1;
end;

procedure Gamma;
begin
  Delta;
  PORTA := total;
end;

procedure Alpha;
begin
  Gamma;
end;

procedure Xeno;
begin
  Gamma;
end;

procedure Beta;
begin
  Xeno;
end;

begin
  TRISA := 0;
  total := Table[counter];
  Alpha;
  Beta;
  counter := counter + TMR0;
end.
)";

inline std::string DefinitionFile(const std::string& device) {
  return std::string(VEL_BIN_DIR) + "/Defs/" + device + ".vdev";
}

// Builds the source as Stats.vrprj for the device, with a heap of `heap` bytes when given; the
// linker's messages.
inline std::string BuildStats(const vel::testing::TScratchFolder& folder, const std::string& device, int heap = 0,
                              const std::string& source = StatsSource) {
  folder.Write("Stats.vrsc", source);
  folder.Write("Stats.vrprj", vel::testing::ProjectFileText(device, 8000000, {"Stats.vrsc"}));
  std::vector<std::string> args{"-DBG", "-MSF", "-SP" + folder.Path(), "-PF" + folder.Path() + "Stats.vrprj"};
  if (heap > 0) args.insert(args.end(), {"-HEAP", std::to_string(heap)});
  const vel::testing::TTallixRun run = vel::testing::RunTallix(args);
  EXPECT_EQ(run.ExitCode, 0) << run.Output;
  return run.Output;
}

// The number after `label` in the linker's memory report ("Used RAM (bytes): 5 (1%)"); -1 without one.
inline int64_t Reported(const std::string& output, const std::string& label) {
  const std::size_t at = output.find(label);
  if (at == std::string::npos) return -1;
  const std::size_t colon = output.find("): ", at);
  const std::size_t end = output.find(' ', colon + 3);
  return StrToInt64Def(output.substr(colon + 3, end - colon - 3), -1);
}

}  // namespace vel::ide
