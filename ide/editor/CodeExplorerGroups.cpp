/*
 * Builds the explorer's nodes from an analysis or from assembly labels, as copies of names with
 * borrowed symbol pointers. CodeExplorerGroups lays out nine fixed groups first, then has the Add
 * helpers fill them by index from the comment links and the compiler's lists; Leaf and RoutineNode
 * make the nodes below them. The pointers in the result are good only as long as the symbols live.
 */
#include "ide/editor/CodeExplorerGroups.h"

#include <algorithm>

#include "compiler/frontend/symbols/Symbol.h"
#include "ide/analysis/NoEmitCompilerDovra.h"
#include "ide/editor/AsmLabels.h"
#include "ide/editor/CommentLinks.h"
#include "ide/editor/SymbolUtils.h"
#include "platform/Text.h"

namespace vel::ide {

namespace {

using K = TSymbolTypeKind;

// Null counts as hidden, so a symbol that passes this test may be dereferenced; that is why it
// stands first in the conditions below.
bool Hidden(const TSymbol* symbol) {
  return !symbol || symbol->Name.starts_with('?');
}

bool IsUnitBody(const TSymbol* routine) {
  return routine->Value == TNoEmitCompilerDovra::UnitBodyMark;
}

// A routine without a result type, or with one of kind void or none, is a procedure.
int RoutineIcon(const TSymbol* routine) {
  const TSymbol* result = routine->TypeLink;
  return result && result->TypeKind != K::_tkVoid && result->TypeKind != K::_tkNone ? ciFunction
                                                                                    : ciProcedure;
}

int ValueIcon(const TSymbol* symbol) {
  return symbol->Kind == TSymbolKind::_skConstant ? ciConstant : ciVariable;
}

// A constant parameter is a variable that cannot be assigned.
int ParameterIcon(const TSymbol* param) {
  // Tested first, so a constant parameter passed by reference shows as a constant, not as a
  // reference.
  if (param->IsConst() || !param->Assignable) return ciConstant;
  return param->ByReference ? ciReference : ciUnit;
}

TExplorerNode Leaf(TSymbol* symbol, int icon) {
  return {.Caption = symbol->Name, .Symbol = symbol, .Icon = icon, .Children = {}};
}

// A routine with its parameters and, with `body`, its locals, local types and labels.
TExplorerNode RoutineNode(TSymbol* routine, bool body) {
  TExplorerNode node = Leaf(routine, RoutineIcon(routine));
  const TFuncContent* part = routine->FuncPart.get();
  // Without a FuncPart the node stays a leaf; with one, its Params list must exist, and the other
  // lists too when `body` is set.
  if (!part) return node;
  for (TSymbol* param : *part->Params)
    if (!Hidden(param)) node.Children.push_back(Leaf(param, ParameterIcon(param)));
  if (!body) return node;
  for (TSymbol* local : *part->Locals)
    if (!Hidden(local)) node.Children.push_back(Leaf(local, local->IsConst() ? ciConstant : ciVariable));
  for (TSymbol* type : *part->LocalTypes)
    if (!Hidden(type)) node.Children.push_back(Leaf(type, ciWebLink));
  for (int i = 0; i < part->Labels->Count(); ++i)
    if (TSymbol* label = SymbolAt(*part->Labels, i); !Hidden(label))
      node.Children.push_back(Leaf(label, ciImageLink));
  return node;
}

void AddAll(TExplorerNode& group, const TStringList& list, int icon) {
  for (int i = 0; i < list.Count(); ++i)
    if (TSymbol* symbol = SymbolAt(list, i)) group.Children.push_back(Leaf(symbol, icon));
}

void AddValues(TExplorerNode& group, const TStringList& list) {
  for (int i = 0; i < list.Count(); ++i)
    if (TSymbol* symbol = SymbolAt(list, i); !Hidden(symbol))
      group.Children.push_back(Leaf(symbol, ValueIcon(symbol)));
}

// Declared external, not forward (a forward declaration is external until its full one).
void AddExternalValues(TExplorerNode& group, const TStringList& list) {
  for (int i = 0; i < list.Count(); ++i)
    if (TSymbol* symbol = SymbolAt(list, i); !Hidden(symbol) && symbol->WorkValue2 != 1)
      group.Children.push_back(Leaf(symbol, ValueIcon(symbol)));
}

// Routines of a list whose state is (`forward`) or is not (externals) 1.
void AddRoutines(TExplorerNode& group, const TStringList& list, bool forward) {
  for (int i = 0; i < list.Count(); ++i) {
    TSymbol* routine = SymbolAt(list, i);
    // Hidden comes first because the tests after it dereference the routine. With `forward` false
    // a WorkValue2 of 1 is skipped, with `forward` true it is the only value kept, so a pending
    // forward does not show up under "Externs".
    if (Hidden(routine) || IsUnitBody(routine) || (routine->WorkValue2 == 1) != forward) continue;
    group.Children.push_back(RoutineNode(routine, false));
  }
}

void AddFunctions(TExplorerNode& group, const TStringList& routines) {
  std::vector<TSymbol*> sorted;
  for (int i = 0; i < routines.Count(); ++i)
    if (TSymbol* routine = SymbolAt(routines, i); !Hidden(routine) && !IsUnitBody(routine))
      sorted.push_back(routine);
  // Sorts pointers before the nodes are built, so no subtree has to be moved. The sort is stable:
  // routines whose names compare equal, such as overloads, keep the order of the list.
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const TSymbol* a, const TSymbol* b) { return CompareText(a->Name, b->Name) < 0; });
  for (TSymbol* routine : sorted) group.Children.push_back(RoutineNode(routine, true));
}

}  // namespace

TExplorerNodes CodeExplorerGroups(const TNoEmitCompilerDovra& compiler, const TCommentLinks& links,
                                  int32_t errorCount, TSymbol* errorSymbol) {
  TExplorerNodes groups;
  // Stops one short of the ten captions, since "Error" is added only at the end. Empty groups are
  // kept: the tree rewrites its items by position, so "Types" has to stay at index 6 for its
  // expansion to remain with it.
  for (std::size_t i = 0; i + 1 < ExplorerGroupCaptions.size(); ++i)
    groups.push_back({.Caption = std::string(ExplorerGroupCaptions[i]),
                      .Symbol = nullptr,
                      .Icon = ciNone,
                      .Children = {}});
  AddAll(groups[0], links.WebLinks, ciWebLink);
  AddAll(groups[1], links.ImageLinks, ciImageLink);
  AddAll(groups[2], links.ActiveComments, ciReference);
  AddAll(groups[3], compiler.UsedUnits(), ciUnit);
  AddExternalValues(groups[4], compiler.ExternalGlobals());
  AddRoutines(groups[4], compiler.ExternalRoutines(), false);
  AddValues(groups[5], compiler.PendingForwards());
  AddRoutines(groups[5], compiler.PendingForwardRoutines(), true);
  AddAll(groups[6], compiler.Types(), ciWebLink);
  AddValues(groups[7], compiler.Globals());
  AddFunctions(groups[8], compiler.Routines());
  // Needs both a count and a symbol; a count alone adds no group.
  if (errorCount >= 1 && errorSymbol)
    groups.push_back({.Caption = std::string(ExplorerGroupCaptions[9]),
                      .Symbol = nullptr,
                      .Icon = ciErrorGroup,
                      .Children = {Leaf(errorSymbol, ciUnit)}});
  return groups;
}

TExplorerNodes AsmLabelNodes(const TAsmContainer& labels) {
  TExplorerNodes nodes;
  for (int i = 0; i < labels.Labels.Count(); ++i)
    if (TSymbol* label = SymbolAt(labels.Labels, i)) nodes.push_back(Leaf(label, ciAsmLabel));
  return nodes;
}

}  // namespace vel::ide
