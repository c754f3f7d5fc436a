/*
 * Copies the default font from the settings into a text widget and refills the list of font names
 * offered for it. The widget's own system font flag selects both the name list and the group of
 * settings. The list is filled before the settings are checked, so it is refreshed even when the
 * font stays as it was.
 */
#include "designer/core/DefaultFont.h"

#include <cstdint>

#include "designer/core/FontLists.h"
#include "designer/core/SettingsModel.h"
#include "designer/properties/ProgressProperty.h"
#include "designer/properties/TextProperty.h"
#include "platform/StringList.h"

namespace vel::designer {

namespace {

constexpr uint8_t ProgressStartChar = '%';
constexpr uint8_t ProgressEndChar = ':';

template <class TNames>
void FillFontNames(TStringList* fontNames, const TNames& names) {
  if (fontNames == nullptr) return;
  fontNames->Clear();
  for (const auto& name : names) fontNames->Add(std::string(name));
}

}  // namespace

void ApplyDefaultFont(IInterface* widget, const TSettingsModel& settings, TStringList* fontNames) {
  IQnTextProperty* text = Supports<IQnTextProperty>(widget);
  // Leaves before the list is touched, so for a widget without text it keeps its names.
  if (text == nullptr) return;
  if (text->GetSystemFont()) {
    FillFontNames(fontNames, SystemFontNames);
    // An empty name means no default is set; none of the other font settings is applied then.
    if (settings.GetSystemFontName().empty()) return;
    text->SetFontName(settings.GetSystemFontName());
    text->SetFontSize(settings.GetSystemFontSize());
    text->SetFontColor(settings.GetSystemFontColor());
    text->SetStartChar(static_cast<uint8_t>(settings.GetSystemFontStartChar()));
    text->SetEndChar(static_cast<uint8_t>(settings.GetSystemFontEndChar()));
    return;
  }
  FillFontNames(fontNames, InstalledFontNames());
  if (settings.GetFontName().empty()) return;
  text->SetFontName(settings.GetFontName());
  text->SetFontSize(settings.GetFontSize());
  text->SetFontStyle(settings.GetFontStyle());
  text->SetFontColor(settings.GetFontColor());
  // The progress bar's range overrides the one in the settings, while name, size, style and colour
  // still come from there.
  if (Supports<IQnProgressProperty>(widget) != nullptr) {
    text->SetStartChar(ProgressStartChar);
    text->SetEndChar(ProgressEndChar);
  } else {
    text->SetStartChar(static_cast<uint8_t>(settings.GetFontStartChar()));
    text->SetEndChar(static_cast<uint8_t>(settings.GetFontEndChar()));
  }
}

}  // namespace vel::designer
