/*
 * Translates colours to and from component text: a value found in ColorIdents is written as its
 * name, the first match winning, and others as integers; reading accepts both and throws for
 * anything else.
 */
#include "designer/canvas/DiagramTypes.h"

#include "designer/core/ColorIdents.h"
#include "platform/Text.h"

namespace vel::designer {

TTextValue TColorConv::ToValue(TColor color) const {
  for (const TColorIdent& ident : ColorIdents)
    if (ident.Value == color) return TTextValue::Ident(std::string(ident.Name));
  return TTextValue::Integer(color);
}

TColor TColorConv::FromValue(const TTextValue& value) const {
  if (value.Kind == TValueKind::Integer) return TValueConv<TColor>().FromValue(value);
  if (value.Kind == TValueKind::Ident)
    for (const TColorIdent& ident : ColorIdents)
      if (SameText(ident.Name, value.Text)) return ident.Value;
  throw TPropertyError("Colour expected");
}

}  // namespace vel::designer
