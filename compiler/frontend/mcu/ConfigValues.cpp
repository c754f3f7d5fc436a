// Reading configuration words from the project's XML configuration file.
#include "compiler/frontend/mcu/ConfigValues.h"

#include <pugixml.hpp>

#include "platform/FileNames.h"
#include "platform/Format.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

namespace vel {

namespace {

// A required element is missing: the file is invalid.
struct EMissing {};

// A missing element comes back from pugixml as a node that tests false. Throwing here lets
// ReadValues nest its lookups without checking each one; LoadConfigValues turns the exception into
// result 1.
pugi::xml_node Child(const pugi::xml_node& parent, const std::string& name) {
  pugi::xml_node node = parent.child(name.c_str());
  if (!node) throw EMissing();
  return node;
}

int32_t ReadValues(const pugi::xml_node& root, std::string_view mcuName, std::vector<TConfigValue>& values) {
  const pugi::xml_node device = Child(root, "DEVICE");
  const pugi::xml_node list = Child(device, "VALUE");
  int32_t count = 0;
  if (!TryStrToInt(Child(list, "COUNT").text().get(), count)) return 1;
  if (UpperCase(mcuName) != UpperCase(Child(device, "DEVICE_NAME").text().get())) return 1;
  // VAL is "address:value"; a text without ":" ends the list. COUNT 0 or below reads to that end.
  for (int32_t i = 0;; ++i) {
    const std::string text = Child(Child(list, "VALUE" + std::to_string(i)), "VAL").text().get();
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos) return 0;
    TConfigValue value{.Entry = text};
    // The text is split at its first colon. A bad address stops the && so that Value keeps its -1;
    // the entry is still stored, with Parsed false.
    value.Parsed = TryStrToInt(std::string_view(text).substr(0, colon), value.Address) &&
                   TryStrToInt(std::string_view(text).substr(colon + 1), value.Value);
    values.push_back(value);
    // COUNT 2 reads VALUE0 and VALUE1. From 0 the counter steps to -1 and on down, so the loop
    // then runs until an entry has no colon (result 0) or is missing (result 1).
    if (--count == 0) return 0;
  }
}

}  // namespace

int32_t LoadConfigValues(const std::string& fileName, std::string_view mcuName,
                         std::vector<TConfigValue>& values) {
  // Cleared before the first check, so a file that cannot be found does not leave the words of an
  // earlier load behind.
  values.clear();
  const std::string path = ExistingFile(fileName);
  if (path.empty()) return 1;
  pugi::xml_document document;
  if (!document.load_file(path.c_str()) || !document.document_element()) return 1;
  try {
    return ReadValues(document.document_element(), mcuName, values);
  } catch (const EMissing&) {
    return 1;
  }
}

uint64_t StrToUInt64(std::string_view text) {
  const auto fail = [&]() { return EConvertError(Format("'%s' is not a valid UInt64 value", {text})); };
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  if (i < text.size() && text[i] == '+') ++i;
  unsigned base = 10;
  if (i < text.size() && text[i] == '$') {
    base = 16;
    ++i;
  } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  // Rejects an empty text and a bare "+", "$" or "0x", for which the loop below would not run and
  // the result would be 0.
  if (i == text.size()) throw fail();
  uint64_t value = 0;
  for (; i < text.size(); ++i) {
    const char c = UpCase(text[i]);
    unsigned digit = 0;
    if (c >= '0' && c <= '9')
      digit = c - '0';
    else if (base == 16 && c >= 'A' && c <= 'F')
      digit = c - 'A' + 10;
    else
      throw fail();
    // Tests before multiplying, because unsigned arithmetic would wrap silently. With
    // 1844674407370955161 read so far, a next digit of 5 just fits and gives 2^64 - 1, while 6
    // lowers the limit to 1844674407370955160 and fails.
    if (value > (UINT64_MAX - digit) / base) throw fail();
    value = value * base + digit;
  }
  return value;
}

}  // namespace vel
