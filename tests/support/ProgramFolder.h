// Test helper: tallix in a program folder of its own, with the named devices' definition units and
// the run-time library sources of every family. The first build of a family compiles its libraries
// there, so rebuilding them (an in-circuit build, another device of the family) touches no other
// test's files.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/TallixRun.h"

namespace vel::testing {

class TProgramFolder {
 public:
  explicit TProgramFolder(const std::vector<std::string>& devices) {
    namespace fs = std::filesystem;
    const fs::path bin = VEL_BIN_DIR;
    const fs::path root = FFolder.Path();
    fs::copy_file(bin / "tallix", root / "tallix");
    fs::create_directories(root / "Defs");
    for (const std::string& device : devices)
      for (const char* ext : {".vrsc", ".vdev"})
        fs::copy_file(bin / "Defs" / (device + ext), root / "Defs" / (device + ext));
    for (const char* family : {"P16", "P16_Enh", "P18"}) {
      fs::create_directories(root / "Uses" / family);
      for (const auto& entry : fs::directory_iterator(bin / "Uses" / family))
        if (entry.is_regular_file() && entry.path().extension() != ".vlb")
          fs::copy_file(entry.path(), root / "Uses" / family / entry.path().filename());
    }
  }

  std::string Program() const { return FFolder.Path() + "tallix"; }
  // The folder with its trailing "/".
  std::string Path() const { return FFolder.Path(); }
  TTallixRun Run(const std::vector<std::string>& args, const std::string& folder = {}) const {
    return RunProgram(Program(), args, folder);
  }

 private:
  TScratchFolder FFolder;
};

}  // namespace vel::testing
