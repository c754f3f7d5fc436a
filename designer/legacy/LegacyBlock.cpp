/*
 * Holds what the old widgets share: their published property lists, the state kept in the first
 * text cell, the export of their values and the default painting steps. A class passes its
 * property names to LegacyProps, which takes each one from the class's own list or from one common
 * table. Painting and LegacyValues read the same fields, while caption, active flag and caption
 * alignment live in the first cell, which FirstCell creates when needed. FGdiPlus decides whether
 * the body is drawn by FillShape or as a polygon.
 */
#include "designer/legacy/LegacyBlock.h"

#include <stdexcept>
#include <utility>

#include "designer/widgets/BlockProps.h"
#include "designer/widgets/CaptionText.h"
#include "designer/widgets/TextWidgetProps.h"
#include "platform/Text.h"

namespace vel::designer {
namespace {

using TL = TLegacyBlock;
using TBlock = TCustomDiagramBlock;

// Publishes one slot of a four-slot array as a property of its own; the accessors keep the member
// pointer and the index, not a block, so one entry serves all blocks.
template <class T>
TPropInfo EventProp(std::string name, std::array<T, 4> TL::*field, std::size_t i) {
  return AccessorProp<TL, T>(
      std::move(name), [field, i](const TL& b) { return (b.*field)[i]; },
      [field, i](TL& b, T v) { (b.*field)[i] = std::move(v); });
}

// The position in events is the array slot: with prefix "Tone", slot 2 becomes "ToneClick".
// Reordering the names would tie them to other slots.
template <class T>
void AddEventGroup(std::vector<TPropInfo>& props, const std::string& prefix, std::array<T, 4> TL::*field) {
  const char* events[] = {"Up", "Down", "Click", "Press"};
  for (std::size_t i = 0; i < 4; ++i) props.push_back(EventProp(prefix + events[i], field, i));
}

TPropInfo ColorField(std::string name, TColor TL::*field) {
  return FieldProp(std::move(name), field, std::optional<TColor>(), TColorConv{});
}

// Every property a legacy class may publish, none with a default: the library's and the common
// ones.
const std::vector<TPropInfo>& AllProps() {
  // Built on the first call and then shared by all lookups.
  static const std::vector<TPropInfo> props = [] {
    std::vector<TPropInfo> p{
        FieldProp("Tag", &TL::Tag),
        BlockProp("Left"),
        BlockProp("Top"),
        BlockProp("Width"),
        BlockProp("Height"),
        FieldProp("Angle", &TBlock::Angle),
        ObjectProp("Brush", &TL::Brush),
        ObjectProp("SelBrush", &TL::SelBrush),
        BlockProp("Color"),
        BlockProp("SelColor"),
        BlockProp("Pen"),
        KeptProp("ClipText", &TL::Kept),
        CollectionProp("TextCells", &TBlock::TextCells),
        FieldProp("Restrictions", &TL::LegacyRestrictions, std::optional<TLegacyRestrictions>(),
                  LegacyRestrictionConv()),
        ObjectProp("Font", &TL::Font),
        KeptProp("DiagramFont", &TL::Kept),
        BlockProp("MinWidth"),
        BlockProp("MinHeight"),
        BlockProp("Shadow"),
        KeptProp("ShowHint", &TL::Kept),
        BlockProp("Hint"),
        KeptProp("ParentShowHint", &TL::Kept),
        ObjectProp("Gradient", &TL::FillGradient),
        ObjectProp("Bitmap", &TL::Bitmap),
        KeptProp("BitmapMode", &TL::Kept),
        KeptProp("BitmapTransparent", &TL::Kept),
        ObjectProp("MetaFile", &TL::MetaFile),
        ObjectProp("Picture", &TL::Picture),
        KeptProp("PictureMode", &TL::Kept),
        BlockProp("Transparent"),
        KeptProp("Cursor", &TL::Kept),
        KeptProp("StringData", &TL::Kept),
        KeptProp("Visible", &TL::Kept),
        BlockProp("Layer"),
        BlockProp("LayerName"),
        BlockProp("Transparency"),
        FieldProp("GradientBackup", &TL::GradientBackup),
        ColorField("ColorTo", &TL::ColorTo),
        ColorField("PressColor", &TL::PressColor),
        ColorField("PressColorTo", &TL::PressColorTo),
        FieldProp("PressColorEnabled", &TL::PressColorEnabled),
        FieldProp("Static_", &TL::Static_),
        FieldProp("StartChar", &TL::StartChar),
        FieldProp("EndChar", &TL::EndChar),
        FieldProp("TextAlign", &TL::TextAlign, std::optional<TTextAlignment>(), TextAlignmentConv()),
        FieldProp("TextAlignVertical", &TL::TextAlignVertical, std::optional<TTextAlignmentVertical>(),
                  TextAlignmentVerticalConv()),
        FieldProp("VerticalText", &TL::VerticalText),
        FieldProp("SystemFont", &TL::SystemFont),
        FieldProp("CornerRadius", &TL::CornerRadius),
        FieldProp("Flat", &TL::Flat),
        FieldProp("Shape", &TBlock::Shape, std::optional<TBlockShape>(), TEnumConv<TBlockShape>{BlockShapeNames}),
        KeptProp("LinkPoints", &TL::Kept),
    };
    // Prefix plus event must give the names in LegacyEventNames and LegacySoundNames, or NamedProp
    // will not find them.
    AddEventGroup(p, "On", &TL::OnEvent);
    AddEventGroup(p, "Tone", &TL::Tone);
    AddEventGroup(p, "Pitch", &TL::Pitch);
    AddEventGroup(p, "Volume", &TL::Volume);
    AddEventGroup(p, "Sound", &TL::Sound);
    return p;
  }();
  return props;
}

// The library's published set of the flowchart, state and text blocks; the plain block
// publishes only these four.
const std::vector<std::string_view> BlockLibraryNames{
    "Tag",      "Left",           "Top",          "Width",       "Height",      "Angle",
    "Brush",    "SelBrush",       "Color",        "SelColor",    "Pen",         "ClipText",
    "TextCells", "Restrictions",  "Font",         "DiagramFont", "MinWidth",    "MinHeight",
    "Shadow",   "ShowHint",       "Hint",         "ParentShowHint", "Gradient", "Bitmap",
    "BitmapMode", "BitmapTransparent", "MetaFile", "Picture",    "PictureMode", "Transparent",
    "Cursor",   "StringData",     "Visible",      "Layer",       "LayerName",   "Transparency"};
// A class on the plain block has to name everything beyond these itself, even Width and Height.
const std::vector<std::string_view> CustomBlockNames{"Tag", "Left", "Top"};

// The text block adds these and spells the metafile with a small f.
std::vector<std::string_view> TextBlockNames() {
  // A copy, so the new spelling does not reach the other block classes.
  std::vector<std::string_view> names = BlockLibraryNames;
  for (std::string_view& name : names)
    if (name == "MetaFile") name = "Metafile";
  names.insert(names.end(), {"Shape", "LinkPoints"});
  return names;
}

// The search ignores case and the copy takes the spelling asked for, so "Metafile" finds the
// "MetaFile" entry and is published with the small f.
TPropInfo NamedProp(std::string_view name) {
  for (const TPropInfo& p : AllProps())
    if (SameText(p.Name, std::string(name))) {
      TPropInfo named = p;
      named.Name = std::string(name);
      return named;
    }
  // A misspelt name in a class's list ends here, when that class's properties are first built.
  throw std::logic_error("Unknown legacy property " + std::string(name));
}

}  // namespace

// Keeps the order given and does not remove duplicates; a name in two parts would be published
// twice.
std::vector<std::string_view> JoinNames(std::initializer_list<std::vector<std::string_view>> parts) {
  std::vector<std::string_view> names;
  for (const std::vector<std::string_view>& part : parts) names.insert(names.end(), part.begin(), part.end());
  return names;
}

const std::vector<std::string_view>& LegacyEventNames() {
  static const std::vector<std::string_view> names{"OnUp", "OnDown", "OnClick", "OnPress"};
  return names;
}

const std::vector<std::string_view>& LegacyCommonNames() {
  static const std::vector<std::string_view> names =
      JoinNames({LegacyEventNames(),
                 {"GradientBackup", "ColorTo", "PressColor", "PressColorTo", "PressColorEnabled", "Static_"}});
  return names;
}

// The order of the result is the order of publishing: common names, text names, the caller's
// extras, SystemFont, then sounds.
std::vector<std::string_view> LegacyButtonNames(std::initializer_list<std::string_view> beforeSystemFont) {
  std::vector<std::string_view> text{"StartChar", "EndChar", "TextAlign", "TextAlignVertical", "VerticalText"};
  text.insert(text.end(), beforeSystemFont);
  text.push_back("SystemFont");
  return JoinNames({LegacyCommonNames(), text, LegacySoundNames()});
}

// Supplies much of what the plain block's short list leaves out.
const std::vector<std::string_view>& LegacyEveBlockNames() {
  static const std::vector<std::string_view> names{"SelBrush",  "Color",    "SelColor",  "Pen",         "Restrictions",
                                                   "MinWidth",  "MinHeight", "Transparent", "Shadow",   "Cursor",
                                                   "Visible",   "Layer",    "LayerName", "Transparency", "ShowHint"};
  return names;
}

// The order here settles the place in the property list, not the array slot, so the Tone group may
// have Press before Click.
const std::vector<std::string_view>& LegacySoundNames() {
  static const std::vector<std::string_view> names{
      "ToneUp",   "ToneDown",   "TonePress",   "ToneClick",   "PitchUp", "PitchDown", "PitchClick", "PitchPress",
      "VolumeUp", "VolumeDown", "VolumeClick", "VolumePress", "SoundUp", "SoundDown", "SoundClick", "SoundPress"};
  return names;
}

// Each block starts with one cell, so the caption and active flag have a place from the beginning.
TLegacyBlock::TLegacyBlock(TLegacyBase base) : FBase(base) {
  TextCells.push_back(std::make_unique<TTextCell>());
}

// Builds a class's list: first the names that come with the library base, then the class's names,
// each in the given order.
std::vector<TPropInfo> TLegacyBlock::LegacyProps(TLegacyBase base, const std::vector<std::string_view>& names,
                                                 std::vector<TPropInfo> own) {
  std::vector<TPropInfo> props;
  const std::vector<std::string_view> library = base == TLegacyBase::lbCustomDiagramBlock ? CustomBlockNames
                                                 : base == TLegacyBase::lbTextBlock          ? TextBlockNames()
                                                                                             : BlockLibraryNames;
  // A class's own property replaces the common or library one of its name.
  const auto add = [&](std::string_view name) {
    // Compared with exact case, unlike NamedProp. The replacement keeps the place of the name in
    // the list, and an own property that no list names is not published.
    for (TPropInfo& p : own)
      if (p.Name == name) {
        props.push_back(p);
        return;
      }
    props.push_back(NamedProp(name));
  };
  for (std::string_view name : library) add(name);
  for (std::string_view name : names) add(name);
  return props;
}

// Callers need not check for an empty list. The cell is held by pointer, so the reference stays
// valid when more cells are added, but not once this cell is removed.
TTextCell& TLegacyBlock::FirstCell() {
  if (TextCells.empty()) TextCells.push_back(std::make_unique<TTextCell>());
  return *TextCells.front();
}

// The active flag is stored in the first cell's RotateFont. A block without cells counts as
// active, and being const this cannot add one.
bool TLegacyBlock::ActiveFlag() const {
  return TextCells.empty() || TextCells.front()->RotateFont;
}

void TLegacyBlock::SetActiveFlag(bool value) {
  FirstCell().RotateFont = value;
}

// The text is prepared for the current VerticalText, so that flag should be set before the
// caption.
void TLegacyBlock::SetCellCaption(const std::string& value) {
  FirstCell().Text = PrepareCaptionText(value, VerticalText);
}

// Gives all four events the same volume, tone and pitch; Sound is left alone.
void TLegacyBlock::SetEveSounds() {
  Volume.fill(100);
  Tone.fill("XYLOPHONE");
  Pitch.fill("A5");
}

// Copies the state shared by all old widgets. Derived classes call this first and then fill in
// their own Control or Eve values.
TLegacyWidgetValues TLegacyBlock::LegacyValues() const {
  TLegacyWidgetValues v;
  v.Name = GetName();
  v.Left = Left();
  v.Top = Top();
  v.Width = Width();
  v.Height = Height();
  v.Tag = Tag;
  v.Color = Color;
  v.Transparent = Transparent;
  v.Transparency = Transparency;
  v.ColorTo = ColorTo;
  v.PenColor = Pen.Color;
  v.PenWidth = Pen.Width;
  v.PenStyle = Pen.Style;
  v.GradientVisible = FillGradient.Visible;
  v.GradientDirection = FillGradient.Direction;
  v.GradientStartColor = FillGradient.StartColor;
  v.GradientEndColor = FillGradient.EndColor;
  v.GradientBackup = GradientBackup;
  v.PressColor = PressColor;
  v.PressColorTo = PressColorTo;
  v.PressColorEnabled = PressColorEnabled;
  v.Static_ = Static_;
  v.OnEvent = OnEvent;
  v.Tone = Tone;
  v.Pitch = Pitch;
  v.Volume = Volume;
  v.Sound = Sound;
  v.ShadowVOffset = Shadow.VOffset;
  v.ShadowHOffset = Shadow.HOffset;
  v.ShadowColor = Shadow.Color;
  v.ShadowTransparency = Shadow.Transparency;
  v.FirstCellRotateFont = ActiveFlag();
  v.Hint = Hint;
  v.Layer = Layer();
  v.LayerName = LayerName();
  v.CornerRadius = CornerRadius;
  // Without a cell the caption fields keep the defaults of the value type, although
  // FirstCellRotateFont above is then true.
  if (!TextCells.empty()) {
    const TTextCell& cell = *TextCells.front();
    v.FirstCellDControlAngle = cell.DControlAngle;
    v.CaptionText = cell.Text;
    v.CaptionFont = cell.Font.CanvasFont();
  }
  // The block's own font, apart from CaptionFont, which belongs to the cell.
  v.Font = Font.CanvasFont();
  v.TextAlign = TextAlign;
  v.TextAlignVertical = TextAlignVertical;
  v.SystemFont = SystemFont;
  v.VerticalText = VerticalText;
  v.StartChar = StartChar;
  v.EndChar = EndChar;
  v.Eve.Flat = Flat;
  return v;
}

// The caption is passed in, not read from the cell; only the font comes from there, and stays at
// its default without a cell.
TLegacyEveTextValues TLegacyBlock::EveTextValues(std::string caption) const {
  TLegacyEveTextValues v;
  v.Caption = std::move(caption);
  if (!TextCells.empty()) v.Font = TextCells.front()->Font.CanvasFont();
  v.TextAlign = TextAlign;
  v.SystemFont = SystemFont;
  v.StartChar = StartChar;
  v.EndChar = EndChar;
  v.Flat = Flat;
  return v;
}

// Under GDI+ the body is drawn by FillShape, and there is no polygon to give.
std::vector<QPointF> TLegacyBlock::OutlinePolygon() {
  if (FGdiPlus) return {};
  return ShapeOperation();
}

// The full rectangle in percent of the block, with the first corner repeated to close it.
std::vector<QPointF> TLegacyBlock::ShapeOperation() {
  return Placed({{0, 0}, {0, 100}, {100, 100}, {100, 0}, {0, 0}});
}

// Turns percentages into canvas coordinates: with Left 20 and Width 50, x 100 becomes 20 + 100 *
// 50 / 100 = 70.
std::vector<QPointF> TLegacyBlock::Placed(const std::vector<QPointF>& points) const {
  std::vector<QPointF> placed;
  for (QPointF p : points) placed.emplace_back(Left() + p.x() * Width() / 100, Top() + p.y() * Height() / 100);
  return placed;
}

// Transparent wins over the gradient, and the gradient over the plain colour.
void TLegacyBlock::BodyStep(TCanvas& canvas) {
  canvas.SetPen(Pen.CanvasPen());
  if (Transparent)
    canvas.SetBrush({.Kind = TBrushKind::bkClear});
  else if (FillGradient.Fills())
    canvas.SetBrush(FillGradient.Brush(Transparency));
  else
    canvas.SetBrush({.Kind = TBrushKind::bkSolid, .Color = Color, .Transparency = Transparency});
  // FillShape may draw real curves, as the state block does; the other way has just the polygon's
  // points.
  if (FGdiPlus)
    FillShape(canvas);
  else
    canvas.Polygon(OutlinePolygon());
}

void TLegacyBlock::FillShape(TCanvas& canvas) {
  canvas.Polygon(ShapeOperation());
}

// Paints every cell that has text, each with its own font and alignment.
void TLegacyBlock::SharedTextStep(TCanvas& canvas) {
  // A font that is not TrueType is painted with GDI+ off. The flag must be changed before the
  // loop, because PaintCellText is handed this block.
  if (!IsTrueTypeFont(*this)) FGdiPlus = false;
  for (const std::unique_ptr<TTextCell>& cell : TextCells)
    if (!cell->Text.empty())
      PaintCellText(*this, canvas, CellRect(), cell->Text, cell->Font.CanvasFont(), cell->Alignment,
                    cell->VertAlign, cell->WordWrap);
  // Ends as true whatever it was on entry, so the next body is drawn through FillShape.
  FGdiPlus = true;
}

// SharedTextStep takes the alignment from the cell, so this has to run before it to affect the
// same paint.
void TLegacyBlock::AlignmentStep() {
  CopyCaptionAlignment(TextAlign, TextAlignVertical, FirstCell());
}

// Prepares the canvas for widgets that draw themselves: a solid brush in Color, and the block's
// pen if an outline is wanted.
void TLegacyBlock::EveCanvasSetUp(TCanvas& canvas, bool outline) const {
  canvas.SetBrush({.Kind = TBrushKind::bkSolid, .Color = Color, .Transparency = Transparency});
  TCanvasPen pen{.Color = Pen.Color,
                 .Width = Pen.Width,
                 .Style = Pen.Style,
                 .Transparency = Pen.Style == TPenStyle::psClear ? 100 : Transparency};
  // A pen of width 0 can still draw a hairline, as it does in Qt; transparency 100 hides it.
  if (!outline) {
    pen.Width = 0;
    pen.Transparency = 100;
  }
  canvas.SetPen(pen);
}

}  // namespace vel::designer
