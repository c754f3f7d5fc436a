// The sub-objects of diagram objects and of the diagram itself, each with its property table:
// pen, gradient, shadow, font, text cell, layer, snap grid, ruler and page settings.
#pragma once

#include <string>

#include "designer/canvas/Canvas.h"
#include "designer/componenttext/PropertyTable.h"

namespace vel::designer {

class TDiagramPen final : public TStreamable {
 public:
  TColor Color = 0x000000;
  double Width = 1;
  TPenStyle Style = TPenStyle::psSolid;
  int32_t Transparency = 0;

  const TClassInfo& ClassInfo() const override;
  TCanvasPen CanvasPen() const { return {Color, Width, Style, Transparency}; }
};

class TDiagramGradient final : public TStreamable {
 public:
  TGradientStyle Style = TGradientStyle::grNone;
  TGradientDirection Direction = TGradientDirection::gdTopBottom;
  TColor StartColor = 0xFFFFFF;
  TColor EndColor = 0x000000;

  const TClassInfo& ClassInfo() const override;
};

class TDiagramShadow final : public TStreamable {
 public:
  bool Visible = false;
  TColor Color = 0x808080;
  double HOffset = 5;
  double VOffset = 5;
  int32_t Transparency = 0;

  const TClassInfo& ClassInfo() const override;
};

class TDiagramFont final : public TStreamable {
 public:
  std::string Name = "Tahoma";
  int32_t Size = 8;
  TColor Color = 0x000000;
  TFontStyles Style;
  int32_t Charset = 1;  // the class library's DEFAULT_CHARSET

  const TClassInfo& ClassInfo() const override;
  // The class library's pixel height at 96 pixels an inch: negative for a size in points.
  int32_t Height() const;
  void SetHeight(int32_t height);
  TCanvasFont CanvasFont() const { return {Name, Size, Color, Style}; }
};

// One text of a block, drawn over the whole block.
class TTextCell final : public TStreamable {
 public:
  std::string Text;
  TDiagramFont Font;
  THorzAlign Alignment = THorzAlign::taCenter;
  TVertAlign VertAlign = TVertAlign::vaCenter;
  bool WordWrap = true;
  // Flags of the diagram library's cell that old designer files carry; the legacy widgets keep
  // values in them.
  bool RotateFont = false;
  bool DControlAngle = false;

  const TClassInfo& ClassInfo() const override;
};

class TDiagramLayer final : public TStreamable {
 public:
  std::string Name;
  bool Visible = true;
  bool Editable = true;

  const TClassInfo& ClassInfo() const override;
};

enum class TGridStyle : uint8_t { gsDots, gsLines };

class TSnapGrid final : public TStreamable {
 public:
  bool Active = true;
  bool Visible = true;
  double SizeX = 10;
  double SizeY = 10;
  TGridStyle Style = TGridStyle::gsDots;
  TDiagramPen Pen;

  TSnapGrid() { Pen.Color = 0xC0C0C0; }
  const TClassInfo& ClassInfo() const override;
  double Snap(double value, double size) const;
};

// Rulers are in pixels.
class TDiagramRuler final : public TStreamable {
 public:
  bool Visible = true;
  int32_t Size = 20;  // breadth in pixels
  TColor Color = 0xFFFFFF;

  const TClassInfo& ClassInfo() const override;
};

enum class TPageOrientation : uint8_t { poPortrait, poLandscape };

// The page drawn on the canvas; sizes in pixels.
class TPageSettings final : public TStreamable {
 public:
  std::string PaperName;
  double PaperWidth = 480;
  double PaperHeight = 272;
  TPageOrientation Orientation = TPageOrientation::poPortrait;

  const TClassInfo& ClassInfo() const override;
};

}  // namespace vel::designer
