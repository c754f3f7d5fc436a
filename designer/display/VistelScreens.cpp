/*
 * Turns a list of screens into lines of text and such lines back into one diagram object per
 * screen. Both directions rest on the same two "name=value" lines written after the blocks: the
 * reader looks up the count first, then asks the component text reader for that many objects in
 * sequence.
 */
#include "designer/display/VistelScreens.h"

#include <charconv>

#include "designer/componenttext/ComponentStreamer.h"
#include "designer/componenttext/ComponentTextError.h"
#include "designer/componenttext/ComponentTextReader.h"
#include "designer/screens/QnScreen.h"
#include "platform/Text.h"

namespace vel::designer {

TStringList BuildVistelScreens(const std::vector<TQnScreen*>& screens, const std::string& activeScreen) {
  std::string text;
  for (TQnScreen* screen : screens) text += SaveComponentText(*screen->QnDiagram());
  TStringList lines;
  lines.SetText(text);
  lines.Add("ScreenCount=" + std::to_string(screens.size()));
  lines.Add("ActiveScreen=" + activeScreen);
  return lines;
}

bool FindVistelValue(const TStringList& lines, std::string_view name, std::string& value) {
  for (int i = 0; i < lines.Count(); ++i) {
    const std::string& line = lines[i];
    const std::size_t eq = line.find('=');
    if (eq != std::string::npos && SameText(std::string_view(line).substr(0, eq), name)) {
      value = line.substr(eq + 1);
      return true;
    }
  }
  return false;
}

TVistelScreens ReadVistelScreens(const TStringList& lines, const std::string& fileName) {
  TVistelScreens result;
  std::string countText;
  if (!FindVistelValue(lines, "ScreenCount", countText)) return result;
  FindVistelValue(lines, "ActiveScreen", result.ActiveScreen);
  int32_t count = 0;
  // from_chars does not skip leading blanks, hence the trim. A text that is no number leaves the
  // count at 0, so no diagram is read and no error is set.
  const std::string trimmed = Trim(countText);
  std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), count);
  std::string text;
  // The whole file is joined again, not just the blocks, so positions in the text still match the
  // file's lines.
  for (int i = 0; i < lines.Count(); ++i) text.append(lines[i]).append("\r\n");
  TComponentTextReader reader(text);
  try {
    for (int32_t i = 0; i < count; ++i) {
      std::unique_ptr<TStreamable> diagram;
      if (reader.AtObject()) diagram = ObjectFromText(reader.ReadObject());
      // A null pointer fails this cast too, so one check covers both a block that is absent and an
      // object of another class. With three screens and a bad second block the message ends
      // "screen 2 of 3 is missing".
      if (dynamic_cast<TQnDiagram*>(diagram.get()) == nullptr) {
        result.Diagrams.clear();
        result.Error =
            fileName + ": screen " + std::to_string(i + 1) + " of " + std::to_string(count) + " is missing";
        return result;
      }
      result.Diagrams.push_back(std::move(diagram));
    }
  } catch (const TComponentTextError& e) {
    result.Diagrams.clear();
    result.Error = fileName + ": " + e.what();
  }
  return result;
}

}  // namespace vel::designer
