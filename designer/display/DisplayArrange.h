// Alignment, same size, equal spacing and sticking of the selected objects of a screen, over the
// geometry each kind of object has: bounds, radius, line points or a group's block.
#pragma once

#include <string_view>

namespace vel::designer {

class TatDiagram;
class TDiagramControl;

// Left and top of the object's geometry; width and height (a line's second point);
// right = left + width and bottom = top + height for blocks, circles and groups.
struct TObjectGeometry {
  static double Left(TDiagramControl& o);
  static double Top(TDiagramControl& o);
  static double Width(TDiagramControl& o);
  static double Height(TDiagramControl& o);
  static double Right(TDiagramControl& o);
  static double Bottom(TDiagramControl& o);
  static void SetLeft(TDiagramControl& o, double value);
  static void SetTop(TDiagramControl& o, double value);
  static void SetWidth(TDiagramControl& o, double value);
  static void SetHeight(TDiagramControl& o, double value);
  // Move the object so that its right (bottom) edge is at the value.
  static void SetRight(TDiagramControl& o, double value);
  static void SetBottom(TDiagramControl& o, double value);
};

// One of the six align, three same-size, two space or two stick commands.
bool IsArrangeCommand(std::string_view name);
// Runs one of the six align, three same-size, two space or two stick commands on the diagram's
// selection and records its undo point; false for any other command.
bool ArrangeSelection(TatDiagram& diagram, std::string_view command);

}  // namespace vel::designer
