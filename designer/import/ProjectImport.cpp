/*
 * Brings a design on disk to the current format, in an order where nothing in the project changes
 * before its backup is complete. ImportProject checks the version, converts designs older than 7
 * in memory, copies the project folder, and then removes the history, edits the project file and
 * rewrites the design. A failure before the last stage leaves the project as it was; a later one
 * can leave it partly changed, and the result then names the backup folder. Version 7 skips the
 * widget conversion and gets text replacements instead.
 */
#include "designer/import/ProjectImport.h"

#include <array>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "designer/componenttext/ClassRegistry.h"
#include "designer/hardware/SectionReader.h"
#include "designer/import/LegacyClasses.h"
#include "designer/import/OldDesign.h"
#include "designer/project/ProjectKinds.h"
#include "platform/FileNames.h"
#include "platform/IniFile.h"
#include "platform/Numbers.h"
#include "platform/StringList.h"
#include "platform/Text.h"

namespace vel::designer {

namespace fs = std::filesystem;

namespace {

// `Part` is searched for anywhere in the lower-cased entry of a project file, so it has to be
// lower case itself; `Key` is the entry of the "Vistel" section that receives the file.
struct TLinkedFile {
  std::string_view Part, Key;
};
constexpr std::array<TLinkedFile, 6> LinkedFiles{{{"_main", "_etMain"},
                                                  {"_objects", "_etObjects"},
                                                  {"_driver", "_etDriver"},
                                                  {"_events_code", "_etEvents"},
                                                  {"_resources", "_etResources"},
                                                  {"_types", "_etTypes"}}};

std::string WithoutExtension(const std::string& path) {
  return ChangeFileExt(path, "");
}

// Both paths are resolved first, so links and ".." cannot hide where a path leads. For the folder
// /p/app, /p/app/x gives "x" and is inside, while /p/app_backup gives "../app_backup" and is not.
// The folder itself gives "." and counts as inside.
bool IsInside(const fs::path& path, const fs::path& folder) {
  const fs::path relative = fs::weakly_canonical(path).lexically_relative(fs::weakly_canonical(folder));
  return !relative.empty() && *relative.begin() != "..";
}

// Beside the destination when it exists, else beside the project folder; never inside the folder
// it copies.
std::string BackupFolderOf(const TImportRequest& request, const fs::path& projectFolder,
                           const std::string& stamp) {
  const std::string design = ExtractFileName(WithoutExtension(request.DesignerFile));
  std::error_code error;
  if (!request.Destination.empty() && fs::is_directory(request.Destination, error)) {
    fs::path folder = fs::path(request.Destination).lexically_normal();
    // A path with a final slash has no file name: /p/app/ would give /p/app/_backup, inside the
    // folder instead of beside it. Dropping the slash gives /p/app_backup.
    if (!folder.has_filename()) folder = folder.parent_path();
    const fs::path backup = folder.string() + "_backup";
    // A backup inside the copied folder would be copied into itself, so such a destination falls
    // through to the stamped folder below. The final "/" is needed because ImportProject appends
    // file names directly.
    if (!IsInside(backup, projectFolder)) return (backup / design).string() + "/";
  }
  return (projectFolder.parent_path() / (design + "_" + stamp + "_backup")).string() + "/";
}

void LinkProjectFiles(const TImportRequest& request) {
  TIniFile project(request.ProjectFile);
  project.Load();
  // An existing link to a design is kept, not replaced.
  if (!project.ValueExists("Vistel", "File")) project.WriteString("Vistel", "File", request.DesignerFile);
  std::vector<std::string> files;
  for (std::string_view list : {"FILES", "HEADERS"}) {
    for (std::string& file : project.ReadNumberedList(list, "FILE", project.ReadInteger(list, "Count", 0))) {
      // Only the comparison uses lower case; the file is stored with its own spelling. The first
      // matching part wins for a file, and when two files match the same part, the later one
      // replaces the earlier in the key.
      const std::string lower = LowerCase(file);
      for (const TLinkedFile& linked : LinkedFiles)
        if (lower.find(linked.Part) != std::string::npos) {
          project.WriteString("Vistel", linked.Key, file);
          break;
        }
      files.push_back(std::move(file));
    }
  }
  // The section is erased before it is filled, so a shorter list leaves no old File entries
  // behind. The new one numbers the entries from 0, those of FILES before those of HEADERS.
  project.EraseSection("OPENED_FILES");
  if (!files.empty()) {
    project.WriteInteger("OPENED_FILES", "Count", static_cast<int32_t>(files.size()));
    for (std::size_t i = 0; i < files.size(); ++i)
      project.WriteString("OPENED_FILES", "File" + std::to_string(i), files[i]);
  }
  project.UpdateFile();
}

// Every 'Stop' becomes 'None' and the version line says 8, without regard to case.
std::string ConvertVersion7(const std::string& text) {
  return StringReplaceAll(StringReplaceAll(text, "'Stop'", "'None'", true), "VERSION       = 7",
                          "VERSION       = 8", true);
}

}  // namespace

// `version` is meaningful only when the result is true; a negative number also counts as not
// valid.
bool ReadDesignerVersion(const TStringList& lines, int32_t& version) {
  TStringList info;
  GetSection(info, lines, "PROJECT_INFO_START", true, false);
  return TryStrToInt(GetSectionValue(info, "VERSION"), version) && version >= 0;
}

bool ReadDesignerFileVersion(const std::string& designerFile, int32_t& version) {
  TStringList lines;
  return lines.LoadFromFile(designerFile) && ReadDesignerVersion(lines, version);
}

std::string FindCompilerProject(const std::string& designerFile, const std::string& productTitle) {
  std::error_code error;
  if (designerFile.empty() || !fs::exists(designerFile, error)) return {};
  const fs::path folder = fs::path(designerFile).parent_path();
  const std::string name = ExtractFileName(WithoutExtension(designerFile));
  for (const fs::path& candidate :
       {folder / (name + ".vrprj"), folder / (name + "_Code") / productTitle / (name + ".vrprj")})
    if (fs::is_regular_file(candidate, error)) return candidate.string();
  return {};
}

TImportResult ImportProject(const TImportRequest& request, const std::string& timeStamp,
                            const std::function<void(const std::string& record)>& report) {
  using TKind = TImportResult::TKind;
  std::error_code error;
  // The empty result carries the default kind, NothingToDo, so a missing file is not reported as a
  // failure.
  if (!fs::is_regular_file(request.ProjectFile, error) || !fs::is_regular_file(request.DesignerFile, error))
    return {};
  TStringList lines;
  if (!lines.LoadFromFile(request.DesignerFile))
    return {TKind::Failed, "The designer file " + request.DesignerFile + " cannot be read.", {}};
  TStringList info;
  GetSection(info, lines, "PROJECT_INFO_START", true, false);
  int32_t version = 0;
  if (!ReadDesignerVersion(lines, version))
    return {TKind::Failed, "The designer file " + request.DesignerFile + " has no valid VERSION.", {}};
  if (version == CurrentVistelVersion) return {TKind::AlreadyCurrent, "No need for import.", {}};
  if (version > CurrentVistelVersion)
    return {TKind::Failed,
            "The designer file " + request.DesignerFile + " has the version " + std::to_string(version) +
                ", newer than this program reads (" + std::to_string(CurrentVistelVersion) + ").",
            {}};
  // Files older than version 7 are converted in memory first: a file the conversion cannot read
  // leaves everything as it was.
  std::string converted;
  std::string collection;
  const std::string collectionFile = ChangeFileExt(request.DesignerFile, ".ers");
  // The widgets built while the design converts ask for the kind of project.
  SetImportedControllerName(GetSectionValue(info, "CONTROLLER"));
  // What converted with a loss, told once the import goes ahead.
  std::vector<std::string> losses;
  if (version < 7) {
    try {
      // The registry needs both sets: the legacy names to build objects from the text, the current
      // names to create their replacements.
      TClassRegistry classes;
      RegisterOldDgrObjects(classes);
      RegisterAllDgrObjects(classes);
      const auto lost = [&losses](const std::string& message) { losses.push_back(message); };
      converted = ConvertOldDesign(lines, classes, lost);
      TStringList oldCollection;
      // Without a collection file that loads, `collection` stays empty, and the rewriting step
      // further down leaves that file alone.
      if (fs::is_regular_file(collectionFile, error) && oldCollection.LoadFromFile(collectionFile))
        collection = ConvertResourceCollection(oldCollection, classes, GetSectionValue(info, "CONTROLLER"), lost);
    } catch (const std::exception& e) {
      return {TKind::Failed,
              "The designer file " + request.DesignerFile + " cannot be imported: " + e.what() +
                  " The file was left as it was.",
              {}};
    }
  }

  const fs::path projectFolder = fs::path(request.ProjectFile).parent_path();
  TImportResult result{TKind::Imported, {}, BackupFolderOf(request, projectFolder, timeStamp)};
  // The copy runs only if the folder could be created, and an error from either step ends the
  // import below. No overwrite option is given, so a backup folder that already holds one of the
  // files makes the copy fail.
  fs::create_directories(result.BackupFolder, error);
  // Links are kept as links: what they lead to outside the project is not copied.
  if (!error)
    fs::copy(projectFolder, result.BackupFolder,
             fs::copy_options::recursive | fs::copy_options::copy_symlinks, error);
  if (error)
    return {TKind::Failed,
            "The project could not be backed up in " + result.BackupFolder + ": " + error.message(),
            result.BackupFolder};
  if (report) {
    report("  122\t0\t" + result.BackupFolder + "\tProject backup in:");
    for (const std::string& loss : losses) report("  122\t0\t" + request.DesignerFile + "\t" + loss);
  }
  // Only once the backup is complete: the design's history.
  const std::string design = ExtractFileName(request.DesignerFile);
  const fs::path code =
      fs::path(request.DesignerFile).parent_path() / (design.substr(0, design.find('.')) + "_Code");
  // The error is not examined here, so a design without a history folder is imported like any
  // other.
  fs::remove_all(code / "History", error);
  fs::remove_all(code / "__HistoryBKP", error);
  // Runs after the copy, so the backup holds the project file without these edits.
  LinkProjectFiles(request);
  if (version < 7) {
    if (!collection.empty()) {
      const std::string saved = result.BackupFolder + ExtractFileName(collectionFile);
      // The collection lies beside the designer file, which need not be in the copied project
      // folder. If it is not in the backup yet, it is added before it is overwritten.
      if (!fs::exists(saved, error)) fs::copy_file(collectionFile, saved, error);
      if (!WriteFileBytes(collectionFile, collection))
        return {TKind::Failed, "The resource collection " + collectionFile + " could not be rewritten.",
                result.BackupFolder};
    }
  } else {
    std::string text;
    // The design is taken as one text instead of being rebuilt from `lines`, so everything outside
    // the replacements is passed on unchanged.
    if (!ReadFileBytes(request.DesignerFile, text))
      return {TKind::Failed, "The designer file " + request.DesignerFile + " cannot be read.",
              result.BackupFolder};
    converted = ConvertVersion7(text);
  }
  // The design is written last. Until then it carries its old VERSION, so an import that stopped
  // earlier is not taken for AlreadyCurrent on the next run.
  if (!WriteFileBytes(request.DesignerFile, converted))
    return {TKind::Failed, "The designer file " + request.DesignerFile + " could not be rewritten.",
            result.BackupFolder};
  return result;
}

}  // namespace vel::designer
