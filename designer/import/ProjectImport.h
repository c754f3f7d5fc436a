// The import of a designer file of an older format version: the project folder backed up beside
// itself, the project file linked to the design's generated files, and the designer file
// rewritten in the current form (version 7 needs two text replacements, older files the legacy
// widget classes).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/StringList.h"

namespace vel::designer {

inline constexpr int CurrentVistelVersion = 8;

struct TImportRequest {
  std::string ProjectFile;   // the compiler project (".vrprj")
  std::string DesignerFile;  // the design (".vistel")
  std::string Destination;   // an existing folder the backup goes beside; may be empty
};

struct TImportResult {
  enum class TKind { NothingToDo, AlreadyCurrent, Imported, Failed };
  TKind Kind = TKind::NothingToDo;
  std::string Message;       // for AlreadyCurrent and Failed
  std::string BackupFolder;  // with its final "/"
};

// The format version in the information block of the designer file's lines; false when it has
// none that reads as a number of 0 or more.
bool ReadDesignerVersion(const TStringList& lines, int32_t& version);
// The same for a file on disk; false also when it cannot be read.
bool ReadDesignerFileVersion(const std::string& designerFile, int32_t& version);

// The first existing of <folder>/<name>.vrprj and <folder>/<name>_Code/<product>/<name>.vrprj;
// empty when the designer file does not exist or neither is there.
std::string FindCompilerProject(const std::string& designerFile, const std::string& productTitle);

// Nothing happens unless both files exist. `report` receives the messages window's record of the
// backup; `timeStamp` is "yyyymmddhhnnss" of now.
TImportResult ImportProject(const TImportRequest& request, const std::string& timeStamp,
                            const std::function<void(const std::string& record)>& report);

}  // namespace vel::designer
