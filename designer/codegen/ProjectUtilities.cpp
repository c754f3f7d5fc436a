/*
 * Turns free text into identifiers, checks names, finds the files that belong to a designer
 * project and copies files and folders. Project lookup works in both directions: from a file to
 * its .vrprj by name, and from a .vrprj to its designer file through an ini key. CopyFolder makes
 * both paths absolute and hands them to CopyFolderContents, which calls itself for sub-folders and
 * passes each chosen file to CopyOne. Failures there arrive as exceptions, while the single-file
 * copies report them as false.
 */
#include "designer/codegen/ProjectUtilities.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <regex>
#include <stdexcept>

#include "designer/hardware/BoardXml.h"
#include "designer/hardware/SectionReader.h"
#include "ide/common/Dialogs.h"
#include "ide/common/Utils.h"
#include "platform/FileNames.h"
#include "platform/IniFile.h"
#include "platform/Text.h"

namespace vel::designer {

namespace fs = std::filesystem;

namespace {

// ASCII letters only: the bytes of an accented UTF-8 letter fail here, so MakeIdentifier turns
// each of them into "_".
bool IsIdentifierStart(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool IsIdentifierChar(char c) {
  return IsIdentifierStart(c) || (c >= '0' && c <= '9');
}

// "*" matches any run of characters, "?" one; without regard to case.
bool MatchesMask(std::string_view name, std::string_view mask) {
  if (mask.empty()) return name.empty();
  // The star either stands for nothing or takes one more character and stays. For "Main.vrsc" and
  // "*.vrsc" it takes "Main" before the rest matches. "*.*" needs a dot in the name.
  if (mask.front() == '*')
    return MatchesMask(name, mask.substr(1)) || (!name.empty() && MatchesMask(name.substr(1), mask));
  return !name.empty() && (mask.front() == '?' || UpCase(mask.front()) == UpCase(name.front())) &&
         MatchesMask(name.substr(1), mask.substr(1));
}

bool Skipped(const std::string& name) {
  const std::string upper = UpperCase(name);
  return upper == "RECYCLED" || upper == "$RECYCLE" || name.starts_with('.');
}

// Through WriteFileBytes, whose rule refuses a link leading outside its folder; a source that is
// such a link is not read either. Throws std::runtime_error naming the file and the reason.
void CopyOne(const fs::path& from, const fs::path& to, bool clearReadOnly) {
  if (IsLinkLeadingOut(from.string()))
    throw std::runtime_error(from.string() + " is a link leading outside its folder: not copied");
  std::string bytes;
  if (!ReadFileBytes(from.string(), bytes)) return;  // a source that cannot be read is left out
  if (!WriteFileBytes(to.string(), bytes))
    throw std::runtime_error("Cannot write " + to.string() + ": " + LastWriteError());
  std::error_code error;
  const fs::perms perms = fs::status(from, error).permissions();
  // Done after the bytes are written, since a read-only copy could not be filled. Only the owner's
  // write bit is carried over, and a failure to remove it is ignored.
  if (!clearReadOnly && !error && (perms & fs::perms::owner_write) == fs::perms::none)
    fs::permissions(to, fs::perms::owner_write, fs::perm_options::remove, error);
}

void CopyFolderContents(const fs::path& source, const fs::path& destination, std::string_view mask,
                        int32_t mode, bool recurse, bool flatten, bool clearReadOnly) {
  std::error_code error;
  // Existence is tested first because create_directories also returns false for a folder that is
  // already there.
  if (!fs::exists(destination, error) && !fs::create_directories(destination, error))
    throw std::runtime_error("Cannot create " + IncludeTrailingPathDelimiter(destination.string()));
  // A source folder that cannot be opened gives an empty iteration: nothing is copied and nothing
  // is thrown.
  for (const fs::directory_entry& entry : fs::directory_iterator(source, error)) {
    const std::string name = entry.path().filename().string();
    if (Skipped(name)) continue;
    if (entry.is_directory(error)) {
      // A destination directly inside the source is passed over, or the copy would descend into
      // its own output.
      if (!recurse || fs::equivalent(entry.path(), destination, error)) continue;
      // The mask is not applied to folder names, and without flatten a sub-folder is made even
      // when none of its files match. With flatten, equal names from different sub-folders meet in
      // one folder, where the rule for existing files decides which stays.
      CopyFolderContents(entry.path(), flatten ? destination : destination / name, mask, mode, recurse,
                         flatten, clearReadOnly);
    } else if (MatchesMask(name, mask)) {
      const fs::path target = destination / name;
      if (!fs::exists(target, error)) {
        CopyOne(entry.path(), target, clearReadOnly);
        continue;
      }
      const fs::file_time_type old = fs::last_write_time(target, error);
      if (error) continue;  // a destination that cannot be read is left alone
      // Equal times leave the destination alone, as does a source time that cannot be read,
      // because the call then returns the smallest time value.
      if (mode == 2 && entry.last_write_time(error) > old) CopyOne(entry.path(), target, clearReadOnly);
    }
  }
}

std::unique_ptr<TStringList> ListOf(std::initializer_list<std::string_view> names) {
  auto list = std::make_unique<TStringList>();
  for (std::string_view name : names) list->Add(std::string(name));
  return list;
}

}  // namespace

// "1.5 V" becomes "15_V" and then "_15_V"; empty text gives "_".
std::string MakeIdentifier(std::string_view text) {
  std::string result;
  for (char c : text)
    if (c != '.') result += IsIdentifierChar(c) ? c : '_';
  if (result.empty() || !IsIdentifierStart(result.front())) result.insert(0, "_");
  return result;
}

bool ValidateResourceName(std::string_view name, std::string_view kind) {
  std::string text = UpperCase(ExtractFileName(name));
  // The text is already in upper case, so the extensions match however the user typed them. A dot
  // that remains makes the name invalid: the picture "logo.png" fails. Other kinds lose no
  // extension and fail without a dialog.
  const auto drop = [&text](std::string_view part) { text = StringReplaceAll(text, part, ""); };
  if (kind == "project") drop(".VISTEL");
  if (kind == "picture") {
    drop(".BMP");
    drop(".JPG");
    drop(".JPEG");
  }
  const bool valid = !text.empty() && IsIdentifierStart(text.front()) &&
                     std::all_of(text.begin(), text.end(), IsIdentifierChar);
  if (!valid && (kind == "project" || kind == "picture")) {
    const std::string k = kind == "project" ? "Project" : "Image";
    ide::Dialogs().AskWarning("Wrong " + k + " name",
                              k + " names can not contain spaces or punctuation marks.",
                              k + " names can not start with spaces, numbers or punctuation marks");
  }
  return valid;
}

std::unique_ptr<TStringList> GetSpinnerStyleNames() {
  return ListOf({"_ssCircleDots", "_ssLineDots", "_ssRotatingClock", "_ssOrbitingDots"});
}

std::unique_ptr<TStringList> GetSpinnerScaleNames() {
  return ListOf({"_scNone", "_scHalf_Screen", "_scFull_Screen"});
}

std::unique_ptr<TStringList> StringsFromArray(const std::vector<std::string>& texts) {
  auto list = std::make_unique<TStringList>();
  for (const std::string& text : texts) list->Add(text);
  return list;
}

void StringsToArray(const TStringList& strings, std::vector<std::string>& texts) {
  texts.clear();
  for (int i = 0; i < strings.Count(); ++i) texts.push_back(strings[i]);
}

std::string TimeStampString() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  localtime_r(&now, &local);
  // Room for 14 digits and the closing zero. The fixed width makes the stamps sort by time as
  // plain text.
  char text[16];
  std::strftime(text, sizeof text, "%Y%m%d%H%M%S", &local);
  return text;
}

bool IsValidXmlName(std::string_view text) {
  if (StartsText("xml", text)) return false;
  // Static, so the pattern is compiled once. It needs at least one leading letter or "_": "a-1"
  // passes, "1a" and empty text do not.
  static const std::regex pattern("^[a-zA-Z_]+[0-9a-zA-Z_.-]*$");
  return std::regex_match(text.begin(), text.end(), pattern);
}

std::string GetProjectFileOfFolder(std::string_view file) {
  const std::string folder = ExtractFilePath(file);
  const std::string name = ChangeFileExt(ExtractFileName(file), "");
  // The extension given does not matter: "/p/Demo.vistel" looks for "/p/Demo.vrprj" first.
  if (const std::string beside = folder + name + ".vrprj"; FileExists(beside)) return beside;
  const std::string inCode = folder + name + "_Code/" + ide::GetProductTitle() + "/" + name + ".vrprj";
  return FileExists(inCode) ? inCode : std::string();
}

std::string GetVistelFileOfProject(std::string_view projectFile) {
  TIniFile ini{std::string(projectFile)};
  ini.Load();
  // Backslashes become slashes before the test for an absolute path. The result is not checked for
  // existence.
  std::string value = StringReplaceAll(ini.ReadString("Vistel", "File", ""), "\\", "/");
  if (value.empty() || value.starts_with('/')) return value;
  return ExpandFileName(ExtractFilePath(ExpandFileName(projectFile)) + value);
}

int32_t GetProjectFileVersion(std::string_view designerFile) {
  TStringList lines;
  std::string bytes;
  ReadFileBytes(std::string(designerFile), bytes);
  lines.SetText(bytes);
  TStringList values;
  GetSection(values, lines, "PROJECT_INFO_START", true, false);
  return StrToInt(values.Values("VERSION"));
}

// False does not tell a file that was already there from a folder or copy that failed.
bool CopyFileToFolder(std::string_view file, std::string_view folder) {
  const std::string target = IncludeTrailingPathDelimiter(folder);
  if (!DirectoryExists(target) && !ForceDirectories(target)) return false;
  const std::string copy = target + ExtractFileName(file);
  if (FileExists(copy)) return false;
  return CopyFile(file, copy, true);
}

bool CopyProjectFileToFolder(std::string_view baseFolder, std::string_view file, std::string_view folder) {
  const std::string path = file.starts_with('/')
                               ? std::string(file)
                               : ExpandFileName(IncludeTrailingPathDelimiter(baseFolder) + std::string(file));
  return CopyFileToFolder(path, folder);
}

bool CopyFolder(std::string_view source, std::string_view destination, std::string_view mask, int32_t mode,
                bool recurse, bool flatten, bool clearReadOnly) {
  // Made absolute once, so the recursion works on full paths. The result is true whenever no
  // exception is thrown, even if unreadable files were left out.
  CopyFolderContents(fs::absolute(fs::path(source)), fs::absolute(fs::path(destination)), mask, mode, recurse,
                     flatten, clearReadOnly);
  return true;
}

// This and the three link functions below return empty text whatever they are given.
std::string GetDeviceVendorLink(std::string_view) {
  return {};
}

std::string GetMultimediaBoardLink() {
  return {};
}

std::string GetCompilerProductLink(std::string_view) {
  return {};
}

std::string GetBoardLink(std::string_view) {
  return {};
}

}  // namespace vel::designer
