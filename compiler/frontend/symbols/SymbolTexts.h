// Names of symbol kinds, pointer spaces, type kinds and operators; a symbol's type written as
// the language writes it; and the code-insight texts with the completion list's markup.
#pragma once

#include <string>

#include "compiler/frontend/symbols/Symbol.h"

namespace vel {

class TStringList;

// Completion-list colours (blue in the high byte, red in the low byte).
inline constexpr int32_t HintColourType = 16394784;
inline constexpr int32_t HintColourVariable = 4227140;
inline constexpr int32_t HintColourConstant = 2763429;
inline constexpr int32_t HintColourFunction = 8405060;
inline constexpr int32_t HintColourProcedure = 2763429;
inline constexpr int32_t HintColourLabel = 9470064;

// Each gives an empty text for an unknown code.
std::string SymbolKindName(TSymbolKind kind);
std::string MemorySpaceName(int pointerSpace);  // the classes GetPointerSpace gives
std::string TypeKindName(TSymbolTypeKind kind);
std::string OperatorName(int code);

std::string GetSimpleTypeName(const TSymbol* symbol);
// Qualifier and memory-space words, each followed by a blank.
std::string GetQualifierText(const TSymbol* symbol, bool shortForm);
// For a routine type this also fills ResultTypeText and ParamHint, and the parameters' texts.
std::string GetTypeText(TSymbol* symbol);

void BuildVariableHint(TSymbol* symbol);
void BuildRoutineHint(TSymbol* symbol);
void BuildParamHint(TSymbol* routine);
// Lists with the symbols as attached objects; texts already built are kept. Any list may be nil.
void BuildRoutineHints(const TStringList* symbols, const TStringList* routines);
void BuildSymbolHints(const TStringList* symbols, const TStringList* routines, const TStringList* types);

}  // namespace vel
