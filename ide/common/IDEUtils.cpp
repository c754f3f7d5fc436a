/*
 * Implements the tree-independent helpers: names of architectures and languages, checks and
 * repairs of names, resource streams, the search for project folders, and filter matching. Both
 * matchers first pass the filter through NormalizeFilter. WildcardMatch then does a plain
 * substring search or, when there is a "*", goes through StarPatternMatch, which turns the stars
 * into a character class and ends in the same regular expression search as RegexMatch.
 */
#include "ide/common/IDEUtils.h"

#include <dirent.h>
#include <sys/stat.h>

#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <array>

#include "ide/common/IDEUtilsWords.h"
#include "ide/common/QtText.h"
#include "platform/FileNames.h"
#include "platform/Text.h"

// The resources of this library sit in a static library: registered before the first read.
static void RegisterIdeResources() {
  // Q_INIT_RESOURCE cannot be used inside a namespace, so this helper has to stay at global scope.
  Q_INIT_RESOURCE(SearchIcons);
}

namespace vel::ide {

namespace {

// Indexed by the value of TArchitecture, so the order must follow the enum. GetArchitectureName
// cuts the three characters "_ar" from the front.
constexpr std::array<std::string_view, 12> ArchitectureNames{
    "_arUnknown", "_arPIC",    "_arDsPIC",   "_arAVR",     "_ar8051",  "_arPIC32",
    "_arARM",     "_arARM_ST", "_arARM_CEC", "_arARM_NXP", "_arFT90x", "_arVistel",
};
// In the order of TLanguage; GetLanguageName cuts the four characters "_lng" and puts "Korva" in
// front.
constexpr std::array<std::string_view, 4> LanguageNames{"_lngUnknown", "_lngC", "_lngPascal", "_lngBasic"};
constexpr std::string_view ForbiddenFileNameChars = " \"*-/:<>?\\|";
// A "*" inside a pattern stands for these characters.
constexpr std::string_view StarClass = "[a-z|A-Z|0-9|_]*";

template <std::size_t N>
bool HasWord(const std::array<std::string_view, N>& words, std::string_view name) {
  return std::any_of(words.begin(), words.end(), [&](std::string_view w) { return SameText(w, name); });
}

bool IsIdentifierChar(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool Search(std::string_view pattern, std::string_view text) {
  const QRegularExpression expression(ToQ(pattern), QRegularExpression::CaseInsensitiveOption);
  return expression.isValid() && expression.match(ToQ(text)).hasMatch();
}

// Expects text and pattern already in lower case, as WildcardMatch passes them. A pattern starting
// with "\*" may match anywhere in the text, while another one is tied to its beginning. A pattern
// without a star is refused, since WildcardMatch handles that case itself.
bool StarPatternMatch(std::string_view text, std::string pattern) {
  if (pattern.empty() || pattern.find('*') == std::string::npos) return false;
  while (!pattern.empty() && pattern[0] == '*') pattern.erase(0, 1);
  if (pattern.starts_with("\\*")) {
    pattern.erase(0, 2);
    // The filter "*" arrives here as "\*", has nothing left after the cut, and so matches every
    // text.
    if (pattern.empty()) return true;
    if (pattern.find('*') == std::string::npos)
      return UpperCase(text).find(UpperCase(pattern)) != std::string::npos;
    TIDEUtils::CollapseRuns(pattern, '*');
    // A cheap test before the regular expression is built: for "ab*c" the text must at least
    // contain "ab".
    if (text.find(pattern.substr(0, pattern.find('*'))) == std::string_view::npos) return false;
    return Search(StringReplaceAll(pattern, "*", StarClass), text);
  }
  const std::string head = pattern.substr(0, pattern.find('*'));
  // For "un*1" the text must begin with "un"; a text shorter than the head fails here. The
  // expression then is "^un", the star class and "1", which takes "unit1" but not "unit-1", as "-"
  // is outside the class.
  if (!SameText(head, text.substr(0, std::min(head.size(), text.size())))) return false;
  TIDEUtils::CollapseRuns(pattern, '*');
  return Search(Joined("^", StringReplaceAll(pattern, "*", StarClass)), text);
}

}  // namespace

std::string TIDEUtils::GetArchitectureName(TArchitecture value) {
  return LowerCase(ArchitectureNames[static_cast<std::size_t>(value)].substr(3));
}

std::string TIDEUtils::GetLanguageName(TLanguage value) {
  return LowerCase("Korva" + std::string(LanguageNames[static_cast<std::size_t>(value)].substr(4)));
}

bool TIDEUtils::StartsWithDigit(std::string_view name) {
  // Only the last part counts: "/work/2nd" starts with a digit, "/2020/main" does not.
  const std::size_t cut = name.find_last_of("/:");
  const std::string_view last = cut == std::string_view::npos ? name : name.substr(cut + 1);
  return !last.empty() && last[0] >= '0' && last[0] <= '9';
}

bool TIDEUtils::IsValidFileName(std::string_view name) {
  if (name.empty()) return true;
  if (StartsWithDigit(name)) return false;
  // The separators "/" and ":" are forbidden as well, so only a bare name passes, never a path.
  return name.find_first_of(ForbiddenFileNameChars) == std::string_view::npos;
}

std::string TIDEUtils::MakeIdentifier(std::string_view name, TDesignerWords words) {
  std::string result(name);
  if (result.empty()) return result;
  const bool reserved = HasWord(LanguageReservedWords, name) ||
                        (words != TDesignerWords::None && HasWord(DesignerReservedWords, name)) ||
                        (words == TDesignerWords::DesignerEve && HasWord(EveReservedWords, name));
  // The prefix is decided on the original name, before characters are replaced: "2 leds" becomes
  // "_2_leds".
  if (reserved || StartsWithDigit(name)) result = Joined("_", result);
  // Works byte by byte, so a multi-byte character yields several "_". Different names can meet in
  // one result: "a-b" and "a b" both give "a_b".
  for (char& c : result)
    if (!IsIdentifierChar(c)) c = '_';
  return result;
}

std::unique_ptr<QIODevice> TIDEUtils::GetResourceStream(const std::string& name) {
  // A static local is initialised once, on the first call, so the resources are registered before
  // any open below.
  static const bool registered = (RegisterIdeResources(), true);
  (void)registered;
  auto stream = std::make_unique<QFile>(ToQ(":/rcdata/" + name));
  // A name containing "/" is refused, which keeps the lookup directly under /rcdata. The stream
  // returned is already open and belongs to the caller.
  if (name.empty() || name.find('/') != std::string::npos || !stream->open(QIODevice::ReadOnly))
    throw EResNotFound("Resource " + name + " not found");
  return stream;
}

bool TIDEUtils::FolderHasProject(std::string_view folder) {
  DIR* dir = opendir(ResolvePathCase(folder).c_str());
  // A folder that cannot be opened counts as one without a project.
  if (dir == nullptr) return false;
  bool found = false;
  while (const dirent* entry = readdir(dir))
    if (EndsText(".vrprj", entry->d_name)) found = true;
  closedir(dir);
  return found;
}

void TIDEUtils::ListProjectFolders(std::string_view folder, TStringList& out) {
  const std::string base = ResolvePathCase(folder);
  DIR* dir = opendir(base.c_str());
  if (dir == nullptr) return;
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name.empty() || name[0] == '.') continue;  // hidden, "." and ".."
    struct stat info {};
    const std::string path = IncludeTrailingPathDelimiter(base) + name;
    // Plain directories only: links and read-only folders are skipped.
    if (lstat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || (info.st_mode & S_IWUSR) == 0) continue;
    // The entry joins the folder as the caller wrote it, not the resolved `base`, so `folder` must
    // end in "/": "/w/" and "demo" give "/w/demo".
    if (FolderHasProject(path + "/")) out.Add(std::string(folder) + name);
  }
  closedir(dir);
}

std::string TIDEUtils::NormalizeFilter(std::string_view filter) {
  if (filter == "\\") return "";
  std::string result(filter);
  // A regular expression cannot begin with a bare "*". The "\" makes it valid and also is the mark
  // by which StarPatternMatch knows a leading star.
  if (!result.empty() && result[0] == '*') result = Joined("\\", result);
  return result;
}

bool TIDEUtils::WildcardMatch(std::string_view filter, std::string_view text) {
  const bool star = filter.find('*') != std::string_view::npos;
  const std::string normal = NormalizeFilter(filter);
  // An empty filter matches nothing here; FilterTree tests for that case itself.
  if (!star) return !normal.empty() && UpperCase(text).find(UpperCase(normal)) != std::string::npos;
  return StarPatternMatch(LowerCase(text), LowerCase(Trim(normal)));
}

bool TIDEUtils::RegexMatch(std::string_view filter, std::string_view text) {
  const std::string normal = NormalizeFilter(filter);
  return !normal.empty() && Search(normal, text);
}

std::string TIDEUtils::HighlightPattern(std::string_view filter) {
  if (filter == "\\") return "";
  std::string pattern(filter);
  if (!pattern.empty() && pattern[0] == '*') pattern = Joined("\\.", pattern);
  const std::size_t star = pattern.find('*');
  // Puts a "." before the first star, so "ab*c" highlights as "ab.*c". The append copies the
  // pattern from the star to its end.
  if (star != std::string::npos && star > 0) pattern = (pattern.substr(0, star) + ".").append(pattern, star);
  return pattern;
}

void TIDEUtils::CollapseRuns(std::string& text, char c) {
  // Two neighbours count as equal only when both are `c`, so other doubled characters stay:
  // "a**bb" becomes "a*bb" for "*".
  const auto end = std::unique(text.begin(), text.end(), [c](char a, char b) { return a == c && b == c; });
  text.erase(end, text.end());
}

}  // namespace vel::ide
