/*
 * Adds the FT5X module's I2C settings, rotation and gestures to the common touch panel
 * description. Loading runs the base class first and then reads the module's own element or
 * section; the writers here put out only the module's own part. Rotation is held as an index and
 * written in degrees.
 */
#include "designer/hardware/TPControllerFT5X.h"

#include "designer/hardware/BoardXml.h"
#include "designer/hardware/SectionReader.h"
#include "platform/Numbers.h"

namespace vel::designer {

namespace {

using TFT5X = TQnTPController_FT5X;

constexpr const char* ModuleElement = "TOUCH_PANEL_MODULE_FT5X";

}  // namespace

void TFT5X::LoadDefinition(pugi::xml_node element) {
  if (!element) return;
  TQnTPController::LoadDefinition(element);
  // The catalogue element has the same layout as a board's root, so the board reader supplies the
  // module's defaults.
  LoadFromBoard(element, true);
}

void TFT5X::SaveToBoard(pugi::xml_node root) const {
  if (!root) return;
  pugi::xml_node module = AddTextChild(root, ModuleElement, "");
  AddTextChild(module, "I2C_ADDR", I2C_ADDR);
  AddTextChild(module, "I2C_NO", IntToStr(I2C_NO));
  AddTextChild(module, "ROTATION", RotationToDegrees(Rotation));
  pugi::xml_node gestures = AddTextChild(module, "GESTURES", "");
  for (int i = 0; i < Gestures.Count(); ++i) AddTextChild(gestures, "GESTURE", Gestures[i]);
}

void TFT5X::WriteProjectInfo(TStringList& lines) const {
  lines.Add("");
  lines.Add("TP_FT5X_START");
  // The uneven blanks do not matter, since the reader trims keys and values.
  lines.Add("I2C_ADDR           = " + I2C_ADDR);
  lines.Add("I2C_NO                = " + IntToStr(I2C_NO));
  lines.Add("ROTATION          = " + RotationToDegrees(Rotation));
  lines.Add("TP_FT5X_END");
}

void TFT5X::LoadFromBoard(pugi::xml_node element, bool catalogueMode) {
  if (!element) return;
  TQnTPController::LoadFromBoard(element, catalogueMode);
  const pugi::xml_node module = element.child(ModuleElement);
  // Without the module element the fields keep their current values.
  if (!module) return;
  I2C_ADDR = GetChildText(module, "I2C_ADDR");
  I2C_NO = StrToInt(GetChildText(module, "I2C_NO"));
  Rotation = RotationFromText(GetChildText(module, "ROTATION"));
  // A missing GESTURES element leaves the list as it was.
  if (const pugi::xml_node gestures = module.child("GESTURES")) ReadChildTexts(gestures, Gestures);
}

void TFT5X::ReadProjectInfo(const TStringList& lines) {
  TQnTPController::ReadProjectInfo(lines);
  TStringList values;
  GetSection(values, lines, "TP_FT5X_START", true, false, "TP_FT5X_END");
  I2C_ADDR = GetSectionValue(values, "I2C_ADDR");
  I2C_NO = StrToIntDef(GetSectionValue(values, "I2C_NO"), 0);
  // Index 1 is written as "90" and comes back as 1; a missing entry gives 0.
  Rotation = RotationFromText(GetSectionValue(values, "ROTATION"));
}

std::unique_ptr<TQnTPController> TFT5X::Clone() const {
  return std::make_unique<TFT5X>(*this);
}

}  // namespace vel::designer
