// Regenerates a designer project as velloran does, offscreen: a main window on a program folder of
// its own opens a copy of the project's folder, "Generate Vistel Code" runs as the user picks it
// and "Save All" writes the units into the copy. For a test of generated units:
//   TDesignerGeneration g;
//   ASSERT_TRUE(g.Open(fixtureFolder + "Demo.vrprj"));
//   ASSERT_TRUE(g.Generate());
//   const std::string driver = g.Unit("Demo_driver.vrsc");
#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QTest>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ide/build/BuildStatus.h"
#include "ide/common/Dialogs.h"
#include "ide/common/tests/RecordingDialogs.h"
#include "ide/shell/MainDesigner.h"
#include "ide/shell/MainForm.h"
#include "ide/shell/MainProjects.h"
#include "platform/Text.h"
#include "tests/support/TallixRun.h"

namespace vel::testing {

// A program folder for velloran: the shipped board definitions, the device files and libraries.
inline void PrepareProgramFolder(const std::string& exeFolder) {
  namespace fs = std::filesystem;
  const fs::path bin(VEL_BIN_DIR);
  fs::copy(bin / "Board Defs", fs::path(exeFolder) / "Board Defs", fs::copy_options::recursive);
  for (const char* folder : {"Defs", "Uses"})
    fs::create_directory_symlink(bin / folder, fs::path(exeFolder) / folder);
  fs::create_symlink(bin / "tallix", fs::path(exeFolder) / "tallix");
}

class TDesignerGeneration {
 public:
  TDesignerGeneration() {
    PrepareProgramFolder(Exe.Path());
    Window = ide::CreateMainWindow(Exe.Path());
    Window->resize(1200, 800);
    Window->show();
  }

  // Copies the project file's folder into the scratch folder and opens the copy as "Open Project"
  // does; false when it is no designer project.
  bool Open(const std::string& projectFile) {
    namespace fs = std::filesystem;
    const fs::path source(projectFile);
    fs::copy(source.parent_path(), Folder.Path(),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    Window->Projects().OpenProject(Folder.Path() + source.filename().string());
    return Window->Designer().ActiveDesignerProject() != nullptr;
  }

  // "Generate Vistel Code" as the user picks it and, when the messages window says it finished,
  // "Save All"; false when the generation failed (then nothing is saved).
  bool Generate() {
    if (!Trigger("actGenerateCode")) return false;
    for (const std::string& text : Messages())
      if (text == "Vistel Code Generation succesfully finished") return Trigger("actSaveAll");
    return false;
  }

  // A command of the main window as the user picks it; false while it is disabled.
  bool Trigger(const char* id) {
    Window->Actions().UpdateAll();
    QAction* action = Window->Actions().Find(id);
    if (action == nullptr || !action->isEnabled()) return false;
    action->trigger();
    Window->Actions().UpdateAll();
    return true;
  }

  // The bytes of a file of the copy; empty when there is none.
  std::string Unit(const std::string& fileName) const {
    std::string bytes;
    ReadFileBytes(Folder.Path() + fileName, bytes);
    return bytes;
  }

  // The texts of the messages window, in order.
  std::vector<std::string> Messages() const {
    std::vector<std::string> texts;
    const ide::TfrmBuildStatus& status = Window->BuildStatus();
    for (int row = 0; row < status.RowCount(); ++row) texts.push_back(status.RowMessage(row)->Text);
    return texts;
  }

  TScratchFolder Exe;
  TScratchFolder Folder;  // the project's copy, where the units land
  ide::testing::TRecordingDialogs Dialogs;
  ide::TDialogsScope Scope{Dialogs};
  std::unique_ptr<ide::TfrmMain> Window;
};

}  // namespace vel::testing
