// TLegacyBlock: what the widget classes of designer files older than format version 7 share.
// Those classes exist only while such a file is imported: they hold the values the old file
// gives, answer the widget property interfaces and hand their values to the conversion. Several
// values live in library properties: the visible flag in Shadow.VOffset (1 = visible), the press
// colour in Shadow.Color, the maximum caption length in Shadow.HOffset, the picture ratio in
// Shadow.Transparency and the active flag in RotateFont of the first text cell.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "designer/canvas/DiagramBlock.h"
#include "designer/legacy/LegacyLibrary.h"
#include "designer/properties/ObjectProperties.h"
#include "designer/properties/PropertyTypes.h"
#include "designer/widgets/DgrGradient.h"
#include "designer/widgets/LegacyEveText.h"
#include "designer/widgets/LegacyWidget.h"

namespace vel::designer {

// The diagram library's block class a legacy class derives from; it gives the library
// properties the class publishes.
enum class TLegacyBase : uint8_t { lbFlowchartBlock, lbUMLStateBlock, lbTextBlock, lbCustomDiagramBlock };

class TLegacyBlock : public TCustomDiagramBlock, public IQnLegacyWidget {
 public:
  // Library properties.
  int32_t Tag = 0;
  TDgrGradient FillGradient;  // published as "Gradient"
  TDiagramFont Font;
  TLegacyRestrictions LegacyRestrictions;  // published as "Restrictions"
  TKeptObject Brush{KeptBrushInfo()};
  TKeptObject SelBrush{KeptBrushInfo()};
  TKeptObject Bitmap{KeptGraphicInfo()};
  TKeptObject MetaFile{KeptGraphicInfo()};
  TKeptObject Picture{KeptGraphicInfo()};
  // BitmapMode, BitmapTransparent, PictureMode, ClipText, DiagramFont, Cursor, StringData,
  // ShowHint, ParentShowHint and the library's Visible.
  TKeptValues Kept;
  // The common published properties; events, tones, pitches, volumes and sounds by touch
  // event (Up, Down, Click, Press).
  std::array<std::string, 4> OnEvent;
  std::array<std::string, 4> Tone;
  std::array<std::string, 4> Pitch;
  std::array<int32_t, 4> Volume{};
  std::array<std::string, 4> Sound;
  bool GradientBackup = false;
  TColor ColorTo = 0;
  TColor PressColor = 0;  // kept; the press colour is Shadow.Color
  TColor PressColorTo = 0;
  bool PressColorEnabled = false;
  bool Static_ = false;
  // The text widgets.
  uint8_t StartChar = 0;
  uint8_t EndChar = 0;
  TTextAlignment TextAlign = TTextAlignment::_taLeft;
  TTextAlignmentVertical TextAlignVertical = TTextAlignmentVertical::_tavTop;
  bool VerticalText = false;
  bool SystemFont = false;
  int32_t CornerRadius = 0;
  bool Flat = false;
  // The inspector rows of the time, 96 members; nothing reads them.
  TObjectProperties ObjectPropertySet;

  TLegacyBase Base() const { return FBase; }
  // The first text cell, added when the block has none.
  TTextCell& FirstCell();
  // Active: RotateFont of the first text cell, True without a cell; setting adds a cell.
  bool ActiveFlag() const;
  void SetActiveFlag(bool value);
  // The caption as the classes with VerticalText store it in the first cell.
  void SetCellCaption(const std::string& value);
  // The four sounds of an EVE project: volumes 100, "XYLOPHONE", "A5".
  void SetEveSounds();

  // IQnLegacyWidget
  std::string LegacyClassName() const override { return ClassInfo().ClassName(); }
  TLegacyWidgetValues LegacyValues() const override;
  // What the EVE text widgets hand on: the caption, the first cell's font, the caption settings
  // and Flat.
  TLegacyEveTextValues EveTextValues(std::string caption) const;

  // Drawing: the paint step (by default the body step), then the text step.
  bool DrawsWithGdiPlus() const { return FGdiPlus; }
  void SetDrawsWithGdiPlus(bool value) { FGdiPlus = value; }
  void Paint(TCanvas& canvas) override {
    PaintStep(canvas);
    TextStep(canvas);
  }
  // The outline for plain GDI drawing, in diagram coordinates; empty while the block draws
  // through GDI+.
  virtual std::vector<QPointF> OutlinePolygon();
  // Where the shared text step places the text cells.
  virtual QRectF CellRect() const { return BoundsRect(); }

 protected:
  explicit TLegacyBlock(TLegacyBase base);

  virtual void PaintStep(TCanvas& canvas) { BodyStep(canvas); }
  virtual void BodyStep(TCanvas& canvas);
  virtual void TextStep(TCanvas& canvas) { PaintTextCells(canvas); }
  // The filled body with the current pen and brush.
  virtual void FillShape(TCanvas& canvas);
  // The shape operation: the outline as a closed polygon in diagram coordinates; the block's
  // rectangle unless the class draws another shape.
  virtual std::vector<QPointF> ShapeOperation();
  // Points of the block's 0..100 coordinates mapped onto the block.
  std::vector<QPointF> Placed(const std::vector<QPointF>& points) const;

  // Shared steps: the text of the cells, drawn as plain text when the cell font is not
  // scalable; the cell alignment from TextAlign and TextAlignVertical; the brush and pen of the
  // EVE widgets that draw themselves, with or without outline.
  void SharedTextStep(TCanvas& canvas);
  void AlignmentStep();
  void EveCanvasSetUp(TCanvas& canvas, bool outline) const;

  // The published properties of a legacy class: its base's library properties, then the named
  // ones in declaration order (library or common properties, spelled as given).
  static std::vector<TPropInfo> LegacyProps(TLegacyBase base, const std::vector<std::string_view>& names,
                                            std::vector<TPropInfo> own = {});

 private:
  TLegacyBase FBase;
  bool FGdiPlus = true;
};

// Names of published properties joined in order.
std::vector<std::string_view> JoinNames(std::initializer_list<std::vector<std::string_view>> parts);
// The common published properties in declaration order: the four events; the four events to
// Static_; and the sixteen sound properties.
const std::vector<std::string_view>& LegacyEventNames();
const std::vector<std::string_view>& LegacyCommonNames();
const std::vector<std::string_view>& LegacySoundNames();
// The buttons' set: the common names, the caption settings (the given names before SystemFont),
// the sounds.
std::vector<std::string_view> LegacyButtonNames(std::initializer_list<std::string_view> beforeSystemFont = {});
// The library properties the EVE widgets re-publish, SelBrush to ShowHint.
const std::vector<std::string_view>& LegacyEveBlockNames();

}  // namespace vel::designer
