/*
 * Recolours a lexer from an ini file whose section names are the lexer's own style descriptions.
 * LoadHighlighterScheme first puts each described style on the scheme's paper, adjusting the
 * colour of styles without a section, and then lets ApplySection override styles that have one.
 */
#include "ide/editor/HighlighterScheme.h"

#include <Qsci/qscilexer.h>

#include <QColor>
#include <QFont>

#include <algorithm>
#include <cstdlib>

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
    // The number sets all four attributes at once: 5 gives bold and underline and clears italic
    // and strike-out. Starting from the style's present font keeps its family and size.
    const int bits = ini.ReadInteger(section, "Style", 0);
    QFont font = lexer.font(style);
    font.setBold((bits & 1) != 0);
    font.setItalic((bits & 2) != 0);
    font.setUnderline((bits & 4) != 0);
    font.setStrikeOut((bits & 8) != 0);
    lexer.setFont(font, style);
  }
}

// A colour that stands out from the paper: a colour too close to it in lightness is mirrored in
// lightness (at least the gap away from the paper), keeping its hue.
QColor LegibleOn(const QColor& colour, const QColor& paper) {
  constexpr int MinLightnessGap = 100;
  const int back = paper.lightness();
  if (std::abs(colour.lightness() - back) >= MinLightnessGap) return colour;
  const QColor hsl = colour.toHsl();
  const int mirrored = 255 - hsl.lightness();
  // On paper of lightness 30, a colour of 64 is mirrored to 191. On paper of 160, a colour of 100
  // would mirror to 155, still too close, so it becomes 60.
  const int lightness = back < 128 ? std::max(mirrored, back + MinLightnessGap) : std::min(mirrored, back - MinLightnessGap);
  return QColor::fromHsl(hsl.hslHue(), hsl.hslSaturation(), std::clamp(lightness, 0, 255));
}

}  // namespace

bool LoadHighlighterScheme(QsciLexer& lexer, const std::string& fileName) {
  if (!FileExists(fileName)) return false;
  TIniFile ini;
  ini.SetFileName(ResolvePathCase(fileName));
  if (!ini.Load()) return false;
  const QColor paper = ColourFromNumber(ini.ReadInteger(std::string(SpaceSection), "Background", -1));
  for (int style = 0; style <= MaxStyle; ++style) {
    const std::string name = FromQ(lexer.description(style));
    // A style without a description is unused by the lexer and has no section name to look up.
    if (name.empty()) continue;
    const bool named = ini.SectionExists(name);
    if (paper.isValid()) {  // every style lies on the scheme's paper unless its section says otherwise
      lexer.setPaper(paper, style);
      if (!named) lexer.setColor(LegibleOn(lexer.color(style), paper), style);
    }
    // Has to follow the paper step, which would otherwise overwrite the section's Background.
    if (named) ApplySection(lexer, ini, name, style);
  }
  if (paper.isValid()) lexer.setDefaultPaper(paper);
  return true;
}

}  // namespace vel::ide
