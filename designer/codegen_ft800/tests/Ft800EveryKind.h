// A design for the FT8xx generator tests that holds every widget kind of an FT8xx display's
// palette: a const screen of static objects (dynamic ones where the kind has no static form) and a
// dynamic screen of dynamic objects, with distinct tags, button handlers with sounds, a picture and
// a custom font.
#pragma once

#include <QImage>
#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "designer/canvas/DiagramControl.h"
#include "designer/codegen_ft800/tests/Ft800Fixture.h"
#include "designer/properties/EventProperties.h"
#include "designer/properties/ImageProperties.h"
#include "designer/properties/TextProperty.h"
#include "designer/widgets/WidgetTag.h"

namespace vel::designer::testing {

// The widget classes of an FT8xx display's palette (EVE, basic and common kinds) with the name the
// designer gives their object, less its number.
inline const std::vector<std::pair<std::string, std::string>>& Ft800WidgetKinds() {
  static const std::vector<std::pair<std::string, std::string>> kinds{
      {"TDgrEveClock", "EveClock"},
      {"TDgrEveGauge", "EveGauge"},
      {"TDgrEveDial", "EveDial"},
      {"TDgrEveButton", "EveButton"},
      {"TDgrEveKeys", "EveKeys"},
      {"TDgrEveText", "EveText"},
      {"TDgrEveNumber", "EveNumber"},
      {"TDgrEveToggle", "EveToggle"},
      {"TDgrEveSlider", "EveSlider"},
      {"TDgrEveScrollBar", "EveScrollBar"},
      {"TDgrEveProgressBar", "EveProgressBar"},
      {"TDgrEveGradient", "EveGradient"},
      {"TDgrEveSketch", "EveSketch"},
      {"TDgrEveSpinner", "EveSpinner"},
      {"TDgrEveScreenSaver", "EveScreenSaver"},
      {"TDgrBox", "Box"},
      {"TDgrBoxRound", "BoxRound"},
      {"TDgrCircle", "Circle"},
      {"TDgrLine", "Line"},
      {"TDgrLabel", "Label"},
      {"TDgrButton", "Button"},
      {"TDgrButtonRound", "ButtonRound"},
      {"TDgrCircleButton", "CircleButton"},
      {"TDgrImage", "Image"},
      {"TDgrCheckBox", "CheckBox"},
      {"TDgrRadioButton", "RadioButton"},
      {"TDgrProgressBar", "ProgressBar"}};
  return kinds;
}

// The unit's lines without a second array of an identifier: the stand-in converter names every
// font alike.
inline std::string WithoutRepeatedArrays(const TStringList& unit) {
  std::vector<std::string> seen;
  std::string text;
  bool skipping = false;
  for (int i = 0; i < unit.Count(); ++i) {
    const std::string& line = unit[i];
    if (line.starts_with("const ")) {
      const std::string identifier = line.substr(6, line.find(' ', 6) - 6);
      skipping = std::find(seen.begin(), seen.end(), identifier) != seen.end();
      seen.push_back(identifier);
    }
    if (!skipping) text += line + "\n";
    if (line.starts_with(");")) skipping = false;
  }
  return text;
}

class Ft800EveryKindFixture : public Ft800Fixture {
 protected:
  // The handler names of the every-kind design, as the events unit lists them.
  static std::vector<std::string> EveryKindHandlers() {
    return {"Button1Click", "Button1OnUp", "Button2Click"};
  }

  // Home, const: one object of every kind numbered 2, static where the kind has a static form.
  // Screen1, dynamic: one dynamic object of every kind numbered 1. Tags run from 1 over both
  // screens in order. Button1 has the click handler Button1Click and the up handler Button1OnUp
  // with a sound; Button2 the click handler Button2Click and an up sound without handler. The
  // images and screen savers show Logo.bmp of the project folder; Label1 and EveText2 are in the
  // custom font Tahoma 11 (the converter names it Tahoma11x13).
  void BuildEveryKindDesign() {
    QImage picture(2, 1, QImage::Format_RGB888);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(QString::fromStdString(Hardware.File("Logo.bmp")), "BMP"));
    Converter.FontName = "Tahoma11x13";
    int32_t tag = 0;
    for (const auto& [screenName, number, isStatic] :
         {std::tuple{"Home", "2", true}, std::tuple{"Screen1", "1", false}}) {
      TQnScreen* screen = AddScreen(screenName, isStatic);
      for (const auto& [className, name] : Ft800WidgetKinds()) {
        TDiagramControl* control = AddWidget(*screen, className, name + number, isStatic);
        if (int32_t* own = WidgetTag(*control)) *own = ++tag;
        if (auto* image = dynamic_cast<IQnImageProperties*>(control))
          image->SetPicturePath(Hardware.File("Logo.bmp"));
      }
    }
    auto* button1 = EveryKindObject<IQnEventProperties>("Button1");
    button1->SetOnClick("Button1Click");
    button1->SetOnUp("Button1OnUp");
    button1->SetSoundUp("Play");
    button1->SetToneUp("XYLOPHONE");
    button1->SetPitchUp("A5");
    button1->SetVolumeUp(100);
    auto* button2 = EveryKindObject<IQnEventProperties>("Button2");
    button2->SetOnClick("Button2Click");
    button2->SetSoundUp("Start");
    button2->SetToneUp("DTMF_#");
    button2->SetPitchUp("F#5");
    button2->SetVolumeUp(50);
    for (const char* name : {"Label1", "EveText2"}) {
      auto* text = EveryKindObject<IQnTextProperty>(name);
      text->SetFontName("Tahoma");
      text->SetFontSize(11);
      text->SetSystemFont(false);
    }
  }

  // The object of the design by name, seen through the interface; nullptr when there is none.
  template <class I>
  I* EveryKindObject(const std::string& name) {
    for (TQnScreen* screen : Screens)
      for (int32_t i = 0; i < screen->QnDiagram()->ObjectCount(); ++i)
        if (TDiagramControl* control = screen->QnDiagram()->Object(i); control->GetName() == name)
          return dynamic_cast<I*>(control);
    return nullptr;
  }
};

}  // namespace vel::designer::testing
