// Objects brought into a project of another kind (an imported screen, a switch to an EVE display
// controller) are adapted to what that kind of project offers.
#pragma once

namespace vel::designer {

class TDiagramControl;

// Outside EVE projects a text widget leaves the system font; in EVE projects sounds are reset,
// the brush rows the EVE widgets lack are dropped, vertical text is turned off and Tag is 255.
void AdaptObjectToProjectType(TDiagramControl& object, bool eveProject);
// Empties the four handler names and the tones, pitches and sounds of the four events; the
// volumes stay.
void ClearObjectEvents(TDiagramControl& object);

}  // namespace vel::designer
