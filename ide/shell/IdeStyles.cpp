/*
 * Keeps one constant table of nine colour sets, hands it out whole or by index, and turns a set
 * into a QPalette. A caller picks a set through IdeStyles or IdeStyle and passes it to
 * StylePalette, which leaves out the two tool bar colours. The span and the references point into
 * a table that is built on first use and kept until the program ends.
 */
#include "ide/shell/IdeStyles.h"

#include <array>

namespace vel::ide {

namespace {

// Row order is index order: NoSelectionStyle is 8, the last row, so adding, removing or moving a
// row means checking that constant and the array size too.
const std::array<TIdeStyle, 9>& Styles() {
  static const std::array<TIdeStyle, 9> styles{{
      {"Blue", QColor(0xD5, 0xE4, 0xF2), Qt::black, QColor(0xC4, 0xDA, 0xFA), Qt::white,
       QColor(0x31, 0x6A, 0xC5), QColor(0xDD, 0xEC, 0xFE), QColor(0x81, 0xA9, 0xE2)},
      {"Dark Silver", QColor(0xC9, 0xCC, 0xD3), Qt::black, QColor(0xB8, 0xBC, 0xC6), Qt::white,
       QColor(0x6E, 0x6D, 0x8F), QColor(0xF3, 0xF3, 0xF7), QColor(0x99, 0x97, 0xB5)},
      {"Olive", QColor(0xE4, 0xE9, 0xCE), Qt::black, QColor(0xD9, 0xE0, 0xB5), Qt::white,
       QColor(0x75, 0x8D, 0x5E), QColor(0xF4, 0xF7, 0xDE), QColor(0xB7, 0xC6, 0x91)},
      {"Office Classic", QColor(0xEC, 0xE9, 0xD8), Qt::black, QColor(0xE0, 0xDD, 0xCC), Qt::white,
       QColor(0x0A, 0x24, 0x6A), QColor(0xF9, 0xF8, 0xF7), QColor(0xD8, 0xD2, 0xBD)},
      {"Luna", QColor(0xBF, 0xDB, 0xFF), Qt::black, QColor(0xD5, 0xE6, 0xFB), Qt::white,
       QColor(0x3D, 0x75, 0xC3), QColor(0xE3, 0xEF, 0xFF), QColor(0xAF, 0xD2, 0xFF)},
      {"Obsidian", QColor(0x53, 0x53, 0x53), Qt::white, QColor(0x6A, 0x6A, 0x6A), Qt::white,
       QColor(0xFF, 0xBD, 0x69), QColor(0xDB, 0xDE, 0xE3), QColor(0x8A, 0x8D, 0x92)},
      {"Windows XP", QColor(0xEC, 0xE9, 0xD8), Qt::black, QColor(0xF3, 0xF1, 0xE6), Qt::white,
       QColor(0x31, 0x6A, 0xC5), QColor(0xFE, 0xFE, 0xFB), QColor(0xE2, 0xDE, 0xCD)},
      {"Whidbey", QColor(0xEC, 0xEA, 0xE1), Qt::black, QColor(0xE4, 0xE2, 0xD5), Qt::white,
       QColor(0xC1, 0xD2, 0xEE), QColor(0xFA, 0xFA, 0xF8), QColor(0xD6, 0xD3, 0xC4)},
      {"Light Silver", QColor(0xEE, 0xEE, 0xF4), Qt::black, QColor(0xE1, 0xE2, 0xE8), Qt::white,
       QColor(0xA6, 0xAD, 0xC4), QColor(0xFA, 0xFA, 0xFC), QColor(0xCC, 0xCF, 0xDB)},
  }};
  return styles;
}

}  // namespace

std::span<const TIdeStyle> IdeStyles() {
  return Styles();
}

const TIdeStyle& IdeStyle(int index) {
  const std::array<TIdeStyle, 9>& styles = Styles();
  // Both -1 and 9 end at row 8, so the lookup below stays inside the array.
  if (index < 0 || index >= static_cast<int>(styles.size())) index = NoSelectionStyle;
  return styles[static_cast<std::size_t>(index)];
}

QPalette StylePalette(const TIdeStyle& style) {
  // setColor without a group writes the active, inactive and disabled groups alike, so the
  // disabled colours must be set last.
  QPalette palette(style.Button, style.Window);
  palette.setColor(QPalette::WindowText, style.WindowText);
  palette.setColor(QPalette::ButtonText, style.WindowText);
  palette.setColor(QPalette::Base, style.Base);
  palette.setColor(QPalette::AlternateBase, style.Window.lighter(108));
  // Black and not WindowText: Base is white in all nine rows, and Obsidian's WindowText is white
  // too.
  palette.setColor(QPalette::Text, Qt::black);
  palette.setColor(QPalette::PlaceholderText, QColor(0x80, 0x80, 0x80));
  palette.setColor(QPalette::Highlight, style.Highlight);
  // lightness() is the mean of the largest and smallest component: Obsidian's highlight gives (255
  // + 105) / 2 = 180 and black text, Blue's (197 + 49) / 2 = 123 and white.
  palette.setColor(QPalette::HighlightedText, style.Highlight.lightness() > 160 ? Qt::black : Qt::white);
  palette.setColor(QPalette::ToolTipBase, QColor(0xFF, 0xFF, 0xE1));
  palette.setColor(QPalette::ToolTipText, Qt::black);
  // Disabled entries draw their text half way to the background, so that they look disabled.
  const auto faded = [](const QColor& text, const QColor& background) {
    // Black on Blue's window (213, 228, 242) gives (106, 114, 121).
    return QColor((text.red() + background.red()) / 2, (text.green() + background.green()) / 2,
                  (text.blue() + background.blue()) / 2);
  };
  palette.setColor(QPalette::Disabled, QPalette::WindowText, faded(style.WindowText, style.Window));
  palette.setColor(QPalette::Disabled, QPalette::ButtonText, faded(style.WindowText, style.Button));
  palette.setColor(QPalette::Disabled, QPalette::Text, faded(Qt::black, style.Base));
  return palette;
}

}  // namespace vel::ide
