/*
 * Draws a two-state switch whose width must hold the longer of two captions beside a square knob
 * as high as the track. LayOut measures both captions and sets the bounds; Paint takes those
 * bounds as they are and picks track colour, knob end and caption from PressedLook and State. The
 * state and track colour setters also ask for a redraw, while legacy values go straight into the
 * fields through AssignText.
 */
#include "designer/widgets/DgrEveToggle.h"

#include <algorithm>
#include <cmath>

#include "designer/widgets/CaptionText.h"
#include "designer/widgets/EveLook.h"

namespace vel::designer {

TDgrEveToggle::TDgrEveToggle() {
  Tag = 255;
  FillGradient.Visible = false;
  FillGradient.StartColor = 0xFFFFFF;
  FillGradient.EndColor = 0xC0C0C0;
  Color = 0xFFFFFF;
  SelColor = Color;
  PressColor = 0xFEC67A;
  PressColorTo = 0;
  PressColorEnabled = true;
  Shape = TBlockShape::bsRectangle;
  // The height of 15 lasts only until LayOut puts the scaled caption height in its place.
  SetBounds(Left(), Top(), 50, 15);
  MinWidth = 10;
  MinHeight = 10;
  Hint = "This is a Toggle control";
  // Only the width is dragged.
  HideSizeHandles(true);
  // These two must follow HideSizeHandles, which would otherwise hide them again. The height stays
  // without a handle because LayOut derives it from the caption.
  HiddenHandles.Exclude(TBlockHandle::bhLeft);
  HiddenHandles.Exclude(TBlockHandle::bhRight);
  using P = TObjectProperty;
  ObjectProperties = EveObjectProperties({P::_opName,           P::_opLeft,      P::_opTop,
                                          P::_opWidth,          P::_opState,     P::_opStateOffCaption,
                                          P::_opStateOnCaption, P::_opFontType,  P::_opFontName,
                                          P::_opFontSize,       P::_opFontColor, P::_opFontStartChar,
                                          P::_opFontEndChar,    P::_opFontStyle, P::_opVisible,
                                          P::_opActive,         P::_opOpacity,   P::_opColor,
                                          P::_opPressColor,     P::_opBackColor, P::_opOnUp,
                                          P::_opOnDown,         P::_opOnClick,   P::_opOnPress,
                                          P::_opFlat,           P::_opTag});
}

// The base class takes the shared text values first, then the toggle's own fields are filled
// without their setters, so no redraw is asked for here.
void TDgrEveToggle::AssignText(const TLegacyEveTextValues& v) {
  TEveTextWidget::AssignText(v);
  Flat = v.Flat;
  StateOffCaption = v.StateOffCaption;
  StateOnCaption = v.StateOnCaption;
  BackColor = v.BackColor;
  State = v.State;
}

// A redraw is enough: LayOut measures both captions, so a change of state never changes the size.
void TDgrEveToggle::SetState(bool value) {
  State = value;
  Redraw();
}

void TDgrEveToggle::SetBackColor(TColor value) {
  BackColor = value;
  Redraw();
}

// SelColor follows Color, as in the constructor; Paint uses Color for the knob.
void TDgrEveToggle::SetColor(TColor value) {
  Color = value;
  SelColor = value;
}

// Halves round away from zero, so a pen of 2.5 reads as 3.
int32_t TDgrEveToggle::GetPenWidth() {
  return static_cast<int32_t>(std::lround(Pen.Width));
}

void TDgrEveToggle::LayOut() {
  // The longer state caption; its height scaled as the controller's font cell.
  const TCanvasFont font = CaptionCell().Font.CanvasFont();
  const QSizeF off = CaptionMeasurer().TextSize(font, StateOffCaption);
  const QSizeF on = CaptionMeasurer().TextSize(font, StateOnCaption);
  // The wider caption also supplies the height; at equal widths it is the off caption.
  const QSizeF& longer = on.width() > off.width() ? on : off;
  const double w = std::max(longer.width(), 0.0);
  const double c = std::max(longer.height(), 0.0) * 20 / 16;
  // Leaves room for the text and two knob widths. A caption 20 wide and 16 high gives c = 20 and
  // MinWidth = 20 + 2 * 20 = 60, so a toggle 50 wide grows to 60. A wider one keeps its width, and
  // a shorter caption later does not shrink it.
  MinWidth = std::nearbyint(w + 2 * c);
  SetBounds(Left(), Top(), std::max(Width(), MinWidth), c);
}

void TDgrEveToggle::Paint(TCanvas& canvas) {
  const double l = Left();
  const double t = Top();
  const double r = l + Width();
  const double b = t + Height();
  const double h = Height();
  const TColor track = PressedLook() ? PressColor : BackColor;
  canvas.Save();
  TEvePainter painter(canvas, Transparency);
  painter.FillFace(EveRoundFace(EveBox(l, t, r, b), h), track, Flat, EveRimBlackExtended);
  // The knob is a square of side h, inset by about half a pixel. For a track from 0 to 60 with h =
  // 20 it spans 40.5 to 59.5 when on and 1 to 19 when off.
  if (State) {
    if (!Flat) {
      // White, then black shifted down and right, then Color on top: what stays visible is a light
      // edge at the top left and a dark one at the bottom right. The order makes the relief, and
      // Flat leaves out both edges.
      painter.Fill(EveRoundFace(EveBox(r - h, t, r - 0.5, b - 0.5), 0), 0xFFFFFF);
      painter.Fill(EveRoundFace(EveBox(r - h + 0.5, t + 0.5, r, b), 0), 0x000000);
    }
    painter.Fill(EveRoundFace(EveBox(r - h + 0.5, t + 0.5, r - 0.5, b - 0.5), 0), Color);
  } else {
    if (!Flat) {
      painter.Fill(EveRoundFace(EveBox(l + 0.5, t + 0.5, l + h - 0.5, b - 0.5), 0), 0xFFFFFF);
      painter.Fill(EveRoundFace(EveBox(l + 1, t + 1, l + h - 0.5, b), 0), 0x000000);
    }
    painter.Fill(EveRoundFace(EveBox(l + 1, t + 1, l + h - 1, b - 1), 0), Color);
  }
  // The caption gets the track without the knob's square, so it changes sides with the state.
  const QRectF text = State ? EveBox(l + 0.5, t, r - h, b) : EveBox(l + h + 0.5, t + 0.5, r - 0.5, b - 0.5);
  PaintEveCaption(*this, canvas, text, text, StateCaption(), CaptionCell().Font.CanvasFont(), false);
  canvas.Restore();
}

const TClassInfo& TDgrEveToggle::ClassInfo() const {
  using TT = TDgrEveToggle;
  // Built once, at the first call, and shared by all toggles; the entries hold member pointers,
  // not values. The second list binds the five fields this class declares itself.
  static const TClassInfo info(
      "TDgrEveToggle", nullptr,
      EveTextProps({"Tag",
                    "Left",
                    "Top",
                    "Width",
                    "Height",
                    "Font",
                    "Color",
                    "SelColor",
                    "Pen",
                    "MinWidth",
                    "MinHeight",
                    "Transparent",
                    "Shadow",
                    "Visible",
                    "Active",
                    "Layer",
                    "LayerName",
                    "Transparency",
                    "TextCells",
                    "Hint",
                    "Flat",
                    "GradientBackup",
                    "SystemFont",
                    "TextAlign",
                    "StartChar",
                    "EndChar",
                    "BackColor",
                    "State",
                    TouchEventProps,
                    SoundProps,
                    "StateOffCaption",
                    "StateOnCaption",
                    "ColorTo",
                    "PressColor",
                    "PressColorTo",
                    "PressColorEnabled"},
                   {FieldProp("Flat", &TT::Flat),
                    FieldProp("BackColor", &TT::BackColor, std::optional<TColor>(), TColorConv{}),
                    FieldProp("State", &TT::State), FieldProp("StateOffCaption", &TT::StateOffCaption),
                    FieldProp("StateOnCaption", &TT::StateOnCaption)}));
  return info;
}

}  // namespace vel::designer
