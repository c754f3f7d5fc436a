/*
 * Builds the file names from the project name and runs a separate TfrmMerge over each in turn,
 * main first and driver last. A failed write is recorded in that file's entry and the loop goes
 * on. The merges share run.Changed, which Merge sets but never clears, so one changed file also
 * advances the results of the files after it.
 */
#include "designer/merge/MergeFiles.h"

#include <chrono>
#include <filesystem>

namespace vel::designer {

TMergeRun MergeGeneratedFiles(std::string_view projectName, const TMergeFolders& folders, bool mergeResources,
                              bool importedProject, const TfrmMerge::TFileMergedHandler& handler) {
  const std::string name(projectName);
  std::vector<std::string> files{name + "_main.vrsc"};
  if (mergeResources) files.push_back(name + "_resources.vrsc");
  files.push_back(name + "_driver.vrsc");
  TMergeRun run;
  for (const std::string& file : files) {
    TMergedFile& merged = run.Files.emplace_back();
    merged.Name = file;
    merged.Worker = std::make_unique<TfrmMerge>();
    merged.Worker->SetFileMergedHandler(handler);
    try {
      merged.Merged = merged.Worker->Merge(folders.Base + file, folders.User + file, folders.New + file,
                                           run.Changed, importedProject);
    } catch (const EMergeWriteError& error) {
      merged.Merged = false;
      merged.Error = error.what();
    }
    if (run.Changed) AdvanceFileTime(folders.New + file + "mg");
  }
  return run;
}

void AdvanceFileTime(const std::string& path) {
  std::error_code error;
  // The error_code overload reports a missing file without throwing.
  const std::filesystem::file_time_type time = std::filesystem::last_write_time(path, error);
  if (!error) std::filesystem::last_write_time(path, time + std::chrono::seconds(2), error);
}

}  // namespace vel::designer
