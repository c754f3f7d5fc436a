/*
 * Draws a row of keys, one for each character of Caption. KeyLabels splits the caption and
 * KeyRects divides the block's width by the number of labels; PaintStep draws the keys and
 * TextStep the labels from these same results, so the two line up. PaintStep must run first, since
 * it stores the label colour that TextStep uses. Nothing is cached: labels and rectangles are
 * worked out anew from Caption and the bounds on each call.
 */
#include "designer/legacy/DgrEveKeysOld.h"

#include <QString>

#include "designer/legacy/DgrButtonOld.h"
#include "designer/widgets/CaptionText.h"
#include "designer/widgets/EveLook.h"

namespace vel::designer {
namespace {

constexpr double KeyGap = 3;
constexpr double KeyCorner = 4;

}  // namespace

TDgrEveKeysOld::TDgrEveKeysOld() {
  TTextCell& cell = FirstCell();
  cell.Font.Size = 8;
  cell.Font.Style = {};
  cell.Font.Color = 0xFFFFFF;
  cell.WordWrap = false;
  cell.Alignment = THorzAlign::taCenter;
  cell.VertAlign = TVertAlign::vaCenter;
  Caption = "12345";
  // Takes over the cell's font as it stands here, so the cell has to be filled in first.
  Font.Name = cell.Font.Name;
  Font.Size = cell.Font.Size;
  Font.Color = cell.Font.Color;
  Font.Style = cell.Font.Style;
  SetLegacyButtonDefaults(*this, 100, 15, 3);
  Hint = "These are Keys";
  TextAlign = TTextAlignment::_taNoAlignmentObject;
  Tag = 255;
  SetLegacyEveTextDefaults(*this);
  ObjectPropertySet = TObjectProperties::FromWords(0x9FF840DB, 0x07821806, 0x04000004, 0);
  SetLegacyEveButtonLook(*this);
}

std::vector<std::string> TDgrEveKeysOld::KeyLabels() const {
  std::vector<std::string> labels;
  const QString caption = QString::fromStdString(Caption);
  for (int i = 0; i < caption.size(); ++i) {
    // A QString holds UTF-16, where a character beyond the basic plane takes two units. Such a
    // pair becomes one label, so it gets one key; a high surrogate at the very end counts as a
    // single unit.
    const int n = caption.at(i).isHighSurrogate() && i + 1 < caption.size() ? 2 : 1;
    labels.push_back(caption.mid(i, n).toStdString());
    i += n - 1;
  }
  return labels;
}

std::vector<QRectF> TDgrEveKeysOld::KeyRects() const {
  std::vector<QRectF> keys;
  const auto n = static_cast<double>(KeyLabels().size());
  // Returns no keys for an empty caption, which also keeps the division below from dividing by 0,
  // or when the gaps alone are wider than the block.
  if (n == 0 || Width() < KeyGap * (n - 1)) return keys;
  // For "12345" on a width of 100, the four gaps take 12 and each key is 17.6 wide. The first
  // spans 0 to 17.6, the second 20.6 to 38.2, and the last ends exactly at 100.
  const double d = (Width() - KeyGap * (n - 1)) / n;
  for (int i = 0; i < static_cast<int>(n); ++i)
    keys.push_back(
        EveBox(Left() + i * d + KeyGap * i, Top(), Left() + (i + 1) * d + KeyGap * i, Top() + Height()));
  return keys;
}

void TDgrEveKeysOld::PaintStep(TCanvas& canvas) {
  EveCanvasSetUp(canvas, false);
  FLabelColor = FirstCell().Font.Color;
  for (const QRectF& key : KeyRects()) {
    if (!Flat) {
      canvas.SetBrush({.Kind = TBrushKind::bkSolid, .Color = 0xFFFFFF, .Transparency = Transparency});
      canvas.RoundRect(key.translated(-0.5, -0.5), KeyCorner, KeyCorner);
      canvas.SetBrush({.Kind = TBrushKind::bkSolid, .Color = 0x000000, .Transparency = Transparency});
      canvas.RoundRect(key.translated(0.5, 0.5), KeyCorner, KeyCorner);
      canvas.SetBrush(
          {.Kind = TBrushKind::bkGradient, .Color = ColorTo, .ColorTo = Color, .Transparency = Transparency});
      canvas.RoundRect(key, KeyCorner, KeyCorner);
    }
    // On a raised key this veil lies over the gradient just painted, hence its separate
    // transparency; a flat key has nothing beneath and uses the plain one.
    canvas.SetBrush({.Kind = TBrushKind::bkSolid,
                     .Color = Color,
                     .Transparency = Flat ? Transparency : VeilTransparency()});
    canvas.RoundRect(key, KeyCorner, KeyCorner);
  }
}

void TDgrEveKeysOld::TextStep(TCanvas& canvas) {
  TCanvasFont font = FirstCell().Font.CanvasFont();
  SetDrawsWithGdiPlus(CaptionMeasurer().IsTrueTypeFont(font));
  const std::vector<std::string> labels = KeyLabels();
  const std::vector<QRectF> keys = KeyRects();
  // Runs over the keys rather than the labels: a block too narrow for its gaps has labels but no
  // keys. Otherwise there is one key per label, so labels[i] exists.
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (!Flat) {
      // The black copy, half a pixel up and left, must precede the label, which is then painted
      // over it.
      font.Color = 0x000000;
      PaintCellText(*this, canvas, keys[i].translated(-0.5, -0.5), labels[i], font, THorzAlign::taCenter,
                    TVertAlign::vaCenter, false);
    }
    font.Color = FLabelColor;
    PaintCellText(*this, canvas, keys[i], labels[i], font, THorzAlign::taCenter, TVertAlign::vaCenter, false);
  }
  // Ends the font-dependent choice made at the top of this step.
  SetDrawsWithGdiPlus(true);
}

TLegacyEveTextValues TDgrEveKeysOld::LegacyEveTextValues() const {
  TLegacyEveTextValues v = EveTextValues(Caption);
  // Added here because EveTextValues is given just the caption.
  v.AutoSize = AutoSize;
  return v;
}

const TClassInfo& TDgrEveKeysOld::ClassInfo() const {
  using TK = TDgrEveKeysOld;
  static const TClassInfo info(
      "TDgrEveKeysOld", nullptr,
      LegacyProps(TLegacyBase::lbCustomDiagramBlock,
                  JoinNames({LegacyEveBlockNames(),
                             {"Hint", "width", "Height", "Gradient", "TextCells"},
                             LegacyCommonNames(),
                             {"StartChar", "EndChar", "TextAlign", "SystemFont"},
                             LegacySoundNames(),
                             {"Caption", "Flat", "AutoSize"}}),
                  {FieldProp("Caption", &TK::Caption), FieldProp("AutoSize", &TK::AutoSize)}));
  return info;
}

}  // namespace vel::designer
