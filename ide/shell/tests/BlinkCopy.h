// The example Blink copied into a scratch folder and opened as the main window's project.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "ide/shell/MainForm.h"

namespace vel::ide {

// Copies the example's project, unit and configuration words into `folder` (ending in "/").
inline void CopyBlinkExample(const std::string& folder) {
  for (const char* name : {"Blink.vrprj", "Blink.vrsc", "Blink.cfg"})
    std::filesystem::copy_file(std::string(VEL_SOURCE_DIR) + "/examples/Blink/" + name, folder + name);
}

// The copy in `folder`, opened from the command line as the active project.
inline std::unique_ptr<TfrmMain> OpenBlinkCopy(const std::string& folder) {
  CopyBlinkExample(folder);
  return CreateMainWindow(std::string(VEL_BIN_DIR) + "/", {folder + "Blink.vrprj"});
}

}  // namespace vel::ide
