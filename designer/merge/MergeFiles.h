// The merge of a generation's files: each file merged on its own by a worker of its own, the
// history's "mg" results dated after their files once the user's copies have changed.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "designer/merge/Merge.h"

namespace vel::designer {

struct TMergedFile {
  std::string Name;                  // the file name without folder
  std::unique_ptr<TfrmMerge> Worker;  // keeps the final comparison for the merge editor
  bool Merged = true;                 // false: needs a manual merge, or Error says why it failed
  std::string Error;
};

struct TMergeRun {
  bool Changed = false;  // some user copy differed from its base
  std::vector<TMergedFile> Files;
};

struct TMergeFolders {
  std::string Base, User, New;  // each with its trailing "/"
};

// The files merged for project name N: N_main.vrsc, with mergeResources N_resources.vrsc, then
// N_driver.vrsc. The handler gets the file each merge leaves for the project (TfrmMerge::Merge).
TMergeRun MergeGeneratedFiles(std::string_view projectName, const TMergeFolders& folders, bool mergeResources,
                              bool importedProject, const TfrmMerge::TFileMergedHandler& handler);

// Moves the file's modification time two seconds on; nothing when the file is missing.
void AdvanceFileTime(const std::string& path);

}  // namespace vel::designer
