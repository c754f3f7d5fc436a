// The designer settings' default font, given to new text widgets.
#pragma once

namespace vel {
class TStringList;
}

namespace vel::designer {

class IInterface;
class TSettingsModel;

// Gives a widget that offers IQnTextProperty the default font of its kind: the system font
// settings when it uses the system font, else the Windows font settings (a progress bar always
// takes the characters 37 to 58, "%" to ":", which cover its digits). `fontNames`, the list of an
// inspector row or nullptr, becomes the font names of that kind. Other widgets are left alone, and
// so is the font of a widget while the settings name no default font of its kind (a font without
// name, size or characters would draw no text).
void ApplyDefaultFont(IInterface* widget, const TSettingsModel& settings, TStringList* fontNames);

}  // namespace vel::designer
