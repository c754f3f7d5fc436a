// The event rows of both event inspectors: a handler name for each touch event and, in EVE
// projects, the event's sound with its tone, volume and pitch.
#include "designer/inspector/Inspector.h"
#include "designer/project/ProjectKinds.h"
#include "designer/properties/ObjectPropertyNames.h"
#include "designer/widgets/SoundLists.h"

namespace vel::designer {

namespace {

// Any tone with "DTMF" in its name and the exact name "CLICK" have no pitch; "XYLOPHONE" has one.
bool TakesPitch(const std::string& tone) {
  return tone.find("DTMF") == std::string::npos && tone != "CLICK";
}

// The next visible, enabled row after this one becomes current, which ends the edit.
void SelectNextRow(TInspectorRow& row) {
  std::vector<TInspectorRow*> rows = row.Grid().Rows();
  auto at = std::find(rows.begin(), rows.end(), &row);
  // A row that is not found starts the loop at the end, so nothing is selected. The same happens
  // when no usable row follows: the current row stays.
  for (auto next = at == rows.end() ? at : at + 1; next != rows.end(); ++next)
    if ((*next)->Visible() && (*next)->Enabled()) {
      row.Grid().setCurrentItem((*next)->Item(), 1);
      return;
    }
}

}  // namespace

// Finds or creates the event's category and its Action row, so a repeated call updates the rows
// instead of doubling them. A grid associated with an object reads the values through property
// paths and ignores the handler argument.
TInspectorRow* TfrmInspector::EventRow(TPropertyGrid& grid, std::string_view name,
                                       const std::string& handler) {
  const std::string caption = RowCaption(name);
  TInspectorRow& event = Category(grid, caption);
  TInspectorRow* action = grid.FindRow("Action", &event);
  if (action == nullptr) action = event.AddChild("Action", TRowKind::Combo);
  // The row gets its own copy of the names; later additions to the shared list show only after
  // RefillActionLists.
  action->Items = FHandlerNames != nullptr ? *FHandlerNames : std::vector<std::string>{};
  action->Style = TComboStyle::csEditable;
  action->OnCloseUp = [](TInspectorRow& row) { SelectNextRow(row); };
  if (grid.Associated() != nullptr) {
    action->PropertyPath = RowPropertyPath("Action", &event);
    action->Reload();
  } else {
    // "nil" stands for no handler and is shown as an empty row.
    action->SetValue(handler == "nil" ? std::string() : handler);
  }
  if (!IsEveProject()) return &event;
  TInspectorRow* sound = grid.FindRow("Sound", &event);
  if (sound == nullptr) sound = event.AddChild("Sound", TRowKind::Combo);
  sound->Items = SoundActionNames();
  sound->Style = TComboStyle::csList;
  sound->OnCloseUp = [this](TInspectorRow& row) {
    BuildSoundRows(row);
    MarkDesignChanged();
  };
  // In the component inspector the Sound row stays without a value here; SetSoundValue fills it
  // when the sound's own property line is read.
  if (grid.Associated() != nullptr) {
    sound->PropertyPath = RowPropertyPath("Sound", &event);
    sound->Reload();
    BuildSoundRows(*sound);
  }
  return &event;
}

// Brings the sub-rows in line with the Sound row: "Play" needs Tone and Volume, plus Pitch where
// the tone takes one, and any other value removes them all. Rows already present are kept with
// their values, so it can be called repeatedly.
void TfrmInspector::BuildSoundRows(TInspectorRow& sound) {
  TPropertyGrid& grid = sound.Grid();
  const bool bound = grid.Associated() != nullptr && !sound.PropertyPath.empty();
  // A new sub-row shows the remembered value, or in a bound inspector the screen's own.
  const auto add = [&](const char* caption, TRowKind kind, const std::string& value) {
    TInspectorRow* row = sound.AddChild(caption, kind);
    if (bound) {
      row->PropertyPath = RowPropertyPath(caption, &sound);
      row->Reload();
    } else {
      row->SetValue(value);
    }
    return row;
  };
  grid.BeginUpdate();
  if (sound.Value() == "Play") {
    TInspectorRow* tone = grid.FindRow("Tone", &sound);
    if (tone == nullptr) {
      tone = add("Tone", TRowKind::Combo, FDefaultTone.empty() ? "XYLOPHONE" : FDefaultTone);
      tone->Items = ToneNames();
      tone->Style = TComboStyle::csList;
      tone->OnCloseUp = [this](TInspectorRow& row) {
        // Runs the build again for the Sound row above, so changing "XYLOPHONE" to "CLICK" removes
        // Pitch and changing back adds it.
        BuildSoundRows(*row.Parent());
        MarkDesignChanged();
      };
    }
    if (grid.FindRow("Volume", &sound) == nullptr) add("Volume", TRowKind::TrackBar, DefaultVolume);
    TInspectorRow* pitch = grid.FindRow("Pitch", &sound);
    if (pitch == nullptr && TakesPitch(tone->Value())) {
      pitch = add("Pitch", TRowKind::Combo, FDefaultPitch.empty() ? "A5" : FDefaultPitch);
      pitch->Items = PitchNames();
      pitch->Style = TComboStyle::csList;
      pitch->OnCloseUp = [](TInspectorRow&) { MarkDesignChanged(); };
    }
    if (bound) sound.Reload();
    if (pitch != nullptr && !TakesPitch(tone->Value())) sound.RemoveChild(pitch);
  } else {
    sound.ClearChildren();
  }
  grid.EndUpdate();
}

void TfrmInspector::SetSoundValue(TObjectProperty p, const std::string& value) {
  static constexpr std::string_view events[] = {"OnUp", "OnDown", "OnClick", "OnPress"};
  // Relies on the enum listing sound, volume, pitch and tone in that order, each as up, down,
  // click and press. _opPitchClick is then offset 10: 10 % 4 = 2 picks "OnClick" and 10 / 4 = 2
  // picks the pitch case.
  const int offset = static_cast<int>(p) - static_cast<int>(TObjectProperty::_opSoundUp);
  TPropertyGrid& grid = *FEventsInspector;
  TInspectorRow* event = grid.FindRow(events[offset % 4], &grid.Root());
  TInspectorRow* sound = event != nullptr ? grid.FindRow("Sound", event) : nullptr;
  // The event's row has to be built before its sound properties arrive; otherwise the value is
  // dropped and not remembered either.
  if (sound == nullptr) return;
  const auto set = [&](const char* caption) {
    if (TInspectorRow* row = grid.FindRow(caption, sound); row != nullptr && row->Value() != value)
      row->SetValue(value);
  };
  switch (offset / 4) {
    case 0:
      sound->SetValue(value);
      break;
    case 1:
      set("Volume");
      // Remembering the value covers a property that arrives before its row exists: a volume of
      // "60" is stored here and shown once BuildSoundRows adds the Volume row.
      DefaultVolume = value;
      break;
    case 2:
      set("Pitch");
      FDefaultPitch = value;
      break;
    default:
      set("Tone");
      FDefaultTone = value;
      break;
  }
  BuildSoundRows(*sound);
}

}  // namespace vel::designer
