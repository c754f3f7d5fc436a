// The event records of the FT8xx program: one a screen or object event with a handler or a sound,
// a variable that InitObjects fills or, for a const screen or static object, a typed constant.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/StringList.h"

namespace vel::designer {

class TDiagramControl;
class TQnScreen;

// The designer's values of one event.
struct TFt800Event {
  std::string Name;  // "OnUp", "OnDown", "OnClick", "OnTagChange" or "OnPress"
  std::string Handler;
  std::string Sound;  // "Play" and "Start" play, "Stop" stops, any other text does nothing
  std::string Tone;
  std::string Pitch;
  int32_t Volume = 0;  // 0 to 100
};

// The events that have a record, in record order: a screen's OnUp, OnDown, OnTagChange, OnPress;
// an object's OnUp, OnDown, OnClick, OnPress (none without event properties).
std::vector<TFt800Event> Ft800ScreenEvents(const TQnScreen& screen);
std::vector<TFt800Event> Ft800ObjectEvents(TDiagramControl& object);

// The values of the record `recordName` of the family's ("FT800", "FT810", "FT812") event: its
// Action and Sound fields assigned, or in constant form the values of the typed constant.
void AddEventRecordInit(TStringList& lines, const std::string& family, const std::string& recordName,
                        const TFt800Event& event, bool constantForm);

// The declarations of the event records of the screen or object `name`: typed constants with their
// values when static and not external, else variables (" external;" when external). The name and
// type columns are widened to the records' own.
void AddEventDeclarations(TStringList& lines, const std::string& family, const std::string& name,
                          const std::vector<TFt800Event>& events, bool isStatic, bool external,
                          int32_t& nameWidth, int32_t& typeWidth);

}  // namespace vel::designer
