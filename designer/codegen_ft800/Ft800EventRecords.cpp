/*
 * Collects the events of a screen or an object that have a handler and writes their Pascal
 * records. Ft800ScreenEvents and Ft800ObjectEvents build the lists, and AddEventDeclarations turns
 * such a list into const, var or external declarations. A static record gets its values inside its
 * declaration through AddEventRecordInit; a variable one is only declared, and the same routine
 * can write its values in the non-constant form. The column widths travel through the caller's
 * variables, so successive lists can line up.
 */
#include "designer/codegen_ft800/Ft800EventRecords.h"

#include <algorithm>
#include <array>

#include "designer/canvas/DiagramControl.h"
#include "designer/codegen/CodeGenerator.h"
#include "designer/codegen/ObjTypes.h"
#include "designer/codegen_ft800/Ft800InitBlock.h"
#include "designer/properties/EventProperties.h"
#include "designer/screens/QnDiagram.h"
#include "designer/screens/QnScreen.h"
#include "platform/Text.h"

namespace vel::designer {

namespace {

// "Play" and "Start" mean the same action; an empty or unknown name falls through to no sound.
std::string EventSoundActionName(const std::string& sound) {
  if (sound == "Play" || sound == "Start") return "VISTEL_SNDACT_PLAY";
  if (sound == "Stop") return "VISTEL_SNDACT_STOP";
  return "VISTEL_SNDACT_NONE";
}

}  // namespace

std::vector<TFt800Event> Ft800ScreenEvents(const TQnScreen& screen) {
  const TQnDiagram& d = *screen.QnDiagram();
  // The kind is stored beside each event because the output order differs from the numbering:
  // OnTagChange, 4, comes before OnPress, 3, and number 2 is not used for screens.
  const std::array<std::pair<int32_t, TFt800Event>, 4> all{{
      {0, {"OnUp", d.OnUp, d.SoundUp, d.ToneUp, d.PitchUp, d.VolumeUp}},
      {1, {"OnDown", d.OnDown, d.SoundDown, d.ToneDown, d.PitchDown, d.VolumeDown}},
      {4,
       {"OnTagChange", d.OnTagChange, d.SoundTagChange, d.ToneTagChange, d.PitchTagChange,
        d.VolumeTagChange}},
      {3, {"OnPress", d.OnPress, d.SoundPress, d.TonePress, d.PitchPress, d.VolumePress}},
  }};
  std::vector<TFt800Event> events;
  for (const auto& [kind, event] : all)
    if (HasEventHandler(screen, kind)) events.push_back(event);
  return events;
}

std::vector<TFt800Event> Ft800ObjectEvents(TDiagramControl& object) {
  // An object without event properties yields an empty list and not an error.
  auto* e = dynamic_cast<IQnEventProperties*>(&object);
  if (e == nullptr) return {};
  const std::array<TFt800Event, 4> all{{
      {"OnUp", e->GetOnUp(), e->GetSoundUp(), e->GetToneUp(), e->GetPitchUp(), e->GetVolumeUp()},
      {"OnDown", e->GetOnDown(), e->GetSoundDown(), e->GetToneDown(), e->GetPitchDown(), e->GetVolumeDown()},
      {"OnClick", e->GetOnClick(), e->GetSoundClick(), e->GetToneClick(), e->GetPitchClick(),
       e->GetVolumeClick()},
      {"OnPress", e->GetOnPress(), e->GetSoundPress(), e->GetTonePress(), e->GetPitchPress(),
       e->GetVolumePress()},
  }};
  std::vector<TFt800Event> events;
  // Here the kind is also the array index, so the entries above must stay in the order 0 up, 1
  // down, 2 click, 3 press.
  for (int32_t kind = 0; kind < 4; ++kind)
    if (HasEventHandler(object, kind)) events.push_back(all[static_cast<std::size_t>(kind)]);
  return events;
}

void AddEventRecordInit(TStringList& lines, const std::string& family, const std::string& recordName,
                        const TFt800Event& event, bool constantForm) {
  // An event may have a sound and no handler name; its action is then 0 instead of an address.
  const std::string action = event.Handler.empty() ? "0" : "@" + event.Handler;
  const std::string sound = EventSoundActionName(event.Sound);
  // "#" and "*" cannot stand in a Pascal identifier, so a tone "*" ends in "_SOUND_STAR".
  const std::string effect =
      event.Tone.empty() ? "0"
                         : "_" + family + "_SOUND_" +
                               StringReplaceAll(StringReplaceAll(event.Tone, "#", "HASH"), "*", "STAR");
  // Pitch names wrap the word in underscores, unlike tones: "C#4" becomes "C_HASH_4".
  const std::string pitch =
      event.Pitch.empty() ? "0"
                          : "_" + family + "_SOUND_PITCH_" + StringReplaceAll(event.Pitch, "#", "_HASH_");
  // The longest value plus one. The sound names all have 18 characters, so the constant form is at
  // least 19 wide.
  const int32_t width =
      constantForm
          ? static_cast<int32_t>(std::max({action.size(), sound.size(), effect.size(), pitch.size()})) + 1
          : 12;
  // A separate list, so that EndConstantValues below sees this record's lines only.
  TStringList block;
  const TInitElementBasicInfo info = Ft800InitBlockInfo(block, recordName, width, constantForm);
  AddInitElement(info, "Action", action);
  // In the constant form Sound is a nested record and needs its own brackets.
  if (constantForm) block.Add("  (");
  AddInitElement(info, "Sound.SndAct", sound);
  AddInitElement(info, "Sound.Effect", effect);
  AddInitElement(info, "Sound.Pitch", pitch);
  // Scales percent to 0 to 255 with integer division: 100 gives 255, 50 gives 127.
  AddInitElement(info, "Sound.Volume", std::to_string(event.Volume * 255 / 100));
  if (constantForm) {
    EndConstantValues(block);
    block.Add("  )");
  }
  lines.AddStrings(block);
}

void AddEventDeclarations(TStringList& lines, const std::string& family, const std::string& name,
                          const std::vector<TFt800Event>& events, bool isStatic, bool external,
                          int32_t& nameWidth, int32_t& typeWidth) {
  // The blanks after "var" make it as long as "const", which keeps the names in one column.
  const std::string keyword = isStatic ? "const" : "var  ";
  const std::string type = isStatic ? "TCEvent" : "TEvent";
  for (const TFt800Event& event : events) {
    const std::string record = name + "_" + event.Name;
    // Widths only grow, and lines already written are not padded again; the caller's starting
    // values decide whether the first lines align.
    nameWidth = std::max(nameWidth, static_cast<int32_t>(record.size()));
    typeWidth = std::max(typeWidth, static_cast<int32_t>(type.size()));
    // Only the defining const carries values; its external form is a bare declaration like that of
    // a variable.
    if (isStatic && !external) {
      lines.Add(keyword + " " + PadRight(record + ":", nameWidth + 1) + " " + PadRight(type, typeWidth) +
                " = (");
      AddEventRecordInit(lines, family, record, event, true);
      lines.Add(");");
    } else {
      lines.Add(keyword + " " + PadRight(record + ":", nameWidth + 1) + " " +
                PadRight(type + ";", typeWidth + 1) + (external ? " external;" : ""));
    }
  }
}

}  // namespace vel::designer
