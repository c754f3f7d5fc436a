// Test helper: in-circuit builds by the real tallix from one program folder of this test program,
// so the in-circuit run-time libraries they compile never replace the build's shared ones.
#pragma once

#include <string>

#include "tests/support/ProgramFolder.h"

namespace vel::icd {

inline const vel::testing::TProgramFolder& IcdProgramFolder() {
  static const vel::testing::TProgramFolder folder(
      {"P16F887", "P16F1825", "P16F1527", "P18F4520", "P18F26K42"});
  return folder;
}

// tallix's in-circuit build of the project, run in its folder.
inline vel::testing::TTallixRun BuildForIcd(const std::string& projectFolder,
                                            const std::string& projectName) {
  return IcdProgramFolder().Run({"-DBG", "-MSF", "-PF" + projectFolder + projectName, "-UICD"},
                                projectFolder);
}

}  // namespace vel::icd
