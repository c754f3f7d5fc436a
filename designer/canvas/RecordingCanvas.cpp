/*
 * Draws nothing and instead appends each call to Calls as one line of text, in the order the calls
 * arrive. The helpers below fix how numbers, colours and strings are spelled, so equal drawings
 * give equal lines. The one piece of drawing state is the font size, which TextExtent needs and
 * which Save and Restore therefore stack.
 */
#include "designer/canvas/RecordingCanvas.h"

#include <cstdio>
#include <initializer_list>

#include "platform/Numbers.h"

namespace vel::designer {
namespace {

// %g keeps six significant digits and drops trailing zeros: 10.0 becomes 10 and 1234567 becomes
// 1.23457e+06. Even the longest result fits the buffer easily.
std::string Num(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g", v);
  return buffer;
}

// "Name(a,b,c)"; built by appending, which GCC's -Wrestrict reads right.
std::string Call(std::string_view name, std::initializer_list<std::string> args) {
  std::string call(name);
  call += '(';
  bool first = true;
  for (const std::string& a : args) {
    if (!first) call += ',';
    call += a;
    first = false;
  }
  call += ')';
  return call;
}

// The digits follow the stored value, so blue comes first and red last: pure red is $0000FF.
std::string Hex(TColor c) {
  std::string text("$");
  text += IntToHex(c, 6);
  return text;
}

std::string Quoted(std::string_view text) {
  std::string q("'");
  q += text;
  q += '\'';
  return q;
}

}  // namespace

void TRecordingCanvas::SetBrush(const TCanvasBrush& b) {
  // Indexed by the brush kind, so the order must match TBrushKind. A gradient line has two more
  // fields than the others, the end colour and the direction.
  static constexpr const char* Kinds[] = {"solid", "clear", "gradient"};
  const std::string transparency = std::to_string(b.Transparency);
  if (b.Kind == TBrushKind::bkGradient)
    Calls.push_back(
        Call("Brush", {Kinds[2], Hex(b.Color), Hex(b.ColorTo),
                       std::string(GradientDirectionNames[static_cast<int>(b.Direction)]), transparency}));
  else
    Calls.push_back(Call("Brush", {Kinds[static_cast<int>(b.Kind)], Hex(b.Color), transparency}));
}

void TRecordingCanvas::SetPen(const TCanvasPen& p) {
  Calls.push_back(
      Call("Pen", {Hex(p.Color), Num(p.Width), std::string(PenStyleNames[static_cast<int>(p.Style)]),
                   std::to_string(p.Transparency)}));
}

void TRecordingCanvas::SetFont(const TCanvasFont& f) {
  // Remembered for TextExtent, which has no font argument.
  FFontSize = f.Size;
  Calls.push_back(
      Call("Font", {f.Name, std::to_string(f.Size), Hex(f.Color), std::to_string(f.Style.Bits())}));
}

void TRecordingCanvas::Rectangle(const QRectF& r) {
  // Records the right and bottom edges, not the size: a 30 by 40 rectangle at (10, 20) gives
  // Rectangle(10,20,40,60).
  Calls.push_back(Call("Rectangle", {Num(r.left()), Num(r.top()), Num(r.right()), Num(r.bottom())}));
}

void TRecordingCanvas::RoundRect(const QRectF& r, double w, double h) {
  Calls.push_back(
      Call("RoundRect", {Num(r.left()), Num(r.top()), Num(r.right()), Num(r.bottom()), Num(w), Num(h)}));
}

void TRecordingCanvas::Ellipse(const QRectF& r) {
  Calls.push_back(Call("Ellipse", {Num(r.left()), Num(r.top()), Num(r.right()), Num(r.bottom())}));
}

// Only the image's dimensions are recorded, so different pictures of one size give the same line.
void TRecordingCanvas::Picture(const QRectF& r, const QImage& image) {
  Calls.push_back(Call("Picture", {Num(r.left()), Num(r.top()), Num(r.right()), Num(r.bottom()),
                                   std::to_string(image.width()) + "x" + std::to_string(image.height())}));
}

void TRecordingCanvas::Line(QPointF from, QPointF to) {
  Calls.push_back(Call("Line", {Num(from.x()), Num(from.y()), Num(to.x()), Num(to.y())}));
}

void TRecordingCanvas::Polygon(const std::vector<QPointF>& points) {
  std::string call("Polygon(");
  // Coordinates form one flat list: (0, 0) and (10, 5) give Polygon(0,0,10,5), and no points give
  // Polygon().
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (i > 0) call += ',';
    call += Num(points[i].x());
    call += ',';
    call += Num(points[i].y());
  }
  call += ')';
  Calls.push_back(call);
}

void TRecordingCanvas::Path(const TCanvasPath& path) {
  // Indexed by the operation's number. A move to (1, 2) and a line to (3, 4) give Path(M 1,2;L
  // 3,4;).
  static constexpr const char* Ops[] = {"M", "L", "C", "Z"};
  std::string call("Path(");
  for (const TCanvasPath::TElement& e : path.Elements) {
    call += Ops[static_cast<int>(e.Op)];
    for (QPointF p : e.Points) {
      call += ' ';
      call += Num(p.x());
      call += ',';
      call += Num(p.y());
    }
    call += ';';
  }
  call += ')';
  Calls.push_back(call);
}

void TRecordingCanvas::TextRect(const QRectF& r, std::string_view text, THorzAlign horz, TVertAlign vert,
                                bool wordWrap) {
  Calls.push_back(
      Call("TextRect", {Num(r.left()), Num(r.top()), Num(r.right()), Num(r.bottom()), Quoted(text),
                        std::string(HorzAlignNames[static_cast<int>(horz)]),
                        std::string(VertAlignNames[static_cast<int>(vert)]), wordWrap ? "wrap" : "nowrap"}));
}

void TRecordingCanvas::TextOut(QPoint at, std::string_view text) {
  Calls.push_back(Call("TextOut", {std::to_string(at.x()), std::to_string(at.y()), Quoted(text)}));
}

QSizeF TRecordingCanvas::TextExtent(std::string_view text) {
  Calls.push_back(Call("TextExtent", {Quoted(text)}));
  // Invented metrics that depend on no installed font: 6 per byte of text and the font size plus
  // 4, so "abc" at size 8 measures 18 by 12.
  return QSizeF(6.0 * static_cast<double>(text.size()), FFontSize + 4);
}

void TRecordingCanvas::Save() {
  FSavedFontSizes.push_back(FFontSize);
  Calls.push_back("Save()");
}

// The turn is only noted; coordinates recorded after it stay unrotated.
void TRecordingCanvas::Rotate(double degrees, QPointF centre) {
  Calls.push_back(Call("Rotate", {Num(degrees), Num(centre.x()), Num(centre.y())}));
}

void TRecordingCanvas::Restore() {
  // Without a matching Save the font size stays as it is, yet the call is still recorded.
  if (!FSavedFontSizes.empty()) {
    FFontSize = FSavedFontSizes.back();
    FSavedFontSizes.pop_back();
  }
  Calls.push_back("Restore()");
}

}  // namespace vel::designer
