// Selections, word values and the list of configuration words.
#include "ide/projects/ConfigBits.h"

#include <algorithm>

#include "platform/Text.h"

namespace vel::ide {

// The model is kept in three forms that must be brought into step by hand: the selector indexes,
// each field's chosen setting with its value, and the word arrays. ReadSelections carries indexes
// to settings, ComputeWordValues settings to words, and DecodeWordValues with ShowSelections goes
// back the other way. RefreshWordList prints CurrentValues as they stand, so it belongs after the
// computation.
void TConfigBits::ReadSelections() {
  for (TCfgWord& word : Words) {
    for (TCfgField& field : word.Fields) {
      const int32_t index = field.SelectorIndex;
      const bool valid = index >= 0 && static_cast<std::size_t>(index) < field.Settings.size();
      field.Selected = valid ? index : -1;
      // With no valid index the old value stays, so the field still contributes its bits to the
      // word.
      if (valid) field.CurrentValue = field.Settings[static_cast<std::size_t>(index)].Value;
    }
  }
}

// Every selector shows its field's setting; no setting takes another value by being shown.
void TConfigBits::ShowSelections() {
  for (TCfgWord& word : Words) {
    for (TCfgField& field : word.Fields) field.SelectorIndex = field.Selected;
  }
}

// Uncovered bits are 0, but for word 1 of the P16F87 and P16F88, whose unimplemented bits are
// set.
void TConfigBits::ComputeWordValues(TWordValues& values) const {
  values.fill(0);
  for (std::size_t i = 0; i < Words.size(); ++i) {
    values[i] = Words[i].Address;
    int32_t value = 0;
    // The mask confines each field to its own bits: mask 3 with value 2 and mask 4 with value 4
    // give 6.
    for (const TCfgField& field : Words[i].Fields) value |= field.Mask & field.CurrentValue;
    values[MaxConfigWords + i] = value;
  }
  if ((DeviceName == "P16F87" || DeviceName == "P16F88") && Words.size() > 1)
    values[MaxConfigWords + 1] |= 0x3FFC;
}

void TConfigBits::DecodeWordValues(const TWordValues& values) {
  for (std::size_t i = 0; i < Words.size(); ++i) {
    Words[i].Address = values[i];
    for (TCfgField& field : Words[i].Fields) {
      field.CurrentValue = field.Mask & values[MaxConfigWords + i];
      // MatchingSetting may fall back to a setting with another value; CurrentValue then keeps the
      // word's bits until ReadSelections replaces them.
      field.Selected = MatchingSetting(field, field.CurrentValue);
    }
  }
}

bool TConfigBits::ValuesChanged() const {
  for (std::size_t i = 0; i < Words.size(); ++i) {
    if (CurrentValues[i] != BackupValues[i] ||
        CurrentValues[MaxConfigWords + i] != BackupValues[MaxConfigWords + i])
      return true;
  }
  return false;
}

bool TConfigBits::BackupFitsDevice() const {
  for (std::size_t i = 0; i < Words.size(); ++i) {
    if (BackupValues[i] != Words[i].Address) return false;
  }
  // Without words the loop compares nothing, so an empty device must be refused here.
  return !Words.empty();
}

// Reserved words are listed but not shown; the lines are aligned at their first ": $".
void TConfigBits::RefreshWordList() {
  ConfigWords.clear();
  RegisterLines.clear();
  for (std::size_t i = 0; i < Words.size(); ++i) {
    ConfigWords.push_back(
        {.Name = Words[i].Key, .Address = CurrentValues[i], .Value = CurrentValues[MaxConfigWords + i]});
    const std::string text = ConfigWords.back().GetText();
    if (!UpperCase(text).starts_with("RESERVED")) RegisterLines.push_back(text);
  }
  std::size_t longest = 0;
  for (const std::string& line : RegisterLines) longest = std::max(longest, line.size());
  for (std::string& line : RegisterLines) {
    const std::size_t at = line.find(": $");
    // Blanks go before the colon so that the line ends meet: 20 characters against a longest of 23
    // get three.
    if (at != std::string::npos && line.size() < longest) line.insert(at, longest - line.size(), ' ');
  }
}

bool TConfigBits::ApplySchemeSetting(std::string_view fieldDescription, std::string_view settingDescription) {
  for (TCfgWord& word : Words) {
    for (TCfgField& field : word.Fields) {
      if (field.Description != fieldDescription) continue;
      for (std::size_t i = 0; i < field.Settings.size(); ++i) {
        // A field lacking this setting does not end the search; a later field with the same
        // description may have it. Selectors and word values are left to the caller.
        if (field.Settings[i].Description != settingDescription) continue;
        field.Selected = static_cast<int32_t>(i);
        field.CurrentValue = field.Settings[i].Value;
        return true;
      }
    }
  }
  return false;
}

void TConfigBits::SetDefaults() {
  CurrentValues = DefaultValues;
  DecodeWordValues(CurrentValues);
  ShowSelections();
  // Comes last, since decoding the defaults would overwrite the build type's setting.
  ApplyBuildType();
}

void TConfigBits::ApplyBuildType() {
  if (!BuildTypeField.Exists()) return;
  TCfgField& field = Words[static_cast<std::size_t>(BuildTypeField.Word)]
                         .Fields[static_cast<std::size_t>(BuildTypeField.Field)];
  const int32_t index = IcdDebug ? BuildTypeField.EnabledIndex : BuildTypeField.DisabledIndex;
  // Without a matching setting the field keeps its choice.
  if (index >= 0) {
    field.Selected = index;
    field.CurrentValue = field.Settings[static_cast<std::size_t>(index)].Value;
  }
  ComputeWordValues(CurrentValues);
  ShowSelections();
  RefreshWordList();
}

}  // namespace vel::ide
