#include "ide/editor/HighlighterScheme.h"

#include <Qsci/qscilexer.h>

#include <QFont>

#include "ide/common/ColourNumbers.h"
#include "ide/common/QtText.h"
#include "platform/FileNames.h"
#include "platform/IniFile.h"

namespace vel::ide {

namespace {

constexpr int MaxStyle = 255;
constexpr std::string_view SpaceSection = "Space";

void ApplySection(QsciLexer& lexer, const TIniFile& ini, const std::string& section, int style) {
  if (ini.ValueExists(section, "Foreground"))
    if (const QColor c = ColourFromNumber(ini.ReadInteger(section, "Foreground", -1)); c.isValid())
      lexer.setColor(c, style);
  if (ini.ValueExists(section, "Background"))
    if (const QColor c = ColourFromNumber(ini.ReadInteger(section, "Background", -1)); c.isValid())
      lexer.setPaper(c, style);
  if (ini.ValueExists(section, "Style")) {
    const int bits = ini.ReadInteger(section, "Style", 0);
    QFont font = lexer.font(style);
    font.setBold((bits & 1) != 0);
    font.setItalic((bits & 2) != 0);
    font.setUnderline((bits & 4) != 0);
    font.setStrikeOut((bits & 8) != 0);
    lexer.setFont(font, style);
  }
}

}  // namespace

bool LoadHighlighterScheme(QsciLexer& lexer, const std::string& fileName) {
  if (!FileExists(fileName)) return false;
  TIniFile ini;
  ini.SetFileName(ResolvePathCase(fileName));
  if (!ini.Load()) return false;
  for (int style = 0; style <= MaxStyle; ++style) {
    const std::string name = FromQ(lexer.description(style));
    if (!name.empty() && ini.SectionExists(name)) ApplySection(lexer, ini, name, style);
  }
  if (const QColor paper = ColourFromNumber(ini.ReadInteger(std::string(SpaceSection), "Background", -1));
      paper.isValid())
    lexer.setDefaultPaper(paper);
  return true;
}

}  // namespace vel::ide
