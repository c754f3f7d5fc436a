// The MIR listing of a unit, with the source line above each run of instructions.
#include "compiler/frontend/project/ProjectInfo.h"
#include "compiler/mir/MirMachine.h"
#include "platform/FileNames.h"
#include "platform/Text.h"

namespace vel {

namespace {

// Number of blank lines standing in for a source that cannot be loaded, so positions from 1 up to
// this number still resolve, to empty text.
constexpr int MissingSourceLines = 10001;

// Search paths take precedence over include paths. Include paths are joined to the name as they
// are, so each must end in its own separator. An empty result means not found.
std::string FindSource(const TProjectInfo* project, const std::string& name) {
  if (!project) return {};
  std::string found = project->FindInSearchPaths(name);
  if (!found.empty()) return found;
  for (int i = 0; i < project->IncludePaths.Count(); ++i) {
    std::string candidate = project->IncludePaths[i] + name;
    if (FileExists(candidate)) return ResolvePathCase(candidate);
  }
  return {};
}

std::vector<TStringList> LoadSources(const TStringList& names, const TProjectInfo* project) {
  std::vector<TStringList> sources(static_cast<size_t>(names.Count()));
  for (int i = 0; i < names.Count(); ++i) {
    TStringList& lines = sources[static_cast<size_t>(i)];
    std::string path = FindSource(project, names[i]);
    if (path.empty() || !lines.LoadFromFile(path)) {
      lines.Clear();
      for (int k = 0; k < MissingSourceLines; ++k) lines.Add("");
    }
  }
  return sources;
}

}  // namespace

// Appends to DumpLines, so routines accumulate there until SaveDump writes them out. The sources
// are loaded afresh for each routine.
void TMIRmachine::DumpRoutine(const TOptimRoutine& routine) {
  const TMirList& code = *routine.Code;
  std::vector<TStringList> sources = LoadSources(SourceFiles, ProjectInfo);
  // No instruction starts out with file index -1, so the first one listed prints its source
  // header.
  DumpFile = -1;
  DumpLine = -1;
  DumpLines.Add(InstToMIRText(*code[static_cast<size_t>(routine.BeginIndex)]));
  for (const TBasicBlock& block : routine.Blocks) {
    for (int32_t i = block.FirstIndex; i <= block.LastIndex; ++i) {
      const TinstMIR& instr = *code[static_cast<size_t>(i)];
      if (instr.Kind == TMirInstKind::_mkInitDone) continue;
      // Consecutive instructions from one source line share a single header.
      if (instr.FileIndex != DumpFile || instr.Line != DumpLine) {
        DumpFile = instr.FileIndex;
        DumpLine = instr.Line;
        bool knownFile = DumpFile >= 0 && DumpFile < SourceFiles.Count();
        std::string header = "//" + (knownFile ? SourceFiles[DumpFile] : std::string()) + "," +
                             std::to_string(DumpLine) + " :: \t\t";
        const TStringList* lines = knownFile ? &sources[static_cast<size_t>(DumpFile)] : nullptr;
        if (!lines || DumpLine < 1 || DumpLine > lines->Count()) {
          DumpLines.Add(header + "unresolved line");
          break;  // the rest of the block is left out
        }
        DumpLines.Add(header + Trim((*lines)[DumpLine - 1]));
      }
      DumpLines.Add(InstToMIRText(instr));
    }
  }
  DumpLines.Add(InstToMIRText(*code[static_cast<size_t>(routine.EndIndex)]));
}

bool TMIRmachine::SaveDump(const std::string& fileName) {
  // Without an optimiser the list is cut into routines here.
  const auto split = Optimizer ? decltype(Optimizer->Routines){} : SplitIntoRoutines(Items);
  // With an optimiser, its own routines are listed, so they must have been filled by then or the
  // listing stays empty.
  for (const auto& routine : Optimizer ? Optimizer->Routines : split) DumpRoutine(*routine);
  bool saved = DumpLines.SaveToFile(fileName);
  // Emptied even when saving failed, so the next dump does not repeat these lines.
  DumpLines.Clear();
  return saved;
}

}  // namespace vel
