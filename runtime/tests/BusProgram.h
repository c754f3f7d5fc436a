// Test helper: builds a program of runtime/tests/<folder>/ with the real tallix for P18F4520,
// linked with the given run-time libraries, for a run with the display bus helper.
#pragma once

#include <string>
#include <vector>

#include "tests/support/TallixRun.h"

namespace vel::testing {

inline const std::string kBusDevice = "P18F4520";

// Builds <folder>/<name>.vrsc in the scratch folder; "" when its <name>.dbg is there, else
// tallix's output.
inline std::string BuildBusProgram(const TScratchFolder& scratch, const std::string& folder, const std::string& name,
                                   const std::vector<std::string>& libraries) {
  scratch.Write(name + ".vrsc",
                ReadFileText(std::string(VEL_SOURCE_DIR) + "/runtime/tests/" + folder + "/" + name + ".vrsc"));
  std::vector<std::string> args = {"-P" + kBusDevice, "-DBG", "-SP" + scratch.Path(), name + ".vrsc"};
  args.insert(args.end(), libraries.begin(), libraries.end());
  const TTallixRun built = RunTallix(args, scratch.Path());
  if (built.ExitCode != 0 || ReadFileText(scratch.Path() + name + ".dbg").empty())
    return built.Output.empty() ? "tallix failed" : built.Output;
  return "";
}

}  // namespace vel::testing
