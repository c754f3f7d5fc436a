// The configuration words file (".cfg") that the linker reads and configuration schemes
// (".cfgsch"), both small XML documents:
//   <?xml version="1.0"?>
//   <MCU_DEVICE_FLAGS>
//     <DEVICE>
//       <DEVICE_NAME>P16F877A</DEVICE_NAME>
//       <VALUE>                                  words file: COUNT, then VALUE0.. with one VAL
//         <COUNT>1</COUNT>
//         <VALUE0>
//           <VAL>$002007:$2F4A</VAL>
//       ...
//       <DEVICE_CLOCK>8</DEVICE_CLOCK>            scheme: the clock in MHz, then SETTINGS with
//       <SETTINGS>                               COUNT and SETTING0.. of NAME (a field's
//         <COUNT>1</COUNT>                       description) and DESCRIPTION (its setting's)
//         <SETTING0>
//           <NAME>Oscillator Selection bits</NAME>
//           <DESCRIPTION>HS oscillator</DESCRIPTION>
// Elements stand one a line, indented by two blanks a level, lines end with CR LF.
#include <charconv>
#include <pugixml.hpp>

#include "ide/common/Dialogs.h"
#include "ide/common/XmlFiles.h"
#include "ide/projects/ConfigBits.h"
#include "platform/FileNames.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

namespace vel::ide {

namespace {

// A words file whose device is this holds a scheme.
constexpr std::string_view SchemeDevice = "SCHEME";

class TXmlLines {
 public:
  void Open(std::string_view name) {
    Indent();
    FText += Joined("<", name) + ">\r\n";
    ++FDepth;
  }
  void Close(std::string_view name) {
    --FDepth;
    Indent();
    FText += Joined("</", name) + ">\r\n";
  }
  void Element(std::string_view name, std::string_view text) {
    Indent();
    if (text.empty()) {
      FText += Joined("<", name) + "/>\r\n";
      return;
    }
    FText += Joined("<", name) + ">" + Escaped(text) + "</" + std::string(name) + ">\r\n";
  }
  // Through a temporary file: a failed save leaves the old file whole.
  bool Save(const std::string& fileName) const { return WriteFileBytes(ResolvePathCase(fileName), FText); }

 private:
  void Indent() { FText.append(2 * FDepth, ' '); }
  static std::string Escaped(std::string_view text) {
    std::string out;
    for (char c : text) {
      if (c == '&')
        out += "&amp;";
      else if (c == '<')
        out += "&lt;";
      else if (c == '>')
        out += "&gt;";
      else
        out += c;
    }
    return out;
  }

  std::string FText = "<?xml version=\"1.0\"?>\r\n";
  std::size_t FDepth = 0;
};

// "DEVICE"/"DEVICE_NAME" of a words file or scheme; empty when unreadable.
std::string DeviceNameOf(const std::string& fileName) {
  pugi::xml_document document;
  if (!LoadXmlFile(fileName, document)) return {};
  return document.document_element().child("DEVICE").child("DEVICE_NAME").child_value();
}

// MHz as decimal text: "8", "7.3728".
std::string ClockText(double mhz) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, mhz, std::chars_format::fixed);
  return std::string(buffer, result.ptr);
}

// "$002007:$2F4A": address and value in upper-case hex of at least 6 and 4 digits.
std::string ValText(int32_t address, int32_t value) {
  return Joined("$", IntToHex(address, 6)) + ":$" + IntToHex(value, 4);
}

}  // namespace

std::string SchemeFileName(const std::string& fileName) {
  return ExtractFileExt(fileName).empty() ? fileName + ".cfgsch" : fileName;
}

bool TConfigBits::SaveConfigFile(const std::string& name, bool forProject) {
  const std::string fileName = SchemeFileName(name);
  if (FileExists(fileName)) {
    const std::string device = DeviceNameOf(fileName);
    if (device == SchemeDevice && forProject) {
      Dialogs().ShowError("Confing file can't be saved.",
                          Joined("Failed to save config file \"", ExtractFileName(fileName)) + "\"",
                          Joined("File ", ExpandFileName(fileName)) + " can't be in SCHEME format.");
      return false;
    }
    if (device == SchemeDevice) return SaveSchemeFile(fileName);
    if (device != DeviceName && DeviceChange) DeviceChange(!forProject);
  }
  return SaveConfigValues(fileName);
}

bool TConfigBits::SaveConfigValues(const std::string& fileName) {
  if (!FLoaded && LoadProjectDevice) LoadProjectDevice();
  if (FLoaded) {
    ReadSelections();
    ComputeWordValues(CurrentValues);
    TXmlLines xml;
    xml.Open("MCU_DEVICE_FLAGS");
    xml.Open("DEVICE");
    xml.Element("DEVICE_NAME", DeviceName);
    xml.Open("VALUE");
    xml.Element("COUNT", IntToStr(static_cast<int64_t>(Words.size())));
    for (std::size_t i = 0; i < Words.size(); ++i) {
      const std::string element = Joined("VALUE", IntToStr(static_cast<int64_t>(i)));
      xml.Open(element);
      xml.Element("VAL", ValText(CurrentValues[i], CurrentValues[MaxConfigWords + i]));
      xml.Close(element);
    }
    xml.Close("VALUE");
    xml.Close("DEVICE");
    xml.Close("MCU_DEVICE_FLAGS");
    if (xml.Save(fileName)) return true;
  }
  Dialogs().ShowError("Saving settings failed.", "Failed to save settings to cfg file",
                      Joined("Error occured in attempt to save settings to file : ", fileName));
  return false;
}

void TConfigBits::LoadConfigFile(const std::string& name) {
  const std::string fileName = ChangeFileExt(SchemeFileName(name), ".cfg");
  const std::string device = FileExists(fileName) ? DeviceNameOf(fileName) : std::string();
  if (device == SchemeDevice)
    LoadSchemeFile(fileName);
  else if (device.empty() || device != DeviceName)
    SetDefaults();
  else
    LoadConfigValues(fileName, false);
  ReadSelections();
  ComputeWordValues(CurrentValues);
  RefreshWordList();
}

// Values of another device are taken only when `anyDevice`; a file with another number of
// words is ignored; an empty "VAL" or one without ":" makes the whole file ignored.
void TConfigBits::LoadConfigValues(const std::string& fileName, bool anyDevice) {
  if (!FLoaded) return;
  if (!FileExists(fileName)) {
    SetDefaults();
    return;
  }
  const auto failed = [&]() {
    Dialogs().ShowError("Config file not found or corrupted.", "Failed to load config file",
                        Joined("Error occured in attempt to read file : ", fileName));
  };
  pugi::xml_document document;
  const bool read = LoadXmlFile(fileName, document);
  const pugi::xml_node device = document.document_element().child("DEVICE");
  const pugi::xml_node values = device.child("VALUE");
  int32_t count = 0;
  if (!read || !values.child("COUNT") || !TryStrToInt(values.child("COUNT").child_value(), count))
    return failed();
  if (!anyDevice &&
      (!device.child("DEVICE_NAME") || device.child("DEVICE_NAME").child_value() != DeviceName)) {
    SetDefaults();
    return;
  }
  if (count < 0 || static_cast<std::size_t>(count) != Words.size()) return;
  TWordValues words = CurrentValues;
  for (std::size_t i = 0; i < Words.size(); ++i) {
    const pugi::xml_node element = values.child(Joined("VALUE", IntToStr(static_cast<int64_t>(i))).c_str());
    if (!element) return failed();
    const std::string text = element.child("VAL").child_value();
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos) return;
    words[i] = static_cast<int32_t>(StrToInt64Def(text.substr(0, colon), 0));
    words[MaxConfigWords + i] = static_cast<int32_t>(StrToInt64Def(text.substr(colon + 1), 0));
  }
  CurrentValues = words;
  DecodeWordValues(CurrentValues);
  ShowSelections();
}

// A shown field without a selected setting is left out: loading the scheme leaves it at its
// default.
bool TConfigBits::SaveSchemeFile(const std::string& name) {
  if (!FLoaded) return false;
  const std::string fileName = SchemeFileName(name);
  std::vector<std::pair<std::string, std::string>> settings;  // field and setting descriptions
  for (const TCfgWord& word : Words) {
    for (const TCfgField& field : word.Fields) {
      if (field.Shown && field.Selected >= 0)
        settings.emplace_back(field.Description,
                              field.Settings[static_cast<std::size_t>(field.Selected)].Description);
    }
  }
  TXmlLines xml;
  xml.Open("MCU_DEVICE_FLAGS");
  xml.Open("DEVICE");
  xml.Element("DEVICE_NAME", DeviceName);
  xml.Element("DEVICE_CLOCK", ClockText(ClockMHz));
  xml.Open("SETTINGS");
  xml.Element("COUNT", IntToStr(static_cast<int64_t>(settings.size())));
  for (std::size_t k = 0; k < settings.size(); ++k) {
    const std::string element = Joined("SETTING", IntToStr(static_cast<int64_t>(k)));
    xml.Open(element);
    xml.Element("NAME", settings[k].first);
    xml.Element("DESCRIPTION", settings[k].second);
    xml.Close(element);
  }
  xml.Close("SETTINGS");
  xml.Close("DEVICE");
  xml.Close("MCU_DEVICE_FLAGS");
  if (xml.Save(fileName)) return true;
  Dialogs().ShowError("Saving settings failed.", "Failed to save settings scheme to cfg file",
                      Joined("Error occured in attempt to save settings scheme to file : ", fileName));
  return false;
}

// Starts from the defaults; a scheme of another device leaves them. A setting the device does
// not know ends the scheme, the settings before it applied.
void TConfigBits::LoadSchemeFile(const std::string& name) {
  const std::string fileName = SchemeFileName(name);
  SetDefaults();
  const auto error = [&](std::string_view instruction) {
    Dialogs().ShowError(instruction, "Failed to load scheme file",
                        Joined("Error occured in attempt to read sheme from file : ", fileName));
  };
  pugi::xml_document document;
  const bool read = LoadXmlFile(fileName, document);
  const pugi::xml_node device = document.document_element().child("DEVICE");
  if (!read) {
    error("Scheme file not found or corrupted.");
    return;
  }
  if (device.child("DEVICE_NAME").child_value() != DeviceName) {
    error("Bad format of scheme file.");
    return;
  }
  long double clock = 0;
  const pugi::xml_node clockNode = device.child("DEVICE_CLOCK");
  const pugi::xml_node settings = device.child("SETTINGS");
  int32_t count = 0;
  if ((clockNode && !TryStrToFloat(clockNode.child_value(), clock)) || !settings.child("COUNT") ||
      !TryStrToInt(settings.child("COUNT").child_value(), count)) {
    error("Scheme file not found or corrupted.");
  } else {
    if (clockNode) ClockMHz = static_cast<double>(clock);
    for (int32_t k = 0; k < count; ++k) {
      const pugi::xml_node setting = settings.child(Joined("SETTING", IntToStr(k)).c_str());
      if (!setting) {
        error("Scheme file not found or corrupted.");
        break;
      }
      if (!ApplySchemeSetting(setting.child("NAME").child_value(),
                              setting.child("DESCRIPTION").child_value())) {
        error("Scheme file description(s) do not match.");
        break;
      }
    }
  }
  ComputeWordValues(CurrentValues);
  ShowSelections();
}

}  // namespace vel::ide
