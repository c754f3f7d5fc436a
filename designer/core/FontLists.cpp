/*
 * Answers font queries from two sources: short fixed lists for the system font names, which are
 * compared exactly and with regard to case, and Qt's font database for the installed families.
 */
#include "designer/core/FontLists.h"

#include <QFontDatabase>
#include <QStringList>

#include "ide/common/QtText.h"

namespace vel::designer {

namespace {

constexpr std::string_view NouveauIbm = SystemFontNames[1];

// Entries 0 and 2 share one set of sizes and characters, so reordering SystemFontNames would
// change the answers here.
bool IsScalableSystemFont(std::string_view fontName) {
  return fontName == SystemFontNames[0] || fontName == SystemFontNames[2];
}

}  // namespace

std::vector<std::string> SystemFontSizes(std::string_view fontName) {
  if (IsScalableSystemFont(fontName)) return {"8", "10", "12", "14", "18", "24"};
  if (fontName == NouveauIbm) return {"10", "12"};
  return {};
}

std::vector<std::string> SystemFontCharsets(std::string_view fontName) {
  if (IsScalableSystemFont(fontName)) return {"0 - 127"};
  if (fontName == NouveauIbm) return {"0 - 127", "128 - 255"};
  return {};
}

std::vector<std::string> InstalledFontNames() {
  std::vector<std::string> names;
  for (const QString& family : QFontDatabase::families()) names.push_back(ide::FromQ(family));
  return names;
}

}  // namespace vel::designer
