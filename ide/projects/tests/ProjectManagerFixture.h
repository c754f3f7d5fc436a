// A project manager over scratch projects, with the main window's actions registered and the
// dialogs answered by the test.
#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QObject>
#include <QTreeWidget>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "compiler/frontend/project/Project.h"
#include "ide/common/ActionRegistry.h"
#include "ide/common/QtText.h"
#include "ide/common/tests/RecordingDialogs.h"
#include "ide/projects/ProjectManager.h"
#include "ide/projects/ProjectNode.h"
#include "tests/support/TallixRun.h"

namespace vel::ide::testing {

class TProjectManagerFixture : public ::testing::Test {
 protected:
  TProjectManagerFixture() {
    for (const char* id :
         {"actRenameFileInProject", "actAddToProject", "actSaveProjectGroup", "actProgram",
          "actAddProjectToGroup", "actBuild", "actBuildAll", "actOpenProjectGroup", "actCloseProjectGroup",
          "actFileNew", "actRemoveFromProject", "actCloseProject", "actSetActiveImageIndex", "actShowDesign"})
      FActions.Add(id, id);
    FManager = std::make_unique<TfrmProjectManager>(ProgramFolder(), FActions);
    FManager->AttachActions();
    FManager->resize(320, 480);
  }
  ~TProjectManagerFixture() override {
    FManager.reset();
    std::filesystem::current_path(FStartFolder);
  }

  std::string ProgramFolder() const { return FFolder.Path() + "prog/"; }
  std::string Path(const std::string& name) const { return FFolder.Path() + name; }
  // A project file with its device and files (relative to its folder); the source files are
  // written too. `extra` is appended to the file as it stands.
  std::string WriteProject(const std::string& name, const std::string& device,
                           const std::vector<std::string>& sources, const std::string& extra = "") {
    const std::string folder = std::filesystem::path(name).parent_path().string() + "/";
    for (const std::string& source : sources)
      if (source.find("missing") == std::string::npos)
        FFolder.Write(folder + source,
                      "program " + std::filesystem::path(source).stem().string() + ";\nbegin\nend.\n");
    return FFolder.Write(name, vel::testing::ProjectFileText(device, 4000000, sources) + extra);
  }
  TProject& Open(const std::string& file, bool activate = true) {
    TProject* project = FManager->OpenProject(file, activate);
    EXPECT_NE(project, nullptr) << file;
    return *project;
  }
  // The first node below `root` (the whole tree when none) with the caption.
  TProjectNode* Node(const std::string& caption, QTreeWidgetItem* root = nullptr) const {
    const auto items = FManager->Tree()->findItems(ToQ(caption), Qt::MatchExactly | Qt::MatchRecursive);
    for (QTreeWidgetItem* item : items) {
      for (QTreeWidgetItem* up = item; up != nullptr; up = up->parent())
        if (root == nullptr || up == root) return TProjectNode::Of(item);
    }
    return nullptr;
  }
  // The captions of a node's children, separated by "|".
  static std::string Children(const QTreeWidgetItem* node) {
    std::string text;
    for (int i = 0; i < node->childCount(); ++i) {
      if (i > 0) text += "|";
      text += FromQ(node->child(i)->text(0));
    }
    return text;
  }

  std::filesystem::path FStartFolder = std::filesystem::current_path();
  vel::testing::TScratchFolder FFolder;
  TRecordingDialogs FDialogs;
  TDialogsScope FScope{FDialogs};
  QObject FOwner;
  TActionRegistry FActions{FOwner};
  std::unique_ptr<TfrmProjectManager> FManager;
};

}  // namespace vel::ide::testing
