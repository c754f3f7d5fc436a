// Utilities the generators, the designer and the IDE shell share: identifiers made from free
// text and the check of user-given names, time stamps and XML names, the files of a designer
// project, and the folder copy of the generated-file backups.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/StringList.h"

namespace vel::designer {

// Drops every ".", turns every other character that is no letter, digit or "_" into "_", and puts
// "_" in front when the result does not begin with a letter or "_".
std::string MakeIdentifier(std::string_view text);
// Checks a name of kind "project", "picture" or "font"; an invalid project or picture name is
// reported in a warning dialog. True when the name is valid.
bool ValidateResourceName(std::string_view name, std::string_view kind);
std::unique_ptr<TStringList> GetSpinnerStyleNames();
std::unique_ptr<TStringList> GetSpinnerScaleNames();
std::unique_ptr<TStringList> StringsFromArray(const std::vector<std::string>& texts);
void StringsToArray(const TStringList& strings, std::vector<std::string>& texts);
// The local time "yyyymmddhhnnss".
std::string TimeStampString();
bool IsValidXmlName(std::string_view text);

// The project file of a file: <folder><name>.vrprj, else <folder><name>_Code/<product>/<name>.vrprj
// when that exists; empty otherwise.
std::string GetProjectFileOfFolder(std::string_view file);
// The designer file that the project file names (key "File" of section "Vistel"); a relative
// name is taken from the project file's folder. Empty when the key is missing or empty.
std::string GetVistelFileOfProject(std::string_view projectFile);
// VERSION of the designer file's information block; throws EConvertError when it is no number.
int32_t GetProjectFileVersion(std::string_view designerFile);
// Copies the file into the folder (made when missing) unless a file of its name is there.
bool CopyFileToFolder(std::string_view file, std::string_view folder);
// CopyFileToFolder with a relative file name taken from the base folder.
bool CopyProjectFileToFolder(std::string_view baseFolder, std::string_view file, std::string_view folder);

// Copies the files of the source folder that match the mask ("*", "*.vrsc") into the destination,
// which is made with its parents (throws std::runtime_error "Cannot create <folder>" when it
// cannot be). A file already in the destination is copied over with mode 2 only when the
// source's is newer. Recursion copies sub-folders into folders of their names, or with flatten
// into the destination itself; clearReadOnly makes the copies of read-only files writable.
// Files go through WriteFileBytes: a file that is a link leading outside its folder is neither
// read nor written through (std::runtime_error naming it and the reason).
// Relative paths are taken from the current folder, which the copy never changes.
bool CopyFolder(std::string_view source, std::string_view destination, std::string_view mask, int32_t mode,
                bool recurse, bool flatten, bool clearReadOnly);

// Web links written into generated file headers; this environment keeps no tables of them.
std::string GetDeviceVendorLink(std::string_view deviceName);
std::string GetCompilerProductLink(std::string_view productTitle);
std::string GetBoardLink(std::string_view boardName);
std::string GetMultimediaBoardLink();

}  // namespace vel::designer
