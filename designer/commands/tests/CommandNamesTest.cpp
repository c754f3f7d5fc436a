/*
 * Keeps command names in one place by scanning source text. A small scanner extracts the string
 * literals of a file; the first test checks that scanner and the header's list of names, and the
 * second walks the designer folder and fails for each literal equal to one of those names.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Text.h"

namespace vel::designer {
namespace {

// The string literals of a C++ source, comments and character literals skipped; escapes are
// kept as written, which is enough to compare with names that hold none.
std::vector<std::string> StringLiteralsOf(std::string_view source) {
  std::vector<std::string> literals;
  std::size_t i = 0;
  auto skipQuoted = [&](char quote) {
    std::string text;
    for (++i; i < source.size() && source[i] != quote; ++i) {
      // Copies the backslash and steps to the character after it, so an escaped quote does not end
      // the literal.
      if (source[i] == '\\' && i + 1 < source.size()) text += source[i++];
      text += source[i];
    }
    ++i;
    return text;
  };
  while (i < source.size()) {
    const std::string_view rest = source.substr(i);
    if (rest.starts_with("//")) {
      i = source.find('\n', i);
      if (i == std::string_view::npos) break;
    } else if (rest.starts_with("/*")) {
      i = source.find("*/", i + 2);
      if (i == std::string_view::npos) break;
      i += 2;
    } else if (rest.starts_with("R\"")) {
      const std::size_t open = source.find('(', i);
      // A raw string ends at ")", its delimiter and a quote. For R"d(v"w)d" the delimiter is "d",
      // so the search is for )d" and the quote after v stays in the text.
      std::string close(1, ')');
      close.append(source.substr(i + 2, open - i - 2)).push_back('"');
      const std::size_t end = source.find(close, open);
      literals.emplace_back(source.substr(open + 1, end - open - 1));
      i = end == std::string_view::npos ? source.size() : end + close.size();
    } else if (source[i] == '"') {
      literals.push_back(skipQuoted('"'));
    } else if (source[i] == '\'') {
      // Skipped as a unit, so that the quote in '"' does not open a string.
      skipQuoted('\'');
    } else {
      ++i;
    }
  }
  return literals;
}

std::string ReadText(const std::filesystem::path& path) {
  std::string text;
  EXPECT_TRUE(ReadFileBytes(path.string(), text)) << path;
  return text;
}

// Must stand above NamesHeader, which is built from it: these constants are initialised in the
// order written.
const std::filesystem::path DesignerFolder = std::filesystem::path(VEL_SOURCE_DIR) / "designer";
const std::filesystem::path NamesHeader = DesignerFolder / "commands" / "CommandNames.h";

TEST(CommandNames, ReadsEveryNameOfTheHeader) {
  const std::vector<std::string> names = StringLiteralsOf(ReadText(NamesHeader));
  // Guards against a scan that finds little or nothing, with which the other test would pass
  // without checking much.
  EXPECT_GT(names.size(), 200U);
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size()) << "a name twice";
  EXPECT_EQ(StringLiteralsOf("a(\"x\\\"y\"); // \"z\"\n/* \"w\" */ c = '\"'; R\"d(v\"w)d\""),
            (std::vector<std::string>{"x\\\"y", "v\"w"}));
}

TEST(CommandNames, NoDesignerSourceWritesACommandNameOutsideTheHeader) {
  const std::vector<std::string> list = StringLiteralsOf(ReadText(NamesHeader));
  const std::set<std::string> names(list.begin(), list.end());
  int scanned = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(DesignerFolder)) {
    const std::filesystem::path& path = entry.path();
    if (!entry.is_regular_file() || (path.extension() != ".cpp" && path.extension() != ".h")) continue;
    // The header is where the names belong; test sources under the folder are scanned like the
    // rest.
    if (path == NamesHeader) continue;
    ++scanned;
    for (const std::string& literal : StringLiteralsOf(ReadText(path)))
      EXPECT_FALSE(names.contains(literal)) << path.string() << " writes \"" << literal << "\"";
  }
  // Fails when the walk found hardly any sources, for instance under a wrong root.
  EXPECT_GT(scanned, 10);
}

}  // namespace
}  // namespace vel::designer
