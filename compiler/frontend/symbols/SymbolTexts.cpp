/*
 * Turns symbols and numeric codes into display text: words looked up in tables, types spelled out
 * recursively, and hint strings carrying colour and style marks. GetTypeText picks a helper by
 * type kind, and the helpers call back into it for element, target and result types. The hint
 * builders store their result in the symbol's HintText, which is also an input: routine texts cut
 * each parameter's wording out of that parameter's hint. Spelling a routine type therefore writes
 * to symbols, and a parameter's hint must exist before it is read.
 */
#include "compiler/frontend/symbols/SymbolTexts.h"

#include <array>
#include <string_view>

#include "compiler/frontend/symbols/SymbolRules.h"
#include "platform/IntObject.h"
#include "platform/StringList.h"
#include "platform/Text.h"

namespace vel {

using K = TSymbolTypeKind;

namespace {

// AfterColumn searches for this exact text, so the closings passed to Head must contain the same
// mark.
constexpr std::string_view ColumnMark = "\\column{}";
constexpr std::string_view BoldOn = "\\style{+B}";
constexpr std::string_view BoldOff = "\\style{-B}";

// The code is the table index, so a table's order must follow the numeric values of its codes.
// Negative codes and those past the end give an empty text.
template <std::size_t N>
std::string NameAt(const std::array<std::string_view, N>& names, int code) {
  if (code < 0 || code >= static_cast<int>(N)) return {};
  return std::string(names[static_cast<std::size_t>(code)]);
}

// " \color{N}<middle>N<closing>": a coloured word and the column that follows it.
std::string Head(int32_t colour, std::string_view middle, std::string_view closing) {
  // The number is written twice, plain to open the colour and after the minus sign in `middle` to
  // close it.
  const std::string number = std::to_string(colour);
  return " \\color{" + number + std::string(middle) + number + std::string(closing);
}

// The text after the first column mark and `skip` characters more.
std::string AfterColumn(const std::string& text, std::size_t skip) {
  const std::size_t at = text.find(ColumnMark);
  if (at == std::string::npos) return {};
  // Callers skip 1 to drop the blank that a variable's or constant's head puts after the mark. A
  // parameter hint then yields just its bold name, " : " and its type.
  const std::size_t from = at + ColumnMark.size() + skip;
  return from < text.size() ? text.substr(from) : std::string();
}

// The list still belongs to the routine's type. Null stands for no function type, no function part
// or no list, and callers treat it like an empty list. The routine itself is not checked here.
const TSymbolList* ParamsOf(TSymbol* routine) {
  const TSymbol* type = FindFunctionType(routine);
  return type && type->FuncPart ? type->FuncPart->Params.get() : nullptr;
}

// An empty HintText means not built yet. A finished hint starts with a colour mark, so it cannot
// be empty.
void BuildMissing(TSymbol* symbol) {
  if (symbol && symbol->HintText.empty()) BuildVariableHint(symbol);
}

}  // namespace

std::string SymbolKindName(TSymbolKind kind) {
  static constexpr std::array<std::string_view, 9> names{
      "variable", "variable", "constant", "literal constant", "function", "type", "tag", "directive", "unit"};
  return NameAt(names, static_cast<int>(kind));
}

std::string MemorySpaceName(int pointerSpace) {
  static constexpr std::array<std::string_view, 15> names{
      "data", "function", "sram",  "cdata near", "cdata far", "cdata", "pdata", "xdata",
      "data", "ndata",    "fdata", "ccm",        "data far",  "psv",   "ocram"};
  return NameAt(names, pointerSpace);
}

std::string TypeKindName(TSymbolTypeKind kind) {
  // Codes 7 and 8 both read "real", while GetSimpleTypeName tells _tkReal and _tkDouble apart.
  static constexpr std::array<std::string_view, 23> names{
      "",         "byte",    "word",  "dword",  "short", "integer",  "longint", "real",
      "real",     "pointer", "array", "record", "union", "bitfield", "field",   "ellipsis",
      "function", "void",    "sbit",  "bit",    "char",  "boolean",  "string"};
  return NameAt(names, static_cast<int>(kind));
}

std::string OperatorName(int code) {
  static constexpr std::array<std::string_view, 17> names{
      "*", "div", "mod", "+", "-", "xor", "or", "and", "shl", "shr", "<", ">", ">=", "<=", "=", "<>", "/"};
  return NameAt(names, code);
}

std::string GetSimpleTypeName(const TSymbol* symbol) {
  if (!symbol || symbol->TypeKind == K::_tkNone) return {};
  // This test precedes the switch, so such a symbol shows its own name whatever its kind.
  if (symbol->AsmName.starts_with("?fake_")) return symbol->Name;
  switch (symbol->TypeKind) {
    case K::_tkByte:
      return "byte";
    case K::_tkWord:
      return "word";
    case K::_tkDword:
      return "dword";
    case K::_tkShort:
      return "short";
    case K::_tkInteger:
      return "integer";
    case K::_tkLongint:
      return "longint";
    case K::_tkReal:
      return "real";
    case K::_tkDouble:
      return "double";
    case K::_tkSbit:
      return "sbit";
    case K::_tkBit:
      return "bit";
    case K::_tkChar:
      return "char";
    default:
      return {};
  }
}

// The short form leaves out what is implied: "const" itself, "code" on a constant and "data" on
// anything not constant. A constant in code space gives "const code " in the long form and nothing
// in the short one, while a constant in data space gives "data " when short.
std::string GetQualifierText(const TSymbol* symbol, bool shortForm) {
  if (!symbol) return {};
  std::string text;
  const TTypeQualifier q = symbol->Qualifier;
  const bool isConst = q == TTypeQualifier::_tqConst || q == TTypeQualifier::_tqConstVolatile;
  if (q == TTypeQualifier::_tqVolatile) text += "volatile ";
  if (q == TTypeQualifier::_tqConstVolatile) text += shortForm ? "volatile " : "const volatile ";
  if (q == TTypeQualifier::_tqConst && !shortForm) text += "const ";
  switch (symbol->MemorySpace) {
    case TMemorySpace::_msRx:
      text += "rx ";
      break;
    case TMemorySpace::_msSfr:
      text += "sfr ";
      break;
    case TMemorySpace::_msLdm:
      text += "ldm ";
      break;
    case TMemorySpace::_msData:
      if (!shortForm || isConst) text += "data ";
      break;
    case TMemorySpace::_msCode:
      if (!shortForm || !isConst) text += "code ";
      break;
    case TMemorySpace::_msNone:
      break;
  }
  return text;
}

static std::string ArrayTypeText(TSymbol* symbol) {
  // An array linked to a named type is written by that name, without its dimensions.
  if (symbol->TypeLink && symbol->TypeLink->StorageType == TStorageType::_stNamedType)
    return GetTypeText(symbol->TypeLink);
  std::string text;
  TSymbol* current = symbol;
  // One turn per dimension, outermost first. Three rows of char arrays with a count of 10 give
  // "array[3] of ", then "array[9] of ", and the final call adds "char".
  do {
    const TSymbol* array = FindArrayType(current);
    if (!array) return "error";
    TSymbol* element = array->TypeLink;
    const bool chars = element && element->TypeKind == K::_tkChar;
    const int32_t count = array->ArrayPart->Count();
    // A zero count ends the whole text at once, and the dimensions collected so far are dropped.
    if (count == 0) return chars ? "string" : "error";
    // A char array keeps room for the terminating zero: its dimension is one less.
    text += "array[" + std::to_string(chars ? count - 1 : count) + "] of ";
    current = element;
  } while (current && current->TypeKind == K::_tkArray);
  return text + GetTypeText(current);
}

static std::string RoutineTypeText(TSymbol* symbol) {
  TSymbol* type = FindFunctionType(symbol);
  TSymbol* result = type ? type->TypeLink : nullptr;
  // This return comes before ResultTypeText and ParamHint are set, so both keep their earlier
  // contents.
  if (!result) return "error";
  symbol->ResultTypeText = GetTypeText(result);
  std::string text;
  // Only a typedef needs the word here, since BuildRoutineHint puts it in the head of a routine's
  // hint.
  if (symbol->StorageClass == TStorageClass::_scTypedef)
    text = result->TypeKind == K::_tkVoid ? "procedure " : "function ";
  const TSymbolList* params = ParamsOf(symbol);
  if (params && !params->empty()) {
    text += "(";
    for (std::size_t i = 0; i < params->size(); ++i) {
      TSymbol* param = (*params)[i];
      // The parameter's wording is read from its HintText, so that has to be built first. A null
      // parameter adds nothing but still gets its separator.
      BuildMissing(param);
      if (i > 0) text += "; ";
      if (param) text += AfterColumn(param->HintText, 1);
    }
    text += ")";
  } else {
    text += "()";
  }
  // A void result without a type link normally has an empty text, so a procedure ends after its
  // parentheses.
  if (!symbol->ResultTypeText.empty()) text += " : " + symbol->ResultTypeText;
  BuildParamHint(symbol);
  return text;
}

static std::string PointerTypeText(TSymbol* symbol) {
  std::string text;
  TSymbol* current = symbol;
  // Each level adds "^" and then the qualifiers of the target, not of the pointer. A pointer to a
  // pointer to a constant byte reads "^^const byte". If the last target is null, both calls give
  // empty texts.
  while (current && current->TypeKind == K::_tkPointer) {
    const TSymbol* definition = FindTypeDefinition(current);
    if (!definition) return text + "pointer";  // no target type along the chain
    current = definition->TypeLink;
    (text += "^") += GetQualifierText(current, false);
  }
  return text + GetTypeText(current);
}

std::string GetTypeText(TSymbol* symbol) {
  if (!symbol) return {};
  // Tested before the kind, so a named record or pointer is written by name and not expanded. This
  // also ends the recursion for a named record that points to itself. The name carries a trailing
  // blank, unlike the simple type names.
  if (symbol->StorageType == TStorageType::_stNamedType)
    return symbol->TypeLink ? symbol->TypeLink->Name + " " : "error ";
  switch (symbol->TypeKind) {
    case K::_tkArray:
      return ArrayTypeText(symbol);
    case K::_tkFunction:
      return RoutineTypeText(symbol);
    case K::_tkPointer:
      return PointerTypeText(symbol);
    case K::_tkRecord:
      return symbol->TypeLink ? GetTypeText(symbol->TypeLink) : "record";
    default:
      // Follows the links down to a symbol without one, whose kind gives the word.
      return symbol->TypeLink ? GetTypeText(symbol->TypeLink) : GetSimpleTypeName(symbol);
  }
}

void BuildVariableHint(TSymbol* symbol) {
  if (!symbol) return;
  // Members get their own hints here, but none of them enters this symbol's text. Members with a
  // hint are skipped, while the symbol itself is rebuilt on every call.
  if (symbol->TypeKind == K::_tkRecord || symbol->TypeKind == K::_tkUnion) {
    if (const TSymbolList* members = GetMemberList(symbol))
      for (TSymbol* member : *members) BuildMissing(member);
  } else if (symbol->TypeKind == K::_tkBitfield && symbol->Members) {
    for (TSymbol* member : *symbol->Members) BuildMissing(member);
  }

  const bool isType =
      symbol->StorageClass == TStorageClass::_scTypedef || symbol->Kind == TSymbolKind::_skType;
  const bool isVariable = symbol->Kind == TSymbolKind::_skNone || symbol->Kind == TSymbolKind::_skVariable;
  const std::string bold = std::string(BoldOn) + symbol->Name + std::string(BoldOff);
  std::string text;
  if (isType) {
    text = Head(HintColourType, "}type  \\color{-", "} \\column{}");
  } else if (isVariable) {
    // The closing blank after the column mark is the one character AfterColumn skips for
    // parameters. Without it the skip would eat the start of the bold mark.
    text = Head(HintColourVariable, "}variable  \\color{-", "} \\column{} ");
    if (symbol->ScopeClass != TScopeClass::_scpParameter) text += "var ";
  } else {
    text = Head(HintColourConstant, "}constant  \\color{-", "} \\column{} const ");
  }

  // A by-reference symbol shows the type it links to instead of its own, and this test wins over
  // isType.
  if (symbol->ByReference)
    text += "var " + bold + " : " + GetTypeText(symbol->TypeLink);
  else if (isType)
    text += bold + " = " + GetTypeText(symbol);
  else
    text += bold + " : " + GetTypeText(symbol);

  // A field adds its width after the type, as in "flag : byte : 3".
  if (symbol->StorageType == TStorageType::_stField) text += " : " + std::to_string(symbol->BitWidth);
  if (HasConstValue(symbol)) {
    text += IsIntegerKind(symbol->TypeKind) ? " = " + std::to_string(symbol->GetValue())
                                            : std::string(" = (...)");
  }
  const std::string qualifiers = GetQualifierText(symbol, true);
  // The last qualifier's trailing blank is cut off. The test keeps a symbol without qualifiers
  // from ending in a lone blank.
  if (!qualifiers.empty()) (text += " ") += qualifiers.substr(0, qualifiers.size() - 1);

  symbol->HintText = text;
  symbol->HintName = symbol->Name;
}

void BuildRoutineHint(TSymbol* symbol) {
  if (!symbol) return;
  const TSymbol* result = GetRoutineResultType(symbol);
  // A missing result type counts as a procedure, just like void.
  const bool isFunction = result && result->TypeKind != K::_tkVoid;
  std::string text = isFunction ? Head(HintColourFunction, "}function \\color{-", "} \\column{}")
                                : Head(HintColourProcedure, "}procedure \\color{-", "} \\column{}");
  text += std::string(BoldOn) + symbol->Name + std::string(BoldOff) + " ";

  const TSymbol* type = FindFunctionType(symbol);
  if (const TFuncContent* part = type ? type->FuncPart.get() : nullptr) {
    // These hints are rebuilt even when present, and before GetTypeText below reads those of the
    // parameters.
    for (const auto& list : {part->Params, part->Locals, part->LocalTypes})
      if (list)
        for (TSymbol* s : *list) BuildVariableHint(s);
    // Label symbols exist only in the code-insight form of the list; other forms carry numbers.
    if (const TStringList* labels = part->Labels.get()) {
      for (int i = 0; i < labels->Count(); ++i) {
        TObject* object = labels->Objects(i);
        auto* label = object && !IsIntObject(object) ? dynamic_cast<TSymbol*>(object) : nullptr;
        if (!label) continue;
        label->HintText = Head(HintColourLabel, "}label \\color{-", "} \\column{}") + std::string(BoldOn) +
                          label->Name + std::string(BoldOff) + " ";
      }
    }
  }
  // For a function-kind symbol this call also fills ResultTypeText and ParamHint.
  symbol->HintText = text + GetTypeText(symbol);
  symbol->HintName = symbol->Name;
}

void BuildParamHint(TSymbol* routine) {
  if (!routine) return;
  const TSymbolList* params = ParamsOf(routine);
  if (!params || params->empty()) {
    // Same shape as a real entry: quoted text followed by a comma.
    routine->ParamHint = "\"*no parameters expected*\",";
    return;
  }
  std::string hint;
  for (std::size_t i = 0; i < params->size(); ++i) {
    TSymbol* param = (*params)[i];
    BuildMissing(param);
    std::string text = param ? AfterColumn(param->HintText, 1) : std::string();
    // The parameter hint is plain text, so the bold marks that HintText carries are removed.
    text = StringReplaceAll(StringReplaceAll(text, BoldOn, ""), BoldOff, "");
    // Every entry but the last has a comma inside its quotes as well as after them. Parameters a
    // and b of type byte give "a : byte,","b : byte", with the final comma kept.
    hint += "\"" + text + (i + 1 < params->size() ? ",\"," : "\",");
  }
  routine->ParamHint = hint;
}

static void BuildMissingHints(const TStringList* list, void (*build)(TSymbol*)) {
  if (!list) return;
  for (int i = 0; i < list->Count(); ++i) {
    TObject* object = list->Objects(i);
    // Entries without an object, with a number or with an object of another class are passed over.
    auto* symbol = object && !IsIntObject(object) ? dynamic_cast<TSymbol*>(object) : nullptr;
    if (symbol && symbol->HintText.empty()) build(symbol);
  }
}

void BuildRoutineHints(const TStringList* symbols, const TStringList* routines) {
  // Routines go first: building one also fills the hints of its parameters and locals, so the pass
  // over `symbols` skips those it meets again.
  BuildMissingHints(routines, BuildRoutineHint);
  BuildMissingHints(symbols, BuildVariableHint);
}

void BuildSymbolHints(const TStringList* symbols, const TStringList* routines, const TStringList* types) {
  BuildRoutineHints(symbols, routines);
  BuildMissingHints(types, BuildVariableHint);
}

}  // namespace vel
