// Test helper: a program of tests/programs built by tallix for a device with its debug file,
// listing and disassembly address file, and the device's description.
#pragma once

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "compiler/frontend/mcu/McuInfo.h"
#include "tests/support/TallixRun.h"

namespace vel::testing {

class TProgramBuild {
 public:
  TProgramBuild(const std::string& name, const std::string& device, std::vector<std::string> options = {})
      : FName(name) {
    Source = ReadFileText(std::string(VEL_SOURCE_DIR) + "/tests/programs/" + name + "/" + name + ".vrsc");
    FFolder.Write(name + ".vrsc", Source);
    FFolder.Write(name + ".vrprj", ProjectFileText(device, 8000000, {name + ".vrsc"}));
    // After the option that names the device, as the IDE passes them.
    options.insert(options.begin(), {"-DBG", "-MSF", "-PF" + File(".vrprj")});
    const TTallixRun run = RunTallix(options, FFolder.Path());
    Error = run.ExitCode == 0 ? "" : run.Output;
    Mcu = CreateMcuInfo(device);
    Mcu->LoadFromFile(std::string(VEL_BIN_DIR) + "/Defs/" + device + ".vdev");
  }

  // The build's file of that extension (".dbg", ".lst", ".dlt", ...).
  std::string File(const std::string& extension) const { return FFolder.Path() + FName + extension; }
  // The 1-based line of the source that holds the text; -1 when none does.
  int SourceLine(const std::string& text) const {
    std::istringstream in(Source);
    int n = 0;
    for (std::string line; std::getline(in, line);) {
      ++n;
      if (line.find(text) != std::string::npos) return n;
    }
    return -1;
  }

  std::string Error;  // tallix's output when the build failed
  std::string Source;
  std::unique_ptr<TMcuInfoPIC> Mcu;

 private:
  std::string FName;
  TScratchFolder FFolder;
};

}  // namespace vel::testing
