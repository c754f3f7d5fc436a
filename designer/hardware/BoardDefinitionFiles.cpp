/*
 * Finds, lists and writes board files in two places, the program's folder and an optional user
 * folder, where a user's file hides the program's file of the same name. GetBoardDefinitionFiles
 * also sets the program's folder, which looking up and saving a board read later, so that folder
 * has to be set before them. The user folder is kept in a static string shared by these functions.
 * Scheme names are gathered with the same folder scan.
 */
#include "designer/hardware/BoardDefinitionFiles.h"

#include <QFileInfo>
#include <filesystem>
#include <string>

#include "designer/hardware/Board.h"
#include "designer/hardware/Controllers.h"
#include "platform/FileNames.h"
#include "platform/Text.h"

namespace vel::designer {

namespace fs = std::filesystem;

namespace {

// Empty until SetUserBoardDefinitionFolder is called, and the functions below take empty to mean
// that there is no user folder.
std::string& UserFolder() {
  static std::string folder;
  return folder;
}

// The folder exists, carries a write permission and the program may write into it.
bool CanWriteInto(const std::string& folder) {
  std::error_code error;
  const fs::perms perms = fs::status(folder, error).permissions();
  // Both tests are needed. The bits do not tell whether this user may write, and a privileged user
  // may pass isWritable even on a folder marked read-only: mode 0555 has none of the write bits
  // and is refused here.
  constexpr fs::perms writable = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
  return !error && fs::is_directory(folder, error) && (perms & writable) != fs::perms::none &&
         QFileInfo(QString::fromStdString(folder)).isWritable();
}

std::string PatternFile(const std::string& folder, std::string_view pattern) {
  // The folder has to end with its delimiter already, since none is added.
  return folder + std::string(pattern) + ".XML";
}

// The names without extension of the regular files of the folder whose extension is `ext`
// (without regard to case), sorted without regard to case.
TStringList FileNamesOf(const std::string& folder, std::string_view ext) {
  TStringList names;
  std::error_code error;
  // With the error code, a folder that cannot be opened gives an empty loop instead of an
  // exception.
  for (const auto& entry : std::filesystem::directory_iterator(ResolvePathCase(folder), error)) {
    const std::string name = entry.path().filename().string();
    if (entry.is_regular_file(error) && SameText(ExtractFileExt(name), ext))
      names.Add(ChangeFileExt(name, ""));
  }
  names.Sort();
  return names;
}

}  // namespace

void SetUserBoardDefinitionFolder(std::string folder) {
  // An empty text must not get a delimiter, or it would no longer count as no user folder.
  UserFolder() = folder.empty() ? folder : IncludeTrailingPathDelimiter(folder);
}

std::unique_ptr<TStringList> GetBoardDefinitionFiles(std::string_view programFolder) {
  SetBoardDefinitionFolder(IncludeTrailingPathDelimiter(programFolder) + "Board Defs/");
  auto result = std::make_unique<TStringList>();
  TStringList names = FileNamesOf(BoardDefinitionFolder(), ".XML");
  if (!UserFolder().empty()) names.AddStrings(FileNamesOf(UserFolder(), ".XML"));
  for (int i = 0; i < names.Count(); ++i) {
    // The names have lost their extension, so it is added again to compare them with the catalogue
    // file names.
    const std::string file = names[i] + ".xml";
    if (!SameText(file, DisplayCatalogueFile) && !SameText(file, TouchCatalogueFile) &&
        result->IndexOf(names[i]) < 0)
      result->Add(names[i]);
  }
  result->Sort();
  return result;
}

std::string BoardDefinitionFile(std::string_view pattern) {
  if (!UserFolder().empty()) {
    const std::string user = PatternFile(UserFolder(), pattern);
    if (FileExists(user)) return user;
  }
  return PatternFile(BoardDefinitionFolder(), pattern);
}

std::string SaveBoardDefinition(const TBoard& board) {
  const std::string user = UserFolder().empty() ? std::string() : PatternFile(UserFolder(), board.Name);
  // A pattern the user already has is rewritten where it is: it hides the program's.
  if (user.empty() || !FileExists(user)) {
    const std::string program = PatternFile(BoardDefinitionFolder(), board.Name);
    // A failed write is not final: when there is a user folder, the board is tried there next.
    if (CanWriteInto(BoardDefinitionFolder()) && board.SaveToFile(program)) return program;
    if (user.empty()) return {};
  }
  std::error_code error;
  // An error here is not examined, because SaveToFile then fails and the result is empty.
  fs::create_directories(UserFolder(), error);
  return board.SaveToFile(user) ? user : std::string();
}

std::unique_ptr<TStringList> GetConfigSchemeNames(std::string_view programFolder) {
  auto result = std::make_unique<TStringList>();
  // Added before the scan and never sorted in, so it stays first, and a scheme file of that name
  // is not listed twice.
  result->Add("Default");
  const TStringList names = FileNamesOf(IncludeTrailingPathDelimiter(programFolder) + "Schemes/", ".cfgsch");
  for (int i = 0; i < names.Count(); ++i)
    if (result->IndexOf(names[i]) < 0) result->Add(names[i]);
  return result;
}

// Follows the same rule as the name test in TBoard::SaveToFile, so an accepted name can become the
// root element; the two have to change together. "Board_2.1" passes, "2Board" and "XmlBoard" do
// not.
bool IsValidPatternName(std::string_view name) {
  if (name.empty() || StartsText("xml", name)) return false;
  const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  if (!letter(name[0])) return false;
  for (char c : name)
    if (!letter(c) && !digit(c) && c != '.' && c != '-') return false;
  return true;
}

}  // namespace vel::designer
