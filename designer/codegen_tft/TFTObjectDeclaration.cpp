/*
 * Writes the Pascal declaration of one object, choosing between a const record and a variable.
 * Kinds without a record leave before anything is added. The caption is prepared and measured
 * first, because its length fixes the string size in the declaration that follows.
 */
#include "designer/codegen_tft/TFTObjectDeclaration.h"

#include <algorithm>

#include "designer/canvas/DiagramControl.h"
#include "designer/codegen/ObjTypes.h"
#include "designer/codegen/SourceTexts.h"
#include "designer/codegen_tft/CodeGeneratorBase.h"
#include "designer/properties/TextProperty.h"
#include "designer/widgets/CaptionText.h"
#include "platform/Text.h"

namespace vel::designer {

namespace {

// The kinds the TFT program has a record for.
bool HasTftRecord(TObjTypes type) {
  // A range test on enumerator order: a kind placed between these two is declared as having a
  // record.
  return type >= TObjTypes::_otButton && type <= TObjTypes::_otProgressBar;
}

}  // namespace

void AddObjectDeclaration(TStringList& lines, const TCodeGeneratorBase& generator, TDiagramControl& object,
                          const std::string& screen, int32_t order, std::string_view leading,
                          const TConstObjectInitializer& initializer) {
  const TObjTypes type = GetObjType(object);
  if (!HasTftRecord(type)) return;
  const std::string name = object.GetName();
  const std::string typeText = " : " + std::string(ObjTypeToTypeName(type));
  auto* text = dynamic_cast<IQnTextProperty*>(&object);
  // The size is measured on the prepared caption. With an empty leading text, a MaxLength of 3 and
  // five prepared characters give 5, and an empty caption with MaxLength 0 gives 1.
  const std::string caption = text != nullptr ? PrepareCaptionText(text->GetCaption(), false) : std::string();
  // A MaxLength below the caption's length would not hold the caption.
  const int32_t size =
      leading.empty() && text != nullptr
          ? std::max({text->GetMaxLength(), static_cast<int32_t>(caption.size()), int32_t{1}})
          : 0;
  if (IsStaticObject(object) && Trim(leading).empty()) {
    if (text != nullptr)
      lines.Add("    const " + name + "_Caption : string[" + std::to_string(size) + "] = " +
                QuoteStringLiteral(caption) + "; " + generator.GetCodeQualifier(TLanguage::_lngPascal));
    lines.Add(std::string(leading) + "    const " + name + typeText + " = ");
    // The line just added ends in " = ", so the initializer has to continue it with the values; an
    // empty function leaves it open.
    if (initializer) initializer(lines, screen, object, order);
  } else {
    lines.Add(std::string(leading) + "var " + name + typeText + ";");
    if (text != nullptr)
      lines.Add("    " + name + "_Caption : string[" +
                std::to_string(type == TObjTypes::_otProgressBar ? 5 : size) + "];");
  }
  if (leading.empty() && text != nullptr) lines.Add("");
}

}  // namespace vel::designer
