// Reading the configuration words of a device definition (its "CFG"/"CFGBITS" part) and
// choosing the default settings.
#include <algorithm>
#include <bit>
#include <pugixml.hpp>

#include "ide/common/Dialogs.h"
#include "ide/common/XmlFiles.h"
#include "ide/projects/ConfigBits.h"
#include "platform/FileNames.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

namespace vel::ide {

namespace {

constexpr std::size_t KeyLength = 15;
constexpr std::size_t DescriptionLength = 100;
constexpr std::size_t FlagsLength = 7;

std::string Cut(std::string text, std::size_t limit) {
  if (text.size() > limit) text.resize(limit);
  return text;
}

std::string Text(const pugi::xml_node& parent, const char* name) {
  return parent.child(name).child_value();
}

// Decimal, or hexadecimal after "$"; empty or unreadable text reads as 0.
int32_t Integer(const pugi::xml_node& parent, const char* name) {
  return static_cast<int32_t>(static_cast<uint32_t>(StrToInt64Def(Text(parent, name), 0)));
}

// The "COUNT" child: required, an integer from 0 to `limit`.
bool ReadCount(const pugi::xml_node& parent, std::size_t limit, int32_t& count) {
  const pugi::xml_node node = parent.child("COUNT");
  return node && TryStrToInt(node.child_value(), count) && count >= 0 &&
         static_cast<std::size_t>(count) <= limit;
}

// List elements are walked by sibling from the first, whatever their names.
pugi::xml_node NextElement(pugi::xml_node node) {
  do node = node.next_sibling();
  while (node && node.type() != pugi::node_element);
  return node;
}

class TCfgReader {
 public:
  TCfgReader(const TConfigBits& bits, const std::string& fileName) : FBits(bits), FFileName(fileName) {}

  // A missing list element: reported, and the list ends there.
  void Missing(std::string_view instruction) const {
    Dialogs().ShowError(instruction, "Failed to load config file",
                        Joined("Error occured in attempt to read file : ", FFileName));
  }
  bool BadFormat() const {
    Dialogs().ShowError("Bad file format.", "Failed to load vmlk file.",
                        Joined("Error occured in attempt to read file : ", FFileName));
    return false;
  }

  bool ReadWord(const pugi::xml_node& node, TCfgWord& word) {
    word.Key = Cut(Text(node, "SKEY"), KeyLength);
    word.Address = Integer(node, "WADDR");
    word.UnusedMask = Integer(node, "WUNUSED");
    const pugi::xml_node fields = node.child("FIELD");
    int32_t count = 0;
    if (!ReadCount(fields, MaxConfigFields, count)) return false;
    pugi::xml_node element = fields.child("FIELD0");
    for (int32_t i = 0; i < count; ++i, element = NextElement(element)) {
      if (!element) {
        Missing(Joined("Field missing in ", word.Key));
        break;
      }
      TCfgField field;
      if (!ReadField(element, word.Key, field)) return false;
      word.Fields.push_back(std::move(field));
    }
    return true;
  }

 private:
  bool ReadField(const pugi::xml_node& node, const std::string& wordKey, TCfgField& field) {
    field.Key = Cut(Text(node, "SKEY"), KeyLength);
    field.Description = Cut(Text(node, "SDESC"), DescriptionLength);
    field.Mask = Integer(node, "WMASK");
    field.InitValue = Integer(node, "WINIT");
    field.Flags = Cut(Text(node, "SFLAGS"), FlagsLength);
    if (IsDebugField(field.Key)) field.Flags.clear();  // the build type is always shown
    field.Min = Integer(node, "WMIN");
    field.FuseAddress = Integer(node, "WFUSEADDR");
    field.FuseMask = Integer(node, "WFUSEMASK");
    field.Shown = !Contains(field.Flags, "h");
    // A mask of 0 keeps the shift of the field before.
    if (field.Mask != 0) FShift = std::countr_zero(static_cast<uint32_t>(field.Mask));
    const pugi::xml_node settings = node.child("SETTING");
    int32_t count = 0;
    if (!ReadCount(settings, MaxConfigSettings, count)) return false;
    pugi::xml_node element = settings.child("SETTING0");
    for (int32_t i = 0; i < count; ++i, element = NextElement(element)) {
      if (!element) {
        Missing(Joined("Setting missing in ", wordKey) + "." + field.Key);
        break;
      }
      if (!ReadSetting(element, field)) return false;
    }
    return true;
  }

  // A plain setting, or with the attribute v = 1, 2 or 3 one setting per j from vMIN to vMAX:
  // 1: (j shl shift) and mask, described by j; 2: mask - (j shl shift), "Disabled" for j < 1
  // and vDescBefore j vDescAfter for the rest; 3: mask - j, vDescBefore j vDescAfter.
  bool ReadSetting(const pugi::xml_node& node, TCfgField& field) {
    const pugi::xml_attribute kindAttribute = node.attribute("v");
    if (!kindAttribute) {
      if (field.Settings.size() == MaxConfigSettings) return false;
      Add(field, {.RequiredMask = Integer(node, "WREQ"),
                  .Value = Integer(node, "WVALUE"),
                  .Description = Cut(Text(node, "SDESC"), DescriptionLength)});
      return true;
    }
    const int32_t kind = StrToIntDef(kindAttribute.value(), 0);
    if (kind < 1 || kind > 3) return true;
    if (!node.child("vMIN") || !node.child("vMAX")) return false;
    const int64_t low = Integer(node, "vMIN");
    const int64_t high = Integer(node, "vMAX");
    if (high >= low && high - low + 1 > static_cast<int64_t>(MaxConfigSettings - field.Settings.size()))
      return false;
    const std::string before = Text(node, "vDescBefore");
    const std::string after = Text(node, "vDescAfter");
    const auto mask = static_cast<uint32_t>(field.Mask);
    for (int64_t j = low; j <= high; ++j) {
      const auto bits = static_cast<uint32_t>(j);
      const std::string joined = Cut(before + IntToStr(j) + after, DescriptionLength);
      TCfgSetting setting{.RequiredMask = field.Mask, .Value = 0, .Description = {}};
      if (kind == 1) {
        setting.Value = static_cast<int32_t>((bits << FShift) & mask);
        setting.Description = IntToStr(j);
      } else if (kind == 2) {
        setting.Value = static_cast<int32_t>(mask - (bits << FShift));
        setting.Description = j < 1 ? "Disabled" : joined;
      } else {
        setting.Value = static_cast<int32_t>(mask - bits);
        setting.Description = joined;
      }
      Add(field, std::move(setting));
    }
    return true;
  }

  // A setting the default rules pick becomes the field's initial value; a later one wins.
  void Add(TCfgField& field, TCfgSetting setting) const {
    if (FBits.IsDefaultSetting(field.Description, setting.Description, FBits.DeviceName))
      field.InitValue = setting.Value;
    field.Settings.push_back(std::move(setting));
  }

  const TConfigBits& FBits;
  const std::string& FFileName;
  int FShift = 0;
};

}  // namespace

int32_t MatchingSetting(const TCfgField& field, int32_t value) {
  for (std::size_t i = 0; i < field.Settings.size(); ++i) {
    if (field.Settings[i].Value == value) return static_cast<int32_t>(i);
  }
  for (std::size_t i = 0; i < field.Settings.size(); ++i) {
    if (field.Settings[i].RequiredMask == field.Settings[i].Value) return static_cast<int32_t>(i);
  }
  return -1;
}

bool IsDebugField(std::string_view key) {
  return SameText(key, "DEBUG") || SameText(key, "BACKBUG") || SameText(key, "BKBUG");
}

bool IsVectorModeField(std::string_view key) {
  return SameText(key, "MVECEN");
}

bool TConfigBits::LoadDevice(const std::string& fileName) {
  Words.clear();
  CurrentValues.fill(0);
  DefaultValues.fill(0);
  BuildTypeField = {};
  VectorModeField = {};
  ConfigWords.clear();
  RegisterLines.clear();
  FLoaded = false;
  DeviceName = ChangeFileExt(ExtractFileName(fileName), "");
  if (!FileExists(fileName)) {
    Dialogs().ShowError("File not found.", "Failed to load vmlk file.",
                        Joined("Error occured in attempt to read file : ", fileName));
    return false;
  }
  if (!ReadConfigBits(fileName)) return false;
  FLoaded = true;
  // The selectors start at the selected settings.
  ShowSelections();
  ReadSelections();
  ComputeWordValues(CurrentValues);
  DefaultValues = CurrentValues;
  FindSpecialSettings();
  ShowSelections();
  if (BuildTypeField.Exists()) ApplyBuildType();
  RefreshWordList();
  return true;
}

bool TConfigBits::ReadConfigBits(const std::string& fileName) {
  TCfgReader reader(*this, fileName);
  pugi::xml_document document;
  if (!LoadXmlFile(fileName, document)) return reader.BadFormat();
  const pugi::xml_node bits = document.document_element().child("CFG").child("CFGBITS");
  int32_t count = 0;
  if (!ReadCount(bits, MaxConfigWords, count)) return reader.BadFormat();
  Words.assign(static_cast<std::size_t>(count), {});
  pugi::xml_node element = bits.child("CFGBITS0");
  for (int32_t i = 0; i < count; ++i, element = NextElement(element)) {
    if (!element) {
      // The words read so far stay; the rest would write address 0.
      reader.Missing(Joined("Config word #", IntToStr(i)) + " missing");
      Words.resize(static_cast<std::size_t>(i));
      break;
    }
    if (!reader.ReadWord(element, Words[static_cast<std::size_t>(i)])) return reader.BadFormat();
  }
  SelectDefaults();
  return true;
}

// Per field: the setting of the initial value, else the erased one (required mask = value),
// else none; a hidden field of a reserved word falls back to its first setting. Then an
// initial value of -1 becomes the largest setting value. A field without a selected setting
// contributes its initial value.
void TConfigBits::SelectDefaults() {
  for (TCfgWord& word : Words) {
    for (TCfgField& field : word.Fields) {
      field.Selected = MatchingSetting(field, field.InitValue);
      if (field.Selected < 0 && Contains(word.Key, "RESERVED") && Contains(field.Flags, "h")) {
        Dialogs().ShowError(Joined("init value for ", word.Key) + " not valid", "", "");
        field.Selected = field.Settings.empty() ? -1 : 0;
      }
    }
  }
  for (TCfgWord& word : Words) {
    for (TCfgField& field : word.Fields) {
      if (field.InitValue == -1) {
        uint32_t largest = 0;
        for (const TCfgSetting& setting : field.Settings)
          largest = std::max(largest, static_cast<uint32_t>(setting.Value));
        field.InitValue = static_cast<int32_t>(largest);
      }
      field.CurrentValue = field.InitValue;
    }
  }
}

// The last build-type and vector-mode fields, with the last settings described as enabled and
// as disabled ("DISABLED" for the build type, "NOT" for the vector mode).
void TConfigBits::FindSpecialSettings() {
  const auto find = [&](TSpecialField& special, bool (*isKind)(std::string_view), std::string_view disabled) {
    special = {};
    for (std::size_t w = 0; w < Words.size(); ++w) {
      for (std::size_t f = 0; f < Words[w].Fields.size(); ++f) {
        if (isKind(Words[w].Fields[f].Key))
          special = {.Word = static_cast<int32_t>(w), .Field = static_cast<int32_t>(f)};
      }
    }
    if (!special.Exists()) return;
    const TCfgField& field = Words[special.Word].Fields[special.Field];
    for (std::size_t i = 0; i < field.Settings.size(); ++i) {
      const std::string text = UpperCase(field.Settings[i].Description);
      if (Contains(text, "ENABLED")) {
        special.EnabledIndex = static_cast<int32_t>(i);
        special.EnabledValue = field.Settings[i].Value;
      }
      if (Contains(text, disabled)) {
        special.DisabledIndex = static_cast<int32_t>(i);
        special.DisabledValue = field.Settings[i].Value;
      }
    }
  };
  find(BuildTypeField, IsDebugField, "DISABLED");
  find(VectorModeField, IsVectorModeField, "NOT");
}

}  // namespace vel::ide
