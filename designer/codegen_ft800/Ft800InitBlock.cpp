/*
 * Builds an initialisation block line by line: Ft800InitBlockInfo sets the target, prefix, width
 * and form, and AddInitElement then writes through that info as assignments or as constant values.
 * EndConstantValues comes last, since the constant-form value lines end their value with a comma.
 */
#include "designer/codegen_ft800/Ft800InitBlock.h"

#include <string>
#include <utility>

#include "designer/codegen/ObjTypes.h"

namespace vel::designer {

void AddInitElement(const TInitElementBasicInfo& info, std::string_view field, std::string_view value) {
  if (info.Lines == nullptr) return;
  if (field.empty() && value.empty()) {
    info.Lines->Add("");
    return;
  }
  if (info.FieldWidth < 0) return;
  const std::string prefix = info.Prefix.empty() ? std::string() : info.Prefix + ".";
  // Value and comma are padded together, so this width has to count the comma.
  if (info.Mode != 0)
    info.Lines->Add(info.Indent + PadRight(std::string(value) + ",", info.FieldWidth) + " // " + prefix +
                    std::string(field));
  else
    info.Lines->Add(info.Indent + prefix + PadRight(field, info.FieldWidth) + " := " + std::string(value) +
                    ";");
}

TInitElementBasicInfo Ft800InitBlockInfo(TStringList& lines, const std::string& prefix, int32_t fieldWidth,
                                         bool constantForm) {
  TInitElementBasicInfo info;
  info.Lines = &lines;
  info.Prefix = prefix;
  info.FieldWidth = fieldWidth;
  info.Mode = constantForm ? 1 : 0;
  info.Indent = "  ";
  return info;
}

void EndConstantValues(TStringList& lines) {
  if (lines.Count() == 0) return;
  std::string last = lines[lines.Count() - 1];
  // A blank in place of the comma keeps the comment in its column.
  if (const std::size_t comma = last.find(','); comma != std::string::npos) last[comma] = ' ';
  lines.Put(lines.Count() - 1, std::move(last));
}

}  // namespace vel::designer
